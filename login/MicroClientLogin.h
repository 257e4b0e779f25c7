// The login window: the first window the player sees, and the one whose life
// is the program's. It shows the login background and two buttons; the
// login page itself lies over it in the web panel it owns.
#pragma once

#include "app/ClientWindow.h"
#include "app/LayoutNames.h"
#include "login/MircroClientWebFrame.h"

class CControlUI;

class CMicroClientLogin : public CClientWindow {
public:
    // The one login window object of the process, created on the first call.
    static CMicroClientLogin* GetInstance();

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void InitWindow() override;
    void OnClick(TNotifyUI& msg) override;
    // Told by a panel whose window is gone: this window stops using it.
    void OnWebFrameLost(CMircroClientWebFrame* pFrame);

    CMircroClientWebFrame* GetWebFrame() const { return m_pWebFrame; }

protected:
    CDuiString GetLayoutFile() override { return kLoginLayoutFile; }
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    CMicroClientLogin() = default;
    ~CMicroClientLogin() override = default;

    // Creates, records and shows a panel at the configured offset.
    void CreateWebFrame();
    // Places the panel at its offset from this window's screen rectangle.
    void PlaceWebFrame(CMircroClientWebFrame::Activation activation = CMircroClientWebFrame::kActivate);
    LRESULT PaintKeepingPanelOnTop(WPARAM wParam, LPARAM lParam);

    CMircroClientWebFrame* m_pWebFrame = nullptr;
};

// Places a control at a configured rectangle's position and size, taking it
// out of the layout flow. False when there is no control.
bool PlaceControl(CControlUI* pControl, int x, int y, int width, int height);
