// Waiting for something another process does: poll the condition until it
// holds or a generous deadline passes. The deadline only bounds a failing
// case; a passing one returns as soon as the condition holds.
#pragma once

#include <windows.h>

#include <functional>

namespace e2e {

constexpr DWORD kDefaultDeadlineMs = 10000;

// A short interval for conditions whose interesting moments are brief.
inline bool WaitUntilPolledEvery(DWORD intervalMs, const std::function<bool()>& condition,
                                 DWORD deadlineMs = kDefaultDeadlineMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        if (condition()) return true;
        if (::GetTickCount() - start > deadlineMs) return condition();
        ::Sleep(intervalMs);
    }
}

inline bool WaitUntil(const std::function<bool()>& condition, DWORD deadlineMs = kDefaultDeadlineMs) {
    return WaitUntilPolledEvery(15, condition, deadlineMs);
}

}  // namespace e2e
