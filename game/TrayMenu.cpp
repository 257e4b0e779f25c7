#include "game/TrayMenu.h"

#include "skin/resource.h"
#include "ui/PaintManagerUI.h"
#include "ui/ScopedWin.h"

void ShowTrayMenu(HWND hWndOwner) {
    ScopedMenu menu(::LoadMenuW(CPaintManagerUI::GetInstance(), MAKEINTRESOURCEW(IDR_TRAYMENU)));
    if (menu.Get() == nullptr) return;
    const HMENU popup = ::GetSubMenu(menu.Get(), 0);
    if (popup == nullptr) return;
    POINT cursor = {0, 0};
    ::GetCursorPos(&cursor);
    // A notification-area menu closes on a click elsewhere only while its
    // owner is the foreground window; the harmless message posted after it
    // forces the task switch without which the next menu would vanish at once.
    // TrackPopupMenu, Remarks: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-trackpopupmenu
    ::SetForegroundWindow(hWndOwner);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, hWndOwner, nullptr);
    ::PostMessageW(hWndOwner, WM_NULL, 0, 0);
}
