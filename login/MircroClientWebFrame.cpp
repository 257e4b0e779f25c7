#include "login/MircroClientWebFrame.h"

#include <string>
#include <vector>

#include "app/AddressTrailer.h"
#include "app/ClientConfig.h"
#include "app/WebAddress.h"
#include "game/MircroClientPlayFrame.h"
#include "game/PageWindows.h"
#include "login/MicroClientLogin.h"
#include "login/PageOrigin.h"
#include "ui/ComPtr.h"
#include "ui/WebBrowserUI.h"

namespace {

constexpr DWORD kPlayFrameStyle = WS_VISIBLE | WS_OVERLAPPEDWINDOW;
static_assert(kPlayFrameStyle == 0x10CF0000);
// Pure green is the panel's see-through colour; any other shade is not.
const COLORREF kTransparentKey = RGB(0, 255, 0);

CDuiString AddressText(VARIANT* url) {
    const BSTR text = EventArgumentString(EventArgumentValue(url));
    return text != nullptr ? CDuiString(text) : CDuiString();
}

}  // namespace

CMircroClientWebFrame::~CMircroClientWebFrame() {
    if (m_pPlayFrame != nullptr && ::IsWindow(m_pPlayFrame->GetHWND())) ::DestroyWindow(m_pPlayFrame->GetHWND());
}

void CMircroClientWebFrame::OnFinalMessage(HWND) {
    CMicroClientLogin::GetInstance()->OnWebFrameLost(this);
    delete this;
}

LRESULT CMircroClientWebFrame::OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    WindowImplBase::OnCreate(uMsg, wParam, lParam, bHandled);

    LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
    style &= ~(WS_CAPTION | WS_CLIPCHILDREN);
    style |= WS_CLIPSIBLINGS | WS_POPUP;
    ::SetWindowLongW(m_hWnd, GWL_STYLE, style);

    LONG exStyle = ::GetWindowLongW(m_hWnd, GWL_EXSTYLE);
    exStyle &= ~(WS_EX_APPWINDOW | WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT | WS_EX_STATICEDGE | WS_EX_LAYOUTRTL);
    exStyle |= WS_EX_LAYERED;
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, exStyle);
    ::SetLayeredWindowAttributes(m_hWnd, kTransparentKey, 0, LWA_COLORKEY);

    bHandled = TRUE;
    return 0;
}

void CMircroClientWebFrame::InitWindow() {
    // The panel is the login window's page: a screen reader names it after
    // the login window, not after its own class title.
    m_PaintManager.SetAccessibleNameWindow(::GetWindow(m_hWnd, GW_OWNER));
    CControlUI* control = m_PaintManager.FindControl(kWebBrowserName);
    CWebBrowserUI* browser =
        control != nullptr ? static_cast<CWebBrowserUI*>(control->GetInterface(L"WebBrowser")) : nullptr;
    if (browser == nullptr) return;
    m_pWebBrowser = browser;
    const ClientConfig& config = GetClientConfig();
    m_offline.Attach(m_PaintManager, *browser, config.Text(ConfigText::OfflineText),
                     config.Text(ConfigText::RetryCommand));

    const CDuiString loginAddress = ReadTrailerAddresses().login;
    // No bar, or only bars: there is no login page to show.
    if (loginAddress.IsEmpty()) return;

    browser->SetHomePage(loginAddress);
    browser->SetWebBrowserEventHandler(this);
    if (!browser->IsVisible()) browser->SetVisible(true);
}

void CMircroClientWebFrame::SetFramePos(int left, int top, int right, int bottom, Activation activation) {
    int x = left;
    int y = top;
    // Its own flag: a panel rectangle at the corner (0, 0) gives offsets that
    // look like none recorded yet.
    if (m_bOffsetRecorded) {
        x = left + m_nOffsetX;
        y = top + m_nOffsetY;
    } else {
        m_nOffsetX = left;
        m_nOffsetY = top;
        m_nWidth = right - left;
        m_nHeight = bottom - top;
        m_bOffsetRecorded = true;
    }
    if (m_hWnd == nullptr) return;
    // Once the login window is hidden (after the hand-over) the panel only
    // follows it: a move of the hidden login window must not bring the login
    // page back over the game.
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    UINT flags = (owner == nullptr || ::IsWindowVisible(owner)) ? SWP_SHOWWINDOW : SWP_NOACTIVATE;
    if (activation == kKeepActivation) flags |= SWP_NOACTIVATE;
    ::SetWindowPos(m_hWnd, nullptr, x, y, m_nWidth, m_nHeight, flags);
}

void CMircroClientWebFrame::BeforeNavigate2(IDispatch* pDisp, VARIANT*& url, VARIANT*&, VARIANT*&, VARIANT*& PostData,
                                           VARIANT*& Headers, VARIANT_BOOL*& Cancel) {
    m_offline.BeforeNavigate2(pDisp, url, PostData, Headers);
    const CDuiString address = AddressText(url);
    if (address.Find(GetClientConfig().playGamekeyWord) < 0) return;
    // A frame of the page (an advertisement, something injected) steers the
    // hand-over only from the login page's own site; any other frame's
    // navigation is its own business and goes on in the frame.
    if (!IsOwnNavigation(pDisp) && !IsSameOrigin(address.GetData(), LoginAddress().GetData())) return;
    if (Cancel != nullptr) *Cancel = VARIANT_TRUE;
    // Copied now: the event's arrays are the browser's, and gone after it.
    HandOver(address, NavigationPost::FromEvent(PostData, Headers));
}

void CMircroClientWebFrame::NavigateComplete2(IDispatch* pDisp, VARIANT*& url, const wchar_t*) {
    m_offline.NavigateComplete2(pDisp);
    if (!IsOwnNavigation(pDisp)) return;
    const CDuiString address = AddressText(url);
    if (address.Find(GetClientConfig().playGamekeyWord) < 0) return;
    // The request was made already: the game window asks for the page again,
    // and the redirect's post data, if there was any, is the server's.
    if (!HandOver(address, NavigationPost())) return;
    // A game page left running in the hidden panel would be a second copy
    // of the game (its scripts, sound and sockets) behind the player's back.
    if (m_pWebBrowser != nullptr) m_pWebBrowser->Navigate2(L"about:blank");
}

void CMircroClientWebFrame::NavigateError(IDispatch* pDisp, VARIANT*& url, VARIANT*&, VARIANT*& StatusCode,
                                          VARIANT_BOOL*& Cancel) {
    m_offline.NavigateError(pDisp, url, StatusCode, Cancel);
}

void CMircroClientWebFrame::NewWindow3(IDispatch** pDisp, VARIANT_BOOL*& Cancel, DWORD, BSTR, BSTR bstrUrl) {
    if (m_pWebBrowser != nullptr) OpenPageWindow(m_hWnd, *m_pWebBrowser, pDisp, Cancel, bstrUrl);
}

bool CMircroClientWebFrame::IsOwnNavigation(IDispatch* pDisp) const {
    if (m_pWebBrowser == nullptr) return false;
    return IsSameObject(pDisp, m_pWebBrowser->GetWebBrowser2());
}

// The browser's home page is the login page: InitWindow gives it from the
// trailer, before the browser exists.
CDuiString CMircroClientWebFrame::LoginAddress() const {
    return m_pWebBrowser != nullptr ? m_pWebBrowser->GetHomePage() : CDuiString();
}

void CMircroClientWebFrame::OnClick(TNotifyUI& msg) {
    if (m_offline.OnClick(msg.pSender)) return;
    WindowImplBase::OnClick(msg);
}

LRESULT CMircroClientWebFrame::OnClose(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = TRUE;
    if (m_pPlayFrame != nullptr) return 0;
    CMicroClientLogin* login = CMicroClientLogin::GetInstance();
    if (login != nullptr) login->Close(1);
    return 0;
}

bool CMircroClientWebFrame::HandOver(const CDuiString& address, const NavigationPost& post) {
    if (m_pPlayFrame == nullptr) {
        // Without a game window the player keeps the login page; the next
        // navigation to the game tries again.
        if (!OpenPlayFrame(address, post)) return false;
    } else if (post.HasBody()) {
        // A form sent again (the player logged in once more): its data is
        // what the game server answers to. A plain link changes nothing.
        m_pPlayFrame->PostGameAddress(GameAddressFrom(address.Str()), post);
    }
    // The login page is behind the player now: it is never asked for again.
    m_offline.Retire();
    CMicroClientLogin* login = CMicroClientLogin::GetInstance();
    if (login != nullptr) login->ShowWindow(false, true);
    ShowWindow(false, true);
    ::SendMessageW(m_pPlayFrame->GetHWND(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    return true;
}

bool CMircroClientWebFrame::OpenPlayFrame(const CDuiString& address, const NavigationPost& post) {
    m_pPlayFrame = CMircroClientPlayFrame::Open(GameAddressFrom(address.Str()), post, kPlayFrameStyle);
    if (m_pPlayFrame == nullptr) return false;
    // On the monitor the player has the login window on, not the one
    // nearest the corner the window was made at.
    const CMicroClientLogin* login = CMicroClientLogin::GetInstance();
    m_pPlayFrame->PlaceOnMonitorOf(login != nullptr ? login->GetHWND() : m_hWnd);
    return true;
}
