// The handle wrappers free what they own exactly when their scope ends, and
// nothing they have given away or handed on.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "ui/ScopedWin.h"

namespace {

// A table pairs each wrapper type with a way to create a handle and a way to ask the system
// whether that handle still exists, and one loop runs the same ownership check over the table. The
// other tests take the paths that a plain scope does not show: failed creations, release, reset
// and move. They keep a raw copy of the handle beside the wrapper, because that copy is what can
// still be queried after a free.
struct HandleKind {
    const char* name;
    // Lets a wrapper own a fresh handle to the end of a scope; answers
    // whether the handle lived inside that scope and whether it lives after.
    std::function<void(bool& aliveInside, bool& aliveAfter)> run;
};

// The wrapper type vanishes inside the std::function, so wrappers of different handle types fit
// one vector. make runs when run is called, not while the table is built.
template <typename Scoped, typename Make, typename Alive>
HandleKind Kind(const char* name, Make make, Alive alive) {
    return {name, [make, alive](bool& aliveInside, bool& aliveAfter) {
                // Declared outside the inner braces, so the value can still be queried once owner
                // is gone.
                typename Scoped::Handle handle = nullptr;
                {
                    const Scoped owner(make());
                    handle = owner.Get();
                    // Without the null check a failed creation could pass as freed, since a null
                    // handle is not alive afterwards either.
                    aliveInside = handle != nullptr && alive(handle);
                }
                aliveAfter = alive(handle);
            }};
}

// The flags go unused; what counts is that the query fails for a closed handle.
bool KernelObjectAlive(HANDLE handle) {
    DWORD flags = 0;
    return ::GetHandleInformation(handle, &flags) != FALSE;
}

bool IconAlive(HICON icon) {
    ICONINFO info = {};
    if (!::GetIconInfo(icon, &info)) return false;
    // GetIconInfo creates both bitmaps for the caller, who must delete them. A monochrome icon has
    // no colour bitmap.
    if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
    return true;
}

bool GdiObjectAlive(HGDIOBJ object) { return ::GetObjectType(object) != 0; }

HICON MakeIcon() {
    // One bit a pixel: 32 pixels take 4 bytes a row, times 32 rows.
    const BYTE andMask[4 * 32] = {};
    const BYTE xorMask[4 * 32] = {};
    return ::CreateIcon(::GetModuleHandleW(nullptr), 32, 32, 1, 1, andMask, xorMask);
}

TEST(ScopedWin, EachWrapperFreesItsHandleWhenItsScopeEnds) {
    const std::vector<HandleKind> kinds = {
        Kind<ScopedHandle>("kernel handle", [] { return ::CreateEventW(nullptr, TRUE, FALSE, nullptr); },
                           KernelObjectAlive),
        Kind<ScopedIcon>("icon", MakeIcon, IconAlive),
        Kind<ScopedMenu>("menu", [] { return ::CreatePopupMenu(); }, [](HMENU menu) { return ::IsMenu(menu) != FALSE; }),
        Kind<ScopedBitmap>("bitmap", [] { return ::CreateBitmap(1, 1, 1, 32, nullptr); },
                           [](HBITMAP bitmap) { return GdiObjectAlive(bitmap); }),
        Kind<ScopedFont>("font", [] { return ::CreateFontW(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma"); },
                         [](HFONT font) { return GdiObjectAlive(font); }),
        Kind<ScopedRegion>("region", [] { return ::CreateRectRgn(0, 0, 4, 4); },
                           [](HRGN region) { return GdiObjectAlive(region); }),
    };
    for (const HandleKind& kind : kinds) {
        // Both flags start at the failing answer.
        bool aliveInside = false;
        bool aliveAfter = true;
        kind.run(aliveInside, aliveAfter);
        EXPECT_TRUE(aliveInside) << kind.name;
        EXPECT_FALSE(aliveAfter) << kind.name;
    }
}

TEST(ScopedWin, FailedCreationsCountAsEmpty) {
    const ScopedHandle noFile(::CreateFileW(L"Z:\\no such folder\\no such file", GENERIC_READ, 0, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
    // CreateFileW reports failure with this value and not with null, so IsValid has to reject
    // both.
    EXPECT_EQ(noFile.Get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(noFile.IsValid());
    EXPECT_FALSE(ScopedHandle().IsValid());
    EXPECT_FALSE(ScopedMenu().IsValid());
}

TEST(ScopedWin, ReleasedHandleOutlivesTheWrapper) {
    HMENU menu = nullptr;
    {
        ScopedMenu owner(::CreatePopupMenu());
        menu = owner.Release();
        EXPECT_EQ(owner.Get(), nullptr);
    }
    EXPECT_TRUE(::IsMenu(menu));
    ::DestroyMenu(menu);
}

TEST(ScopedWin, ResetFreesTheOldHandleButKeepsTheOneItHolds) {
    ScopedMenu owner(::CreatePopupMenu());
    const HMENU first = owner.Get();
    // A Reset that freed before comparing would leave owner with a dead menu.
    owner.Reset(first);
    EXPECT_TRUE(::IsMenu(first)) << "taking the held handle again keeps it";

    // Created while first still exists, so the two handle values differ.
    const HMENU second = ::CreatePopupMenu();
    owner.Reset(second);
    EXPECT_FALSE(::IsMenu(first));
    EXPECT_TRUE(::IsMenu(second));
    owner.Reset();
    EXPECT_FALSE(::IsMenu(second));
}

TEST(ScopedWin, MovingHandsOwnershipOn) {
    ScopedMenu from(::CreatePopupMenu());
    const HMENU menu = from.Get();
    {
        const ScopedMenu to(std::move(from));
        EXPECT_EQ(to.Get(), menu);
        EXPECT_EQ(from.Get(), nullptr);  // NOLINT(bugprone-use-after-move)
    }
    // from is still in scope, so its destructor cannot be what freed the menu.
    EXPECT_FALSE(::IsMenu(menu)) << "the new owner frees it";
}

}  // namespace
