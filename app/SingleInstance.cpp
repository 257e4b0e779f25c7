#include "app/SingleInstance.h"

#include <string>
#include <vector>

#include "app/ConfigSettings.h"
#include "ui/DuiString.h"
#include "ui/readers/LongPath.h"

namespace {

// What the running copy publishes. Window handles carry 32 significant
// bits in every Windows process, so the record has one layout for all.
// learn.microsoft.com/windows/win32/winprog64/interprocess-communication
struct PublishedCopy {
    // Zero until the window is in place: written last.
    LONG processId;
    LONG loginWindow;
};

// How long a second start waits for a hung copy to restore its window.
constexpr UINT kRestoreAnswerMs = 2000;
constexpr DWORD kPollMs = 50;

// Mutexes and file mappings share one namespace: the notice needs a name
// of its own, made from the mutex's.
CDuiString NoticeName(const wchar_t* mutexName) {
    CDuiString name(mutexName);
    name += kRunningCopyNoticeSuffix;
    return name;
}

// What a file is, whatever path names it: short names, "\\?\" forms,
// subst drives and links all reach the same volume and file index.
// GetFileInformationByHandle: learn.microsoft.com/windows/win32/api/fileapi/nf-fileapi-getfileinformationbyhandle
struct FileIdentity {
    DWORD volumeSerial = 0;
    DWORD indexHigh = 0;
    DWORD indexLow = 0;

    bool operator==(const FileIdentity& other) const {
        return volumeSerial == other.volumeSerial && indexHigh == other.indexHigh && indexLow == other.indexLow;
    }
};

// The identity of the executable file a process runs; false when the
// process or its file cannot be asked.
bool ExecutableIdentity(HANDLE process, FileIdentity& identity) {
    // The longest path the system gives, so that a copy installed deep in
    // the file system is not taken for a stranger.
    std::vector<wchar_t> path(kLongestPathLength + 1);
    DWORD length = static_cast<DWORD>(path.size());
    if (!::QueryFullProcessImageNameW(process, 0, path.data(), &length)) return false;
    const std::wstring opened = PathForOpening(std::wstring(path.data(), length));
    const ScopedHandle file(::CreateFileW(opened.c_str(), FILE_READ_ATTRIBUTES,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
    BY_HANDLE_FILE_INFORMATION information = {};
    if (!file.IsValid() || !::GetFileInformationByHandle(file.Get(), &information)) return false;
    identity.volumeSerial = information.dwVolumeSerialNumber;
    identity.indexHigh = information.nFileIndexHigh;
    identity.indexLow = information.nFileIndexLow;
    return true;
}

// Whether the process runs this program's own executable file. A record
// that any other program wrote (a squatter that made the notice first, or
// one that wrote over it) names a window of that program, and must bring
// nothing forward.
bool RunsThisExecutable(DWORD processId) {
    const ScopedHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    FileIdentity theirs;
    FileIdentity ours;
    return process.IsValid() && ExecutableIdentity(process.Get(), theirs) &&
           ExecutableIdentity(::GetCurrentProcess(), ours) && theirs == ours;
}

bool ReadPublishedCopy(const wchar_t* mutexName, DWORD& processId, HWND& loginWindow) {
    const ScopedHandle mapping(::OpenFileMappingW(FILE_MAP_READ, FALSE, NoticeName(mutexName)));
    if (!mapping.IsValid()) return false;
    const ScopedFileView view(::MapViewOfFile(mapping.Get(), FILE_MAP_READ, 0, 0, sizeof(PublishedCopy)));
    if (!view.IsValid()) return false;
    const volatile PublishedCopy* record = static_cast<const volatile PublishedCopy*>(view.Get());
    processId = static_cast<DWORD>(record->processId);
    ::MemoryBarrier();
    loginWindow = static_cast<HWND>(LongToHandle(record->loginWindow));
    if (processId == 0 || !::IsWindow(loginWindow)) return false;
    // A handle that outlived its window may have been given to another.
    DWORD windowProcessId = 0;
    ::GetWindowThreadProcessId(loginWindow, &windowProcessId);
    return windowProcessId == processId && RunsThisExecutable(processId);
}

struct GameWindowSearch {
    DWORD processId;
    HWND loginWindow;
    wchar_t className[64];
    HWND found;
};

// The game window is the copy's other unowned window of the login window's
// class; the login web panel is owned by the login window.
BOOL CALLBACK FindGameWindow(HWND candidate, LPARAM context) {
    GameWindowSearch* search = reinterpret_cast<GameWindowSearch*>(context);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(candidate, &processId);
    if (processId != search->processId || candidate == search->loginWindow ||
        ::GetWindow(candidate, GW_OWNER) != nullptr) {
        return TRUE;
    }
    wchar_t className[64] = {};
    ::GetClassNameW(candidate, className, 64);
    if (lstrcmpW(className, search->className) != 0) return TRUE;
    search->found = candidate;
    return ::IsWindowVisible(candidate) ? FALSE : TRUE;
}

// The window the player knows the copy by: the login window until the
// hand-over hides it, then the game window.
HWND ShownWindowOf(DWORD processId, HWND loginWindow) {
    if (::IsWindowVisible(loginWindow)) return loginWindow;
    GameWindowSearch search = {processId, loginWindow, {}, nullptr};
    ::GetClassNameW(loginWindow, search.className, 64);
    ::EnumWindows(FindGameWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

void BringToFront(DWORD processId, HWND window) {
    // The copy may then bring its own windows forward as well (the login
    // window's panel follows it).
    // AllowSetForegroundWindow: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-allowsetforegroundwindow
    ::AllowSetForegroundWindow(processId);
    if (::IsIconic(window)) {
        // Restored the way the taskbar restores it, so the window's own
        // handling of the request runs; a hung copy cannot hold this start.
        DWORD_PTR result = 0;
        ::SendMessageTimeoutW(window, WM_SYSCOMMAND, SC_RESTORE, 0, SMTO_ABORTIFHUNG, kRestoreAnswerMs, &result);
    } else if (!::IsWindowVisible(window)) {
        ::ShowWindowAsync(window, SW_SHOW);
    }
    // A process the user has just started may set the foreground window.
    // SetForegroundWindow: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-setforegroundwindow
    ::SetForegroundWindow(window);
}

}  // namespace

RunningCopyNotice::RunningCopyNotice(const wchar_t* mutexName) {
    if (mutexName == nullptr || *mutexName == L'\0') return;
    m_mapping.Reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(PublishedCopy),
                                         NoticeName(mutexName)));
    // A mapping that was there already is someone else's (a copy that is
    // ending, or a squatter's): this copy publishes nothing rather than
    // write its record where another program reads and writes.
    if (!m_mapping.IsValid() || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        m_mapping.Reset();
        return;
    }
    m_view.Reset(::MapViewOfFile(m_mapping.Get(), FILE_MAP_WRITE, 0, 0, sizeof(PublishedCopy)));
}

void RunningCopyNotice::Publish(HWND loginWindow) {
    PublishedCopy* record = static_cast<PublishedCopy*>(m_view.Get());
    if (record == nullptr || loginWindow == nullptr) return;
    record->loginWindow = HandleToLong(loginWindow);
    ::InterlockedExchange(&record->processId, static_cast<LONG>(::GetCurrentProcessId()));
}

bool BringRunningCopyToFront(const wchar_t* mutexName, DWORD waitMs) {
    if (mutexName == nullptr || *mutexName == L'\0') return false;
    const DWORD start = ::GetTickCount();
    for (;;) {
        DWORD processId = 0;
        HWND loginWindow = nullptr;
        if (ReadPublishedCopy(mutexName, processId, loginWindow)) {
            const HWND shown = ShownWindowOf(processId, loginWindow);
            if (shown != nullptr) {
                BringToFront(processId, shown);
                return true;
            }
        }
        if (::GetTickCount() - start >= waitMs) return false;
        ::Sleep(kPollMs);
    }
}
