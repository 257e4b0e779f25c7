// A game server that cannot be reached, in-process: the scripted browser
// reports the failure and the page's arrival (Wine's control never fires
// NavigateComplete2), and the view's clock is a recording one, so the
// retries are seen without waiting for them. The real control against a
// server that comes up late is the outside-in case's
// (tests/e2e/ServerOutageTest.cpp).
#include <gtest/gtest.h>

#include <exdispid.h>

#include <string>

#include "tests/game/GameWindowFixture.h"
#include "tests/support/EventArguments.h"
#include "tests/support/KeyboardCues.h"
#include "tests/support/RealInput.h"
#include "tests/support/RecordingRetryClock.h"

namespace game_test {
namespace {

const long kDownloadFailure = static_cast<long>(0x800C0008);

class GameWindowOfflineTest : public GameWindowTest {
protected:
    bool FireError(long status) {
        EventArgumentBuilder arguments;
        arguments.Dispatch(static_cast<IWebBrowser2*>(&browser)).TextByReference(kGameAddress);
        arguments.TextByReference(L"").LongByReference(status).Cancel();
        EXPECT_EQ(browser.Fire(DISPID_NAVIGATEERROR, arguments.Arguments()), S_OK);
        return arguments.CancelValue() == VARIANT_TRUE;
    }
    void FireComplete() {
        EventArgumentBuilder arguments;
        arguments.Dispatch(static_cast<IWebBrowser2*>(&browser)).TextByReference(kGameAddress);
        EXPECT_EQ(browser.Fire(DISPID_NAVIGATECOMPLETE2, arguments.Arguments()), S_OK);
    }
    int NavigationsToTheGame() const {
        int count = 0;
        for (const std::wstring& entry : log.Entries()) count += entry == std::wstring(L"Navigate2 ") + kGameAddress;
        return count;
    }
    bool ViewShown() const { return frame->GetOfflineView().IsShown(); }

    RecordingRetryClock clock;
};

TEST_F(GameWindowOfflineTest, TheViewTakesTheBrowsersPlaceUntilTheGameArrives) {
    ASSERT_TRUE(FireError(kDownloadFailure)) << "the browser's error page was not cancelled";
    ASSERT_TRUE(window_test::PumpQueued());
    EXPECT_TRUE(ViewShown());
    EXPECT_FALSE(::IsWindowVisible(browser.InPlaceWindow()));
    CControlUI* retry = Control(L"retrybtn");
    ASSERT_NE(retry, nullptr) << "the view was not built into the window's layout";
    EXPECT_EQ(retry->GetToolTip(), CDuiString(GetClientConfig().Text(ConfigText::RetryCommand)));
    CControlUI* text = Control(L"offlineText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), CDuiString(GetClientConfig().Text(ConfigText::OfflineText)));
    // In the browser's place: as wide as the browser's share of the layout.
    ASSERT_TRUE(window_test::PumpUntil([&] { return !::IsRectEmpty(&frame->GetOfflineView().Root()->GetPos()); }));
    RECT client = {};
    ::GetClientRect(hWnd, &client);
    const RECT view = frame->GetOfflineView().Root()->GetPos();
    EXPECT_EQ(view.left, 2);
    EXPECT_EQ(view.right, client.right - 2);

    FireComplete();
    ASSERT_TRUE(window_test::PumpQueued());
    EXPECT_FALSE(ViewShown());
    EXPECT_TRUE(::IsWindowVisible(browser.InPlaceWindow()));
    EXPECT_FALSE(clock.IsRunning());
}

TEST_F(GameWindowOfflineTest, RefreshAsksForTheGameAgainWhenItNeverCame) {
    ASSERT_TRUE(FireError(kDownloadFailure));
    log.Clear();
    ASSERT_NO_FATAL_FAILURE(Click(L"refreshbtn"));
    ASSERT_TRUE(window_test::PumpUntil([&] { return NavigationsToTheGame() == 1; }))
        << "the refresh button did not ask for the game's address";
    EXPECT_TRUE(log.StartingWith(L"Refresh2").empty()) << "a page that never came has nothing to refresh";

    // Once the game is there, refresh is a refresh again.
    FireComplete();
    log.Clear();
    ASSERT_NO_FATAL_FAILURE(Click(L"refreshbtn"));
    ASSERT_TRUE(window_test::PumpUntil([&] { return !log.StartingWith(L"Refresh2").empty(); }));
    EXPECT_EQ(NavigationsToTheGame(), 0);
}

TEST_F(GameWindowOfflineTest, GoesOnRetryingWhileMinimised) {
    ASSERT_TRUE(FireError(kDownloadFailure));
    ASSERT_TRUE(clock.IsRunning());
    ASSERT_NO_FATAL_FAILURE(Click(L"minbtn"));
    ASSERT_TRUE(window_test::PumpUntil([&] { return ::IsIconic(hWnd) != FALSE; })) << "not minimised";
    EXPECT_TRUE(clock.IsRunning()) << "the wait stopped with the window minimised";
    log.Clear();
    clock.Elapse();
    ASSERT_TRUE(window_test::PumpQueued());
    EXPECT_EQ(NavigationsToTheGame(), 1) << "the minimised window did not retry";
}

// The keys, pressed on the keyboard with the window in front: with the
// page hidden behind the view, its place in the keys is the retry button's.
// Where the keys were in the page, they land on the button with its cue
// shown; F6 goes between the buttons and it, and Tab past the last button
// reaches it. The system's always-on cues are off, as Windows ships.
TEST_F(GameWindowOfflineTest, TheRetryButtonTakesThePagesPlaceInTheKeys) {
    const KeyboardCuesSetting cuesOff(false);
    ::SetForegroundWindow(hWnd);
    ASSERT_TRUE(window_test::PumpUntil([&] { return ::GetForegroundWindow() == hWnd; })) << "not in front";
    PressKeyWithInput(VK_F6);
    ASSERT_TRUE(window_test::PumpUntil([&] { return ::GetFocus() == browser.PageWindow(); })) << "F6 left the page alone";

    ASSERT_TRUE(FireError(kDownloadFailure));
    ASSERT_TRUE(window_test::PumpQueued());
    CPaintManagerUI& manager = frame->GetPaintManager();
    CControlUI* retry = Control(L"retrybtn");
    ASSERT_NE(retry, nullptr);
    EXPECT_EQ(manager.GetFocus(), retry);
    EXPECT_EQ(::GetFocus(), hWnd);
    EXPECT_TRUE(manager.IsFocusCueShown(retry)) << "the keys moved to the button out of the player's sight";

    PressKeyWithInput(VK_F6);
    ASSERT_TRUE(window_test::PumpUntil([&] { return manager.GetFocus() == Control(L"kefubtn"); }))
        << "F6 from the retry button did not go back to the first button";
    PressKeyWithInput(VK_F6);
    ASSERT_TRUE(window_test::PumpUntil([&] { return manager.GetFocus() == retry; }))
        << "F6 from the buttons did not reach the retry button";

    // The last of the title bar's buttons, then Tab: the retry button; then
    // round to the first again, since there is no page to go into.
    manager.FocusByKeyboard(Control(L"closebtn"));
    PressKeyWithInput(VK_TAB);
    ASSERT_TRUE(window_test::PumpUntil([&] { return manager.GetFocus() == retry; })) << "Tab passed the retry button";
    PressKeyWithInput(VK_TAB);
    EXPECT_TRUE(window_test::PumpUntil([&] { return manager.GetFocus() == Control(L"kefubtn"); }));
}

}  // namespace
}  // namespace game_test
