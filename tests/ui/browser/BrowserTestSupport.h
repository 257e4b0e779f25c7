// What the browser control's tests share: OLE for the whole test process, a
// real top-level window with its paint manager, a handler that records the
// events it hears, and a message pump with a deadline.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/CallLog.h"
#include "ui/PaintManagerUI.h"
#include "ui/UIDefines.h"
#include "ui/WebBrowserEventHandler.h"

std::wstring VariantText(const VARIANT* pValue);

// A top-level window whose messages go to its paint manager first, as a
// skinned window's do.
class BrowserTestWindow {
public:
    BrowserTestWindow(int width, int height);
    ~BrowserTestWindow();
    BrowserTestWindow(const BrowserTestWindow&) = delete;
    BrowserTestWindow& operator=(const BrowserTestWindow&) = delete;

    HWND Handle() const { return m_hWnd; }
    CPaintManagerUI& Manager() { return m_manager; }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    HWND m_hWnd = nullptr;
    CPaintManagerUI m_manager;
};

// Records each event and question it hears in the log, as one line each.
class RecordingHandler : public CWebBrowserEventHandler {
public:
    explicit RecordingHandler(CallLog& log) : m_log(log) {}

    // BeforeNavigate2 cancels addresses that contain this text.
    std::wstring sCancelWhenUrlContains;
    HRESULT hrShowContextMenu = S_FALSE;
    HRESULT hrDownload = E_ABORT;

    void BeforeNavigate2(IDispatch* pDisp, VARIANT*& url, VARIANT*& Flags, VARIANT*& TargetFrameName,
                         VARIANT*& PostData, VARIANT*& Headers, VARIANT_BOOL*& Cancel) override;
    void NavigateError(IDispatch* pDisp, VARIANT*& url, VARIANT*& TargetFrameName, VARIANT*& StatusCode,
                       VARIANT_BOOL*& Cancel) override;
    void NavigateComplete2(IDispatch* pDisp, VARIANT*& url, const wchar_t* pstrControlName) override;
    void NewWindow3(IDispatch** pDisp, VARIANT_BOOL*& Cancel, DWORD dwFlags, BSTR bstrUrlContext,
                    BSTR bstrUrl) override;
    void CommandStateChange(long Command, VARIANT_BOOL Enable) override;
    void WindowSetLeft(long nLeft) override { m_log.Add(L"WindowSetLeft " + std::to_wstring(nLeft)); }
    void WindowSetTop(long nTop) override { m_log.Add(L"WindowSetTop " + std::to_wstring(nTop)); }
    void WindowSetWidth(long nWidth) override { m_log.Add(L"WindowSetWidth " + std::to_wstring(nWidth)); }
    void WindowSetHeight(long nHeight) override { m_log.Add(L"WindowSetHeight " + std::to_wstring(nHeight)); }
    void TitleChange(BSTR bstrText) override { m_log.Add(L"TitleChange " + std::wstring(bstrText != nullptr ? bstrText : L"(null)")); }
    // Keeps the window, as a host that closes it itself does.
    void WindowClosing(VARIANT_BOOL bIsChildWindow, VARIANT_BOOL*& Cancel) override {
        m_log.Add(L"WindowClosing " + std::to_wstring(bIsChildWindow));
        *Cancel = VARIANT_TRUE;
    }
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD dwID, POINT* pptPosition, IUnknown* pCommandTarget,
                                              IDispatch* pDispatchObjectHit) override;
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* pInfo) override;
    HRESULT STDMETHODCALLTYPE Download(IMoniker* pmk, IBindCtx* pbc, DWORD dwBindVerb, LONG grfBINDF,
                                       BINDINFO* pBindInfo, LPCOLESTR pszHeaders, LPCOLESTR pszRedir,
                                       UINT uiCP) override;

private:
    CallLog& m_log;
};

// Hears the window's notifications.
class RecordingNotifier : public INotifyUI {
public:
    explicit RecordingNotifier(CallLog& log) : m_log(log) {}
    void Notify(TNotifyUI& msg) override { m_log.Add(L"notify " + msg.sType.Str()); }

private:
    CallLog& m_log;
};

// Dispatches the thread's messages until the condition holds or the time
// is up; true when it held.
bool PumpMessagesUntil(const std::function<bool()>& condition, DWORD timeoutMs);
