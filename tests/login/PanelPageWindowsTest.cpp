// A window that the login page asks for, in-process with scripted
// NewWindow3 and BeforeNavigate2 calls: under Wine the system's browser has
// no HTML engine, so no login page can open a window. The popup belongs to
// the panel, and what it navigates to never hands over to the game.
#include <gtest/gtest.h>

#include <list>

#include "game/PageWindows.h"
#include "tests/login/ScriptedPanelFixture.h"
#include "ui/ComPtr.h"

namespace {

using login_test::ScriptedPanelTest;

class PanelPageWindows : public ScriptedPanelTest {
protected:
    void SetUp() override {
        ScriptedPanelTest::SetUp();
        GetClientConfig().newWindows = NewWindows::Inside;
    }
    void TearDown() override {
        GetClientConfig().newWindows = NewWindows::InBrowser;
        ScriptedPanelTest::TearDown();
        EXPECT_EQ(OpenPagePopupCount(), 0) << "the panel's end left a popup";
    }

    CallLog popupLog;
    FakeBrowser popupBrowser{popupLog};
};

TEST_F(PanelPageWindows, ThePopupIsThePanelsAndItsNavigationsNeverHandOver) {
    registration.QueueBrowser(popupBrowser);
    EventArgumentBuilder ask;
    ask.DispatchPlace().Cancel().Long(0, VT_UI4).Text(LoginAddress().c_str()).Text(L"http://help.test/?client=pc");
    ASSERT_EQ(browser.Fire(DISPID_NEWWINDOW3, ask.Arguments()), S_OK);
    ASSERT_EQ(ask.CancelValue(), VARIANT_FALSE);
    ComPtr<IDispatch> placed;
    *placed.Receive() = ask.PlacedDispatch();
    ASSERT_EQ(placed.Get(), static_cast<IDispatch*>(static_cast<IWebBrowser2*>(&popupBrowser)));
    ASSERT_NE(popupBrowser.InPlaceWindow(), nullptr);
    const HWND popup = ::GetAncestor(popupBrowser.InPlaceWindow(), GA_ROOT);
    EXPECT_EQ(::GetWindow(popup, GW_OWNER), hPanel);

    // The popup's own page goes to an address with the keyword, by a link
    // and by the server's redirect: it stays the popup's page.
    EventArgumentBuilder navigate;
    navigate.Dispatch(static_cast<IWebBrowser2*>(&popupBrowser)).TextByReference(L"http://game.test/play?client=pc");
    navigate.EmptyByReference().EmptyByReference().EmptyByReference().EmptyByReference().Cancel();
    ASSERT_EQ(popupBrowser.Fire(DISPID_BEFORENAVIGATE2, navigate.Arguments()), S_OK);
    EventArgumentBuilder arrived;
    arrived.Dispatch(static_cast<IWebBrowser2*>(&popupBrowser)).TextByReference(L"http://game.test/play?client=pc");
    ASSERT_EQ(popupBrowser.Fire(DISPID_NAVIGATECOMPLETE2, arrived.Arguments()), S_OK);
    window_test::PumpPending();

    EXPECT_EQ(navigate.CancelValue(), VARIANT_FALSE);
    EXPECT_EQ(GameWindow(), nullptr) << "the popup's page handed over";
    EXPECT_TRUE(::IsWindowVisible(hPanel));
    EXPECT_TRUE(::IsWindow(popup));
}

}  // namespace
