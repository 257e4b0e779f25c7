// One run of a client executable, watched from outside. A case that fails
// half-way must not leave a client behind for the next one, so the object
// ends a process that is still running when it goes out of scope.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "ui/ScopedWin.h"

namespace e2e {

class ClientProcess {
public:
    // Variables the client gets on top of this process's own environment.
    using Environment = std::vector<std::pair<std::wstring, std::wstring>>;

    // Starts the executable with no arguments; an empty working directory
    // means the test's own.
    explicit ClientProcess(const std::wstring& executablePath,
                           const std::wstring& workingDirectory = std::wstring(),
                           const Environment& environment = Environment());
    ~ClientProcess();

    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;

    bool IsStarted() const { return m_process.IsValid(); }
    // Why CreateProcessW refused, for the failure message.
    DWORD StartError() const { return m_nStartError; }
    DWORD Id() const { return m_nProcessId; }

    bool IsRunning() const;
    // False if the process is still running at the deadline.
    bool WaitForExit(DWORD deadlineMs, DWORD& exitCode) const;
    void Terminate();

    // The process's top-level windows of that class, owned popups included,
    // in the system's z-order.
    std::vector<HWND> WindowsOfClass(const wchar_t* className) const;
    // The first visible top-level window of the class that has no owner, once
    // one exists; null at the deadline.
    HWND WaitForVisibleUnownedWindow(const wchar_t* className, DWORD deadlineMs) const;
    // The process's message box with that caption, once it is up; null at
    // the deadline or when the process ended without one.
    HWND WaitForMessageBox(const wchar_t* caption, DWORD deadlineMs) const;

private:
    ScopedHandle m_process;
    DWORD m_nProcessId = 0;
    DWORD m_nStartError = 0;
};

}  // namespace e2e
