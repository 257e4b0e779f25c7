// The skinned window, in sections:
//
//   [SECTION] Creation and end  the skin package, the layout, InitWindow; the last message
//   [SECTION] Clicks and keys   notifications to OnClick, Enter and Escape
//   [SECTION] Message routing   each message to its handler, the manager, the default
//   [SECTION] The frame         the system draws none: the layout's size box and
//                               caption band stand in for it, corners may be
//                               rounded, and a maximised window covers the work
//                               area and nothing more
#include "ui/WindowImplBase.h"

#include "ui/ControlUI.h"
#include "ui/DialogBuilder.h"
#include "ui/ScopedWin.h"
#include "ui/SkinPackage.h"
#include "ui/ControlNames.h"
#include "ui/readers/LayoutArithmetic.h"

//-----------------------------------------------------------------------------
// [SECTION] Creation and end
//-----------------------------------------------------------------------------

// A window whose layout cannot be loaded is useless, and so is the program:
// the user is told, and the process ends at once without clean-up.
void WindowImplBase::FailForUnusableSkin() {
    ::MessageBoxW(nullptr, LayoutFailureText(), LayoutFailureCaption(), MB_OK | MB_ICONERROR);
    ::ExitProcess(1);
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

    CDialogBuilder builder;
    CControlUI* root = BuildLayout(builder);
    if (root == nullptr) FailForUnusableSkin();

    m_PaintManager.AttachDialog(root);
    m_PaintManager.AddNotifier(this);
    InitWindow();
    return 0;
}

CControlUI* WindowImplBase::BuildLayout(CDialogBuilder& builder) {
    const CDuiString layoutFile = GetLayoutFile();
    return builder.Create(layoutFile, nullptr, this, &m_PaintManager);
}

void WindowImplBase::OnFinalMessage(HWND) {
    m_PaintManager.RemovePreMessageFilter(this);
    m_PaintManager.RemoveNotifier(this);
}

//-----------------------------------------------------------------------------
// [SECTION] Clicks and keys
//-----------------------------------------------------------------------------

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
    if (name == kCloseButtonName) {
        Close(1);
    } else if (name == kMinimiseButtonName) {
        SendMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    } else if (name == kMaximiseButtonName) {
        SendMessage(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    } else if (name == kRestoreButtonName) {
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

//-----------------------------------------------------------------------------
// [SECTION] Message routing
//-----------------------------------------------------------------------------

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    return 0;
}

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // Screen readers name the window's client object after the title: they
    // hear of a new one once the system has it.
    if (uMsg == WM_SETTEXT) {
        const LRESULT set = CWindowWnd::HandleMessage(uMsg, wParam, lParam);
        m_PaintManager.OnTitleChanged();
        return set;
    }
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

//-----------------------------------------------------------------------------
// [SECTION] The frame
//-----------------------------------------------------------------------------

namespace {

// The work area in the monitor's own coordinates, as the maximised
// position wants it. The frame asks the system itself, not placement's
// replaceable lookup: the system maximises into the monitor's real work
// area, whatever a lookup answers.
RECT WorkAreaOnMonitor(HWND hWnd) {
    const MONITORINFO monitor = NearestMonitorInfo(hWnd);
    RECT work = monitor.rcWork;
    ::OffsetRect(&work, -monitor.rcMonitor.left, -monitor.rcMonitor.top);
    return work;
}

// Buttons and their kin take the mouse even inside the caption band.
bool IsClickableClass(const wchar_t* className) {
    if (className == nullptr) return false;
    const CDuiString name(className);
    return name.CompareNoCase(L"ButtonUI") == 0 || name.CompareNoCase(L"OptionUI") == 0 ||
           name.CompareNoCase(L"TextUI") == 0;
}

// The size box bands, compared exactly so: a band of n pixels covers n
// pixels on the left and top edges and n - 1 on the right and bottom.
LRESULT SizeBoxHitTest(POINT pt, const RECT& client, const RECT& sizeBox) {
    const bool left = pt.x < SpanEnd(client.left, sizeBox.left);
    const bool right = pt.x > SpanStart(client.right, sizeBox.right);
    if (pt.y < SpanEnd(client.top, sizeBox.top)) return left ? HTTOPLEFT : (right ? HTTOPRIGHT : HTTOP);
    if (pt.y > SpanStart(client.bottom, sizeBox.bottom)) return left ? HTBOTTOMLEFT : (right ? HTBOTTOMRIGHT : HTBOTTOM);
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    return HTNOWHERE;
}

bool InCaptionBand(POINT pt, const RECT& client, const RECT& caption) {
    return pt.x >= SpanEnd(client.left, caption.left) && pt.x < SpanStart(client.right, caption.right) && pt.y >= caption.top &&
           pt.y < caption.bottom;
}

}  // namespace

LRESULT WindowImplBase::OnNcActivate(UINT, WPARAM wParam, LPARAM, BOOL& bHandled) {
    // A minimised window has only the system's frame to show.
    if (::IsIconic(m_hWnd)) bHandled = FALSE;
    // Deactivation goes ahead; nothing is drawn either way.
    // WM_NCACTIVATE: learn.microsoft.com/windows/win32/winmsg/wm-ncactivate
    return wParam == 0 ? TRUE : FALSE;
}

LRESULT WindowImplBase::OnNcCalcSize(UINT, WPARAM wParam, LPARAM lParam, BOOL&) {
    if (lParam == 0) return 0;
    RECT* proposed = wParam != FALSE ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0]
                                     : reinterpret_cast<RECT*>(lParam);
    // Left as it is, the whole window is client area. Maximised, the system
    // would push the window's edges off the monitor; the client keeps the
    // work area's size instead, so the taskbar stays visible.
    // WM_NCCALCSIZE: learn.microsoft.com/windows/win32/winmsg/wm-nccalcsize
    if (::IsZoomed(m_hWnd)) {
        const MONITORINFO monitor = NearestMonitorInfo(m_hWnd);
        proposed->right = proposed->left + (monitor.rcWork.right - monitor.rcWork.left);
        proposed->bottom = proposed->top + (monitor.rcWork.bottom - monitor.rcWork.top);
        return WVR_REDRAW;
    }
    return 0;
}

LRESULT WindowImplBase::OnNcPaint(UINT, WPARAM, LPARAM, BOOL&) {
    return 0;
}

LRESULT WindowImplBase::OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) {
    // The paint covers every pixel; erasing first would only flicker.
    // WM_ERASEBKGND: learn.microsoft.com/windows/win32/winmsg/wm-erasebkgnd
    return TRUE;
}

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, BOOL&) {
    POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::ScreenToClient(m_hWnd, &pt);
    RECT client = {};
    ::GetClientRect(m_hWnd, &client);

    if (!::IsZoomed(m_hWnd)) {
        const LRESULT sizing = SizeBoxHitTest(pt, client, m_PaintManager.GetSizeBox());
        if (sizing != HTNOWHERE) return sizing;
    }
    if (InCaptionBand(pt, client, m_PaintManager.GetCaptionRect())) {
        const CControlUI* control = m_PaintManager.FindControl(pt);
        if (control != nullptr && !IsClickableClass(control->GetClass())) return HTCAPTION;
    }
    return HTCLIENT;
}

LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, BOOL& bHandled) {
    bHandled = FALSE;
    MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
    if (info == nullptr) return 0;
    const RECT work = WorkAreaOnMonitor(m_hWnd);
    info->ptMaxPosition.x = work.left;
    info->ptMaxPosition.y = work.top;
    info->ptMaxTrackSize.x = work.right - work.left;
    info->ptMaxTrackSize.y = work.bottom - work.top;
    const SIZE minimum = m_PaintManager.GetMinInfo();
    info->ptMinTrackSize.x = minimum.cx;
    info->ptMinTrackSize.y = minimum.cy;
    return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM, LPARAM, BOOL& bHandled) {
    bHandled = FALSE;
    const SIZE corner = m_PaintManager.GetRoundCorner();
    if (::IsIconic(m_hWnd) || (corner.cx == 0 && corner.cy == 0)) return 0;
    RECT window = {};
    ::GetWindowRect(m_hWnd, &window);
    // One pixel more each way: the region's right and bottom edges are
    // exclusive, and the last row and column would otherwise be cut off.
    // CreateRoundRectRgn: learn.microsoft.com/windows/win32/api/wingdi/nf-wingdi-createroundrectrgn
    ScopedRegion region(::CreateRoundRectRgn(0, 0, window.right - window.left + 1, window.bottom - window.top + 1,
                                             corner.cx, corner.cy));
    // Once it is set, the window owns the region.
    // SetWindowRgn: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-setwindowrgn
    if (region.IsValid() && ::SetWindowRgn(m_hWnd, region.Get(), TRUE)) region.Release();
    return 0;
}

LRESULT WindowImplBase::OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL&) {
    // Alt+F4, the system menu and the taskbar all close through the
    // window's own WM_CLOSE handling. The low four bits are the system's.
    // WM_SYSCOMMAND: learn.microsoft.com/windows/win32/menurc/wm-syscommand
    if ((wParam & 0xFFF0) == SC_CLOSE) {
        SendMessage(WM_CLOSE);
        return 0;
    }
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}
