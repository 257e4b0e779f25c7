// A client window as a screen reader in another process finds it: its
// client object through AccessibleObjectFromWindow (marshalled across the
// processes by the system's accessibility proxy), and the events an
// out-of-context hook hears. UI Automation clients reach the same objects
// through Windows' own proxy from these; that proxy does not exist under
// Wine, so it is not tested here.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// COM on the calling thread for the object's life; a reader needs it.
class ComApartment {
public:
    ComApartment() : m_result(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    ~ComApartment() {
        if (SUCCEEDED(m_result)) ::CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    bool IsReady() const { return SUCCEEDED(m_result); }

private:
    HRESULT m_result;
};

struct AccessibleElement {
    std::wstring name;
    LONG role = 0;
    LONG state = 0;
    RECT location = {0, 0, 0, 0};  // screen coordinates
    bool isObject = false;         // a child object (a window), not a simple element
};

struct AccessibleWindowView {
    // Why the object could not be read, for the failure message; empty when read.
    std::string failure;
    std::wstring name;
    LONG role = 0;
    std::vector<AccessibleElement> children;
};

AccessibleWindowView ReadAccessibleWindow(HWND window);
// accDoDefaultAction of that child of the window's client object.
HRESULT DoDefaultActionOfChild(HWND window, LONG childId);

// Events of one kind from one process, heard through an out-of-context
// hook: they arrive as messages, so WaitForEvent pumps this thread.
struct HeardEvent {
    HWND window;
    LONG object;
    LONG child;
};

class WinEventListener {
public:
    WinEventListener(DWORD processId, DWORD event);
    ~WinEventListener();
    WinEventListener(const WinEventListener&) = delete;
    WinEventListener& operator=(const WinEventListener&) = delete;

    bool IsListening() const { return m_hook != nullptr; }
    // Pumps until an event of the window's client object is heard; false at the deadline.
    bool WaitForClientEvent(HWND window, LONG child, DWORD deadlineMs);
    const std::vector<HeardEvent>& Heard() const { return m_heard; }

private:
    static void CALLBACK OnEvent(HWINEVENTHOOK hook, DWORD event, HWND window, LONG object, LONG child, DWORD thread,
                                 DWORD time);
    HWINEVENTHOOK m_hook = nullptr;
    std::vector<HeardEvent> m_heard;
};

}  // namespace e2e
