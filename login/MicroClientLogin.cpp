#include "login/MicroClientLogin.h"

#include "app/ClientConfig.h"
#include "skin/resource.h"
#include "ui/ControlUI.h"

namespace {

CMicroClientLogin* g_pLoginInstance = nullptr;

// The panel takes the caption off while it is created.
constexpr DWORD kWebFrameStyle = WS_POPUPWINDOW | WS_CAPTION | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
static_assert(kWebFrameStyle == 0x96C80000);

void PlaceAtRect(CControlUI* pControl, const RECT& rect) {
    PlaceControl(pControl, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

}  // namespace

CMicroClientLogin* CMicroClientLogin::GetInstance() {
    if (g_pLoginInstance == nullptr) g_pLoginInstance = new CMicroClientLogin();
    return g_pLoginInstance;
}

bool PlaceControl(CControlUI* pControl, int x, int y, int width, int height) {
    if (pControl == nullptr) return false;
    if (!pControl->IsFloat()) pControl->SetFloat(true);
    SIZE position = {x, y};
    pControl->SetFixedXY(position);
    pControl->SetFixedWidth(width);
    pControl->SetFixedHeight(height);
    return true;
}

LRESULT CMicroClientLogin::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_MOVE || uMsg == WM_SIZE) PlaceWebFrame();
    if (uMsg == WM_PAINT) return PaintKeepingPanelOnTop(wParam, lParam);
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

LRESULT CMicroClientLogin::PaintKeepingPanelOnTop(WPARAM wParam, LPARAM lParam) {
    const bool wasLayered = (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    const LRESULT result = WindowImplBase::HandleMessage(WM_PAINT, wParam, lParam);
    // The first paint turns the window layered. Some window systems give a
    // window that becomes layered a new surface stacked above everything,
    // the owned panel included; lay the panel over it again. Only restacked:
    // the login window, just shown, keeps the keyboard focus.
    if (!wasLayered && (::GetWindowLongW(m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED) != 0) {
        PlaceWebFrame(CMircroClientWebFrame::kKeepActivation);
    }
    return result;
}

void CMicroClientLogin::PlaceWebFrame(CMircroClientWebFrame::Activation activation) {
    if (m_pWebFrame == nullptr) return;
    // Without a frame the window rectangle is the client area on screen.
    RECT rect;
    ::GetWindowRect(m_hWnd, &rect);
    m_pWebFrame->SetFramePos(rect.left, rect.top, rect.right, rect.bottom, activation);
}

void CMicroClientLogin::CreateWebFrame() {
    const RECT& webRect = GetClientConfig().loginWebRect;
    m_pWebFrame = new CMircroClientWebFrame();
    m_pWebFrame->SetFramePos(webRect.left, webRect.top, webRect.right, webRect.bottom);
    m_pWebFrame->Create(m_hWnd, L"VeskWindow", kWebFrameStyle, 0, 0, 0, 0, 0);
    m_pWebFrame->ShowWindow(true, true);
    // The login page is this window's page for the keys (F6, Tab).
    m_PaintManager.SetPageWindow(m_pWebFrame->GetHWND());
}

void CMicroClientLogin::OnWebFrameLost(CMircroClientWebFrame* pFrame) {
    // The panel's window ends only with this window's, and before it (the
    // system destroys owned windows first): this window's last messages
    // must not reach the deleted panel.
    if (pFrame != m_pWebFrame) return;
    m_pWebFrame = nullptr;
    m_PaintManager.SetPageWindow(nullptr);
}

void CMicroClientLogin::OnFinalMessage(HWND) {
    // Nothing to give back first: the paint manager goes with this object and
    // unregisters itself, and the skin package copy is the process's, kept
    // until the process ends whichever windows come and go.
    delete this;
}

void CMicroClientLogin::InitWindow() {
    const ClientConfig& config = GetClientConfig();
    // A window of no size shows nothing and could never be closed: the
    // player would be left with a process that only the task manager ends.
    if (config.loginFrameSize.cx <= 0 || config.loginFrameSize.cy <= 0) FailForUnusableSkin();
    SetIcon(IDI_APP_ICON);
    ResizeClient(config.loginFrameSize.cx, config.loginFrameSize.cy);
    // The band is as tall as the frame is wide, so for a frame wider than high
    // the whole background drags the window.
    RECT caption = {0, 0, 0, config.loginFrameSize.cx};
    m_PaintManager.SetCaptionRect(caption);

    CreateWebFrame();

    PlaceAtRect(m_PaintManager.FindControl(kMinimiseButtonName), config.miniRect);
    PlaceAtRect(m_PaintManager.FindControl(kCloseButtonName), config.closeRect);
}

void CMicroClientLogin::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr) return;
    const CDuiString& name = msg.pSender->GetName();
    if (name == kMinimiseButtonName) {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (name == kCloseButtonName) {
        Close(1);
    }
}

LRESULT CMicroClientLogin::OnDestroy(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    ::PostQuitMessage(0);
    bHandled = FALSE;
    return 0;
}
