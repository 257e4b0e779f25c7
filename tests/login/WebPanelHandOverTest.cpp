// The hand-over with the system's browser: a navigation to an address that
// holds the keyword never leaves the panel; it opens the game window on that
// address (whole when it is a web address, else from its first "http://"
// on), hides the login window and the panel, and maximises the game window.
#include "tests/login/WebPanelFixture.h"

#include <ostream>
#include <string>
#include <vector>

#include "app/ClientConfig.h"
#include "tests/ui/window/WindowTestSupport.h"

namespace login_test {
namespace {

using window_test::PumpFor;
using window_test::PumpUntil;

TEST_F(HandOverTest, AKeywordNavigationIsCancelledAndOpensOneMaximisedGameWindow) {
    ASSERT_NO_FATAL_FAILURE(OpenPanelOnLoginPage());
    const std::wstring game = server.Url(L"/play?server=7&client=pc");

    NavigatePanel(game);

    ASSERT_TRUE(PumpUntil([&] { return GameWindow() != nullptr && RequestsFor(PathOf(game)) > 0; }, kDeadlineMs))
        << "no game window asked for the game address";
    PumpFor(kRequestGraceMs);
    EXPECT_EQ(RequestsFor(PathOf(game)), 1) << "the panel went on to the game address as well";
    EXPECT_EQ(GameWindowAddress(), game);
    EXPECT_EQ(GameWindows(), std::vector<HWND>{GameWindow()});
    EXPECT_TRUE(::IsWindowVisible(GameWindow()));
    EXPECT_TRUE(::IsZoomed(GameWindow()));
    EXPECT_FALSE(::IsWindowVisible(LoginWindow()));
    EXPECT_FALSE(::IsWindowVisible(hPanel));
}

TEST_F(HandOverTest, AfterTheHandOverThePanelFollowsTheHiddenLoginWindowWithoutShowing) {
    ASSERT_NO_FATAL_FAILURE(OpenPanelOnLoginPage());
    NavigatePanel(server.Url(L"/play?client=pc"));
    ASSERT_TRUE(PumpUntil([&] { return GameWindow() != nullptr && !::IsWindowVisible(hPanel); }, kDeadlineMs));

    // What the login window passes on at a WM_MOVE or WM_SIZE of its own.
    const RECT& web = GetClientConfig().loginWebRect;
    panel->SetFramePos(100, 50, 1423, 785);
    ASSERT_TRUE(window_test::PumpQueued());

    EXPECT_FALSE(::IsWindowVisible(hPanel)) << "the login page came back over the game";
    EXPECT_FALSE(::IsWindowVisible(LoginWindow()));
    RECT placed;
    ::GetWindowRect(hPanel, &placed);
    EXPECT_EQ(placed.left, 100 + web.left);
    EXPECT_EQ(placed.top, 50 + web.top);
    EXPECT_EQ(placed.right - placed.left, web.right - web.left);
    EXPECT_EQ(placed.bottom - placed.top, web.bottom - web.top);
}

TEST_F(HandOverTest, ASecondKeywordNavigationMaximisesTheSameGameWindowAgain) {
    ASSERT_NO_FATAL_FAILURE(OpenPanelOnLoginPage());
    const std::wstring first = server.Url(L"/play?client=pc");
    NavigatePanel(first);
    ASSERT_TRUE(PumpUntil([&] { return GameWindow() != nullptr && ::IsZoomed(GameWindow()); }, kDeadlineMs));
    const HWND game = GameWindow();
    // The player restored the game window, and something showed the login
    // window and the panel again.
    ::ShowWindow(game, SW_RESTORE);
    ASSERT_FALSE(::IsZoomed(game));
    ::ShowWindow(LoginWindow(), SW_SHOWNOACTIVATE);
    ::ShowWindow(hPanel, SW_SHOWNOACTIVATE);

    const std::wstring second = server.Url(L"/again?client=pc");
    NavigatePanel(second);

    ASSERT_TRUE(PumpUntil([&] { return ::IsZoomed(game) != FALSE; }, kDeadlineMs))
        << "the game window was not maximised again";
    PumpFor(kRequestGraceMs);
    EXPECT_EQ(GameWindows(), std::vector<HWND>{game}) << "a second game window";
    EXPECT_EQ(GameWindow(), game);
    EXPECT_EQ(GameWindowAddress(), first) << "the game window keeps its first address";
    EXPECT_EQ(RequestsFor(PathOf(second)), 0) << "the second navigation went on";
    EXPECT_FALSE(::IsWindowVisible(LoginWindow()));
    EXPECT_FALSE(::IsWindowVisible(hPanel));
}

TEST_F(HandOverTest, AddressesWithoutTheExactKeywordStayInThePanel) {
    ASSERT_NO_FATAL_FAILURE(OpenPanelOnLoginPage());
    // The keyword is matched exactly and with case.
    const wchar_t* const paths[] = {
        L"/login?client=PC",
        L"/login?Client=pc",
        L"/login?client%3Dpc",
        L"/login?client=p",
    };
    for (const wchar_t* path : paths) {
        const std::wstring address = server.Url(path);
        SCOPED_TRACE(PathOf(address));
        NavigatePanel(address);
        EXPECT_TRUE(PumpUntil([&] { return RequestsFor(PathOf(address)) > 0; }, kDeadlineMs))
            << "the panel did not go on to the address";
        EXPECT_EQ(GameWindow(), nullptr);
        EXPECT_TRUE(GameWindows().empty());
        EXPECT_TRUE(::IsWindowVisible(LoginWindow()));
        EXPECT_TRUE(::IsWindowVisible(hPanel));
    }
}

TEST_F(HandOverTest, AnEmptyKeywordHandsOverTheFirstNavigationThePanelHears) {
    GetClientConfig().playGamekeyWord = L"";
    const std::wstring home = server.Url(L"/login?first");
    // The browser's first two navigations (about:blank, then the home page)
    // are started before the panel listens; the home page is announced
    // later, from the message loop, and is the first the panel hears.
    ASSERT_NO_FATAL_FAILURE(OpenPanel(home));

    ASSERT_TRUE(PumpUntil([&] { return GameWindow() != nullptr && RequestsFor(PathOf(home)) > 0; }, kDeadlineMs))
        << "no game window asked for the home page";
    PumpFor(kRequestGraceMs);
    EXPECT_EQ(GameWindowAddress(), home);
    EXPECT_EQ(RequestsFor(PathOf(home)), 1) << "the panel went on to its home page as well";
    EXPECT_TRUE(::IsZoomed(GameWindow()));
    EXPECT_FALSE(::IsWindowVisible(LoginWindow()));
    EXPECT_FALSE(::IsWindowVisible(hPanel));
}

// "{server}" stands for the loopback server's "http://127.0.0.1:<port>".
struct HandedOverAddress {
    const char* name;
    const wchar_t* address;
    const wchar_t* gameAddress;
};

void PrintTo(const HandedOverAddress& c, std::ostream* os) { *os << c.name; }

class HandOverAddressTest : public HandOverTest, public ::testing::WithParamInterface<HandedOverAddress> {
protected:
    std::wstring WithServer(const wchar_t* text) const {
        std::wstring result = text;
        const std::wstring placeholder = L"{server}";
        const std::wstring root = server.Url(L"");
        for (std::size_t at = result.find(placeholder); at != std::wstring::npos; at = result.find(placeholder)) {
            result.replace(at, placeholder.size(), root);
        }
        return result;
    }
};

TEST_P(HandOverAddressTest, TheGameWindowGetsWebAddressesWholeAndOthersFromTheirFirstHttpOn) {
    ASSERT_NO_FATAL_FAILURE(OpenPanelOnLoginPage());
    const std::wstring address = WithServer(GetParam().address);
    const std::wstring game = WithServer(GetParam().gameAddress);

    NavigatePanel(address);

    ASSERT_TRUE(PumpUntil([&] { return GameWindow() != nullptr; }, kDeadlineMs)) << "no hand-over";
    EXPECT_EQ(GameWindowAddress(), game);
    EXPECT_TRUE(::IsZoomed(GameWindow()));
    if (game.compare(0, server.Url(L"").size(), server.Url(L"")) == 0) {
        // Asked for once: by the game window, not by the panel.
        EXPECT_TRUE(PumpUntil([&] { return RequestsFor(PathOf(game)) > 0; }, kDeadlineMs))
            << "the game window's browser never asked for its address; the server saw "
            << ::testing::PrintToString(server.RequestLines());
        PumpFor(kRequestGraceMs);
        EXPECT_EQ(RequestsFor(PathOf(game)), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HandOverAddressTest,
    ::testing::Values(
        HandedOverAddress{"BeginningWithHttp", L"{server}/enter?next={server}/play?client=pc",
                          L"{server}/enter?next={server}/play?client=pc"},
        HandedOverAddress{"HttpAfterOtherText", L"about:blank?to={server}/play?client=pc",
                          L"{server}/play?client=pc"},
        // Nothing listens on port 1: the https page only carries the address,
        // and none of its query may take the game window elsewhere.
        HandedOverAddress{"HttpsWithHttpInItsQuery", L"https://127.0.0.1:1/play?client=pc&next={server}/elsewhere",
                          L"https://127.0.0.1:1/play?client=pc&next={server}/elsewhere"},
        HandedOverAddress{"Https", L"https://127.0.0.1:1/play?client=pc", L"https://127.0.0.1:1/play?client=pc"}),
    [](const ::testing::TestParamInfo<HandedOverAddress>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace login_test
