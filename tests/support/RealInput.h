// Input as a person gives it, through the system's input queue: keys reach
// whichever window holds the keyboard focus and clicks whatever window lies
// under the pointer, as a player's would. A message posted to a window
// proves only its handler; these prove what the player sees. Shared by the
// tests inside the client's process and those that drive it from outside.
#pragma once

#include <windows.h>

void SendKeyInput(UINT virtualKey, DWORD flags);
// A key pressed and released; with alt, while Alt is held down (Alt+F4).
void PressKeyWithInput(UINT virtualKey, bool alt = false);

// flags with MOUSEEVENTF_ABSOLUTE added, at a point of the primary screen.
void SendMouseInput(DWORD flags, POINT screen);
void MovePointerTo(POINT screen);
// The pointer moved there, then the left button pressed and released.
void ClickAtScreenPoint(POINT screen);
// The same with the right button: pressed and released at once, the quick
// click a player gives a notification-area icon.
void RightClickAtScreenPoint(POINT screen);
