// A thin wrapper over one system window whose messages reach a virtual
// HandleMessage.
#pragma once

#include <windows.h>

#include "ui/DuiString.h"
#include "ui/ScopedWin.h"

// The system's record of the monitor a window lies on, or is nearest to;
// for a minimised window, the one of its restored place: the whole monitor
// and its work area (the monitor without the taskbar), in screen
// coordinates.
MONITORINFO NearestMonitorInfo(HWND hWnd);
// The work area of that monitor, as placement sees it: the system's unless
// a lookup was put in its place.
RECT WorkAreaOfMonitorOf(HWND hWnd);
// Replaceable so that tests can lay out monitors the display does not
// have; null restores the system's. Answers the lookup that was in place.
typedef RECT (*WorkAreaLookup)(HWND hWnd);
WorkAreaLookup SetWorkAreaLookup(WorkAreaLookup lookup);

class CWindowWnd {
public:
    CWindowWnd() = default;
    virtual ~CWindowWnd() = default;

    CWindowWnd(const CWindowWnd&) = delete;
    CWindowWnd& operator=(const CWindowWnd&) = delete;

    HWND GetHWND() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }  // NOLINT

    // Registers the class on first use (an already registered class is
    // accepted, so several window kinds may share one class name).
    bool RegisterWindowClass();
    // Registers GetWindowClassName as a copy of GetSuperClassName's class
    // whose unhandled messages go to that class's own procedure.
    bool RegisterSuperclass();
    HWND Create(HWND hwndParent, const wchar_t* pstrName, DWORD dwStyle, DWORD dwExStyle,
                int x = CW_USEDEFAULT, int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT,
                HMENU hMenu = nullptr);
    HWND Create(HWND hwndParent, const wchar_t* pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT rc,
                HMENU hMenu = nullptr);

    void ShowWindow(bool bShow = true, bool bTakeFocus = true);
    // Posts WM_CLOSE with nRet as wParam, only while the window exists.
    void Close(UINT nRet = IDOK);
    // Centres on the work area of the nearest monitor (or over the owner),
    // kept inside that work area.
    void CenterWindow();
    void SetIcon(UINT nRes);  // large and small system sizes
    void ResizeClient(int cx = -1, int cy = -1);

    LRESULT SendMessage(UINT uMsg, WPARAM wParam = 0, LPARAM lParam = 0);

protected:
    virtual const wchar_t* GetWindowClassName() const = 0;
    virtual const wchar_t* GetSuperClassName() const { return nullptr; }
    virtual UINT GetClassStyle() const { return 0; }

    virtual LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam);
    // After the window's last message; the object may delete itself here.
    virtual void OnFinalMessage(HWND /*hWnd*/) {}

    static LRESULT CALLBACK __WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    // Where HandleMessage sends what it leaves: the system default, or the
    // procedure of the superclassed class.
    WNDPROC m_OldWndProc = ::DefWindowProcW;

private:
    // SetIcon's icons belong to the window object: the system does not free
    // icons given with WM_SETICON.
    // WM_SETICON: learn.microsoft.com/windows/win32/winmsg/wm-seticon
    ScopedIcon m_hIconBig;
    ScopedIcon m_hIconSmall;
};
