// Shared vocabulary of the toolkit: events that controls receive,
// notifications that windows receive, and the small callback interfaces.
#pragma once

#include <windows.h>

#include "ui/DuiString.h"

class CControlUI;

// Input and state events the paint manager delivers to controls.
enum EventType {
    UIEVENT_FIRST = 1,
    UIEVENT_KEYDOWN,
    UIEVENT_KEYUP,
    UIEVENT_CHAR,
    UIEVENT_MOUSEMOVE,
    UIEVENT_MOUSELEAVE,
    UIEVENT_MOUSEENTER,
    UIEVENT_MOUSEHOVER,
    UIEVENT_BUTTONDOWN,
    UIEVENT_BUTTONUP,
    UIEVENT_DBLCLICK,
    UIEVENT_RBUTTONDOWN,
    UIEVENT_SCROLLWHEEL,
    UIEVENT_KILLFOCUS,
    UIEVENT_SETFOCUS,
    UIEVENT_WINDOWSIZE,
    UIEVENT_SETCURSOR,
    UIEVENT_LAST,
};

struct TEventUI {
    int Type = 0;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse = {0, 0};
    wchar_t chKey = 0;
    WORD wKeyState = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// A notification from a control to its window ("click", "windowinit",
// "setfocus", "killfocus", "showactivex").
struct TNotifyUI {
    CDuiString sType;
    CControlUI* pSender = nullptr;
    DWORD dwTimestamp = 0;
    POINT ptMouse = {0, 0};
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

class INotifyUI {
public:
    virtual void Notify(TNotifyUI& msg) = 0;

protected:
    ~INotifyUI() = default;
};

// Sees a window's messages before its controls do. Setting `handled`
// stops the message there.
class IMessageFilterUI {
public:
    virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;

protected:
    ~IMessageFilterUI() = default;
};

// Sees a window's key messages before its hosted objects (the browser) do,
// wherever in the window the focus is: a key the window keeps for itself.
// True means the key was taken.
class IKeyFilterUI {
public:
    virtual bool TakeKey(const MSG& msg) = 0;

protected:
    ~IKeyFilterUI() = default;
};

// Lets a hosted object translate keys before the message loop dispatches
// them; S_OK means the key was consumed.
class ITranslateAccelerator {
public:
    virtual LRESULT TranslateAccelerator(MSG* pMsg) = 0;

protected:
    ~ITranslateAccelerator() = default;
};

// Asked by the layout builder for element names it does not know.
class IDialogBuilderCallback {
public:
    virtual CControlUI* CreateControl(const wchar_t* pstrClass) = 0;

protected:
    ~IDialogBuilderCallback() = default;
};

// A decoded picture of a window's picture table: a 32-bit top-down DIB
// section in premultiplied BGRA.
struct TImageInfo {
    HBITMAP hBitmap = nullptr;
    BYTE* pBits = nullptr;
    int nX = 0;
    int nY = 0;
    bool bAlpha = false;
    DWORD dwMask = 0;
};

// Posted by a window's accessible object to itself: a screen reader asked
// for a button's default action (lParam: the button), carried out after the
// reader's call has returned. The program's own messages start at WM_USER.
const UINT kAccessibleActionMessage = WM_APP + 1;

// Default colours of a window (0xAARRGGBB).
const DWORD kDefaultFontColor = 0xFF000000;
const DWORD kDefaultDisabledColor = 0xFFA7A6AA;
