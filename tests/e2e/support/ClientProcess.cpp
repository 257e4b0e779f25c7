/*
 * Starts a client, follows its windows and its exit through system calls, and kills it at the end
 * if need be. A failed start leaves the process handle invalid and records the error; the other
 * methods allow for that and can still be called. The waits for windows poll through WaitUntil and
 * stop early once the process has ended. If the client runs from a ClientCopies copy, this object
 * must be destroyed before that one, because a running executable cannot be deleted.
 */
#include "tests/e2e/support/ClientProcess.h"

#include <algorithm>
#include <cwchar>

#include "tests/e2e/support/OutsideView.h"
#include "tests/e2e/support/Polling.h"

namespace e2e {

namespace {

// Long enough for Wine to take a killed process down before its executable
// is deleted.
constexpr DWORD kTerminationWaitMs = 10000;

struct WindowSearch {
    DWORD processId;
    const wchar_t* className;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindowOfProcess(HWND window, LPARAM context) {
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(context);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (owner == search.processId && ClassNameOf(window) == search.className) {
        search.found.push_back(window);
    }
    return TRUE;
}

// This process's environment block with the variables set or replaced;
// names compare without case, as the system's do.
std::wstring EnvironmentBlockWith(const ClientProcess::Environment& environment) {
    std::vector<std::wstring> entries;
    wchar_t* own = ::GetEnvironmentStringsW();
    // The block is a run of zero-terminated entries closed by an empty one, hence the step of
    // length plus one.
    for (const wchar_t* entry = own; entry != nullptr && *entry != L'\0'; entry += ::wcslen(entry) + 1) {
        entries.push_back(entry);
    }
    if (own != nullptr) ::FreeEnvironmentStringsW(own);
    for (const auto& variable : environment) {
        // The equals sign belongs to the prefix: setting PATH drops "Path=..." but keeps
        // "PATHEXT=...". Since old entries are erased before the new one is added, the last of two
        // equal names in environment wins.
        const std::wstring prefix = variable.first + L"=";
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const std::wstring& entry) {
                                         return ::_wcsnicmp(entry.c_str(), prefix.c_str(), prefix.size()) == 0;
                                     }),
                      entries.end());
        entries.push_back(prefix + variable.second);
    }
    std::wstring block;
    for (const std::wstring& entry : entries) block += entry + L'\0';
    return block + L'\0';
}

}  // namespace

ClientProcess::ClientProcess(const std::wstring& executablePath, const std::wstring& workingDirectory,
                             const Environment& environment) {
    // CreateProcessW may write into the command line, so it gets its own copy.
    std::wstring commandLine = L"\"" + executablePath + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    std::wstring block = environment.empty() ? std::wstring() : EnvironmentBlockWith(environment);
    // A null block lets the client inherit this process's environment unchanged. A block that is
    // passed holds wide characters, which CREATE_UNICODE_ENVIRONMENT has to announce.
    const BOOL started = ::CreateProcessW(
        executablePath.c_str(), &commandLine[0], nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
        block.empty() ? nullptr : &block[0], workingDirectory.empty() ? nullptr : workingDirectory.c_str(),
        &startup, &info);
    if (!started) {
        m_nStartError = ::GetLastError();
        return;
    }
    ::CloseHandle(info.hThread);
    m_process.Reset(info.hProcess);
    m_nProcessId = info.dwProcessId;
}

ClientProcess::~ClientProcess() {
    Terminate();
}

bool ClientProcess::IsRunning() const {
    // A wait of zero milliseconds only asks: the handle is signalled once the process has ended,
    // so a timeout means it still runs.
    return IsStarted() && ::WaitForSingleObject(m_process.Get(), 0) == WAIT_TIMEOUT;
}

bool ClientProcess::WaitForExit(DWORD deadlineMs, DWORD& exitCode) const {
    if (!IsStarted()) return false;
    if (::WaitForSingleObject(m_process.Get(), deadlineMs) != WAIT_OBJECT_0) return false;
    return ::GetExitCodeProcess(m_process.Get(), &exitCode) != FALSE;
}

// Does nothing for a process that never started or has already ended, so the destructor can call
// it even after a case did.
void ClientProcess::Terminate() {
    if (!IsRunning()) return;
    ::TerminateProcess(m_process.Get(), 0xDEAD);
    ::WaitForSingleObject(m_process.Get(), kTerminationWaitMs);
}

std::vector<HWND> ClientProcess::WindowsOfClass(const wchar_t* className) const {
    WindowSearch search{m_nProcessId, className, {}};
    if (IsStarted()) ::EnumWindows(CollectWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND ClientProcess::WaitForVisibleUnownedWindow(const wchar_t* className, DWORD deadlineMs) const {
    HWND found = nullptr;
    // The result of WaitUntil is not used, because it also reports success when the client has
    // died. In that case, as at the deadline, found is still null.
    WaitUntil(
        [&] {
            for (HWND window : WindowsOfClass(className)) {
                if (::IsWindowVisible(window) && OwnerOf(window) == nullptr) {
                    found = window;
                    return true;
                }
            }
            // A client that died will never show one: stop waiting.
            return !IsRunning();
        },
        deadlineMs);
    return found;
}

HWND ClientProcess::WaitForMessageBox(const wchar_t* caption, DWORD deadlineMs) const {
    HWND box = nullptr;
    WaitUntil(
        [&] {
            box = FindMessageBox(m_nProcessId, caption);
            return box != nullptr || !IsRunning();
        },
        deadlineMs);
    return box;
}

}  // namespace e2e
