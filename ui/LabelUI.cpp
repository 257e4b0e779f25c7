#include "ui/LabelUI.h"

#include <cwchar>

#include "ui/readers/AttributeValues.h"
#include "ui/PaintManagerUI.h"
#include "ui/RenderEngine.h"

namespace {

const UINT kHorizontalAlignment = DT_LEFT | DT_CENTER | DT_RIGHT;

bool HasWord(const wchar_t* text, const wchar_t* word) { return std::wcsstr(text, word) != nullptr; }

}  // namespace

const wchar_t* CLabelUI::GetClass() const { return L"LabelUI"; }

void* CLabelUI::GetInterface(const wchar_t* pstrName) {
    // Cast to CLabelUI before it becomes void, so that a caller may cast the result straight back
    // to CLabelUI.
    if (pstrName != nullptr && std::wcscmp(pstrName, L"Label") == 0) return static_cast<CLabelUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

void CLabelUI::SetTextColor(DWORD dwTextColor) {
    m_dwTextColor = dwTextColor;
    Invalidate();
}

void CLabelUI::SetDisabledTextColor(DWORD dwTextColor) {
    m_dwDisabledTextColor = dwTextColor;
    Invalidate();
}

SIZE CLabelUI::EstimateSize(SIZE szAvailable) {
    // Without a fixed height a label asks for one line of its font.
    if (m_cxyFixed.cy == 0 && m_pManager != nullptr) {
        // The 4 is added to the font's height, so a 16 pixel font asks for 20. A width of 0 stays
        // flexible.
        SIZE size = {m_cxyFixed.cx, m_pManager->GetFontTextHeight(m_iFont) + 4};
        return size;
    }
    return CControlUI::EstimateSize(szAvailable);
}

void CLabelUI::SetAttribute(const wchar_t* pstrName, const wchar_t* pstrValue) {
    if (pstrName == nullptr) return;
    if (pstrValue == nullptr) pstrValue = L"";
    if (std::wcscmp(pstrName, L"textcolor") == 0) {
        SetTextColor(ParseColor(pstrValue));
    } else if (std::wcscmp(pstrName, L"disabledtextcolor") == 0) {
        SetDisabledTextColor(ParseColor(pstrValue));
    } else if (std::wcscmp(pstrName, L"font") == 0) {
        m_iFont = ParseInteger(pstrValue);
        Invalidate();
    } else if (std::wcscmp(pstrName, L"align") == 0) {
        UINT horizontal = DT_LEFT;
        // The words are searched for anywhere in the value and the last match wins: "center right"
        // aligns right, and a value with none of them aligns left.
        if (HasWord(pstrValue, L"center")) horizontal = DT_CENTER;
        if (HasWord(pstrValue, L"right")) horizontal = DT_RIGHT;
        if (HasWord(pstrValue, L"left")) horizontal = DT_LEFT;
        // Replaces only the horizontal bits, so vertical centring and single-line drawing stay
        // set.
        m_uTextStyle = (m_uTextStyle & ~kHorizontalAlignment) | horizontal;
        Invalidate();
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

void CLabelUI::PaintText(HDC hDC) {
    if (m_sText.IsEmpty() || m_pManager == nullptr) return;
    DWORD color = IsEnabled() ? m_dwTextColor : m_dwDisabledTextColor;
    if (color == 0) color = IsEnabled() ? m_pManager->GetDefaultFontColor() : m_pManager->GetDefaultDisabledColor();
    RECT rc = m_rcItem;
    if (m_pManager == nullptr) return;
    CRenderEngine::DrawText(hDC, m_pManager->GetFont(m_iFont), rc, m_sText, color, m_uTextStyle);
}
