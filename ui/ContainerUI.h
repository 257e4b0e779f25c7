// Controls that hold other controls: the overlapping container and the two
// share layouts.
#pragma once

#include <vector>

#include "ui/ControlUI.h"

class CContainerUI : public CControlUI {
public:
    ~CContainerUI() override;  // deletes its children

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* pstrName) override;

    int GetCount() const { return static_cast<int>(m_items.size()); }
    CControlUI* GetItemAt(int index) const;
    virtual bool Add(CControlUI* pControl);
    // Before the item now at that place; at the end when the place is past it.
    bool AddAt(CControlUI* pControl, int index);
    // The item's place, or -1.
    int GetItemIndex(CControlUI* pControl) const;

    void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) override;

protected:
    // Floating children sit at their fixed position inside this rectangle.
    void SetFloatPos(CControlUI* pControl, const RECT& rcParent);
    // The share layout of the two layouts: children one after another along
    // the main axis, fixed ones at their size, flexible ones sharing the rest.
    void LayoutShare(bool bVertical, bool bNeedInvalidate);

    std::vector<CControlUI*> m_items;
};

class CVerticalLayoutUI : public CContainerUI {
public:
    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* pstrName) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
};

class CHorizontalLayoutUI : public CContainerUI {
public:
    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* pstrName) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
};
