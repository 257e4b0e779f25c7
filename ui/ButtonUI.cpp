#include "ui/ButtonUI.h"

#include <cwchar>

#include "ui/AccessibleWindow.h"
#include "ui/PaintManagerUI.h"
#include "ui/RenderEngine.h"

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

void CButtonUI::SetFocusedImage(const wchar_t* pStrImage) {
    m_sFocusedImage = pStrImage;
    Invalidate();
}

void CButtonUI::SetVisible(bool bVisible) {
    if (bVisible == IsVisible()) return;
    // Told by the child id the button has while it is one of the children:
    // before it goes, once it has come.
    if (!bVisible && m_pManager != nullptr) NotifyAccessibleButtonEvent(*m_pManager, this, EVENT_OBJECT_HIDE);
    CLabelUI::SetVisible(bVisible);
    if (bVisible && m_pManager != nullptr) NotifyAccessibleButtonEvent(*m_pManager, this, EVENT_OBJECT_SHOW);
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
    } else if (std::wcscmp(pstrName, L"focusedimage") == 0) {
        SetFocusedImage(pstrValue);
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

// The pointer's states come first: a hot or pushed button shows them,
// focused or not. The focused state shows only while the window shows
// focus cues; a focused picture that cannot be drawn falls back to the
// toolkit's own cue over the state picture.
void CButtonUI::PaintStatusImage(HDC hDC) {
    const bool cue = m_bFocused && m_pManager != nullptr && m_pManager->IsFocusCueShown(this);
    const CDuiString* image = &m_sNormalImage;
    bool focusedPicture = false;
    if (m_bPushed && !m_sPushedImage.IsEmpty()) {
        image = &m_sPushedImage;
    } else if (!m_bPushed && m_bHot && !m_sHotImage.IsEmpty()) {
        image = &m_sHotImage;
    } else if (cue && !m_sFocusedImage.IsEmpty()) {
        image = &m_sFocusedImage;
        focusedPicture = true;
    }
    const bool drawn = !image->IsEmpty() && DrawImage(hDC, *image);
    if (focusedPicture && !drawn && !m_sNormalImage.IsEmpty()) DrawImage(hDC, m_sNormalImage);
    if (cue && !(focusedPicture && drawn)) CRenderEngine::DrawFocusCue(hDC, m_rcItem, m_rcPaint);
}
