// The running copy's notice and a second start's reading of it, inside one
// process: the window published under a name is the one brought forward,
// and a notice that names no live window brings nothing forward.
#include "app/SingleInstance.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A name no other test or copy uses.
std::wstring UniqueName(const wchar_t* what) {
    return std::wstring(L"SingleInstanceTest ") + what + L" " + std::to_wstring(::GetCurrentProcessId()) + L" " +
           std::to_wstring(::GetTickCount());
}

HWND MakeWindow(DWORD style) {
    return ::CreateWindowExW(0, L"STATIC", L"running copy", WS_POPUP | style, 100, 100, 300, 200, nullptr, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

TEST(SingleInstance, ThePublishedWindowIsRestoredAndBroughtToTheFront) {
    const std::wstring name = UniqueName(L"restore");
    const HWND window = MakeWindow(WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    const HWND other = MakeWindow(WS_VISIBLE);
    ::ShowWindow(window, SW_MINIMIZE);
    ::SetForegroundWindow(other);
    ASSERT_TRUE(::IsIconic(window));
    RunningCopyNotice notice(name.c_str());
    notice.Publish(window);

    EXPECT_TRUE(BringRunningCopyToFront(name.c_str(), 0));

    EXPECT_FALSE(::IsIconic(window));
    EXPECT_EQ(::GetForegroundWindow(), window);
    ::DestroyWindow(other);
    ::DestroyWindow(window);
}

TEST(SingleInstance, NothingPublishedIsWaitedForThenGivenUp) {
    const std::wstring unpublished = UniqueName(L"unpublished");
    RunningCopyNotice notYetPublished(unpublished.c_str());
    const DWORD start = ::GetTickCount();
    EXPECT_FALSE(BringRunningCopyToFront(unpublished.c_str(), 300));
    EXPECT_GE(::GetTickCount() - start, 300u) << "a copy still starting was not waited for";

    EXPECT_FALSE(BringRunningCopyToFront(UniqueName(L"no notice").c_str(), 0));
}

// A copy whose login window is gone is ending: there is nothing to bring
// forward, and the second start runs as its own.
TEST(SingleInstance, ANoticeWhoseWindowIsGoneBringsNothing) {
    const std::wstring name = UniqueName(L"gone");
    const HWND window = MakeWindow(WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    RunningCopyNotice notice(name.c_str());
    notice.Publish(window);
    ::DestroyWindow(window);

    EXPECT_FALSE(BringRunningCopyToFront(name.c_str(), 0));
}

// After the hand-over the login window is hidden and the game window is the
// copy's other unowned window of its class; a popup that a page opened is of
// the same class but owned, and stays up while the game window is minimised.
TEST(SingleInstance, AfterTheHandOverTheGameWindowIsRestoredNotAPopupItOwns) {
    const std::wstring name = UniqueName(L"popup");
    const HWND login = MakeWindow(0);
    const HWND game = MakeWindow(WS_VISIBLE);
    ASSERT_NE(login, nullptr);
    ASSERT_NE(game, nullptr);
    const HWND popup = ::CreateWindowExW(0, L"STATIC", L"page's popup", WS_POPUP | WS_VISIBLE, 150, 150, 200, 100, game,
                                         nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(popup, nullptr);
    ::ShowWindow(game, SW_MINIMIZE);
    ::ShowWindow(popup, SW_SHOWNA);
    ASSERT_TRUE(::IsIconic(game));
    RunningCopyNotice notice(name.c_str());
    notice.Publish(login);

    EXPECT_TRUE(BringRunningCopyToFront(name.c_str(), 0));

    EXPECT_FALSE(::IsIconic(game)) << "the popup was taken for the game window";
    ::DestroyWindow(game);
    ::DestroyWindow(login);
}

// Every game without a name would share one notice.
TEST(SingleInstance, AnEmptyNamePublishesNothing) {
    const HWND window = MakeWindow(WS_VISIBLE);
    ASSERT_NE(window, nullptr);
    RunningCopyNotice notice(L"");
    notice.Publish(window);

    EXPECT_FALSE(BringRunningCopyToFront(L"", 0));
    const HANDLE shared = ::OpenFileMappingW(FILE_MAP_READ, FALSE, L" window");
    EXPECT_EQ(shared, nullptr);
    if (shared != nullptr) ::CloseHandle(shared);
    ::DestroyWindow(window);
}

}  // namespace
