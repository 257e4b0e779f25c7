// Enter and Escape through the program's message loop: the pre-message
// filter asks ResponseDefaultKeyEvent for the window's own keys and for its
// child windows' keys, hosted keyboard handlers see keys first, and the key
// goes on to the window unless a handler consumed it.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/window/SkinTestWindow.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "skin/resource.h"

namespace {

using window_test::PumpQueued;
using window_test::PumpUntil;
using window_test::SkinTestOptions;
using window_test::SkinTestWindow;
using window_test::WindowGuard;
using window_test::WindowProbe;

// Each test opens a skinned window, posts keys to it or to a related window, runs the messages
// through a pump and then compares what the probe recorded. In the probe, keysAsked holds the keys
// the window was asked about and keysDown those that reached it as key messages, so the two
// together show which route a key took. Keys are posted, not sent, because SendMessage would call
// the window procedure directly and bypass the filter in the loop. The probe belongs to the
// fixture, so it can still be read after the window is gone.
class DefaultKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_test::UseOwnModuleForSkin();
        // The skin package must be linked into the test executable itself; a fatal failure here
        // keeps the test body from running.
        ASSERT_NE(::FindResourceW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_SKIN_PACKAGE), L"ZIPRES"), nullptr);
    }

    // Returns null on failure and leaves the check to the caller, since ASSERT macros need a
    // function returning void. With defaultKeys false the window answers zero when asked about a
    // key.
    SkinTestWindow* Open(bool defaultKeys) {
        SkinTestOptions options;
        options.defaultKeys = defaultKeys;
        SkinTestWindow* window = SkinTestWindow::Open(&m_probe, options);
        if (window != nullptr) {
            ::SetWindowPos(window->GetHWND(), nullptr, 0, 0, 640, 480, SWP_NOZORDER | SWP_SHOWWINDOW);
            ::UpdateWindow(window->GetHWND());
        }
        return window;
    }

    // Returns before the key is handled, so nothing changes until the test pumps. The final 1 is
    // the repeat count in lParam.
    static void PostKeyDown(HWND hWnd, WPARAM key) { ::PostMessageW(hWnd, WM_KEYDOWN, key, 1); }

    WindowProbe m_probe;
};

TEST_F(DefaultKeyTest, EscapeClosesAWindowThatKeepsTheDefault) {
    SkinTestWindow* window = Open(true);
    ASSERT_NE(window, nullptr);
    // The handle is copied first because the window object may no longer exist once Escape has
    // been pumped.
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);

    PostKeyDown(hWnd, VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return m_probe.deleted; }));
    EXPECT_FALSE(::IsWindow(hWnd));
    ASSERT_EQ(m_probe.closeCodes.size(), 1u);
    EXPECT_EQ(m_probe.closeCodes[0], 1u);
    EXPECT_EQ(m_probe.keysDown, std::vector<WPARAM>{VK_ESCAPE}) << "the answer does not stop the key";
}

TEST_F(DefaultKeyTest, EscapeDoesNothingWhenTheWindowAnswersZero) {
    SkinTestWindow* window = Open(false);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);

    PostKeyDown(hWnd, VK_ESCAPE);
    // There is no event to wait for when nothing should happen, so the queue is drained before the
    // checks.
    ASSERT_TRUE(PumpQueued());
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_TRUE(m_probe.closeCodes.empty());
    // Shows that the window stayed open because of its answer, not because it was never asked.
    EXPECT_EQ(m_probe.keysAsked, std::vector<WPARAM>{VK_ESCAPE});
}

TEST_F(DefaultKeyTest, OnlyEnterAndEscapeAreAskedAndAllKeysGoOn) {
    SkinTestWindow* window = Open(false);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);

    const WPARAM keys[] = {'A', VK_RETURN, VK_F5, VK_ESCAPE, VK_SPACE};
    for (WPARAM key : keys) PostKeyDown(hWnd, key);
    ::PostMessageW(hWnd, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    ASSERT_TRUE(PumpQueued());

    // Five keys go in and two are asked about. Escape appears once, so its key-up message caused
    // no second question.
    EXPECT_EQ(m_probe.keysAsked, (std::vector<WPARAM>{VK_RETURN, VK_ESCAPE}));
    EXPECT_EQ(m_probe.keysDown, std::vector<WPARAM>(std::begin(keys), std::end(keys)));
}

TEST_F(DefaultKeyTest, EscapeInAChildWindowClosesTheSkinnedWindow) {
    SkinTestWindow* window = Open(true);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);
    // Like the browser's windows: a child of a child of the skinned window.
    const HWND child = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 40, 100, 100, hWnd, nullptr,
                                         ::GetModuleHandleW(nullptr), nullptr);
    // Creating a WS_CHILD window fails without a parent, so the check on the grandchild covers the
    // child as well.
    const HWND grandchild = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, child,
                                              nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(grandchild, nullptr);

    PostKeyDown(grandchild, VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return m_probe.deleted; }));
    EXPECT_EQ(m_probe.keysAsked, std::vector<WPARAM>{VK_ESCAPE});
    EXPECT_TRUE(m_probe.keysDown.empty()) << "the key was the child's, not the window's";
}

TEST_F(DefaultKeyTest, AnOwnedPopupIsNotPartOfTheWindow) {
    SkinTestWindow* window = Open(true);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);
    // For a WS_POPUP window the hWnd argument names an owner, not a parent. The skinned window
    // keeps its default keys here, so a filter that followed ownership would close it.
    const HWND popup = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 50, 50, hWnd, nullptr,
                                         ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(popup, nullptr);
    WindowGuard popupGuard(popup);

    PostKeyDown(popup, VK_ESCAPE);
    ASSERT_TRUE(PumpQueued());
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_TRUE(m_probe.keysAsked.empty());
}

// A hosted object's keyboard handling, as the browser control registers it.
class KeyEater : public ITranslateAccelerator {
public:
    explicit KeyEater(WPARAM eaten) : m_eaten(eaten) {}
    // S_OK consumes the message and S_FALSE lets it go on. Each message is recorded before that
    // choice, so seen also lists the ones passed on.
    LRESULT TranslateAccelerator(MSG* pMsg) override {
        seen.push_back(pMsg->message);
        return pMsg->message == WM_KEYDOWN && pMsg->wParam == m_eaten ? S_OK : S_FALSE;
    }
    std::vector<UINT> seen;

private:
    WPARAM m_eaten;
};

TEST_F(DefaultKeyTest, KeysConsumedByAHostedObjectAreDropped) {
    SkinTestWindow* window = Open(true);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);
    KeyEater eater(VK_ESCAPE);
    window->GetPaintManager().AddTranslateAccelerator(&eater);

    PostKeyDown(hWnd, VK_ESCAPE);
    PostKeyDown(hWnd, 'B');
    ::PostMessageW(hWnd, WM_USER + 7, 0, 0);
    ASSERT_TRUE(PumpQueued());
    // The manager was given the address of a local object, so it is unregistered while that object
    // still exists.
    window->GetPaintManager().RemoveTranslateAccelerator(&eater);

    EXPECT_TRUE(::IsWindow(hWnd)) << "an eaten Escape closes nothing";
    EXPECT_TRUE(m_probe.keysAsked.empty()) << "the filter never saw the eaten key";
    EXPECT_EQ(m_probe.keysDown, std::vector<WPARAM>{'B'});
    // Only keyboard messages may be offered to the handler: WM_USER + 7 is 0x0407, well above
    // 0x0108, and would fail here.
    for (UINT message : eater.seen) EXPECT_TRUE(message >= WM_KEYFIRST && message <= 0x0108) << message;
}

// A global because a timer callback receives no pointer to the test's own data.
bool g_loopTimedOut = false;

void CALLBACK EndLoopAfterTimeout(HWND, UINT, UINT_PTR, DWORD) {
    g_loopTimedOut = true;
    ::PostQuitMessage(0);
}

TEST_F(DefaultKeyTest, MessageLoopRunsUntilQuitAndTranslatesLikeThePump) {
    SkinTestWindow* window = Open(true);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);

    // A safety net: a loop that never ends fails instead of hanging.
    g_loopTimedOut = false;
    // A timer without a window gets a new id from the system, and KillTimer needs that returned
    // value. Its callback runs when the loop dispatches WM_TIMER.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 5000, EndLoopAfterTimeout);

    // Windows delivers WM_QUIT only after the posted messages in the queue, so Escape is handled
    // first although the quit is requested before the loop starts.
    PostKeyDown(hWnd, VK_ESCAPE);
    ::PostQuitMessage(0);
    CPaintManagerUI::MessageLoop();
    ::KillTimer(nullptr, timer);

    // Still false only if the test's own quit request ended the loop, not the five-second timer.
    EXPECT_FALSE(g_loopTimedOut);
    EXPECT_TRUE(m_probe.deleted) << "Escape closed the window inside the loop";
}

}  // namespace
