#include "game/MircroClientPlayFrame.h"

#include <mshtml.h>

#include <algorithm>
#include <memory>

#include "app/ClientConfig.h"
#include "game/PageWindows.h"
#include "game/ServicePage.h"
#include "game/TrayMenu.h"
#include "login/MicroClientLogin.h"
#include "skin/resource.h"
#include "ui/ComPtr.h"
#include "ui/ContainerUI.h"
#include "ui/ControlUI.h"
#include "ui/RenderEngine.h"
#include "ui/WebBrowserUI.h"

namespace {

const wchar_t kLogoImageName[] = L"Logo.png";

// The key is down already: a held key repeats its WM_KEYDOWN.
// WM_KEYDOWN, lParam bit 30: learn.microsoft.com/windows/win32/inputdev/wm-keydown
bool IsRepeat(LPARAM lParam) { return (lParam & (1L << 30)) != 0; }

// Every visible control beside the control's own line of containers, up to
// the root: hidden, they leave the control alone in the window.
std::vector<CControlUI*> ControlsBeside(CControlUI* control) {
    std::vector<CControlUI*> beside;
    for (CControlUI* child = control; child != nullptr && child->GetParent() != nullptr; child = child->GetParent()) {
        CContainerUI* container = static_cast<CContainerUI*>(child->GetParent()->GetInterface(L"Container"));
        if (container == nullptr) continue;
        for (int index = 0; index < container->GetCount(); ++index) {
            CControlUI* item = container->GetItemAt(index);
            if (item != child && item != nullptr && item->IsVisible()) beside.push_back(item);
        }
    }
    return beside;
}

}  // namespace

CMircroClientPlayFrame::~CMircroClientPlayFrame() {
    if (m_pEnded != nullptr) *m_pEnded = true;
}

CMircroClientPlayFrame* CMircroClientPlayFrame::Open(const CDuiString& address, const NavigationPost& post,
                                                     DWORD style) {
    CMircroClientPlayFrame* frame = new CMircroClientPlayFrame();
    // Before Create: the window reads its address while it is created.
    frame->SetGameAddress(address, post);
    bool ended = false;
    frame->m_pEnded = &ended;
    const HWND hWnd =
        frame->Create(nullptr, GetClientConfig().WindowTitle(kShippedGameWindowTitle), style, 0, 0, 0, 0, 0);
    if (ended) return nullptr;
    frame->m_pEnded = nullptr;
    if (hWnd != nullptr) return frame;
    // Refused before the window existed: nothing else will end the object.
    delete frame;
    return nullptr;
}

void CMircroClientPlayFrame::PlaceOnMonitorOf(HWND hWndOther) {
    const RECT area = WorkAreaOfMonitorOf(hWndOther);
    RECT window = {};
    ::GetWindowRect(m_hWnd, &window);
    const int width = std::min(window.right - window.left, area.right - area.left);
    const int height = std::min(window.bottom - window.top, area.bottom - area.top);
    const int x = area.left + (area.right - area.left - width) / 2;
    const int y = area.top + (area.bottom - area.top - height) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMircroClientPlayFrame::SetGameAddress(CDuiString address, const NavigationPost& post) {
    m_sGameAddress = address;
    m_gamePost = post;
}

void CMircroClientPlayFrame::PostGameAddress(CDuiString address, const NavigationPost& post) {
    SetGameAddress(address, post);
    if (m_pWebBrowser != nullptr) m_pWebBrowser->Navigate2(m_sGameAddress, m_gamePost);
}

void CMircroClientPlayFrame::OnFinalMessage(HWND) { delete this; }

LRESULT CMircroClientPlayFrame::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    // Now, not in the destructor: the shell deletes an icon only while the
    // window it was added for still exists.
    // Shell_NotifyIconW: learn.microsoft.com/windows/win32/api/shellapi/nf-shellapi-shell_notifyiconw
    m_TrayIcon.Remove();
    bHandled = FALSE;
    return 0;
}

void CMircroClientPlayFrame::InitWindow() {
    // Edges resize through the layout's size box; the system frame stays off.
    const LONG style = ::GetWindowLongW(m_hWnd, GWL_STYLE);
    ::SetWindowLongW(m_hWnd, GWL_STYLE, style & ~static_cast<LONG>(WS_THICKFRAME));

    SetUpBrowser();
    m_pMaxBtn = m_PaintManager.FindControl(kMaximiseButtonName);
    m_pRestoreBtn = m_PaintManager.FindControl(kRestoreButtonName);
    // The size the window comes back to when restored, and what full screen
    // gives back when the window was restored before it.
    const SIZE restored = GetClientConfig().gameWindowSize;
    ResizeClient(restored.cx, restored.cy);

    m_PaintManager.AddKeyFilter(this);

    m_SmallIcon.Reset(LoadSmallIcon());
    m_TrayIcon.Add(m_hWnd, m_SmallIcon.Get(), GetClientConfig().clientName);
    ShowLogo(m_SmallIcon.Get());
}

// The browser is created at the first layout, after this: the home page
// set here is what it opens.
void CMircroClientPlayFrame::SetUpBrowser() {
    CControlUI* control = m_PaintManager.FindControl(kWebBrowserName);
    if (control == nullptr) return;
    m_pWebBrowser = static_cast<CWebBrowserUI*>(control->GetInterface(L"WebBrowser"));
    if (m_pWebBrowser == nullptr) return;
    m_pWebBrowser->SetHomePage(m_sGameAddress);
    m_pWebBrowser->SetHomePagePost(m_gamePost);
    if (!m_pWebBrowser->IsVisible()) m_pWebBrowser->SetVisible(true);
    m_pWebBrowser->SetWebBrowserEventHandler(this);
    const ClientConfig& config = GetClientConfig();
    m_offline.Attach(m_PaintManager, *m_pWebBrowser, config.Text(ConfigText::OfflineText),
                     config.Text(ConfigText::RetryCommand));
}

HICON CMircroClientPlayFrame::LoadSmallIcon() const {
    return static_cast<HICON>(::LoadImageW(CPaintManagerUI::GetInstance(), MAKEINTRESOURCEW(IDI_APP_ICON),
                                           IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                           ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
}

// The skin holds no logo picture: the icon itself is registered under the
// picture name the title bar asks for, which the manager finds first.
void CMircroClientPlayFrame::ShowLogo(HICON hIcon) {
    std::unique_ptr<TImageInfo> image(CRenderEngine::LoadImageFromHICON(hIcon));
    if (!image) return;
    // With its alpha, as the shell draws it: its transparent corners are not
    // the black that their colour is.
    if (m_PaintManager.AddImage(kLogoImageName, image->hBitmap, image->nX, image->nY, true) == nullptr) {
        CRenderEngine::FreeImage(image.release());
        return;
    }
    // The bitmap is the manager's now; only the record goes.
    CControlUI* logo = m_PaintManager.FindControl(kLogoName);
    if (logo != nullptr) logo->SetBkImage(kLogoImageName);
}

void CMircroClientPlayFrame::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr) return;
    if (m_offline.OnClick(msg.pSender)) return;
    const CDuiString& name = msg.pSender->GetName();
    if (name == kRestoreButtonName) {
        ::ShowWindow(m_hWnd, SW_RESTORE);
    } else if (name == kMaximiseButtonName) {
        ::ShowWindow(m_hWnd, SW_SHOWMAXIMIZED);
    } else if (name == kServiceButtonName) {
        OpenServicePage();
    } else if (name == kMinimiseButtonName) {
        ::ShowWindow(m_hWnd, SW_MINIMIZE);
    } else if (name == kCloseButtonName) {
        ConfirmExit();
    } else if (name == kRefreshButtonName) {
        // A page that never came has nothing to refresh: its address is
        // asked for again.
        if (m_offline.RetryNow()) return;
        if (m_pWebBrowser != nullptr) m_pWebBrowser->Refresh2(REFRESH_COMPLETELY);
    }
}

bool CMircroClientPlayFrame::TakeKey(const MSG& msg) {
    if (msg.wParam != VK_F11 || (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP)) return false;
    // The release is taken too: the page never sees half of the key.
    if (msg.message == WM_KEYDOWN && !IsRepeat(msg.lParam)) SetFullScreen(!IsFullScreen());
    return true;
}

void CMircroClientPlayFrame::SetFullScreen(bool fullScreen) {
    if (fullScreen == IsFullScreen() || m_pWebBrowser == nullptr) return;
    if (fullScreen) {
        EnterFullScreen();
    } else {
        LeaveFullScreen();
    }
}

// Not a maximise: the system keeps a maximised window inside the work area
// (and the frame's own WM_GETMINMAXINFO says so). The window is restored
// first and then laid over the monitor, so that the state to come back to
// is the placement taken before.
void CMircroClientPlayFrame::EnterFullScreen() {
    FullScreenState& state = m_fullScreen;
    state.placement.length = sizeof(state.placement);
    if (!::GetWindowPlacement(m_hWnd, &state.placement)) return;
    state.sizeBox = m_PaintManager.GetSizeBox();
    state.caption = m_PaintManager.GetCaptionRect();
    state.roundCorner = m_PaintManager.GetRoundCorner();
    state.hidden = ControlsBeside(m_pWebBrowser);
    state.active = true;

    const RECT none = {0, 0, 0, 0};
    m_PaintManager.SetSizeBox(none);
    m_PaintManager.SetCaptionRect(none);
    m_PaintManager.SetRoundCorner(0, 0);
    for (CControlUI* control : state.hidden) control->SetVisible(false);
    if (::IsZoomed(m_hWnd)) ::ShowWindow(m_hWnd, SW_RESTORE);
    // The window gives up its rounded region: a null region is the whole window.
    ::SetWindowRgn(m_hWnd, nullptr, TRUE);
    const RECT monitor = NearestMonitorInfo(m_hWnd).rcMonitor;
    ::SetWindowPos(m_hWnd, HWND_TOP, monitor.left, monitor.top, monitor.right - monitor.left,
                   monitor.bottom - monitor.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

// The placement brings back the place and the state: a window maximised
// before is maximised again, and its size message sets the pair.
void CMircroClientPlayFrame::LeaveFullScreen() {
    FullScreenState& state = m_fullScreen;
    state.active = false;
    m_PaintManager.SetSizeBox(state.sizeBox);
    m_PaintManager.SetCaptionRect(state.caption);
    m_PaintManager.SetRoundCorner(state.roundCorner.cx, state.roundCorner.cy);
    for (CControlUI* control : state.hidden) control->SetVisible(true);
    state.hidden.clear();
    WINDOWPLACEMENT placement = state.placement;
    // Shown as it was, never minimised or hidden by the way back.
    if (placement.showCmd != SW_SHOWMAXIMIZED) placement.showCmd = SW_SHOWNORMAL;
    ::SetWindowPlacement(m_hWnd, &placement);
    // A restored window that comes back to the size it had gets no size
    // message, and would keep the full-screen pair and no corners.
    BOOL handled = TRUE;
    OnSize(WM_SIZE, ::IsZoomed(m_hWnd) ? SIZE_MAXIMIZED : SIZE_RESTORED, 0, handled);
}

LRESULT CMircroClientPlayFrame::OnGetMinMaxInfo(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    const LRESULT result = WindowImplBase::OnGetMinMaxInfo(uMsg, wParam, lParam, bHandled);
    MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (!IsFullScreen() || info == nullptr) return result;
    const RECT monitor = NearestMonitorInfo(m_hWnd).rcMonitor;
    info->ptMaxTrackSize.x = monitor.right - monitor.left;
    info->ptMaxTrackSize.y = monitor.bottom - monitor.top;
    return result;
}

LRESULT CMircroClientPlayFrame::OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
    if (wParam == SIZE_MAXIMIZED) ShowPairFor(true);
    if (wParam == SIZE_RESTORED) ShowPairFor(false);
    return WindowImplBase::OnSize(uMsg, wParam, lParam, bHandled);
}

void CMircroClientPlayFrame::ShowPairFor(bool maximised) {
    if (m_pRestoreBtn != nullptr) m_pRestoreBtn->SetVisible(maximised);
    if (m_pMaxBtn != nullptr) m_pMaxBtn->SetVisible(!maximised);
}

LRESULT CMircroClientPlayFrame::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // A taskbar that was made again (after the shell restarted) has lost
    // every icon and says so to every top-level window.
    // Taskbar creation notification: learn.microsoft.com/windows/win32/shell/taskbar#taskbar-creation-notification
    static const UINT taskbarCreated = ::RegisterWindowMessageW(kTaskbarCreatedMessage);
    if (uMsg == taskbarCreated && taskbarCreated != 0) {
        m_TrayIcon.AddAgain();
        return 0;
    }
    switch (uMsg) {
    case WM_TRAYICON:
        OnTrayIconMessage(lParam);
        return 1;
    case WM_COMMAND: {
        const HWND hWnd = m_hWnd;
        OnMenuCommand(LOWORD(wParam));
        // The exit question may have seen the program end, this object with it.
        if (!::IsWindow(hWnd)) return 0;
        // The toolkit sees every command afterwards as well.
        break;
    }
    case WM_CLOSE:
        // Never destroyed through WM_CLOSE: the program ends from the login
        // window, after the player said yes.
        ConfirmExit();
        return 1;
    default:
        break;
    }
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

void CMircroClientPlayFrame::OnTrayIconMessage(LPARAM mouseMessage) {
    switch (mouseMessage) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ShowGame();
        break;
    // On the release, as the shell's own icons do: a menu opened at the
    // press of a quick click is often lost under Wine.
    case WM_RBUTTONUP:
        ShowTrayMenu(m_hWnd);
        break;
    default:
        break;
    }
}

void CMircroClientPlayFrame::OnMenuCommand(UINT command) {
    if (command == ID_SHOW_GAME) {
        ShowGame();
    } else if (command == ID_EXIT_GAME) {
        ConfirmExit();
    }
}

// Restoring a minimised window gives it back its state from before, so a
// maximised one comes back maximised. The click on the icon (or the menu
// command it led to) lets the icon's owner take the foreground.
// SetForegroundWindow, Remarks: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-setforegroundwindow
void CMircroClientPlayFrame::ShowGame() {
    if (::IsIconic(m_hWnd)) {
        ::ShowWindow(m_hWnd, SW_RESTORE);
    } else if (!::IsWindowVisible(m_hWnd)) {
        ::ShowWindow(m_hWnd, SW_SHOW);
    }
    ::SetForegroundWindow(m_hWnd);
}

void CMircroClientPlayFrame::ConfirmExit() {
    // The question's modal loop still delivers the icon's menu commands. A
    // second question inside it could end the program, and this window with
    // it, while the first one still runs on this window's stack.
    if (m_bAskingExit) return;
    m_bAskingExit = true;
    const HWND hWnd = m_hWnd;
    const ClientConfig& config = GetClientConfig();
    const int answer = ::MessageBoxW(hWnd, config.Text(ConfigText::ExitQuestion), config.Text(ConfigText::ExitCaption),
                                     MB_YESNO | MB_ICONINFORMATION);
    // The question's loop delivers every message of the thread. A close from
    // outside (taskkill without /F posts WM_CLOSE to every top-level window)
    // can take the login window down meanwhile, and this window and its
    // object with it: then the program is ending already, and nothing here
    // may be touched.
    if (!::IsWindow(hWnd)) return;
    m_bAskingExit = false;
    if (answer != IDYES) return;
    CMicroClientLogin::GetInstance()->Close(1);
}

void CMircroClientPlayFrame::BeforeNavigate2(IDispatch* pDisp, VARIANT*& url, VARIANT*&, VARIANT*&,
                                             VARIANT*& PostData, VARIANT*& Headers, VARIANT_BOOL*&) {
    m_offline.BeforeNavigate2(pDisp, url, PostData, Headers);
}

void CMircroClientPlayFrame::NavigateError(IDispatch* pDisp, VARIANT*& url, VARIANT*&, VARIANT*& StatusCode,
                                           VARIANT_BOOL*& Cancel) {
    m_offline.NavigateError(pDisp, url, StatusCode, Cancel);
}

void CMircroClientPlayFrame::NewWindow3(IDispatch** pDisp, VARIANT_BOOL*& Cancel, DWORD, BSTR, BSTR bstrUrl) {
    if (m_pWebBrowser != nullptr) OpenPageWindow(m_hWnd, *m_pWebBrowser, pDisp, Cancel, bstrUrl);
}

// Any page with a title of its own shows the program's title; the page's own
// title is never shown, and a page without one changes nothing.
void CMircroClientPlayFrame::NavigateComplete2(IDispatch* pDisp, VARIANT*&, const wchar_t*) {
    m_offline.NavigateComplete2(pDisp);
    if (m_pWebBrowser == nullptr) return;
    IWebBrowser2* browser = m_pWebBrowser->GetWebBrowser2();
    if (browser == nullptr) return;
    ComPtr<IDispatch> document;
    if (FAILED(browser->get_Document(document.Receive())) || !document) return;
    const ComPtr<IHTMLDocument2> html = document.As<IHTMLDocument2>(IID_IHTMLDocument2);
    if (!html) return;
    ScopedBstr title;
    if (FAILED(html->get_title(title.Receive()))) return;
    if (*title.Text() == L'\0') return;
    CControlUI* label = m_PaintManager.FindControl(kTitleLabelName);
    if (label != nullptr) label->SetText(GetClientConfig().WindowTitle(kShippedTitleLabelText));
}
