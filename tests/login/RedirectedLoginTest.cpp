// In-process with the scripted browser: under Wine a server's redirect is
// followed but no event carries the address it ends at, so only the
// scripted browser can say that the panel's page arrived there. A login
// that the server ends with a redirect to the game's address hands over
// when the panel's own page arrives (NavigateComplete2); the panel then
// leaves the game page for a blank one.
#include "tests/login/ScriptedPanelFixture.h"

#include <ostream>
#include <string>

namespace login_test {
namespace {

using window_test::PumpUntil;

enum class Arriving { PanelPage, FrameInThePage };

struct ArrivalCase {
    const char* name;
    Arriving who;
    const char* path;
    bool handsOver;
};

void PrintTo(const ArrivalCase& c, std::ostream* out) { *out << c.name; }

class RedirectedLoginTest : public ScriptedPanelTest, public ::testing::WithParamInterface<ArrivalCase> {
protected:
    HRESULT Arrive(IDispatch* who, const std::wstring& address) {
        EventArgumentBuilder arguments;
        arguments.Dispatch(who).TextByReference(address.c_str());
        return browser.Fire(DISPID_NAVIGATECOMPLETE2, arguments.Arguments());
    }

    std::wstring GameWindowHomePage() {
        CControlUI* control = panel->GetPlayFrame()->GetPaintManager().FindControl(L"WebBrowser");
        return control != nullptr ? static_cast<CWebBrowserUI*>(control)->GetHomePage().Str() : L"(no browser)";
    }

    // A frame inside the login page: a browser object of its own.
    FakeBrowser frame{log};
};

TEST_P(RedirectedLoginTest, HandsOverOnlyWhenThePanelsOwnPageArrivesAtTheGameAddress) {
    const std::string path = GetParam().path;
    const std::wstring address = server.Url(std::wstring(path.begin(), path.end()));
    IDispatch* who = GetParam().who == Arriving::PanelPage ? PanelDispatch() : static_cast<IWebBrowser2*>(&frame);
    log.Clear();

    ASSERT_EQ(Arrive(who, address), S_OK);

    if (!GetParam().handsOver) {
        EXPECT_EQ(GameWindow(), nullptr);
        EXPECT_TRUE(::IsWindowVisible(hPanel));
        EXPECT_TRUE(log.StartingWith(L"Navigate2 ").empty()) << ::testing::PrintToString(log.Entries());
        return;
    }
    ASSERT_NE(GameWindow(), nullptr) << "no hand-over";
    EXPECT_EQ(GameWindowHomePage(), address);
    EXPECT_FALSE(::IsWindowVisible(hPanel));
    EXPECT_FALSE(::IsWindowVisible(CMicroClientLogin::GetInstance()->GetHWND()));
    EXPECT_TRUE(::IsZoomed(GameWindow()));
    EXPECT_EQ(log.StartingWith(L"Navigate2 "), std::vector<std::wstring>{L"Navigate2 about:blank"})
        << "the game page was left running in the panel";
    // The game window asks for the page itself: the server sees it again.
    EXPECT_TRUE(PumpUntil([&] { return !RequestsFor(path).empty(); }, kDeadlineMs))
        << "the game window never asked for the game page";
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, RedirectedLoginTest,
    ::testing::Values(ArrivalCase{"PanelPageAtTheGameAddress", Arriving::PanelPage, "/play?client=pc", true},
                      ArrivalCase{"PanelPageElsewhere", Arriving::PanelPage, "/news", false},
                      ArrivalCase{"FrameAtTheGameAddress", Arriving::FrameInThePage, "/play?client=pc", false}),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace login_test
