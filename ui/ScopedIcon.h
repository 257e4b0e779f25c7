// Owns an icon loaded with LoadImageW (not LR_SHARED) and destroys it when
// it goes out of scope or is replaced.
#pragma once

#include <windows.h>

class ScopedIcon {
public:
    ScopedIcon() = default;
    explicit ScopedIcon(HICON icon) : m_hIcon(icon) {}
    ~ScopedIcon() { Reset(); }

    ScopedIcon(const ScopedIcon&) = delete;
    ScopedIcon& operator=(const ScopedIcon&) = delete;

    HICON Get() const { return m_hIcon; }

    void Reset(HICON icon = nullptr) {
        if (m_hIcon != nullptr && m_hIcon != icon) ::DestroyIcon(m_hIcon);
        m_hIcon = icon;
    }

private:
    HICON m_hIcon = nullptr;
};
