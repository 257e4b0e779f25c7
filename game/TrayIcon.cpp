#include "game/TrayIcon.h"

#include <cstring>
#include <cwchar>

#include "ui/SystemFunction.h"

namespace {

// The shell's library is loaded at the first icon: the login window, which
// shows none, does not wait for it.
BOOL WINAPI NotifyTheShell(DWORD dwMessage, PNOTIFYICONDATAW lpData) {
    static const ShellNotifyIconProc shellNotifyIcon =
        SystemFunction<ShellNotifyIconProc>(L"shell32.dll", "Shell_NotifyIconW");
    return shellNotifyIcon != nullptr && shellNotifyIcon(dwMessage, lpData);
}

ShellNotifyIconProc g_shellNotifyIcon = NotifyTheShell;

// Copies as much of the text as the field holds, terminated. A surrogate
// pair that would be split at the end is left out whole.
void CopyToolTip(const wchar_t* pstrText, wchar_t* field, size_t fieldLength) {
    size_t length = std::wcslen(pstrText);
    if (length > fieldLength - 1) {
        length = fieldLength - 1;
        if (pstrText[length - 1] >= 0xD800 && pstrText[length - 1] <= 0xDBFF) --length;
    }
    std::wmemcpy(field, pstrText, length);
    field[length] = L'\0';
}

}  // namespace

ShellNotifyIconProc SetShellNotifyIconProc(ShellNotifyIconProc proc) {
    const ShellNotifyIconProc previous = g_shellNotifyIcon;
    g_shellNotifyIcon = proc != nullptr ? proc : NotifyTheShell;
    return previous;
}

TrayIcon::TrayIcon() : m_hWnd(nullptr), m_hIcon(nullptr) { std::memset(&m_nid, 0, sizeof m_nid); }

TrayIcon::~TrayIcon() { Remove(); }

void TrayIcon::Add(HWND hWnd, HICON hIcon, const wchar_t* pstrToolTip) {
    m_hWnd = hWnd;
    m_nid.hWnd = hWnd;
    // The whole structure: the shell reads the newer members by this size.
    // NOTIFYICONDATAW: learn.microsoft.com/windows/win32/api/shellapi/ns-shellapi-notifyicondataw
    m_nid.cbSize = sizeof(NOTIFYICONDATAW);
    m_hIcon = hIcon;
    m_nid.hIcon = hIcon;
    m_nid.uFlags = NIF_MESSAGE | NIF_ICON;
    m_nid.uCallbackMessage = WM_TRAYICON;
    if (pstrToolTip != nullptr) {
        m_nid.uFlags |= NIF_TIP;
        CopyToolTip(pstrToolTip, m_nid.szTip, sizeof m_nid.szTip / sizeof m_nid.szTip[0]);
    }
    // A refused icon still counts as added: Remove asks the shell all the same.
    g_shellNotifyIcon(NIM_ADD, &m_nid);
}

void TrayIcon::Remove() {
    if (m_nid.hWnd != nullptr) {
        g_shellNotifyIcon(NIM_DELETE, &m_nid);
        std::memset(&m_nid, 0, sizeof m_nid);
    }
    m_hWnd = nullptr;
}

void TrayIcon::AddAgain() {
    if (m_nid.hWnd != nullptr) g_shellNotifyIcon(NIM_ADD, &m_nid);
}
