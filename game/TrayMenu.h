// The notification-area icon's menu: two commands that reach the game
// window as WM_COMMAND.
#pragma once

#include <windows.h>

const UINT IDR_TRAYMENU = 105;
const UINT ID_SHOW_GAME = 40006;
const UINT ID_EXIT_GAME = 40007;

// Loads the menu anew from the toolkit's instance module and shows it at
// the cursor, owned by the window; returns when the menu has closed.
void ShowTrayMenu(HWND hWndOwner);
