// The skinned window every program window derives from: loads its layout
// from the skin package at creation, draws without a system frame, and
// turns control notifications into OnClick.
#pragma once

#include "ui/DialogBuilder.h"
#include "ui/PaintManagerUI.h"
#include "ui/UIDefines.h"
#include "ui/WindowWnd.h"

// Routes notifications to handlers by type; WindowImplBase sends "click"
// to OnClick.
class CNotifyPump {
public:
    virtual ~CNotifyPump() = default;

protected:
    // True when a handler took the notification.
    virtual bool NotifyPump(TNotifyUI& /*msg*/) { return false; }
};

enum UILIB_RESOURCETYPE {
    UILIB_FILE = 1,
    UILIB_ZIP = 2,
    UILIB_RESOURCE = 3,
    UILIB_ZIPRESOURCE = 4,
};

class WindowImplBase : public CWindowWnd,
                       public CNotifyPump,
                       public INotifyUI,
                       public IMessageFilterUI,
                       public IDialogBuilderCallback {
public:
    WindowImplBase() = default;
    ~WindowImplBase() override = default;

    // Nothing by default; windows set themselves up here, inside creation.
    virtual void InitWindow() {}
    void OnFinalMessage(HWND hWnd) override;
    void Notify(TNotifyUI& msg) override;
    // Default: "closebtn" closes, "minbtn"/"maxbtn"/"restorebtn" send the
    // matching system command.
    virtual void OnClick(TNotifyUI& msg);

    CPaintManagerUI& GetPaintManager() { return m_PaintManager; }

protected:
    virtual CDuiString GetLayoutFolder() = 0;
    virtual CDuiString GetLayoutFile() = 0;
    const wchar_t* GetWindowClassName() const override = 0;
    // Asked by the pre-message filter for VK_RETURN and VK_ESCAPE; the
    // default closes the window on Escape. The key is not stopped.
    virtual LRESULT ResponseDefaultKeyEvent(WPARAM wParam);
    virtual UILIB_RESOURCETYPE GetResourceType() const { return UILIB_FILE; }
    virtual CDuiString GetZIPFileName() const { return CDuiString(); }
    virtual UINT GetResourceID() const { return 0; }

    // The report a layout that cannot be loaded gets, for any skin a window
    // cannot be made from; the process ends with exit code 1.
    static void FailForUnusableSkin();

    // The window's control tree, null when it cannot be built: by default
    // from GetLayoutFile in the skin package. A window whose layout is the
    // program's own, not the skin's, reads it from its own text.
    virtual CControlUI* BuildLayout(CDialogBuilder& builder);

    CControlUI* CreateControl(const wchar_t* /*pstrClass*/) override { return nullptr; }
    // "click" goes to OnClick.
    bool NotifyPump(TNotifyUI& msg) override;
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    UINT GetClassStyle() const override { return CS_DBLCLKS; }

    virtual LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnNcActivate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnNcCalcSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnNcPaint(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnGetMinMaxInfo(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnMouseWheel(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnMouseHover(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnSize(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnChar(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnSysCommand(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnKeyDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnKillFocus(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnSetFocus(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnLButtonDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnLButtonUp(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnMouseMove(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LRESULT OnEraseBkgnd(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    virtual LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);
    virtual LONG GetStyle();

    CPaintManagerUI m_PaintManager;
};
