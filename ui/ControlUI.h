// The base of every control: geometry, visibility, the attributes all
// controls share, and painting of the background picture.
#pragma once

#include <windows.h>

#include "ui/DuiString.h"
#include "ui/UIDefines.h"

class CPaintManagerUI;

// FindControl walks the tree with a callback; these flags narrow the walk.
typedef CControlUI* (*FINDCONTROLPROC)(CControlUI*, void*);
const UINT UIFIND_ALL = 0x00000000;
const UINT UIFIND_VISIBLE = 0x00000001;
const UINT UIFIND_ENABLED = 0x00000002;
const UINT UIFIND_HITTEST = 0x00000004;
const UINT UIFIND_TOP_FIRST = 0x00000008;
const UINT UIFIND_ME_FIRST = 0x80000000;

class CControlUI {
public:
    CControlUI();
    virtual ~CControlUI();

    CControlUI(const CControlUI&) = delete;
    CControlUI& operator=(const CControlUI&) = delete;

    // "ControlUI", "ContainerUI", "ButtonUI", ... The hit test compares these.
    virtual const wchar_t* GetClass() const;
    // The object as the named interface ("Control", "Container", "Label",
    // "Button", "WebBrowser"), or null.
    virtual void* GetInterface(const wchar_t* pstrName);

    const CDuiString& GetName() const { return m_sName; }
    void SetName(const wchar_t* pstrName);

    CPaintManagerUI* GetManager() const { return m_pManager; }
    CControlUI* GetParent() const { return m_pParent; }
    // Sets the manager of this control and, for a container, of its whole
    // subtree; done once, when the tree is attached to a window.
    virtual void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit = true);
    // Only the parent link, for a control added to a detached container.
    void SetParent(CControlUI* pParent) { m_pParent = pParent; }

    // Geometry. The position is in the window's client coordinates.
    const RECT& GetPos() const { return m_rcItem; }
    virtual void SetPos(RECT rc, bool bNeedInvalidate = true);
    SIZE GetFixedXY() const { return m_cXY; }
    void SetFixedXY(SIZE szXY);
    int GetFixedWidth() const { return m_cxyFixed.cx; }
    void SetFixedWidth(int cx);
    int GetFixedHeight() const { return m_cxyFixed.cy; }
    void SetFixedHeight(int cy);
    int GetMinWidth() const { return m_cxyMin.cx; }
    int GetMinHeight() const { return m_cxyMin.cy; }
    int GetMaxWidth() const { return m_cxyMax.cx; }
    void SetMaxWidth(int cx);
    int GetMaxHeight() const { return m_cxyMax.cy; }
    void SetMaxHeight(int cy);
    bool IsFloat() const { return m_bFloat; }
    void SetFloat(bool bFloat = true);
    // The size the control asks of its layout; 0 means flexible.
    virtual SIZE EstimateSize(SIZE szAvailable);

    bool IsVisible() const { return m_bVisible; }
    virtual void SetVisible(bool bVisible = true);
    bool IsEnabled() const { return m_bEnabled; }
    virtual void SetEnabled(bool bEnable = true);
    virtual void SetFocus();
    // Whether Tab moves the focus onto this control (buttons do).
    virtual bool IsKeyboardFocusable() const { return false; }
    // A control that hosts a window of its own (the browser's page): that
    // window, or null; and giving it the keyboard, false when there is none.
    virtual HWND GetHostedWindow() { return nullptr; }
    virtual bool FocusHostedWindow() { return false; }
    // Does what a click does (buttons send "click"); false for controls
    // that have nothing to do.
    virtual bool Activate() { return false; }

    const CDuiString& GetText() const { return m_sText; }
    virtual void SetText(const wchar_t* pstrText);
    const CDuiString& GetToolTip() const { return m_sToolTip; }
    void SetToolTip(const wchar_t* pstrText);  // "<n>" becomes a line break
    const CDuiString& GetBkImage() const { return m_sBkImage; }
    void SetBkImage(const wchar_t* pStrImage);
    // 0xAARRGGBB; a colour whose alpha is 0 (the default) paints nothing.
    DWORD GetBkColor() const { return m_dwBackColor; }
    void SetBkColor(DWORD dwBackColor);

    virtual void SetAttribute(const wchar_t* pstrName, const wchar_t* pstrValue);

    // Called once the control is attached to its window.
    virtual void DoInit() {}
    virtual void DoEvent(TEventUI& event);
    virtual void DoPaint(HDC hDC, const RECT& rcPaint);
    virtual void PaintBkColor(HDC hDC);
    virtual void PaintBkImage(HDC hDC);
    virtual void PaintStatusImage(HDC /*hDC*/) {}
    virtual void PaintText(HDC /*hDC*/) {}

    virtual CControlUI* FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags);

    // Layout bookkeeping: a change marks the parent for layout at the next
    // paint; nothing is laid out at once.
    bool IsUpdateNeeded() const { return m_bUpdateNeeded; }
    void NeedUpdate();
    void NeedParentUpdate();
    void Invalidate();

protected:
    // Whether FindControl's flags (visible, enabled, under the point) let
    // this control be considered at all.
    bool PassesFindFilter(LPVOID pData, UINT uFlags) const;

    // Draws an image description ("file='a.png' source='0,0,27,27'" or a
    // bare file name) over the control's rectangle; false if not drawn.
    bool DrawImage(HDC hDC, const CDuiString& description);

    CPaintManagerUI* m_pManager = nullptr;
    CControlUI* m_pParent = nullptr;
    CDuiString m_sName;
    RECT m_rcItem = {0, 0, 0, 0};
    RECT m_rcPaint = {0, 0, 0, 0};  // the part being painted, during DoPaint
    SIZE m_cXY = {0, 0};
    SIZE m_cxyFixed = {0, 0};
    SIZE m_cxyMin = {0, 0};
    SIZE m_cxyMax = {9999, 9999};
    bool m_bFloat = false;
    bool m_bVisible = true;
    bool m_bEnabled = true;
    bool m_bFocused = false;
    bool m_bUpdateNeeded = true;
    CDuiString m_sText;
    CDuiString m_sToolTip;
    CDuiString m_sBkImage;
    DWORD m_dwBackColor = 0;
};
