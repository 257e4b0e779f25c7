// The title bar's buttons and keys, driven the way the player drives them:
// mouse messages at a button's middle, key messages to the window, a double
// click where the hit test answers caption.
#include <gtest/gtest.h>

#include "tests/game/GameWindowFixture.h"

namespace {

using game_test::MessageBoxWatcher;
using game_test::ServicePageRedirect;
using game_test::TrailerFile;
using window_test::PumpQueued;
using window_test::PumpUntil;
using window_test::WindowRect;
using window_test::WorkArea;

class GameWindowButtons : public game_test::GameWindowTest {
protected:
    // Where the creator's centring put the 1286 × 768 window.
    static RECT CentredRestoredRect() {
        // A work area of 0, 0, 1920, 1040 gives x = 960 - 643 = 317 and y = 520 - 384 = 136, so
        // the window spans 317, 136 to 1603, 904.
        const RECT area = WorkArea();
        const int x = (area.left + area.right) / 2 - 1286 / 2;
        const int y = (area.top + area.bottom) / 2 - 768 / 2;
        return RECT{x, y, x + 1286, y + 768};
    }

    static bool SameRect(const RECT& a, const RECT& b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }

    void DoubleClickCaption() {
        CControlUI* title = Control(L"titelLabel");
        ASSERT_NE(title, nullptr);
        // The label's rectangle is in client coordinates while the non-client messages carry
        // screen coordinates, hence the conversion below.
        const RECT rc = title->GetPos();
        POINT at = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(hWnd, &at);
        const LPARAM screen = MAKELPARAM(at.x, at.y);
        // Windows sends a caption double click only where the hit test answers HTCAPTION; without
        // this check the posted message could pass at a spot where a real double click does
        // nothing. A failure here ends only this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(::SendMessageW(hWnd, WM_NCHITTEST, 0, screen), HTCAPTION);
        ::PostMessageW(hWnd, WM_NCLBUTTONDBLCLK, HTCAPTION, screen);
    }
};

TEST_F(GameWindowButtons, RestoreAndMaximiseSwapThePair) {
    // The window starts maximised, so restoring comes first.
    Click(L"restorebtn");
    ASSERT_TRUE(PumpUntil([&] { return !::IsZoomed(hWnd); }));
    EXPECT_TRUE(SameRect(WindowRect(hWnd), CentredRestoredRect()));
    // A client area as large as the window shows that the restored window has no system frame
    // around it.
    EXPECT_EQ(window_test::ClientSize(hWnd).cx, 1286);
    EXPECT_EQ(window_test::ClientSize(hWnd).cy, 768);
    EXPECT_TRUE(IsShown(L"maxbtn"));
    EXPECT_FALSE(IsShown(L"restorebtn"));

    Click(L"maxbtn");
    ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(hWnd) != FALSE; }));
    // Maximised, the window fills the work area exactly and so leaves the taskbar free.
    EXPECT_TRUE(SameRect(WindowRect(hWnd), WorkArea()));
    EXPECT_TRUE(IsShown(L"restorebtn"));
    EXPECT_FALSE(IsShown(L"maxbtn"));
}

// However the window is maximised or restored, the pair shows the action
// that applies next: "restorebtn" on a maximised window, "maxbtn" on a
// restored one.
enum class StateChange { CaptionDoubleClick, SystemCommand, ShowWindowCall };

struct StateChangeCase {
    const char* name;
    StateChange how;
};

// GoogleTest finds this by argument type and prints the case's name in a failure instead of its
// raw bytes.
void PrintTo(const StateChangeCase& c, std::ostream* os) { *os << c.name; }

class GameWindowPair : public GameWindowButtons, public ::testing::WithParamInterface<StateChangeCase> {
protected:
    // The double click toggles and takes no notice of the argument, so a caller must ask for the
    // state the window is not in. The other two ways name their target state; ShowWindow acts
    // before it returns, while the posted messages wait for the pump.
    void Change(bool maximise) {
        switch (GetParam().how) {
        case StateChange::CaptionDoubleClick:
            DoubleClickCaption();
            break;
        case StateChange::SystemCommand:
            // The system menu's commands, and the system's keys for them.
            ::PostMessageW(hWnd, WM_SYSCOMMAND, maximise ? SC_MAXIMIZE : SC_RESTORE, 0);
            break;
        case StateChange::ShowWindowCall:
            // What snapping and other programs do.
            ::ShowWindow(hWnd, maximise ? SW_MAXIMIZE : SW_RESTORE);
            break;
        }
    }
};

TEST_P(GameWindowPair, FollowsTheWindowHoweverItIsMaximisedOrRestored) {
    ASSERT_NO_FATAL_FAILURE(Change(false));
    ASSERT_TRUE(PumpUntil([&] { return !::IsZoomed(hWnd); })) << "not restored";
    // The zoomed state can change before the messages that follow it are handled; the pair is
    // checked once the queue is empty.
    ASSERT_TRUE(PumpQueued());
    EXPECT_TRUE(SameRect(WindowRect(hWnd), CentredRestoredRect()));
    EXPECT_TRUE(IsShown(L"maxbtn"));
    EXPECT_FALSE(IsShown(L"restorebtn"));

    ASSERT_NO_FATAL_FAILURE(Change(true));
    ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(hWnd) != FALSE; })) << "not maximised";
    ASSERT_TRUE(PumpQueued());
    EXPECT_TRUE(IsShown(L"restorebtn"));
    EXPECT_FALSE(IsShown(L"maxbtn"));

    // The button shown is the one that acts: its click restores.
    Click(L"restorebtn");
    ASSERT_TRUE(PumpUntil([&] { return !::IsZoomed(hWnd); })) << "the visible button did nothing";
    EXPECT_TRUE(IsShown(L"maxbtn"));
}

INSTANTIATE_TEST_SUITE_P(Ways, GameWindowPair,
                         ::testing::Values(StateChangeCase{"CaptionDoubleClick", StateChange::CaptionDoubleClick},
                                           StateChangeCase{"SystemCommand", StateChange::SystemCommand},
                                           StateChangeCase{"ShowWindowCall", StateChange::ShowWindowCall}),
                         [](const ::testing::TestParamInfo<StateChangeCase>& info) {
                             // GoogleTest builds the test's name from this, so case names must be
                             // unique and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST_F(GameWindowButtons, MinimiseGoesToTheTaskbarWithoutHiding) {
    Click(L"minbtn");
    ASSERT_TRUE(PumpUntil([&] { return ::IsIconic(hWnd) != FALSE; }));
    // A minimised window still counts as visible, so this tells minimising apart from hiding the
    // window.
    EXPECT_TRUE(::IsWindowVisible(hWnd));
}

// Escape, to the window or to the browser's window inside it, would close a
// window that kept the toolkit's default: here it must not even ask.
TEST_F(GameWindowButtons, EscapeDoesNothing) {
    // Answering No dismisses a question that should not have come, so the test fails on the count
    // instead of hanging in the box.
    MessageBoxWatcher watcher(L"提示", IDNO);
    const HWND targets[] = {hWnd, browser.InPlaceWindow()};
    for (HWND target : targets) {
        ASSERT_NE(target, nullptr);
        ::PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 1);
        ::PostMessageW(target, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    }
    // A box opened by Escape would run its own message loop inside this pump until the watcher
    // answered it, so the count is settled when the pump returns.
    ASSERT_TRUE(PumpQueued());
    EXPECT_EQ(watcher.Count(), 0u) << "Escape asked to close";
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_TRUE(::IsZoomed(hWnd));
    EXPECT_TRUE(LoginWindowCloses().empty());
}

// No button has the focus after the first paint: Enter presses nothing,
// and after a Tab it presses the first button, the service button.
TEST_F(GameWindowButtons, EnterAfterTheFirstPaintPressesNothingAndAfterTabTheServiceButton) {
    TrailerFile trailer("enter");
    trailer.Write("http://login.test/|http://service.test/help");
    ServicePageRedirect redirect(trailer.Path());
    EXPECT_EQ(frame->GetPaintManager().GetFocus(), nullptr);
    ASSERT_EQ(::GetFocus(), hWnd);

    ::PostMessageW(hWnd, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_TRUE(PumpQueued());
    EXPECT_TRUE(redirect.Opened().empty()) << "Enter pressed a button nobody had focused";

    ::PostMessageW(hWnd, WM_KEYDOWN, VK_TAB, 1);
    ::PostMessageW(hWnd, WM_KEYDOWN, VK_RETURN, 1);
    ASSERT_TRUE(PumpUntil([&] { return !redirect.Opened().empty(); }));
    EXPECT_EQ(redirect.Opened(), std::vector<std::wstring>{L"http://service.test/help"});
}

struct ServiceClickCase {
    const char* name;
    std::string trailer;
    // Empty when the click must open nothing.
    std::vector<std::wstring> opened;
};

void PrintTo(const ServiceClickCase& c, std::ostream* os) { *os << c.name; }

class ServiceButton : public game_test::GameWindowTest,
                      public ::testing::WithParamInterface<ServiceClickCase> {};

TEST_P(ServiceButton, OpensExactlyTheSecondPieceWhenItIsAWebAddressOrNothing) {
    TrailerFile trailer("click");
    trailer.Write(GetParam().trailer);
    ServicePageRedirect redirect(trailer.Path());

    Click(L"kefubtn");
    // Nothing to wait for when nothing opens: give the click its time.
    PumpUntil([&] { return !redirect.Opened().empty(); }, 500);
    // The wait's result goes unused because running out of time is the expected end for the cases
    // that open nothing. Comparing the whole list also catches an address opened twice.
    EXPECT_EQ(redirect.Opened(), GetParam().opened);
}

// Empty pieces do not count: in TwoBars the gap between the bars is skipped, so the service
// address is still the second piece, and the bar at the end of OnePieceAndABar adds no piece. The
// later cases do have a second piece, and there its scheme decides.
INSTANTIATE_TEST_SUITE_P(
    Trailers, ServiceButton,
    ::testing::Values(
        ServiceClickCase{"TwoAddresses", "http://login.test/|http://service.test/", {L"http://service.test/"}},
        ServiceClickCase{"TwoBars", "http://login.test/||http://service.test/", {L"http://service.test/"}},
        ServiceClickCase{"OnePiece", "http://login.test/", {}},
        ServiceClickCase{"OnePieceAndABar", "http://login.test/|", {}},
        ServiceClickCase{"Https", "http://login.test/|https://service.test/", {L"https://service.test/"}},
        // Schemes compare without case.
        ServiceClickCase{"SchemeInCapitals", "http://login.test/|HTTPS://service.test/", {L"HTTPS://service.test/"}},
        // The shell runs programs for other schemes: only web addresses open.
        ServiceClickCase{"FileAddress", "http://login.test/|file:///C:/windows/notepad.exe", {}},
        ServiceClickCase{"ScriptAddress", "http://login.test/|javascript:alert(1)", {}},
        ServiceClickCase{"NoScheme", "http://login.test/|service.test/help", {}},
        ServiceClickCase{"ProgramPath", "http://login.test/|C:\\windows\\notepad.exe", {}}),
    [](const ::testing::TestParamInfo<ServiceClickCase>& info) { return std::string(info.param.name); });

TEST_F(GameWindowButtons, EveryServiceClickReadsTheTrailerAgain) {
    TrailerFile trailer("again");
    trailer.Write("http://login.test/|http://first.test/");
    ServicePageRedirect redirect(trailer.Path());

    Click(L"kefubtn");
    // The file may be rewritten only after the first click has read it; otherwise both clicks
    // could open the second address.
    ASSERT_TRUE(PumpUntil([&] { return redirect.Opened().size() == 1; }));
    trailer.Write("http://login.test/|http://second.test/");
    Click(L"kefubtn");
    ASSERT_TRUE(PumpUntil([&] { return redirect.Opened().size() == 2; }));
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(redirect.Opened(), (std::vector<std::wstring>{L"http://first.test/", L"http://second.test/"}));
}

TEST_F(GameWindowButtons, AMissingTrailerFileIsReportedAtEveryClick) {
    // Write is never called, so the path names no file.
    TrailerFile missing("missing");
    ServicePageRedirect redirect(missing.Path());
    MessageBoxWatcher watcher(L"提示", IDOK);

    Click(L"kefubtn");
    ASSERT_TRUE(PumpUntil([&] { return watcher.Count() == 1; }));
    Click(L"kefubtn");
    // A second box shows that the program tries the file again and neither remembers the failure
    // nor falls silent after it.
    ASSERT_TRUE(PumpUntil([&] { return watcher.Count() == 2; }));
    for (const game_test::SeenMessageBox& box : watcher.Boxes()) {
        // The path follows the message directly, with no separator, so the player sees which file
        // was sought.
        EXPECT_EQ(box.text, L"资源文件不存在，打开错误" + missing.Path());
    }
    EXPECT_TRUE(redirect.Opened().empty());
}

}  // namespace
