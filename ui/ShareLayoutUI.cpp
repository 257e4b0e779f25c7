// The two share layouts: VerticalLayout stacks its children top to bottom,
// HorizontalLayout places them left to right; the same rules with the axes
// exchanged.
#include <cwchar>
#include <vector>

#include "ui/ContainerUI.h"

namespace {

int Limit(int value, int minimum, int maximum) {
    if (value < minimum) value = minimum;
    if (value > maximum) value = maximum;
    return value;
}

struct FlowItem {
    CControlUI* control;
    bool flexible;
    int mainSize;  // the limited size of a fixed child
};

// Sizes along and across the main axis, so that one routine serves both.
struct Axis {
    bool vertical;

    int Main(SIZE size) const { return vertical ? size.cy : size.cx; }
    int Cross(SIZE size) const { return vertical ? size.cx : size.cy; }
    int MainMin(const CControlUI* c) const { return vertical ? c->GetMinHeight() : c->GetMinWidth(); }
    int MainMax(const CControlUI* c) const { return vertical ? c->GetMaxHeight() : c->GetMaxWidth(); }
    int CrossMin(const CControlUI* c) const { return vertical ? c->GetMinWidth() : c->GetMinHeight(); }
    int CrossMax(const CControlUI* c) const { return vertical ? c->GetMaxWidth() : c->GetMaxHeight(); }
    int CrossFixed(const CControlUI* c) const { return vertical ? c->GetFixedWidth() : c->GetFixedHeight(); }

    RECT Place(const RECT& area, int mainStart, int mainSize, int crossSize) const {
        RECT rc;
        if (vertical) {
            rc.left = area.left;
            rc.right = area.left + crossSize;
            rc.top = mainStart;
            rc.bottom = mainStart + mainSize;
        } else {
            rc.top = area.top;
            rc.bottom = area.top + crossSize;
            rc.left = mainStart;
            rc.right = mainStart + mainSize;
        }
        return rc;
    }
};

}  // namespace

void CContainerUI::LayoutShare(bool bVertical, bool bNeedInvalidate) {
    const Axis axis{bVertical};
    const SIZE areaSize = {m_rcItem.right - m_rcItem.left, m_rcItem.bottom - m_rcItem.top};
    const int available = axis.Main(areaSize);

    std::vector<FlowItem> flow;
    int fixedTotal = 0;
    int flexibleCount = 0;
    for (CControlUI* item : m_items) {
        if (!item->IsVisible()) continue;
        if (item->IsFloat()) {
            SetFloatPos(item, m_rcItem);
            continue;
        }
        const int estimated = axis.Main(item->EstimateSize(areaSize));
        if (estimated == 0) {
            flow.push_back(FlowItem{item, true, 0});
            ++flexibleCount;
        } else {
            const int limited = Limit(estimated, axis.MainMin(item), axis.MainMax(item));
            flow.push_back(FlowItem{item, false, limited});
            fixedTotal += limited;
        }
    }

    int share = 0;
    if (flexibleCount > 0 && available - fixedTotal > 0) share = (available - fixedTotal) / flexibleCount;

    int position = bVertical ? m_rcItem.top : m_rcItem.left;
    int placed = 0;
    int fixedStillToCome = fixedTotal;
    int flexibleSeen = 0;
    for (const FlowItem& entry : flow) {
        CControlUI* item = entry.control;
        int size = entry.mainSize;
        if (entry.flexible) {
            ++flexibleSeen;
            size = share;
            // The last flexible child absorbs what the rounding left over.
            if (flexibleSeen == flexibleCount) {
                size = available - placed - fixedStillToCome;
                if (size < 0) size = 0;
            }
            size = Limit(size, axis.MainMin(item), axis.MainMax(item));
        } else {
            fixedStillToCome -= size;
        }
        int cross = axis.CrossFixed(item);
        if (cross == 0) cross = axis.Cross(areaSize);
        cross = Limit(cross, axis.CrossMin(item), axis.CrossMax(item));
        item->SetPos(axis.Place(m_rcItem, position, size, cross), bNeedInvalidate);
        position += size;
        placed += size;
    }
}

const wchar_t* CVerticalLayoutUI::GetClass() const { return L"VerticalLayoutUI"; }

void* CVerticalLayoutUI::GetInterface(const wchar_t* pstrName) {
    if (pstrName != nullptr && std::wcscmp(pstrName, L"VerticalLayout") == 0) {
        return static_cast<CVerticalLayoutUI*>(this);
    }
    return CContainerUI::GetInterface(pstrName);
}

void CVerticalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    LayoutShare(true, bNeedInvalidate);
}

const wchar_t* CHorizontalLayoutUI::GetClass() const { return L"HorizontalLayoutUI"; }

void* CHorizontalLayoutUI::GetInterface(const wchar_t* pstrName) {
    if (pstrName != nullptr && std::wcscmp(pstrName, L"HorizontalLayout") == 0) {
        return static_cast<CHorizontalLayoutUI*>(this);
    }
    return CContainerUI::GetInterface(pstrName);
}

void CHorizontalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    LayoutShare(false, bNeedInvalidate);
}
