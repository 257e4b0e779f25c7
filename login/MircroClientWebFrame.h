// The login web panel: a layered popup owned by the login window that shows
// the login page, watches every navigation for the game's address, and hands
// the player over to the game window.
#pragma once

#include "app/ClientWindow.h"
#include "app/LayoutNames.h"
#include "ui/OfflineView.h"
#include "ui/WebBrowserEventHandler.h"

class CMircroClientPlayFrame;
class CWebBrowserUI;
class NavigationPost;

class CMircroClientWebFrame : public CClientWindow, public CWebBrowserEventHandler {
public:
    CMircroClientWebFrame() = default;

    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    // The offline view's retry button; everything else as the toolkit does.
    void OnClick(TNotifyUI& msg) override;

    // Whether placing the panel also activates it, as a move of the login
    // window does, or only lays it over the login window again.
    enum Activation { kActivate, kKeepActivation };

    // The first call records offset and size; later calls place the panel at
    // the recorded offset from the given rectangle's top-left corner.
    void SetFramePos(int left, int top, int right, int bottom, Activation activation = kActivate);

    // Any navigation of the panel's own browser whose address holds the
    // keyword hands over; one of a frame inside the page only when its
    // address is on the login page's scheme, host and port. A form's post
    // data and headers go over with the address.
    void BeforeNavigate2(IDispatch* pDisp, VARIANT*& url, VARIANT*& Flags, VARIANT*& TargetFrameName,
                         VARIANT*& PostData, VARIANT*& Headers, VARIANT_BOOL*& Cancel) override;
    // A login page that cannot be reached gets the offline view and retries,
    // until the hand-over.
    void NavigateError(IDispatch* pDisp, VARIANT*& url, VARIANT*& TargetFrameName, VARIANT*& StatusCode,
                       VARIANT_BOOL*& Cancel) override;
    // A server's redirect is told to no BeforeNavigate2: the panel's own
    // page that arrives at an address holding the keyword hands over too,
    // and the panel leaves the game page for a blank one.
    void NavigateComplete2(IDispatch* pDisp, VARIANT*& url, const wchar_t* pstrControlName) override;
    // A window the login page asks for opens as the configuration says
    // (game/PageWindows.h), in front of the panel.
    void NewWindow3(IDispatch** pDisp, VARIANT_BOOL*& Cancel, DWORD dwFlags, BSTR bstrUrlContext,
                    BSTR bstrUrl) override;

    CMircroClientPlayFrame* GetPlayFrame() const { return m_pPlayFrame; }
    const COfflineView& GetOfflineView() const { return m_offline; }

protected:
    ~CMircroClientWebFrame() override;

    CDuiString GetLayoutFile() override { return kLoginPanelLayoutFile; }
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // Before the hand-over a close request for the panel (Alt+F4 in the
    // page, WM_CLOSE from outside) is the login window's close; the hidden
    // panel after it closes on no request.
    LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    // False when there is no game window to hand over to.
    bool HandOver(const CDuiString& address, const NavigationPost& post);
    // The game window on that address, placed on the login window's monitor;
    // false, with nothing left of it, when its window cannot be made.
    bool OpenPlayFrame(const CDuiString& address, const NavigationPost& post);
    // The navigating frame is the panel's browser itself, not a frame in it.
    bool IsOwnNavigation(IDispatch* pDisp) const;
    CDuiString LoginAddress() const;

    CMircroClientPlayFrame* m_pPlayFrame = nullptr;
    int m_nOffsetX = 0;
    int m_nOffsetY = 0;
    int m_nHeight = 0;
    int m_nWidth = 0;
    // Set by the first SetFramePos, which records offset and size.
    bool m_bOffsetRecorded = false;
    // The layout's "WebBrowser", once InitWindow found it.
    CWebBrowserUI* m_pWebBrowser = nullptr;
    COfflineView m_offline;
};
