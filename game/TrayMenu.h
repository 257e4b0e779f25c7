// The notification-area icon's menu: two commands that reach the game
// window as WM_COMMAND.
#pragma once

#include <windows.h>

// Loads the menu anew from the toolkit's instance module and shows it at
// the cursor, owned by the window; returns when the menu has closed.
void ShowTrayMenu(HWND hWndOwner);
