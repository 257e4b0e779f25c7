/*
 * Turns mouse and key events into a small set of state flags and a click. DoEvent keeps the hot,
 * pushed and captured flags and asks for a repaint when they change; PaintStatusImage then picks
 * the picture from the first two. A release inside the button, Space and Enter all end in
 * Activate, which passes "click" to the manager.
 */
#include "ui/ButtonUI.h"

#include <cwchar>

#include "ui/PaintManagerUI.h"

const wchar_t* CButtonUI::GetClass() const { return L"ButtonUI"; }

void* CButtonUI::GetInterface(const wchar_t* pstrName) {
    if (pstrName != nullptr && std::wcscmp(pstrName, L"Button") == 0) return static_cast<CButtonUI*>(this);
    return CLabelUI::GetInterface(pstrName);
}

void CButtonUI::SetNormalImage(const wchar_t* pStrImage) {
    m_sNormalImage = pStrImage;
    Invalidate();
}

void CButtonUI::SetHotImage(const wchar_t* pStrImage) {
    m_sHotImage = pStrImage;
    Invalidate();
}

void CButtonUI::SetPushedImage(const wchar_t* pStrImage) {
    m_sPushedImage = pStrImage;
    Invalidate();
}

// Hidden and disabled buttons refuse here, so callers need no check of their own. True means the
// button could act, even if there was no manager to tell.
bool CButtonUI::Activate() {
    if (!IsVisible() || !IsEnabled()) return false;
    if (m_pManager != nullptr) m_pManager->SendNotify(this, L"click");
    return true;
}

void CButtonUI::SetAttribute(const wchar_t* pstrName, const wchar_t* pstrValue) {
    if (pstrName == nullptr) return;
    if (std::wcscmp(pstrName, L"normalimage") == 0) {
        SetNormalImage(pstrValue);
    } else if (std::wcscmp(pstrName, L"hotimage") == 0) {
        SetHotImage(pstrValue);
    } else if (std::wcscmp(pstrName, L"pushedimage") == 0) {
        SetPushedImage(pstrValue);
    } else {
        CLabelUI::SetAttribute(pstrName, pstrValue);
    }
}

void CButtonUI::DoEvent(TEventUI& event) {
    const bool inside = ::PtInRect(&m_rcItem, event.ptMouse) != FALSE;
    switch (event.Type) {
    case UIEVENT_MOUSEENTER:
        if (IsEnabled()) {
            m_bHot = true;
            Invalidate();
        }
        return;
    case UIEVENT_MOUSELEAVE:
        m_bHot = false;
        Invalidate();
        return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:  // the second press of a double click
        if (IsEnabled() && inside) {
            m_bCaptured = true;
            m_bPushed = true;
            Invalidate();
        }
        return;
    case UIEVENT_MOUSEMOVE:
        // While the press lasts, the pushed look follows the pointer: dragging out lifts the
        // button, dragging back in presses it again. Comparing first avoids a repaint on each
        // move.
        if (m_bCaptured && m_bPushed != inside) {
            m_bPushed = inside;
            Invalidate();
        }
        return;
    case UIEVENT_BUTTONUP:
        if (m_bCaptured) {
            m_bCaptured = false;
            m_bPushed = false;
            Invalidate();
            // Last: the window may act on the click in ways that end this object.
            if (inside) Activate();
        }
        return;
    case UIEVENT_KEYDOWN:
        if (event.chKey == VK_SPACE || event.chKey == VK_RETURN) Activate();
        return;
    case UIEVENT_SETCURSOR:
        if (IsEnabled()) {
            ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
            return;
        }
        // A disabled button leaves the cursor to the label; focus events get there through the
        // default case, as they need the base handling.
        break;
    default:
        break;
    }
    CLabelUI::DoEvent(event);
}

// Without a pushed picture a pressed button shows the normal one, not the hot one, so the press
// can still be seen when a hot picture is set.
void CButtonUI::PaintStatusImage(HDC hDC) {
    const CDuiString* image = &m_sNormalImage;
    if (m_bPushed && !m_sPushedImage.IsEmpty()) {
        image = &m_sPushedImage;
    } else if (!m_bPushed && m_bHot && !m_sHotImage.IsEmpty()) {
        image = &m_sHotImage;
    }
    if (!image->IsEmpty()) DrawImage(hDC, *image);
}
