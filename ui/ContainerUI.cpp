// The containers: the overlapping container, whose children each take its
// whole area (a floating one its own place), and the two share layouts,
// which divide the area among their children.
#include "ui/ContainerUI.h"

#include <cwchar>
#include <vector>

#include "ui/readers/LayoutArithmetic.h"
#include "ui/PaintManagerUI.h"
#include "ui/ScopedWin.h"

//-----------------------------------------------------------------------------
// [SECTION] The overlapping container
//-----------------------------------------------------------------------------

CContainerUI::~CContainerUI() {
    // The container owns its children, so a control given to Add must have been made with new and
    // must not be deleted elsewhere. Children go before the base destructor runs, so they report
    // to the manager ahead of their container.
    for (CControlUI* item : m_items) delete item;
}

const wchar_t* CContainerUI::GetClass() const { return L"ContainerUI"; }

// Answers to its own name and hands other names to the base, so a layout can also be asked for as
// "Container" or "Control". The result must be cast back to the class that the name stands for,
// since a void pointer carries no type.
void* CContainerUI::GetInterface(const wchar_t* pstrName) {
    if (pstrName != nullptr && std::wcscmp(pstrName, L"Container") == 0) return static_cast<CContainerUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    // Checked while the index is still signed: as a size_t, -1 would become a huge position.
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_items[static_cast<std::size_t>(index)];
}

bool CContainerUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CContainerUI::AddAt(CControlUI* pControl, int index) {
    if (pControl == nullptr) return false;
    if (index < 0 || index > GetCount()) index = GetCount();
    // Each control gets its manager once: now, if this container is already
    // attached, or else when its tree is, so building n controls costs O(n).
    if (m_pManager != nullptr) {
        m_pManager->InitControls(pControl, this);
    } else {
        pControl->SetParent(this);
    }
    m_items.insert(m_items.begin() + index, pControl);
    NeedUpdate();
    return true;
}

int CContainerUI::GetItemIndex(CControlUI* pControl) const {
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i] == pControl) return static_cast<int>(i);
    }
    return -1;
}

void CContainerUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
    // Children come first, so with bInit their DoInit runs before the container's own. Each gets
    // this container as its parent, whatever parent was set before.
    for (CControlUI* item : m_items) item->SetManager(pManager, this, bInit);
    CControlUI::SetManager(pManager, pParent, bInit);
}

void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate) {
    // Must come first: it corrects a reversed rectangle and stores it in m_rcItem, which the
    // children are placed from.
    CControlUI::SetPos(rc, bNeedInvalidate);
    for (CControlUI* item : m_items) {
        // A hidden child keeps its old rectangle; SetVisible asks for a new layout when it is
        // shown again.
        if (!item->IsVisible()) continue;
        if (item->IsFloat()) {
            SetFloatPos(item, m_rcItem);
        } else {
            item->SetPos(m_rcItem, bNeedInvalidate);
        }
    }
}

void CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    RECT rcTemp = {0, 0, 0, 0};
    if (!::IntersectRect(&rcTemp, &rcPaint, &m_rcItem)) return;
    CControlUI::DoPaint(hDC, rcPaint);
    // Children never draw outside their parent, floating ones included.
    ScopedSaveDC saved(hDC);
    ::IntersectClipRect(hDC, m_rcItem.left, m_rcItem.top, m_rcItem.right, m_rcItem.bottom);
    // Painting in list order puts a later child on top of an earlier one where they overlap.
    for (CControlUI* item : m_items) {
        if (!item->IsVisible()) continue;
        RECT rcChild = {0, 0, 0, 0};
        if (!::IntersectRect(&rcChild, &rcTemp, &item->GetPos())) continue;
        item->DoPaint(hDC, rcTemp);
    }
}

CControlUI* CContainerUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
    // The filter is applied to the container before its children are asked. With the matching
    // flags set, a child of a hidden or disabled container is therefore not found, nor is one
    // under a point outside the container.
    if (Proc == nullptr || !PassesFindFilter(pData, uFlags)) return nullptr;
    if ((uFlags & UIFIND_ME_FIRST) != 0) {
        CControlUI* found = Proc(this, pData);
        if (found != nullptr) return found;
    }
    if ((uFlags & UIFIND_TOP_FIRST) != 0) {
        // Later siblings are painted over earlier ones, so they are hit first.
        for (auto it = m_items.rbegin(); it != m_items.rend(); ++it) {
            CControlUI* found = (*it)->FindControl(Proc, pData, uFlags);
            if (found != nullptr) return found;
        }
    } else {
        for (CControlUI* item : m_items) {
            CControlUI* found = item->FindControl(Proc, pData, uFlags);
            if (found != nullptr) return found;
        }
    }
    // With UIFIND_ME_FIRST the container was already asked above, so it is not asked twice.
    // Without the flag it comes after its children, which lets the innermost match win in a hit
    // test.
    if ((uFlags & UIFIND_ME_FIRST) != 0) return nullptr;
    return Proc(this, pData);
}

// Position and size both come from the fixed values the control was given, not from its estimate
// or its minimum and maximum.
void CContainerUI::SetFloatPos(CControlUI* pControl, const RECT& rcParent) {
    const SIZE xy = pControl->GetFixedXY();
    const IntRect parent{rcParent.left, rcParent.top, rcParent.right, rcParent.bottom};
    const IntRect placed = FloatingRect(parent, xy.cx, xy.cy, pControl->GetFixedWidth(), pControl->GetFixedHeight());
    pControl->SetPos(RECT{placed.left, placed.top, placed.right, placed.bottom});
}

//-----------------------------------------------------------------------------
// [SECTION] The share layouts
//-----------------------------------------------------------------------------

// The two share layouts: VerticalLayout stacks its children top to bottom,
// HorizontalLayout places them left to right; the same rules with the axes
// exchanged.

namespace {

// Sizes along and across the main axis, so that one routine serves both.
struct Axis {
    // Picks the main axis. For a size of 200 by 50, Main gives 50 and Cross 200 when this is true,
    // and the other way round when it is false.
    bool vertical;

    int Main(SIZE size) const { return vertical ? size.cy : size.cx; }
    int Cross(SIZE size) const { return vertical ? size.cx : size.cy; }
    int MainMin(const CControlUI* c) const { return vertical ? c->GetMinHeight() : c->GetMinWidth(); }
    int MainMax(const CControlUI* c) const { return vertical ? c->GetMaxHeight() : c->GetMaxWidth(); }
    int CrossMin(const CControlUI* c) const { return vertical ? c->GetMinWidth() : c->GetMinHeight(); }
    int CrossMax(const CControlUI* c) const { return vertical ? c->GetMaxWidth() : c->GetMaxHeight(); }
    int CrossFixed(const CControlUI* c) const { return vertical ? c->GetFixedWidth() : c->GetFixedHeight(); }
    int MainStart(const RECT& area) const { return vertical ? area.top : area.left; }

    // The span's start is used as an absolute coordinate, while across the axis the child begins
    // at the area's left or top edge. With an area from left 10, a vertical layout puts a child of
    // cross size 80 at 10 and ends it at SpanEnd(10, 80).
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

// Works in two rounds: the first collects what the visible, non-floating children ask for along
// the main axis, the second places them with the spans that ShareAlong returns. It reads m_rcItem,
// so the new rectangle must be stored before the call.
void CContainerUI::LayoutShare(bool bVertical, bool bNeedInvalidate) {
    const Axis axis{bVertical};
    const SIZE areaSize = {SpanSize(m_rcItem.left, m_rcItem.right), SpanSize(m_rcItem.top, m_rcItem.bottom)};

    // Filled side by side: entry i of both belongs to the same control, and so does span i below.
    // An item skipped in one must be skipped in the other, or children would get each other's
    // places.
    std::vector<CControlUI*> flow;
    std::vector<ShareChild> children;
    for (CControlUI* item : m_items) {
        if (!item->IsVisible()) continue;
        if (item->IsFloat()) {
            // A floating child is placed at once and takes no share, so the others close up as if
            // it were not there.
            SetFloatPos(item, m_rcItem);
            continue;
        }
        flow.push_back(item);
        children.push_back(ShareChild{axis.Main(item->EstimateSize(areaSize)), axis.MainMin(item), axis.MainMax(item)});
    }

    const std::vector<ShareSpan> spans = ShareAlong(axis.MainStart(m_rcItem), axis.Main(areaSize), children);
    for (std::size_t i = 0; i < flow.size(); ++i) {
        CControlUI* item = flow[i];
        int cross = axis.CrossFixed(item);
        // A fixed size of 0 means none was set, and the child is stretched over the whole cross
        // size: 300 in a vertical layout 300 wide. The limits are applied after this, so they also
        // hold for a stretched child.
        if (cross == 0) cross = axis.Cross(areaSize);
        cross = LimitSize(cross, axis.CrossMin(item), axis.CrossMax(item));
        item->SetPos(axis.Place(m_rcItem, spans[i], cross), bNeedInvalidate);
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
    // Calls CControlUI directly, passing over CContainerUI::SetPos, which would first give each
    // non-floating child the whole area. LayoutShare needs the m_rcItem that this stores.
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
    // Skips the container's own SetPos for the same reason as the vertical layout.
    CControlUI::SetPos(rc, bNeedInvalidate);
    LayoutShare(false, bNeedInvalidate);
}
