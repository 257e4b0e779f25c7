// The two share layouts: VerticalLayout stacks its children top to bottom,
// HorizontalLayout places them left to right; the same rules with the axes
// exchanged.
#include <cwchar>
#include <vector>

#include "ui/ContainerUI.h"
#include "ui/readers/LayoutArithmetic.h"

namespace {

// Sizes along and across the main axis, so that one routine serves both.
struct Axis {
    // True when the main axis runs top to bottom; every choice below follows from it.
    bool vertical;

    int Main(SIZE size) const { return vertical ? size.cy : size.cx; }
    int Cross(SIZE size) const { return vertical ? size.cx : size.cy; }
    int MainMin(const CControlUI* c) const { return vertical ? c->GetMinHeight() : c->GetMinWidth(); }
    int MainMax(const CControlUI* c) const { return vertical ? c->GetMaxHeight() : c->GetMaxWidth(); }
    int CrossMin(const CControlUI* c) const { return vertical ? c->GetMinWidth() : c->GetMinHeight(); }
    int CrossMax(const CControlUI* c) const { return vertical ? c->GetMaxWidth() : c->GetMaxHeight(); }
    int CrossFixed(const CControlUI* c) const { return vertical ? c->GetFixedWidth() : c->GetFixedHeight(); }
    int MainStart(const RECT& area) const { return vertical ? area.top : area.left; }

    // The child starts at the area's left or top edge across the axis, so a narrower one leaves
    // its spare room at the right or bottom. In a vertical layout with area.left 10, crossSize 50
    // and a span starting at 20 with size 30, the result is left 10, top 20, right 60, bottom 50.
    RECT Place(const RECT& area, const ShareSpan& main, int crossSize) const {
        RECT rc;
        if (vertical) {
            rc.left = area.left;
            rc.right = SpanEnd(area.left, crossSize);
            rc.top = main.start;
            rc.bottom = SpanEnd(main.start, main.size);
        } else {
            rc.top = area.top;
            rc.bottom = SpanEnd(area.top, crossSize);
            rc.left = main.start;
            rc.right = SpanEnd(main.start, main.size);
        }
        return rc;
    }
};

}  // namespace

// Works in two passes, because no child's place is known until all the sizes have been gathered.
// It reads m_rcItem, so the SetPos overrides call the base SetPos before it.
void CContainerUI::LayoutShare(bool bVertical, bool bNeedInvalidate) {
    const Axis axis{bVertical};
    const SIZE areaSize = {SpanSize(m_rcItem.left, m_rcItem.right), SpanSize(m_rcItem.top, m_rcItem.bottom)};

    std::vector<CControlUI*> flow;
    std::vector<ShareChild> children;
    for (CControlUI* item : m_items) {
        // A hidden child takes no share, so the others close up over it.
        if (!item->IsVisible()) continue;
        if (item->IsFloat()) {
            // Floating children are placed against the whole rectangle and take no room from the
            // flow.
            SetFloatPos(item, m_rcItem);
            continue;
        }
        // flow and children grow together, so spans[i] below belongs to flow[i].
        flow.push_back(item);
        // Each child estimates against the full area, not against what its earlier siblings leave.
        children.push_back(ShareChild{axis.Main(item->EstimateSize(areaSize)), axis.MainMin(item), axis.MainMax(item)});
    }

    const std::vector<ShareSpan> spans = ShareAlong(axis.MainStart(m_rcItem), axis.Main(areaSize), children);
    for (std::size_t i = 0; i < flow.size(); ++i) {
        CControlUI* item = flow[i];
        int cross = axis.CrossFixed(item);
        // A fixed size of 0 means none was set, and the child fills the area across the axis. The
        // limits are applied afterwards, so they bind both cases: in an area 300 wide, a child
        // with no fixed width and a maximum of 200 gets 200.
        if (cross == 0) cross = axis.Cross(areaSize);
        cross = LimitSize(cross, axis.CrossMin(item), axis.CrossMax(item));
        item->SetPos(axis.Place(m_rcItem, spans[i], cross), bNeedInvalidate);
    }
}

const wchar_t* CVerticalLayoutUI::GetClass() const { return L"VerticalLayoutUI"; }

void* CVerticalLayoutUI::GetInterface(const wchar_t* pstrName) {
    // The match is exact and case-sensitive, and the name differs from the one GetClass returns,
    // which ends in UI.
    if (pstrName != nullptr && std::wcscmp(pstrName, L"VerticalLayout") == 0) {
        // The pointer leaves as void*, so the caller must cast it back to this same class.
        return static_cast<CVerticalLayoutUI*>(this);
    }
    // Other names, and null, are passed on to the container.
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

// Same order as in the vertical layout: the rectangle first, then the children, here shared out
// along the width.
void CHorizontalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    LayoutShare(false, bNeedInvalidate);
}
