// The windows that pages ask for (a link with a target, a script's
// window.open: the browser's NewWindow3). By the configuration, the address
// goes to the player's default browser, or a popup window of the program
// takes the new window whole: the browser in it is the page's new window,
// with the game's login and cookies. One rule for every window whose page may ask:
// the login panel, the game window and the popups themselves.
#pragma once

#include <windows.h>

#include <optional>

#include "app/ClientWindow.h"
#include "ui/WebBrowserEventHandler.h"

class CControlUI;
class CWebBrowserUI;

// At most this many popups are open at once: a page that asks for more
// gets nothing, as a popup blocker would answer it.
constexpr int kMaxPagePopups = 8;

// Answers a NewWindow3 of the browser control `asking` in the window
// hWndAsking. The new window is always cancelled, unless a popup owned by
// hWndAsking took it: then ppDisp holds the popup browser's automation
// object.
void OpenPageWindow(HWND hWndAsking, const CWebBrowserUI& asking, IDispatch** ppDisp, VARIANT_BOOL* pCancel,
                    BSTR bstrUrl);

// The popups whose windows exist now.
int OpenPagePopupCount();

// A skinned popup owned by the window whose page asked for it: a title bar
// with the page's title and a close button, the page's browser below. Its
// layout is the program's own, drawn with the skin's game-window pictures.
// Closing it (the button, Alt+F4, the page's window.close) ends only it.
class CPagePopupFrame : public CClientWindow, public CWebBrowserEventHandler {
public:
    // A shown popup whose browser, of the asking browser's class, exists on
    // return and has been sent nowhere; null, with nothing left of it, when
    // the window or its browser cannot be made.
    static CPagePopupFrame* Open(HWND hWndOwner, const CLSID& clsid, const wchar_t* address);

    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;

    // The browser's automation object with a reference for the caller, as
    // NewWindow3 hands it back; null when the browser gives none.
    IDispatch* TakeApplication() const;
    CWebBrowserUI* GetWebBrowser() const { return m_pWebBrowser; }

    // The page's own requests. Its navigations are not looked at: nothing
    // here hands over to the game.
    void NewWindow3(IDispatch** pDisp, VARIANT_BOOL*& Cancel, DWORD dwFlags, BSTR bstrUrlContext,
                    BSTR bstrUrl) override;
    void WindowSetLeft(long nLeft) override;
    void WindowSetTop(long nTop) override;
    void WindowSetWidth(long nWidth) override;
    void WindowSetHeight(long nHeight) override;
    void TitleChange(BSTR bstrText) override;
    void WindowClosing(VARIANT_BOOL bIsChildWindow, VARIANT_BOOL*& Cancel) override;

protected:
    CPagePopupFrame(const CLSID& clsid, const wchar_t* title);
    ~CPagePopupFrame() override;

    CDuiString GetLayoutFile() override { return CDuiString(); }
    CControlUI* BuildLayout(CDialogBuilder& builder) override;

private:
    // Where the page asked to be, or 80 % of the work area centred, always
    // inside the work area of the owner's monitor.
    void Place();
    void ShowTitle(const wchar_t* title);

    CLSID m_clsid;
    CDuiString m_sTitle;
    CWebBrowserUI* m_pWebBrowser = nullptr;
    CControlUI* m_pTitleLabel = nullptr;
    std::optional<long> m_left;
    std::optional<long> m_top;
    std::optional<long> m_pageWidth;
    std::optional<long> m_pageHeight;
    // Counted among the open popups from Open's success to the last message.
    bool m_bCounted = false;
    // Set by Open while it waits for the window's creation: the object may
    // end inside a creation that fails, and then says so here.
    bool* m_pEnded = nullptr;
};
