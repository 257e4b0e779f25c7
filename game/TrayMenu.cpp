#include "game/TrayMenu.h"

#include "app/ClientConfig.h"
#include "skin/resource.h"
#include "ui/PaintManagerUI.h"
#include "ui/ScopedWin.h"

namespace {

// The resource carries the shipped texts; only a text the configuration
// gives replaces one, so the resource itself never needs to change. The
// text is shown as given: a menu takes "&" as the mark of an access key
// and shows "&&" as one ampersand.
void SetCommandText(HMENU popup, UINT command, const wchar_t* text) {
    if (text == nullptr) return;
    CDuiString shown;
    for (const wchar_t* character = text; *character != L'\0'; ++character) {
        if (*character == L'&') shown += L'&';
        shown += *character;
    }
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_STRING;
    // Only read through the pointer.
    item.dwTypeData = const_cast<wchar_t*>(shown.GetData());
    ::SetMenuItemInfoW(popup, command, FALSE, &item);
}

}  // namespace

void ShowTrayMenu(HWND hWndOwner) {
    ScopedMenu menu(::LoadMenuW(CPaintManagerUI::GetInstance(), MAKEINTRESOURCEW(IDR_TRAYMENU)));
    if (menu.Get() == nullptr) return;
    const HMENU popup = ::GetSubMenu(menu.Get(), 0);
    if (popup == nullptr) return;
    const ClientConfig& config = GetClientConfig();
    SetCommandText(popup, ID_SHOW_GAME, config.GivenText(ConfigText::TrayShowCommand));
    SetCommandText(popup, ID_EXIT_GAME, config.GivenText(ConfigText::TrayExitCommand));
    POINT cursor = {0, 0};
    ::GetCursorPos(&cursor);
    // Focus changes that the click and the last menu caused may still wait
    // in the window system's queue, unread while the thread's own queue is
    // busy (Wine reads its X events only when the thread waits). Read now,
    // before the owner takes the foreground: read inside the menu, they take
    // the foreground away and the menu closes as soon as it opened.
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    // A notification-area menu closes on a click elsewhere only while its
    // owner is the foreground window; the harmless message posted after it
    // forces the task switch without which the next menu would vanish at once.
    // TrackPopupMenu, Remarks: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-trackpopupmenu
    ::SetForegroundWindow(hWndOwner);
    ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, hWndOwner, nullptr);
    ::PostMessageW(hWndOwner, WM_NULL, 0, 0);
}
