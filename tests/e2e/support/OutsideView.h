// Looking at another process's windows and acting on them the way a user or
// the system would, with nothing but Win32 calls from outside. Points named
// "client" are in the window's client coordinates.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "tests/support/RealInput.h"

namespace e2e {

std::wstring ClassNameOf(HWND window);
std::wstring TextOf(HWND window);
HWND OwnerOf(HWND window);

RECT WindowRectOf(HWND window);
SIZE ClientSizeOf(HWND window);
DWORD StyleOf(HWND window);
DWORD ExtendedStyleOf(HWND window);
RECT WorkArea();
POINT ClientToScreenPoint(HWND window, POINT client);

// The window's own answer to WM_NCHITTEST at the client point; -1 when the
// window did not answer in time (hung or gone).
LRESULT HitTestAt(HWND window, POINT client);

// The window's keyboard-cue state as it answers WM_QUERYUISTATE (UISF_*
// flags); -1 when it did not answer in time.
LRESULT UIStateOf(HWND window);
// Whether the window shows focus cues now: it answered, without UISF_HIDEFOCUS.
bool ShowsFocusCues(HWND window);

// What the screen shows over the client rectangle: top-down rows of
// 0x00RRGGBB, empty when it cannot be read.
std::vector<DWORD> ScreenPixelsOf(HWND window, const RECT& client);

// Whether the window's thread still takes messages: a sent WM_NULL returns.
bool AnswersMessages(HWND window);

// Whether the window has painted everything invalidated so far. A change
// that needs no new size (a control shown in place of another) is laid out
// only at the paint it asks for, and a message sent before that paint
// overtakes it.
bool HasNoPendingPaint(HWND window);

// A left click at the client point (move, press, release) sent to the
// window rather than given with the mouse: when it returns, the window has
// handled the press and the release. False if the window did not answer in
// time (a click that opens a modal box never returns in time).
bool SendClick(HWND window, POINT client);
// A key pressed and released, queued to the window; and a system command
// queued to it. Only where the style guide's Tests section lists it.
void PostKey(HWND window, UINT virtualKey);
void PostSystemCommand(HWND window, WPARAM command);

// A left click with the real mouse at the client point: the system delivers
// it to whatever window lies there, and activates and focuses as it does.
void ClickWithMouse(HWND window, POINT client);
// Two left clicks with the real mouse at that screen point, well within the
// system's double-click time: the second press arrives as a double click
// where the window under the pointer takes them.
void DoubleClickAtScreenPoint(POINT screen);
// The window that holds the keyboard focus on the window's thread; null
// when that thread has none.
HWND FocusOfThreadOf(HWND window);

// A drag with the real mouse: press at the client point, move the pointer
// by the offset in a few steps, release. Answers whether the window
// followed the pointer at every step; the release comes in any case, so a
// failed drag leaves no button held down.
bool DragWithMouse(HWND window, POINT client, POINT offset);

// Windows of that class anywhere on the desktop, child windows included,
// whichever process they belong to.
std::vector<HWND> WindowsOfClassAnywhere(const wchar_t* className);

// The process's visible popup menu (class "#32768"); null if none is open.
HWND FindPopupMenu(DWORD processId);

// A top-level message box (dialog class "#32770") with that caption that
// belongs to the process; null if there is none now.
HWND FindMessageBox(DWORD processId, const wchar_t* caption);
// The process's message box with that caption once it is shown and holds
// its text (the dialog exists a moment before it is filled); null at the
// deadline.
HWND WaitForFilledMessageBox(DWORD processId, const wchar_t* caption, DWORD deadlineMs);
// The text of a MessageBoxW dialog: its static text control has id 0xFFFF.
std::wstring MessageBoxText(HWND box);
// Presses the button with that id (IDOK, IDYES, IDNO, ...); false if the
// box has no such button or did not respond.
bool PressMessageBoxButton(HWND box, int buttonId);

}  // namespace e2e
