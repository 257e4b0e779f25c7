// Where the hand-over puts the game window, and what it leaves when the game
// window cannot be made. Two monitors are more than the test display has:
// the login window's monitor is laid out by the work-area lookup the
// windows ask.
#include "tests/login/WebPanelFixture.h"

#include <cwchar>
#include <ostream>
#include <string>

#include "login/MicroClientLogin.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "ui/WindowWnd.h"

namespace login_test {
namespace {

using window_test::PumpFor;
using window_test::PumpUntil;

// Refuses, on this thread, the creation of the game window: an unowned
// top-level window with the game window's title. The system's own refusal,
// as when it runs out of window resources.
class RefusedGameWindow {
public:
    RefusedGameWindow() : m_hook(::SetWindowsHookExW(WH_CBT, Hook, nullptr, ::GetCurrentThreadId())) {}
    ~RefusedGameWindow() {
        if (m_hook != nullptr) ::UnhookWindowsHookEx(m_hook);
    }
    RefusedGameWindow(const RefusedGameWindow&) = delete;
    RefusedGameWindow& operator=(const RefusedGameWindow&) = delete;

    bool IsHooked() const { return m_hook != nullptr; }
    static int Refusals() { return s_nRefusals; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_CREATEWND) {
            const CREATESTRUCTW* create = reinterpret_cast<CBT_CREATEWNDW*>(lParam)->lpcs;
            const bool named = create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName);
            if (create->hwndParent == nullptr && named && std::wcscmp(create->lpszName, L"Quilvar") == 0) {
                ++s_nRefusals;
                return 1;
            }
        }
        return ::CallNextHookEx(nullptr, code, wParam, lParam);
    }

    static int s_nRefusals;
    HHOOK m_hook;
};

int RefusedGameWindow::s_nRefusals = 0;

TEST_F(HandOverTest, AGameWindowThatCannotBeMadeLeavesTheLoginPageAndTheNextNavigationTriesAgain) {
    ASSERT_NO_FATAL_FAILURE(OpenPanelOnLoginPage());
    const std::wstring refused = server.Url(L"/play?refused&client=pc");
    {
        const RefusedGameWindow refusal;
        ASSERT_TRUE(refusal.IsHooked());
        const int refusalsBefore = RefusedGameWindow::Refusals();

        NavigatePanel(refused);

        ASSERT_TRUE(PumpUntil([&] { return RefusedGameWindow::Refusals() > refusalsBefore; }, kDeadlineMs))
            << "the hand-over never tried to make the game window";
        PumpFor(kRequestGraceMs);
    }
    EXPECT_EQ(RequestsFor(PathOf(refused)), 0) << "the navigation went on in the panel";
    EXPECT_EQ(panel->GetPlayFrame(), nullptr) << "the panel holds a game window that does not exist";
    EXPECT_TRUE(GameWindows().empty());
    EXPECT_TRUE(::IsWindowVisible(LoginWindow())) << "the player is left with nothing on the screen";
    EXPECT_TRUE(::IsWindowVisible(hPanel));

    const std::wstring game = server.Url(L"/play?again&client=pc");
    NavigatePanel(game);

    ASSERT_TRUE(PumpUntil([&] { return GameWindow() != nullptr && ::IsZoomed(GameWindow()); }, kDeadlineMs))
        << "the next navigation made no game window";
    EXPECT_EQ(GameWindowAddress(), game);
    EXPECT_FALSE(::IsWindowVisible(LoginWindow()));
    EXPECT_FALSE(::IsWindowVisible(hPanel));
}

// The login window's monitor, as a case lays it out; every other window's
// is the display's own.
RECT g_loginWorkArea = {};
WorkAreaLookup g_systemLookup = nullptr;

RECT LoginWindowOnItsOwnMonitor(HWND hWnd) {
    if (hWnd == CMicroClientLogin::GetInstance()->GetHWND()) return g_loginWorkArea;
    return g_systemLookup(hWnd);
}

class LoginWindowMonitor {
public:
    explicit LoginWindowMonitor(const RECT& workArea) {
        g_loginWorkArea = workArea;
        g_systemLookup = SetWorkAreaLookup(LoginWindowOnItsOwnMonitor);
    }
    ~LoginWindowMonitor() { SetWorkAreaLookup(g_systemLookup); }
    LoginWindowMonitor(const LoginWindowMonitor&) = delete;
    LoginWindowMonitor& operator=(const LoginWindowMonitor&) = delete;
};

struct PlacementCase {
    const char* name;
    RECT loginWorkArea;
    // Where the restored game window lies: centred in that work area, and
    // no larger than it.
    RECT restored;
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

std::string Describe(const RECT& rect) {
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ") - (" + std::to_string(rect.right) +
           ", " + std::to_string(rect.bottom) + ")";
}

class HandOverPlacementTest : public HandOverTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(HandOverPlacementTest, TheGameWindowOpensOnTheLoginWindowsMonitorWithinItsWorkArea) {
    ASSERT_NO_FATAL_FAILURE(OpenPanelOnLoginPage());
    const LoginWindowMonitor monitor(GetParam().loginWorkArea);

    NavigatePanel(server.Url(L"/play?client=pc"));

    ASSERT_TRUE(PumpUntil([&] { return GameWindow() != nullptr && ::IsZoomed(GameWindow()); }, kDeadlineMs))
        << "no maximised game window";
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    ASSERT_TRUE(::GetWindowPlacement(GameWindow(), &placement));
    // The test display's work area starts at the screen's corner, so the
    // placement's workspace coordinates are screen coordinates.
    const RECT& restored = placement.rcNormalPosition;
    const RECT& expected = GetParam().restored;
    EXPECT_TRUE(::EqualRect(&restored, &expected)) << "restored at " << Describe(restored) << ", expected "
                                                    << Describe(expected);
}

INSTANTIATE_TEST_SUITE_P(
    Monitors, HandOverPlacementTest,
    ::testing::Values(
        // The display itself, 1600 x 900: the restored size as it is, centred.
        PlacementCase{"TheDisplaysOwn", {0, 0, 1600, 900}, {157, 66, 157 + 1286, 66 + 768}},
        PlacementCase{"ASecondMonitorOnTheRight", {1600, 0, 3520, 1040}, {1917, 136, 1917 + 1286, 136 + 768}},
        // 1366 x 768 with a 40-pixel taskbar: 768 rows do not fit.
        PlacementCase{"ASmallMonitor", {0, 0, 1366, 728}, {40, 0, 40 + 1286, 728}},
        PlacementCase{"ANarrowMonitorAboveAndLeft", {-1280, -1024, 0, -40}, {-1280, -916, 0, -916 + 768}}),
    [](const ::testing::TestParamInfo<PlacementCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace login_test
