// Scoped ownership of the platform's handles: kernel objects, icons, menus,
// GDI objects, device contexts and what is selected into them, so that no
// early return leaks one or leaves a DC with a foreign object selected.
#pragma once

#include <windows.h>

// Owns one handle and frees it, the way Traits says, when it goes out of
// scope or is replaced by another.
template <typename Traits>
class ScopedWinHandle {
public:
    typedef typename Traits::Handle Handle;

    ScopedWinHandle() = default;
    explicit ScopedWinHandle(Handle handle) : m_handle(handle) {}
    ~ScopedWinHandle() { Reset(); }

    ScopedWinHandle(const ScopedWinHandle&) = delete;
    ScopedWinHandle& operator=(const ScopedWinHandle&) = delete;
    ScopedWinHandle(ScopedWinHandle&& other) noexcept : m_handle(other.Release()) {}
    ScopedWinHandle& operator=(ScopedWinHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }

    Handle Get() const { return m_handle; }
    bool IsValid() const { return Traits::IsValid(m_handle); }

    Handle Release() {
        Handle handle = m_handle;
        m_handle = nullptr;
        return handle;
    }

    // Taking the handle already held keeps it.
    void Reset(Handle handle = nullptr) {
        if (IsValid() && m_handle != handle) Traits::Free(m_handle);
        m_handle = handle;
    }

private:
    Handle m_handle = nullptr;
};

// CreateFileW reports failure with INVALID_HANDLE_VALUE and most other calls
// with null: both count as empty.
// CreateFileW: learn.microsoft.com/windows/win32/api/fileapi/nf-fileapi-createfilew
struct KernelHandleTraits {
    typedef HANDLE Handle;
    static bool IsValid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
    static void Free(HANDLE handle) { ::CloseHandle(handle); }
};

// An icon loaded with LoadImageW without LR_SHARED; a shared one must never
// be destroyed.
// DestroyIcon: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-destroyicon
struct IconTraits {
    typedef HICON Handle;
    static bool IsValid(HICON icon) { return icon != nullptr; }
    static void Free(HICON icon) { ::DestroyIcon(icon); }
};

// A menu loaded or created by the program and attached to no window: the
// system destroys only a window's own menu.
// DestroyMenu: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-destroymenu
struct MenuTraits {
    typedef HMENU Handle;
    static bool IsValid(HMENU menu) { return menu != nullptr; }
    static void Free(HMENU menu) { ::DestroyMenu(menu); }
};

// A GDI object (bitmap, font, brush, region) deleted with DeleteObject.
template <typename GdiHandle>
struct GdiObjectTraits {
    typedef GdiHandle Handle;
    static bool IsValid(GdiHandle object) { return object != nullptr; }
    static void Free(GdiHandle object) { ::DeleteObject(object); }
};

// A view of a file mapping.
// UnmapViewOfFile: learn.microsoft.com/windows/win32/api/memoryapi/nf-memoryapi-unmapviewoffile
struct FileViewTraits {
    typedef void* Handle;
    static bool IsValid(void* view) { return view != nullptr; }
    static void Free(void* view) { ::UnmapViewOfFile(view); }
};

typedef ScopedWinHandle<KernelHandleTraits> ScopedHandle;
typedef ScopedWinHandle<FileViewTraits> ScopedFileView;
typedef ScopedWinHandle<IconTraits> ScopedIcon;
typedef ScopedWinHandle<MenuTraits> ScopedMenu;
typedef ScopedWinHandle<GdiObjectTraits<HBITMAP>> ScopedBitmap;
typedef ScopedWinHandle<GdiObjectTraits<HFONT>> ScopedFont;
typedef ScopedWinHandle<GdiObjectTraits<HRGN>> ScopedRegion;
typedef ScopedWinHandle<GdiObjectTraits<HBRUSH>> ScopedBrush;

// A memory DC from CreateCompatibleDC.
class ScopedMemoryDC {
public:
    explicit ScopedMemoryDC(HDC compatibleWith) : m_hDC(::CreateCompatibleDC(compatibleWith)) {}
    ~ScopedMemoryDC() {
        if (m_hDC != nullptr) ::DeleteDC(m_hDC);
    }
    ScopedMemoryDC(const ScopedMemoryDC&) = delete;
    ScopedMemoryDC& operator=(const ScopedMemoryDC&) = delete;

    HDC Get() const { return m_hDC; }

private:
    HDC m_hDC;
};

// A window's (or, for null, the screen's) DC from GetDC.
class ScopedWindowDC {
public:
    explicit ScopedWindowDC(HWND hWnd) : m_hWnd(hWnd), m_hDC(::GetDC(hWnd)) {}
    ~ScopedWindowDC() {
        if (m_hDC != nullptr) ::ReleaseDC(m_hWnd, m_hDC);
    }
    ScopedWindowDC(const ScopedWindowDC&) = delete;
    ScopedWindowDC& operator=(const ScopedWindowDC&) = delete;

    HDC Get() const { return m_hDC; }

private:
    HWND m_hWnd;
    HDC m_hDC;
};

// Selects an object into a DC and puts the previous one back.
class ScopedSelectObject {
public:
    ScopedSelectObject(HDC hDC, HGDIOBJ object)
        : m_hDC(hDC), m_hPrevious(object != nullptr ? ::SelectObject(hDC, object) : nullptr) {}
    ~ScopedSelectObject() {
        if (m_hPrevious != nullptr && m_hPrevious != HGDI_ERROR) ::SelectObject(m_hDC, m_hPrevious);
    }
    ScopedSelectObject(const ScopedSelectObject&) = delete;
    ScopedSelectObject& operator=(const ScopedSelectObject&) = delete;

private:
    HDC m_hDC;
    HGDIOBJ m_hPrevious;
};

// Saves a DC's state (clip region, modes, colours) and restores it.
class ScopedSaveDC {
public:
    explicit ScopedSaveDC(HDC hDC) : m_hDC(hDC), m_iSaved(::SaveDC(hDC)) {}
    ~ScopedSaveDC() {
        if (m_iSaved != 0) ::RestoreDC(m_hDC, m_iSaved);
    }
    ScopedSaveDC(const ScopedSaveDC&) = delete;
    ScopedSaveDC& operator=(const ScopedSaveDC&) = delete;

private:
    HDC m_hDC;
    int m_iSaved;
};

// BeginPaint/EndPaint.
class ScopedPaint {
public:
    explicit ScopedPaint(HWND hWnd) : m_hWnd(hWnd) { m_hDC = ::BeginPaint(hWnd, &m_ps); }
    ~ScopedPaint() { ::EndPaint(m_hWnd, &m_ps); }
    ScopedPaint(const ScopedPaint&) = delete;
    ScopedPaint& operator=(const ScopedPaint&) = delete;

    HDC Get() const { return m_hDC; }
    const RECT& PaintRect() const { return m_ps.rcPaint; }

private:
    HWND m_hWnd;
    HDC m_hDC = nullptr;
    PAINTSTRUCT m_ps = {};
};
