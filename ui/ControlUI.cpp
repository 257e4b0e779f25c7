#include "ui/ControlUI.h"

#include <cwchar>

#include "ui/readers/AttributeValues.h"
#include "ui/readers/LayoutArithmetic.h"
#include "ui/PaintManagerUI.h"
#include "ui/RenderEngine.h"
#include "ui/ScopedWin.h"

namespace {

// Only the first name may be null; the second has to be a real string, such as a literal.
bool SameName(const wchar_t* a, const wchar_t* b) { return a != nullptr && std::wcscmp(a, b) == 0; }

}  // namespace

CControlUI::CControlUI() = default;

CControlUI::~CControlUI() {
    // Lets the manager know while the object still exists, as it may hold pointers to it.
    if (m_pManager != nullptr) m_pManager->ReapObjects(this);
}

const wchar_t* CControlUI::GetClass() const { return L"ControlUI"; }

void* CControlUI::GetInterface(const wchar_t* pstrName) {
    if (SameName(pstrName, L"Control")) return this;
    return nullptr;
}

void CControlUI::SetName(const wchar_t* pstrName) { m_sName = pstrName; }

void CControlUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
    m_pManager = pManager;
    m_pParent = pParent;
    // Runs last, so that DoInit already finds the manager and the parent in place.
    if (bInit && m_pManager != nullptr) DoInit();
}

void CControlUI::SetPos(RECT rc, bool bNeedInvalidate) {
    // A reversed rectangle shrinks to nothing at its left or top edge: left 10 and right 5 give
    // right 10, a width of 0.
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    if (bNeedInvalidate) Invalidate();  // where it was
    m_rcItem = rc;
    m_bUpdateNeeded = false;
    if (bNeedInvalidate) Invalidate();  // where it is now
}

void CControlUI::SetFixedXY(SIZE szXY) {
    m_cXY = szXY;
    NeedParentUpdate();
}

void CControlUI::SetFixedWidth(int cx) {
    // A negative size is ignored and the old one stays; the other size setters do the same.
    if (cx < 0) return;
    m_cxyFixed.cx = cx;
    NeedParentUpdate();
}

void CControlUI::SetFixedHeight(int cy) {
    if (cy < 0) return;
    m_cxyFixed.cy = cy;
    NeedParentUpdate();
}

void CControlUI::SetMaxWidth(int cx) {
    if (cx < 0) return;
    m_cxyMax.cx = cx;
    NeedParentUpdate();
}

void CControlUI::SetMaxHeight(int cy) {
    if (cy < 0) return;
    m_cxyMax.cy = cy;
    NeedParentUpdate();
}

void CControlUI::SetFloat(bool bFloat) {
    if (m_bFloat == bFloat) return;
    m_bFloat = bFloat;
    NeedParentUpdate();
}

// The space on offer is not used here: a plain control asks for its fixed size. A derived control
// can override this to measure its content.
SIZE CControlUI::EstimateSize(SIZE) {
    return m_cxyFixed;
}

void CControlUI::SetVisible(bool bVisible) {
    if (m_bVisible == bVisible) return;
    m_bVisible = bVisible;
    // A hidden control must not keep the keyboard: Space would click it.
    if (!bVisible && m_bFocused && m_pManager != nullptr) m_pManager->SetFocus(nullptr);
    // Once hidden, the control's own Invalidate does nothing, so the area it leaves is repainted
    // through its parent.
    NeedParentUpdate();
}

void CControlUI::SetEnabled(bool bEnable) {
    if (m_bEnabled == bEnable) return;
    m_bEnabled = bEnable;
    Invalidate();
}

void CControlUI::SetFocus() {
    if (m_pManager != nullptr) m_pManager->SetFocus(this);
}

void CControlUI::SetText(const wchar_t* pstrText) {
    if (m_sText == CDuiString(pstrText)) return;
    m_sText = pstrText;
    Invalidate();
}

void CControlUI::SetToolTip(const wchar_t* pstrText) {
    CDuiString text(pstrText);
    // Lets a one-line attribute hold a line break: "Open<n>file" shows as two lines.
    text.Replace(L"<n>", L"\r\n");
    m_sToolTip = text;
}

void CControlUI::SetBkImage(const wchar_t* pStrImage) {
    if (m_sBkImage == CDuiString(pStrImage)) return;
    m_sBkImage = pStrImage;
    Invalidate();
}

void CControlUI::SetBkColor(DWORD dwBackColor) {
    if (m_dwBackColor == dwBackColor) return;
    m_dwBackColor = dwBackColor;
    Invalidate();
}

void CControlUI::SetAttribute(const wchar_t* pstrName, const wchar_t* pstrValue) {
    if (pstrName == nullptr) return;
    if (pstrValue == nullptr) pstrValue = L"";
    if (SameName(pstrName, L"name")) {
        SetName(pstrValue);
    } else if (SameName(pstrName, L"float")) {
        SetFloat(ParseBoolean(pstrValue));
    } else if (SameName(pstrName, L"pos")) {
        IntRect pos;
        if (!ParseIntegerRect(pstrValue, pos)) return;
        const FixedPlacement placement = PlacementFromPos(pos);
        SetFixedXY(SIZE{placement.x, placement.y});
        SetFixedWidth(placement.width);
        SetFixedHeight(placement.height);
    } else if (SameName(pstrName, L"width")) {
        SetFixedWidth(ParseInteger(pstrValue));
    } else if (SameName(pstrName, L"height")) {
        SetFixedHeight(ParseInteger(pstrValue));
    } else if (SameName(pstrName, L"maxwidth")) {
        SetMaxWidth(ParseInteger(pstrValue));
    } else if (SameName(pstrName, L"maxheight")) {
        SetMaxHeight(ParseInteger(pstrValue));
    } else if (SameName(pstrName, L"visible")) {
        SetVisible(ParseBoolean(pstrValue));
    } else if (SameName(pstrName, L"tooltip")) {
        SetToolTip(pstrValue);
    } else if (SameName(pstrName, L"bkimage")) {
        SetBkImage(pstrValue);
    } else if (SameName(pstrName, L"bkcolor")) {
        SetBkColor(ParseColor(pstrValue));
    } else if (SameName(pstrName, L"text")) {
        SetText(pstrValue);
    }
}

void CControlUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
    case UIEVENT_SETFOCUS:
        m_bFocused = true;
        Invalidate();
        break;
    case UIEVENT_KILLFOCUS:
        m_bFocused = false;
        Invalidate();
        break;
    case UIEVENT_SETCURSOR:
        ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
        break;
    default:
        break;
    }
}

void CControlUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    if (!::IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem)) return;
    PaintBkColor(hDC);
    PaintBkImage(hDC);
    PaintStatusImage(hDC);
    PaintText(hDC);
}

// Opaque: the windows that show a coloured control are not see-through
// by their pixels' alpha.
void CControlUI::PaintBkColor(HDC hDC) {
    if ((m_dwBackColor >> 24) == 0) return;
    const COLORREF colour = RGB((m_dwBackColor >> 16) & 0xFF, (m_dwBackColor >> 8) & 0xFF, m_dwBackColor & 0xFF);
    ScopedBrush brush(::CreateSolidBrush(colour));
    if (brush.IsValid()) ::FillRect(hDC, &m_rcPaint, brush.Get());
}

void CControlUI::PaintBkImage(HDC hDC) {
    if (!m_sBkImage.IsEmpty()) DrawImage(hDC, m_sBkImage);
}

bool CControlUI::DrawImage(HDC hDC, const CDuiString& description) {
    if (m_pManager == nullptr || description.IsEmpty()) return false;
    // The control asks its window's table for the picture; the renderer
    // draws what it is given.
    const ImageDescription image = ParseImageDescription(description.GetData());
    if (image.file.empty()) return false;
    return CRenderEngine::DrawImageString(hDC, m_pManager->GetImageEx(image.file.c_str(), nullptr, image.mask), image,
                                          m_rcItem, m_rcPaint);
}

// Each flag adds a condition, and a flag that is not set lets the control through. With
// UIFIND_HITTEST, pData must point to a POINT. PtInRect leaves out the right and bottom edges, so
// of two controls that touch at x = 100 only the right one is hit there.
bool CControlUI::PassesFindFilter(LPVOID pData, UINT uFlags) const {
    if ((uFlags & UIFIND_VISIBLE) != 0 && !IsVisible()) return false;
    if ((uFlags & UIFIND_ENABLED) != 0 && !IsEnabled()) return false;
    if ((uFlags & UIFIND_HITTEST) != 0 &&
        (pData == nullptr || !::PtInRect(&m_rcItem, *static_cast<const POINT*>(pData)))) {
        return false;
    }
    return true;
}

CControlUI* CControlUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
    if (Proc == nullptr || !PassesFindFilter(pData, uFlags)) return nullptr;
    return Proc(this, pData);
}

void CControlUI::NeedUpdate() {
    // A hidden control takes no part in the layout, so it has nothing to update.
    if (!IsVisible()) return;
    m_bUpdateNeeded = true;
    Invalidate();
    if (m_pManager != nullptr) m_pManager->NeedUpdate();
}

void CControlUI::NeedParentUpdate() {
    if (m_pParent != nullptr) {
        m_pParent->NeedUpdate();
        m_pParent->Invalidate();
    } else {
        NeedUpdate();
    }
    // Asked for again because NeedUpdate returns early when its control is hidden. Without this,
    // hiding a control that has no parent would not reach the manager.
    if (m_pManager != nullptr) m_pManager->NeedUpdate();
}

void CControlUI::Invalidate() {
    // Before it is attached, a control has no window area to repaint.
    if (m_pManager == nullptr || !IsVisible()) return;
    m_pManager->Invalidate(m_rcItem);
}
