// Mouse and keyboard input for a window's controls: hover tracking, the
// press that a release must complete, the cursor, and keys for the control
// that has the keyboard focus.
#include "ui/ControlUI.h"
#include "ui/PaintManagerUI.h"

namespace {

WORD KeyStateFromMouse(WPARAM wParam) { return static_cast<WORD>(wParam & 0xFFFF); }

}  // namespace

void CPaintManagerUI::SendEvent(CControlUI* pControl, int type, POINT pt, WPARAM wParam) {
    if (pControl == nullptr) return;
    TEventUI event;
    event.Type = type;
    event.pSender = pControl;
    event.dwTimestamp = ::GetTickCount();
    event.ptMouse = pt;
    event.wKeyState = KeyStateFromMouse(wParam);
    event.wParam = wParam;
    pControl->DoEvent(event);
}

void CPaintManagerUI::TrackMouse() {
    if (m_bMouseTracking) return;
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_HOVER | TME_LEAVE;
    tme.hwndTrack = m_hWndPaint;
    tme.dwHoverTime = GetHoverTime();
    if (::TrackMouseEvent(&tme)) m_bMouseTracking = true;
}

void CPaintManagerUI::OnMouseMove(POINT pt, WPARAM wParam) {
    TrackMouse();
    m_ptLastMousePos = pt;
    CControlUI* hover = FindControl(pt);
    if (hover != m_pEventHover) {
        HideToolTip();
        CControlUI* previous = m_pEventHover;
        m_pEventHover = hover;
        SendEvent(previous, UIEVENT_MOUSELEAVE, pt, wParam);
        SendEvent(hover, UIEVENT_MOUSEENTER, pt, wParam);
    }
    // While a press is held, its control follows the pointer everywhere.
    if (m_pEventClick != nullptr) {
        SendEvent(m_pEventClick, UIEVENT_MOUSEMOVE, pt, wParam);
    } else {
        SendEvent(hover, UIEVENT_MOUSEMOVE, pt, wParam);
    }
}

void CPaintManagerUI::OnMouseHover(POINT pt) {
    // Hover tracking ends with this message; the next move arms it again,
    // then with the tooltip control's own delay.
    m_bMouseTracking = false;
    m_ptLastMousePos = pt;
    CControlUI* hover = FindControl(pt);
    if (hover == nullptr || hover->GetToolTip().IsEmpty()) return;
    ShowToolTip(hover, pt);
}

void CPaintManagerUI::OnMouseLeave() {
    m_bMouseTracking = false;
    HideToolTip();
    CControlUI* previous = m_pEventHover;
    m_pEventHover = nullptr;
    SendEvent(previous, UIEVENT_MOUSELEAVE, m_ptLastMousePos, 0);
}

void CPaintManagerUI::OnButtonDown(UINT uMsg, POINT pt, WPARAM wParam) {
    m_ptLastMousePos = pt;
    HideToolTip();
    CControlUI* control = FindControl(pt);
    if (control == nullptr) return;
    SetFocus(control);
    if (control->GetManager() != this) return;  // the focus change removed it
    m_pEventClick = control;
    ::SetCapture(m_hWndPaint);
    // The second press of a double click arrives as WM_LBUTTONDBLCLK.
    SendEvent(control, uMsg == WM_LBUTTONDBLCLK ? UIEVENT_DBLCLICK : UIEVENT_BUTTONDOWN, pt, wParam);
}

void CPaintManagerUI::OnButtonUp(POINT pt, WPARAM wParam) {
    m_ptLastMousePos = pt;
    CControlUI* control = m_pEventClick;
    if (control == nullptr) return;
    m_pEventClick = nullptr;
    ::ReleaseCapture();
    // Last: a click may end the window, and this manager with it.
    SendEvent(control, UIEVENT_BUTTONUP, pt, wParam);
}

bool CPaintManagerUI::OnSetCursor(LPARAM lParam, LRESULT& lRes) {
    if (LOWORD(lParam) != HTCLIENT) return false;
    POINT pt = {0, 0};
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWndPaint, &pt);
    CControlUI* control = FindControl(pt);
    if (control == nullptr) return false;
    SendEvent(control, UIEVENT_SETCURSOR, pt, 0);
    lRes = TRUE;
    return true;
}

void CPaintManagerUI::OnKey(UINT uMsg, WPARAM wParam) {
    if (m_pFocus == nullptr) return;
    TEventUI event;
    event.Type = uMsg == WM_KEYDOWN ? UIEVENT_KEYDOWN : uMsg == WM_KEYUP ? UIEVENT_KEYUP : UIEVENT_CHAR;
    event.pSender = m_pFocus;
    event.dwTimestamp = ::GetTickCount();
    event.ptMouse = m_ptLastMousePos;
    event.chKey = static_cast<wchar_t>(wParam);
    event.wParam = wParam;
    m_pFocus->DoEvent(event);
}
