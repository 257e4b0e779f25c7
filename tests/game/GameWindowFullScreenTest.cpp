// In-process, with the scripted page in the game window: F11 is pressed
// with SendInput while the page (a real child window of the scripted
// browser) holds the focus, so the key takes the way a player's does,
// through the message loop's first look before the browser's. Only the
// scripted browser gives a page that can hold the focus under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/SingleInstance.h"
#include "skin/resource.h"
#include "tests/game/GameWindowFixture.h"
#include "tests/support/RealInput.h"

namespace {

using window_test::PumpQueued;
using window_test::PumpUntil;

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

RECT WindowRect(HWND window) {
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    return rect;
}

std::string Describe(const RECT& rect) {
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) +
           ", " + std::to_string(rect.bottom) + ")";
}

RECT MonitorOf(HWND window) { return NearestMonitorInfo(window).rcMonitor; }

bool HasRegion(HWND window) {
    ScopedRegion region(::CreateRectRgn(0, 0, 0, 0));
    return ::GetWindowRgn(window, region.Get()) != ERROR;
}

class GameWindowFullScreen : public game_test::GameWindowTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(game_test::GameWindowTest::SetUp());
        ASSERT_TRUE(PumpUntil([&] { return browser.PageWindow() != nullptr && ::IsZoomed(hWnd); }));
        ::SetForegroundWindow(hWnd);
        ASSERT_NO_FATAL_FAILURE(ClickIntoThePage());
    }

    // A click at the place of the one before, within the double-click
    // time, would be a double click: give such a click another inset.
    void ClickIntoThePage(int inset = 20) {
        ASSERT_TRUE(PumpQueued());
        const RECT page = WindowRect(browser.PageWindow());
        // Near the page's corner: the login window's panel may lie over its middle.
        const POINT inside{page.left + inset, page.top + inset};
        ASSERT_EQ(::WindowFromPoint(inside), browser.PageWindow()) << "something lies over the page";
        ClickAtScreenPoint(inside);
        ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == browser.PageWindow(); }))
            << "the click gave the page no focus";
    }

    // Input arrives when the system delivers it: the state it flips is what
    // there is to wait for.
    void PressF11() {
        const bool before = frame->IsFullScreen();
        PressKeyWithInput(VK_F11);
        ASSERT_TRUE(PumpUntil([&] { return frame->IsFullScreen() != before; })) << "F11 changed nothing";
        ASSERT_TRUE(PumpQueued());
    }

    // Covers the monitor, not maximised, with the browser's window over the
    // whole of it and nothing to size or drag the window by.
    void ExpectFullScreen() {
        EXPECT_TRUE(frame->IsFullScreen());
        EXPECT_FALSE(::IsZoomed(hWnd));
        EXPECT_TRUE(SameRect(WindowRect(hWnd), MonitorOf(hWnd))) << Describe(WindowRect(hWnd));
        EXPECT_TRUE(PumpUntil([&] { return SameRect(WindowRect(browser.InPlaceWindow()), MonitorOf(hWnd)); }))
            << "the browser is not alone on the screen: " << Describe(WindowRect(browser.InPlaceWindow()));
        EXPECT_FALSE(HasRegion(hWnd)) << "the rounded corners stayed";
        const RECT monitor = MonitorOf(hWnd);
        for (const POINT& at : {POINT{monitor.left + 1, monitor.top + 1}, POINT{monitor.right - 2, monitor.bottom - 2},
                                POINT{monitor.left + 300, monitor.top + 10}}) {
            EXPECT_EQ(::SendMessageW(hWnd, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y)), HTCLIENT)
                << "an edge or the caption band still answers at " << at.x << ", " << at.y;
        }
    }
};

TEST_F(GameWindowFullScreen, F11InThePageCoversTheMonitorAndF11AgainMaximisesTheWindowAgain) {
    log.Clear();

    ASSERT_NO_FATAL_FAILURE(PressF11());

    ExpectFullScreen();
    EXPECT_EQ(::GetFocus(), browser.PageWindow()) << "the page lost the focus";
    EXPECT_TRUE(log.StartingWith(L"TranslateAccelerator").empty())
        << "the browser saw F11: " << ::testing::PrintToString(log.Entries());

    ASSERT_NO_FATAL_FAILURE(PressF11());

    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_TRUE(::IsZoomed(hWnd)) << "not maximised again";
    EXPECT_TRUE(HasRegion(hWnd)) << "the rounded corners did not come back";
    EXPECT_TRUE(IsShown(L"restorebtn") && !IsShown(L"maxbtn")) << "the pair does not offer to restore";
    EXPECT_TRUE(IsShown(L"titelLabel")) << "the title bar did not come back";
    EXPECT_TRUE(log.StartingWith(L"TranslateAccelerator").empty());
}

TEST_F(GameWindowFullScreen, F11AgainBringsARestoredWindowBackToItsPlaceWithThePairRight) {
    ::ShowWindow(hWnd, SW_RESTORE);
    ASSERT_FALSE(::IsZoomed(hWnd));
    const RECT before = WindowRect(hWnd);
    ASSERT_NO_FATAL_FAILURE(ClickIntoThePage());

    ASSERT_NO_FATAL_FAILURE(PressF11());
    ExpectFullScreen();
    ASSERT_NO_FATAL_FAILURE(PressF11());

    EXPECT_FALSE(frame->IsFullScreen());
    EXPECT_FALSE(::IsZoomed(hWnd));
    EXPECT_TRUE(SameRect(WindowRect(hWnd), before)) << Describe(WindowRect(hWnd)) << " instead of " << Describe(before);
    EXPECT_TRUE(IsShown(L"maxbtn") && !IsShown(L"restorebtn")) << "the pair does not offer to maximise";
    EXPECT_TRUE(HasRegion(hWnd));
    // The pair works from there: its maximise maximises.
    Click(L"maxbtn");
    EXPECT_TRUE(PumpUntil([&] { return ::IsZoomed(hWnd) != FALSE; }));
}

// Games use Escape: in full screen it is the page's, and leaves nothing.
TEST_F(GameWindowFullScreen, EscapeInFullScreenIsThePagesAndLeavesNothing) {
    ASSERT_NO_FATAL_FAILURE(PressF11());
    ASSERT_TRUE(frame->IsFullScreen());
    log.Clear();

    PressKeyWithInput(VK_ESCAPE);
    ASSERT_TRUE(PumpUntil([&] { return !log.StartingWith(L"TranslateAccelerator").empty(); }))
        << "Escape never reached the browser";
    ASSERT_TRUE(PumpQueued());

    ExpectFullScreen();
    EXPECT_TRUE(::IsWindowVisible(hWnd));
    EXPECT_TRUE(LoginWindowCloses().empty());
}

// The restored size is the operator's gameWindowSize, not the layout's
// size: the restore button comes back to it, and so does leaving full
// screen, from a restored window and (by the restored placement) from a
// maximised one.
class GameWindowOfGivenSize : public GameWindowFullScreen, public ::testing::WithParamInterface<SIZE> {
protected:
    void SetUp() override {
        GetClientConfig().gameWindowSize = GetParam();
        ASSERT_NO_FATAL_FAILURE(GameWindowFullScreen::SetUp());
    }
    void TearDown() override {
        GameWindowFullScreen::TearDown();
        GetClientConfig().gameWindowSize = {kGameWindowSizeSetting.defaultWidth, kGameWindowSizeSetting.defaultHeight};
    }

    // The given size, kept within the work area.
    static SIZE Expected() {
        const RECT area = window_test::WorkArea();
        return {std::min(GetParam().cx, area.right - area.left), std::min(GetParam().cy, area.bottom - area.top)};
    }

    static SIZE SizeOf(const RECT& rect) { return {rect.right - rect.left, rect.bottom - rect.top}; }
};

TEST_P(GameWindowOfGivenSize, RestoringAndLeavingFullScreenComeBackToTheGivenSize) {
    const SIZE expected = Expected();
    Click(L"restorebtn");
    ASSERT_TRUE(PumpUntil([&] { return !::IsZoomed(hWnd); })) << "not restored";
    const RECT restored = WindowRect(hWnd);
    EXPECT_EQ(window_test::ClientSize(hWnd).cx, expected.cx);
    EXPECT_EQ(window_test::ClientSize(hWnd).cy, expected.cy);
    EXPECT_EQ(SizeOf(restored).cx, expected.cx) << Describe(restored);
    EXPECT_EQ(SizeOf(restored).cy, expected.cy) << Describe(restored);

    ASSERT_NO_FATAL_FAILURE(ClickIntoThePage(40));
    ASSERT_NO_FATAL_FAILURE(PressF11());
    ExpectFullScreen();
    ASSERT_NO_FATAL_FAILURE(PressF11());
    EXPECT_FALSE(::IsZoomed(hWnd));
    EXPECT_TRUE(SameRect(WindowRect(hWnd), restored)) << Describe(WindowRect(hWnd)) << " instead of " << Describe(restored);

    // Maximised into full screen and back: maximised again, with the given
    // size as the place to restore to.
    Click(L"maxbtn");
    ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(hWnd) != FALSE; }));
    ASSERT_NO_FATAL_FAILURE(ClickIntoThePage(60));
    ASSERT_NO_FATAL_FAILURE(PressF11());
    ExpectFullScreen();
    ASSERT_NO_FATAL_FAILURE(PressF11());
    EXPECT_TRUE(::IsZoomed(hWnd));
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    ASSERT_TRUE(::GetWindowPlacement(hWnd, &placement));
    EXPECT_EQ(SizeOf(placement.rcNormalPosition).cx, expected.cx) << Describe(placement.rcNormalPosition);
    EXPECT_EQ(SizeOf(placement.rcNormalPosition).cy, expected.cy) << Describe(placement.rcNormalPosition);
    Click(L"restorebtn");
    ASSERT_TRUE(PumpUntil([&] { return !::IsZoomed(hWnd); })) << "not restored";
    EXPECT_EQ(window_test::ClientSize(hWnd).cx, expected.cx);
    EXPECT_EQ(window_test::ClientSize(hWnd).cy, expected.cy);
}

// One smaller than the default on both sides, and the largest, past the
// work area (1600 x 900 here), which stays within it. (The least size
// leaves the page no room to be clicked into.)
INSTANTIATE_TEST_SUITE_P(Sizes, GameWindowOfGivenSize,
                         ::testing::Values(SIZE{900, 600}, SIZE{16384, 16384}),
                         [](const ::testing::TestParamInfo<SIZE>& info) {
                             return std::to_string(info.param.cx) + "x" + std::to_string(info.param.cy);
                         });

enum class ComingBack { TrayShow, SecondStart };

struct ComingBackCase {
    const char* name;
    ComingBack way;
};

void PrintTo(const ComingBackCase& c, std::ostream* out) { *out << c.name; }

class GameWindowFullScreenBack : public GameWindowFullScreen, public ::testing::WithParamInterface<ComingBackCase> {};

// Minimised from full screen (the taskbar, Win+D), the window the player
// asks back for comes back in full screen.
TEST_P(GameWindowFullScreenBack, AMinimisedFullScreenWindowComesBackInFullScreen) {
    ASSERT_NO_FATAL_FAILURE(PressF11());
    ASSERT_TRUE(frame->IsFullScreen());
    ::ShowWindow(hWnd, SW_MINIMIZE);
    ASSERT_TRUE(::IsIconic(hWnd));

    if (GetParam().way == ComingBack::TrayShow) {
        ::SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(ID_SHOW_GAME, 0), 0);
    } else {
        // What a second start finds published by the running copy; after
        // the hand-over it is the game window that is shown.
        const std::wstring name = L"GameWindowFullScreenBack " + std::to_wstring(::GetCurrentProcessId());
        RunningCopyNotice notice(name.c_str());
        notice.Publish(hWnd);
        ASSERT_TRUE(BringRunningCopyToFront(name.c_str(), 0));
    }
    ASSERT_TRUE(PumpQueued());

    EXPECT_FALSE(::IsIconic(hWnd));
    ExpectFullScreen();
    EXPECT_EQ(::GetForegroundWindow(), hWnd);
}

INSTANTIATE_TEST_SUITE_P(Ways, GameWindowFullScreenBack,
                         ::testing::Values(ComingBackCase{"TrayShow", ComingBack::TrayShow},
                                           ComingBackCase{"SecondStart", ComingBack::SecondStart}),
                         [](const ::testing::TestParamInfo<ComingBackCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
