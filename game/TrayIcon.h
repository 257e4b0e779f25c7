// The game's icon in the notification area: a plain record of what was
// handed to the shell, so that the same icon can be taken away again.
#pragma once

#include <windows.h>

#include <shellapi.h>

// The shell's callback message to the owner window, with the mouse message
// in lParam.
const UINT WM_TRAYICON = WM_USER + 1;
// The registered message a newly made taskbar sends every top-level window.
const wchar_t kTaskbarCreatedMessage[] = L"TaskbarCreated";

// The shell call every record makes. Replaceable so that tests can see the
// calls; the replacement is process-wide, like the shell itself.
typedef BOOL(WINAPI* ShellNotifyIconProc)(DWORD dwMessage, PNOTIFYICONDATAW lpData);
// Null restores Shell_NotifyIconW. Answers the call that was in place.
ShellNotifyIconProc SetShellNotifyIconProc(ShellNotifyIconProc proc);

class TrayIcon {
public:
    TrayIcon();
    ~TrayIcon();

    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;

    // A null tooltip adds none; any other text, even an empty one, becomes
    // the tooltip, cut to what the shell's field holds. The icon stays the
    // caller's: the record never destroys it.
    void Add(HWND hWnd, HICON hIcon, const wchar_t* pstrToolTip);
    // Asks the shell to delete the icon once; later calls do nothing.
    void Remove();
    // Hands the shell the same record again, for a taskbar that lost its
    // icons; nothing while no icon is added.
    void AddAgain();

    HWND GetOwnerWindow() const { return m_hWnd; }
    HICON GetIcon() const { return m_hIcon; }
    const NOTIFYICONDATAW& GetNotifyIconData() const { return m_nid; }

private:
    HWND m_hWnd;
    HICON m_hIcon;
    NOTIFYICONDATAW m_nid;
};
