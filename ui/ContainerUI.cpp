#include "ui/ContainerUI.h"

#include <cwchar>

#include "ui/readers/LayoutArithmetic.h"
#include "ui/PaintManagerUI.h"
#include "ui/ScopedWin.h"

CContainerUI::~CContainerUI() {
    for (CControlUI* item : m_items) delete item;
}

const wchar_t* CContainerUI::GetClass() const { return L"ContainerUI"; }

void* CContainerUI::GetInterface(const wchar_t* pstrName) {
    if (pstrName != nullptr && std::wcscmp(pstrName, L"Container") == 0) return static_cast<CContainerUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return m_items[static_cast<std::size_t>(index)];
}

bool CContainerUI::Add(CControlUI* pControl) {
    if (pControl == nullptr) return false;
    // Each control gets its manager once: now, if this container is already
    // attached, or else when its tree is, so building n controls costs O(n).
    if (m_pManager != nullptr) {
        m_pManager->InitControls(pControl, this);
    } else {
        pControl->SetParent(this);
    }
    m_items.push_back(pControl);
    NeedUpdate();
    return true;
}

void CContainerUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
    for (CControlUI* item : m_items) item->SetManager(pManager, this, bInit);
    CControlUI::SetManager(pManager, pParent, bInit);
}

void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    for (CControlUI* item : m_items) {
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
    for (CControlUI* item : m_items) {
        if (!item->IsVisible()) continue;
        RECT rcChild = {0, 0, 0, 0};
        if (!::IntersectRect(&rcChild, &rcTemp, &item->GetPos())) continue;
        item->DoPaint(hDC, rcTemp);
    }
}

CControlUI* CContainerUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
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
    if ((uFlags & UIFIND_ME_FIRST) != 0) return nullptr;
    return Proc(this, pData);
}

void CContainerUI::SetFloatPos(CControlUI* pControl, const RECT& rcParent) {
    const SIZE xy = pControl->GetFixedXY();
    const IntRect parent{rcParent.left, rcParent.top, rcParent.right, rcParent.bottom};
    const IntRect placed = FloatingRect(parent, xy.cx, xy.cy, pControl->GetFixedWidth(), pControl->GetFixedHeight());
    pControl->SetPos(RECT{placed.left, placed.top, placed.right, placed.bottom});
}
