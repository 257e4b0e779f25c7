// Owns a kernel object handle and closes it when it goes out of scope, so no
// early return can leak one. CreateFileW reports failure with
// INVALID_HANDLE_VALUE and most other calls with null: both count as empty.
#pragma once

#include <windows.h>

class ScopedHandle {
public:
    ScopedHandle() = default;
    explicit ScopedHandle(HANDLE handle) : m_hHandle(handle) {}
    ~ScopedHandle() { Reset(); }

    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    ScopedHandle(ScopedHandle&& other) noexcept : m_hHandle(other.Release()) {}
    ScopedHandle& operator=(ScopedHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }

    bool IsValid() const { return m_hHandle != nullptr && m_hHandle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_hHandle; }

    HANDLE Release() {
        HANDLE handle = m_hHandle;
        m_hHandle = nullptr;
        return handle;
    }

    void Reset(HANDLE handle = nullptr) {
        if (IsValid()) CloseHandle(m_hHandle);
        m_hHandle = handle;
    }

private:
    HANDLE m_hHandle = nullptr;
};
