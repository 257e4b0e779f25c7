// The skinned window's frame: the system draws none, the layout's size box
// and caption band stand in for it, corners may be rounded, and a
// maximised window covers the work area and nothing more.
#include "ui/ControlUI.h"
#include "ui/readers/LayoutArithmetic.h"
#include "ui/ScopedWin.h"
#include "ui/WindowImplBase.h"

namespace {

MONITORINFO NearestMonitor(HWND hWnd) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor;
}

// The work area in the monitor's own coordinates, as the maximised
// position wants it.
RECT WorkAreaOnMonitor(HWND hWnd) {
    const MONITORINFO monitor = NearestMonitor(hWnd);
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
        const MONITORINFO monitor = NearestMonitor(m_hWnd);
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
