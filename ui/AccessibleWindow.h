// What a screen reader finds in a skinned window. The window answers
// WM_GETOBJECT for its client area with an object of its own: named after
// the window's title, its children are the window's visible buttons (each
// a push button with a name, a place on the screen, its states and the
// action "press") and the window a control hosts (the browser's page, a
// child window that answers for itself). The events that keep a reader up
// to date go out from where the changes happen. The object is made at the
// first question a reader asks, never at start-up, and is cut off when its
// window goes, while a reader may still hold it.
//
// UI Automation clients reach these objects through Windows' own proxy
// from MSAA; nothing here is for them alone.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

class AccessibleWindowObject;
class CControlUI;
class CPaintManagerUI;

// The children a reader sees, in their order: the buttons first (child ids
// 1 to n, in document order), then the hosted window (n + 1) if there is one.
struct AccessibleChildList {
    std::vector<CControlUI*> buttons;
    HWND hosted = nullptr;
    LONG Count() const { return static_cast<LONG>(buttons.size()) + (hosted != nullptr ? 1 : 0); }
};
AccessibleChildList CollectAccessibleChildren(const CPaintManagerUI& manager);

// The button's child id now; 0 when it is not among the children.
LONG AccessibleChildId(const CPaintManagerUI& manager, const CControlUI* button);
// Tells readers of a change at one of the children (EVENT_OBJECT_FOCUS,
// EVENT_OBJECT_SHOW, EVENT_OBJECT_HIDE); nothing for any other control.
void NotifyAccessibleButtonEvent(const CPaintManagerUI& manager, const CControlUI* button, DWORD event);
// The client object of that window has a new name.
void NotifyAccessibleNameChange(HWND hWnd);

// A button's name: its tooltip with the line breaks taken out (each becomes
// one blank), or its text when it has no tooltip.
std::wstring AccessibleButtonName(const CControlUI& button);

// The posted action of accDoDefaultAction arrives: the button, if it is
// still one of the children, is pressed as a click would press it. The
// press may end the window and its manager.
void CarryOutAccessibleAction(CPaintManagerUI& manager, LPARAM button);

// The paint manager's hold on its window's object.
class AccessibleWindowLink {
public:
    AccessibleWindowLink() = default;
    ~AccessibleWindowLink() { Disconnect(); }
    AccessibleWindowLink(const AccessibleWindowLink&) = delete;
    AccessibleWindowLink& operator=(const AccessibleWindowLink&) = delete;

    // The answer to WM_GETOBJECT for the client object, the object made
    // at the first one; 0 when none can be given (no accessibility library).
    LRESULT AnswerClientObject(CPaintManagerUI& manager, WPARAM wParam);
    // The window is going: calls that a reader makes later fail cleanly
    // (across processes RPC_E_DISCONNECTED, inside this one E_FAIL).
    void Disconnect();
    bool IsMade() const { return m_pObject != nullptr; }

private:
    AccessibleWindowObject* m_pObject = nullptr;
};
