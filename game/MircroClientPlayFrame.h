// The game window: a resizable skinned window whose browser shows the game,
// with its own title bar and buttons, the notification-area icon and its
// menu, and the one place where the player ends the program.
#pragma once

#include <vector>

#include "app/ClientWindow.h"
#include "app/LayoutNames.h"
#include "game/TrayIcon.h"
#include "skin/resource.h"
#include "ui/OfflineView.h"
#include "ui/ScopedWin.h"
#include "ui/WebBrowserEventHandler.h"
#include "ui/WebBrowserUI.h"

class CControlUI;

class CMircroClientPlayFrame : public CClientWindow, public CWebBrowserEventHandler, public IKeyFilterUI {
public:
    CMircroClientPlayFrame() = default;

    // A game window on the address, created with that style; its first
    // request sends the post's body and headers when it has a body (a login
    // form whose action is the game's address). Null, and no object left
    // behind, when the system could not make its window.
    static CMircroClientPlayFrame* Open(const CDuiString& address, const NavigationPost& post, DWORD style);

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    void OnClick(TNotifyUI& msg) override;

    // Read only while the window is created: set it before Create.
    void SetGameAddress(CDuiString address, const NavigationPost& post = NavigationPost());
    // Another login form sent to the game's address: the game page is asked
    // for again, with that form's body and headers, which the window keeps.
    void PostGameAddress(CDuiString address, const NavigationPost& post);
    // Asks whether to quit; Yes closes the login window, whose end takes the
    // whole program down, this window included. A close from outside while
    // the question is up can end the program before it returns: callers
    // check that the window still exists before they touch the object.
    void ConfirmExit();

    void NavigateComplete2(IDispatch* pDisp, VARIANT*& url, const wchar_t* pstrControlName) override;
    // A game server that cannot be reached gets the offline view and
    // retries, also while the window is minimised.
    void BeforeNavigate2(IDispatch* pDisp, VARIANT*& url, VARIANT*& Flags, VARIANT*& TargetFrameName,
                         VARIANT*& PostData, VARIANT*& Headers, VARIANT_BOOL*& Cancel) override;
    void NavigateError(IDispatch* pDisp, VARIANT*& url, VARIANT*& TargetFrameName, VARIANT*& StatusCode,
                       VARIANT_BOOL*& Cancel) override;
    const COfflineView& GetOfflineView() const { return m_offline; }
    // A window the game's page asks for opens as the configuration says
    // (game/PageWindows.h), in front of the game.
    void NewWindow3(IDispatch** pDisp, VARIANT_BOOL*& Cancel, DWORD dwFlags, BSTR bstrUrlContext,
                    BSTR bstrUrl) override;

    // F11, wherever the focus is (the page included), before the browser
    // sees it: full screen on and off.
    bool TakeKey(const MSG& msg) override;
    // The window covers its whole monitor with the browser alone: no title
    // bar, no edges to size it by, no band to drag it by, no rounded corners.
    bool IsFullScreen() const { return m_fullScreen.active; }
    void SetFullScreen(bool fullScreen);

    // Centres the window in the work area of the other window's monitor, no
    // larger than that work area, so that restored it lies whole on the
    // screen with its title bar within reach.
    void PlaceOnMonitorOf(HWND hWndOther);

protected:
    // The object deletes itself after its window's last message.
    ~CMircroClientPlayFrame() override;

    CDuiString GetLayoutFile() override { return kGameLayoutFile; }
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // The pair shows the action that applies to the window's real state,
    // however it got there (the pair, the caption, the system menu, keys,
    // snapping).
    LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    // A maximise stays within the work area; full screen is the monitor.
    LRESULT OnGetMinMaxInfo(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    void SetUpBrowser();
    HICON LoadSmallIcon() const;
    void ShowLogo(HICON hIcon);
    // Brings the game back for the player: shown, restored from the
    // taskbar as it was (maximised or not), and in front.
    void ShowGame();
    void OnTrayIconMessage(LPARAM mouseMessage);
    void OnMenuCommand(UINT command);
    void ShowPairFor(bool maximised);
    void EnterFullScreen();
    void LeaveFullScreen();

    // What full screen turned off, to be put back as it was.
    struct FullScreenState {
        bool active = false;
        WINDOWPLACEMENT placement = {};
        RECT sizeBox = {};
        RECT caption = {};
        SIZE roundCorner = {};
        // Every control beside the browser and its containers.
        std::vector<CControlUI*> hidden;
    };

    CWebBrowserUI* m_pWebBrowser = nullptr;
    // The notification-area icon and the title bar's logo. The shell keeps
    // its own copy; declared before the record that names it, so it outlives
    // that record.
    ScopedIcon m_SmallIcon;
    TrayIcon m_TrayIcon;
    CControlUI* m_pMaxBtn = nullptr;
    CControlUI* m_pRestoreBtn = nullptr;
    CDuiString m_sGameAddress;
    // What the request for the game address sent with it.
    NavigationPost m_gamePost;
    COfflineView m_offline;
    // The exit question is up: further close requests wait for its answer.
    bool m_bAskingExit = false;
    FullScreenState m_fullScreen;
    // Set by Open while it waits for the window's creation: the object may
    // end inside a creation that fails, and then says so here.
    bool* m_pEnded = nullptr;
};
