// Creation, message routing, keys and clicks of the skinned window. The
// frame behaviours (no system frame, hit test, region, maximising) are in
// WindowFrame.cpp.
#include "ui/WindowImplBase.h"

#include "ui/ControlUI.h"
#include "ui/DialogBuilder.h"
#include "ui/SkinPackage.h"

namespace {

// A window whose layout cannot be loaded is useless, and so is the program:
// the user is told, and the process ends at once without clean-up.
void FailForMissingLayout() {
    ::MessageBoxW(nullptr, LayoutFailureText(), LayoutFailureCaption(), MB_OK | MB_ICONERROR);
    ::ExitProcess(1);
}

}  // namespace

void WindowImplBase::FailForUnusableSkin() { FailForMissingLayout(); }

void WindowImplBase::OnFinalMessage(HWND) {
    m_PaintManager.RemovePreMessageFilter(this);
    m_PaintManager.RemoveNotifier(this);
}

void WindowImplBase::Notify(TNotifyUI& msg) { NotifyPump(msg); }

bool WindowImplBase::NotifyPump(TNotifyUI& msg) {
    if (msg.sType == L"click") {
        OnClick(msg);
        return true;
    }
    return CNotifyPump::NotifyPump(msg);
}

void WindowImplBase::OnClick(TNotifyUI& msg) {
    if (msg.pSender == nullptr) return;
    const CDuiString& name = msg.pSender->GetName();
    if (name == L"closebtn") {
        Close(1);
    } else if (name == L"minbtn") {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (name == L"maxbtn") {
        SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    } else if (name == L"restorebtn") {
        SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    }
}

LRESULT WindowImplBase::ResponseDefaultKeyEvent(WPARAM wParam) {
    if (wParam == VK_ESCAPE) {
        Close(1);
        return TRUE;
    }
    return FALSE;
}

// The window's own pre-message filter: Enter and Escape are offered to
// ResponseDefaultKeyEvent, whose answer never stops the key.
LRESULT WindowImplBase::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool&) {
    if (uMsg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) return ResponseDefaultKeyEvent(wParam);
    return FALSE;
}

LONG WindowImplBase::GetStyle() {
    return ::GetWindowLongW(m_hWnd, GWL_STYLE) & ~static_cast<LONG>(WS_CAPTION);
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = TRUE;

    const LONG style = GetStyle() | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    ::SetWindowLongW(m_hWnd, GWL_STYLE, style);
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);
    ::SetWindowPos(m_hWnd, nullptr, client.left, client.top, client.right - client.left,
                   client.bottom - client.top, SWP_FRAMECHANGED);

    m_PaintManager.Init(m_hWnd);
    m_PaintManager.AddPreMessageFilter(this);

    // Without the package no window of the program could show anything.
    if (GetResourceType() == UILIB_ZIPRESOURCE &&
        !EnsureSkinPackage(CPaintManagerUI::GetResourceDll(), GetResourceID())) {
        FailForUnusableSkin();
    }

    const CDuiString layoutFile = GetLayoutFile();
    CDialogBuilder builder;
    CControlUI* root = builder.Create(layoutFile, nullptr, this, &m_PaintManager);
    if (root == nullptr) FailForMissingLayout();

    m_PaintManager.AttachDialog(root);
    m_PaintManager.AddNotifier(this);
    InitWindow();
    return 0;
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    BOOL handled = TRUE;
    switch (uMsg) {
        case WM_CREATE: result = OnCreate(uMsg, wParam, lParam, handled); break;
        case WM_CLOSE: result = OnClose(uMsg, wParam, lParam, handled); break;
        case WM_DESTROY: result = OnDestroy(uMsg, wParam, lParam, handled); break;
        case WM_NCACTIVATE: result = OnNcActivate(uMsg, wParam, lParam, handled); break;
        case WM_NCCALCSIZE: result = OnNcCalcSize(uMsg, wParam, lParam, handled); break;
        case WM_NCPAINT: result = OnNcPaint(uMsg, wParam, lParam, handled); break;
        case WM_NCHITTEST: result = OnNcHitTest(uMsg, wParam, lParam, handled); break;
        case WM_GETMINMAXINFO: result = OnGetMinMaxInfo(uMsg, wParam, lParam, handled); break;
        case WM_MOUSEWHEEL: result = OnMouseWheel(uMsg, wParam, lParam, handled); break;
        case WM_SIZE: result = OnSize(uMsg, wParam, lParam, handled); break;
        case WM_CHAR: result = OnChar(uMsg, wParam, lParam, handled); break;
        case WM_SYSCOMMAND: result = OnSysCommand(uMsg, wParam, lParam, handled); break;
        case WM_KEYDOWN: result = OnKeyDown(uMsg, wParam, lParam, handled); break;
        case WM_KILLFOCUS: result = OnKillFocus(uMsg, wParam, lParam, handled); break;
        case WM_SETFOCUS: result = OnSetFocus(uMsg, wParam, lParam, handled); break;
        case WM_LBUTTONUP: result = OnLButtonUp(uMsg, wParam, lParam, handled); break;
        case WM_LBUTTONDOWN: result = OnLButtonDown(uMsg, wParam, lParam, handled); break;
        case WM_MOUSEMOVE: result = OnMouseMove(uMsg, wParam, lParam, handled); break;
        case WM_ERASEBKGND: result = OnEraseBkgnd(uMsg, wParam, lParam, handled); break;
        default: handled = FALSE; break;
    }
    if (handled) return result;

    // The window is going: the message loop must no longer find its manager.
    if (uMsg == WM_NCDESTROY) m_PaintManager.DetachFromMessageLoop();

    handled = TRUE;
    result = HandleCustomMessage(uMsg, wParam, lParam, handled);
    if (handled) return result;

    // The manager's handling may end the window, and with it this object (a
    // click on a button whose handler destroys the window): its handle is
    // taken first, and a window that is gone has no object left to go on with.
    const HWND hWnd = m_hWnd;
    if (m_PaintManager.MessageHandler(uMsg, wParam, lParam, result)) return result;
    if (!::IsWindow(hWnd)) return result;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

// Handlers that leave their message to the rest of the chain by default;
// program windows override the ones they need.
#define WINDOW_IMPL_UNHANDLED(Handler)                                                        \
    LRESULT WindowImplBase::Handler(UINT, WPARAM, LPARAM, BOOL& bHandled) {                   \
        bHandled = FALSE;                                                                     \
        return 0;                                                                             \
    }

WINDOW_IMPL_UNHANDLED(OnClose)
WINDOW_IMPL_UNHANDLED(OnDestroy)
WINDOW_IMPL_UNHANDLED(OnMouseWheel)
WINDOW_IMPL_UNHANDLED(OnMouseHover)
WINDOW_IMPL_UNHANDLED(OnChar)
WINDOW_IMPL_UNHANDLED(OnKeyDown)
WINDOW_IMPL_UNHANDLED(OnKillFocus)
WINDOW_IMPL_UNHANDLED(OnSetFocus)
WINDOW_IMPL_UNHANDLED(OnLButtonDown)
WINDOW_IMPL_UNHANDLED(OnLButtonUp)
WINDOW_IMPL_UNHANDLED(OnMouseMove)

#undef WINDOW_IMPL_UNHANDLED
