// The login page that cannot be reached, in-process: the scripted browser
// stands in for the system's, because only it can be made to report every
// code of NavigateError, a completed navigation (Wine's control never
// fires NavigateComplete2) and a navigation with post data; the view's
// clock is a recording one, so the schedule is read without waiting it.
// Keys and clicks go through the system's input queue. The real control
// and a server that comes up late are the outside-in case's
// (tests/e2e/ServerOutageTest.cpp).
#include <gtest/gtest.h>

#include <windows.h>

#include <exdispid.h>

#include <cstring>
#include <ostream>
#include <string>

#include "app/ClientConfig.h"
#include "login/MicroClientLogin.h"
#include "login/MircroClientWebFrame.h"
#include "tests/support/CallLog.h"
#include "tests/support/EventArguments.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/FakeNetworkList.h"
#include "tests/support/KeyboardCues.h"
#include "tests/support/RealInput.h"
#include "tests/support/RecordingRetryClock.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "ui/ButtonUI.h"
#include "ui/WebBrowserUI.h"

namespace {

using window_test::PumpQueued;
using window_test::PumpUntil;

const wchar_t kLoginPage[] = L"https://login.test:8443/client/login";
const DWORD kWebFrameStyle = 0x96C80000;

// Both codes have the top bit set, so they are cast to the signed long that FireError takes:
// 0x800C0008 arrives as -2146697208. A handler that compares them must use the same width and
// sign.
const long kDownloadFailure = static_cast<long>(0x800C0008);
const long kNoDocument = static_cast<long>(0x800C0010);

// Each test gets a new panel over the login window, which is a singleton and outlives the test.
// Tests fire browser events by hand and then read the view, the recording clock and the call log,
// so a change that one test makes to the login window has to be undone in TearDown.
class OfflinePanelTest : public ::testing::Test {
protected:
    // The order matters: the control must have the fake's class id, its home page and its event
    // handler before the panel is shown and laid out, because the first layout makes the browser.
    // ASSERT failures leave the fixture half built, which TearDown allows for.
    void SetUp() override {
        ASSERT_TRUE(registration.IsRegistered());
        // The hand-over test navigates to an address that contains this word.
        GetClientConfig().playGamekeyWord = L"client=pc";
        const HWND login = CMicroClientLogin::GetInstance()->GetHWND();
        CMicroClientLogin::GetInstance()->CenterWindow();
        ::ShowWindow(login, SW_SHOWNORMAL);

        const RECT& web = GetClientConfig().loginWebRect;
        panel = new CMircroClientWebFrame();
        panel->SetFramePos(web.left, web.top, web.right, web.bottom);
        hPanel = panel->Create(login, L"VeskWindow", kWebFrameStyle, 0, 0, 0, 0, 0);
        ASSERT_NE(hPanel, nullptr);
        control = static_cast<CWebBrowserUI*>(panel->GetPaintManager().FindControl(L"WebBrowser"));
        ASSERT_NE(control, nullptr);
        // Makes the control create the registered fake in place of the system's browser.
        control->SetAttribute(L"clsid", kFakeBrowserClsidText);
        control->SetHomePage(kLoginPage);
        control->SetWebBrowserEventHandler(panel);
        panel->ShowWindow(true, true);
        RECT placed = {};
        ::GetWindowRect(login, &placed);
        panel->SetFramePos(placed.left, placed.top, placed.right, placed.bottom);
        ASSERT_TRUE(PumpUntil([&] { return browser.PageWindow() != nullptr; }, 10000))
            << "the first layout never made the browser";
        // Drops what the set-up logged, so that NavigationsTo counts from zero in every test.
        log.Clear();
    }

    // Also runs when SetUp stopped early, so hPanel may still be null; IsWindow covers that and a
    // window that is already gone. The page window is given back before the panel is destroyed, or
    // the login window would keep the handle of a dead window into the next test.
    void TearDown() override {
        if (pageWindowLent) CMicroClientLogin::GetInstance()->GetPaintManager().SetPageWindow(nullptr);
        if (::IsWindow(hPanel)) ::DestroyWindow(hPanel);
        window_test::PumpPending();
        ::ShowWindow(CMicroClientLogin::GetInstance()->GetHWND(), SW_HIDE);
        window_test::PumpPending();
    }

    // A browser event names the frame it is about by its first argument. The top frame is the
    // browser object itself, and a second fake stands for a frame inside the page, so only the
    // identity of the object tells the two apart.
    IDispatch* TopFrame() { return static_cast<IWebBrowser2*>(&browser); }
    IDispatch* SubFrame() { return static_cast<IWebBrowser2*>(&frame); }

    // NavigateError as the browser fires it; answers whether it was cancelled.
    bool FireError(IDispatch* navigator, const wchar_t* address, long status) {
        EventArgumentBuilder arguments;
        // The order is that of NavigateError: frame object, address, target frame name (empty
        // here), status, cancel flag. HTTP statuses such as 404 travel in the same argument as the
        // failure codes.
        arguments.Dispatch(navigator).TextByReference(address).TextByReference(L"").LongByReference(status).Cancel();
        EXPECT_EQ(browser.Fire(DISPID_NAVIGATEERROR, arguments.Arguments()), S_OK);
        // The flag is read after Fire returns, so the handler must have decided by then; a cancel
        // set later from a queued message would not count.
        return arguments.CancelValue() == VARIANT_TRUE;
    }
    void FireComplete(IDispatch* navigator, const wchar_t* address) {
        EventArgumentBuilder arguments;
        arguments.Dispatch(navigator).TextByReference(address);
        EXPECT_EQ(browser.Fire(DISPID_NAVIGATECOMPLETE2, arguments.Arguments()), S_OK);
    }
    // A null postData stands for a plain navigation. With post data, the event also carries the
    // form's content type, so that a repeated request can be checked for both.
    void FireBeforeNavigate(const wchar_t* address, const char* postData = nullptr) {
        EventArgumentBuilder arguments;
        // The two empty arguments are the flags and the target frame name; post data, headers and
        // the cancel flag follow, which makes the seven arguments of BeforeNavigate2.
        arguments.Dispatch(TopFrame()).TextByReference(address).EmptyByReference().EmptyByReference();
        if (postData != nullptr) {
            arguments.BytesByReference(postData);
            arguments.TextByReference(L"Content-Type: application/x-www-form-urlencoded\r\n");
        } else {
            arguments.EmptyByReference().EmptyByReference();
        }
        arguments.Cancel();
        EXPECT_EQ(browser.Fire(DISPID_BEFORENAVIGATE2, arguments.Arguments()), S_OK);
    }

    // Asks both the view's own state and its root control, since a view could call itself shown
    // while nothing is on the panel. The root may be null and is tested before it is used.
    bool ViewShown() {
        const COfflineView& view = panel->GetOfflineView();
        return view.IsShown() && view.Root() != nullptr && view.Root()->IsVisible();
    }
    // What the player sees of the page: the browser's own window.
    bool PageShown() { return control->IsVisible() && ::IsWindowVisible(browser.InPlaceWindow()) != FALSE; }

    // Null when the view has no root or the panel has no such button, so callers assert on it
    // before use.
    CButtonUI* RetryButton() {
        CControlUI* root = panel->GetOfflineView().Root();
        if (root == nullptr) return nullptr;
        CControlUI* button = panel->GetPaintManager().FindControl(L"retrybtn");
        return button != nullptr ? static_cast<CButtonUI*>(button->GetInterface(L"Button")) : nullptr;
    }

    void ClickRetryWithThePointer() {
        CButtonUI* button = RetryButton();
        ASSERT_NE(button, nullptr);
        // Layout happens while messages are pumped. Without this wait the rectangle could still be
        // empty, and the click would land on a meaningless point.
        ASSERT_TRUE(PumpUntil([&] { return !::IsRectEmpty(&button->GetPos()); })) << "the button was never laid out";
        const RECT rc = button->GetPos();
        POINT at = {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
        ::ClientToScreen(hPanel, &at);
        // The input queue works in screen coordinates, hence the conversion from the panel's
        // client area above.
        ClickAtScreenPoint(at);
    }

    int NavigationsTo(const wchar_t* address) {
        int count = 0;
        // Compares the whole entry, so an address that merely begins the same is not counted, nor
        // are the entries for post data and headers. Each match adds 1.
        for (const std::wstring& entry : log.Entries()) count += entry == std::wstring(L"Navigate2 ") + address;
        return count;
    }

    // Set by the test that makes the panel the login window's page; tells TearDown to take it
    // back.
    bool pageWindowLent = false;
    // Declared first so that they outlive the panel and its browser.
    RecordingRetryClock clock;
    // The fakes below hold on to the log, and members are destroyed in reverse order, so it has to
    // stay above them.
    CallLog log;
    FakeBrowser browser{log};
    FakeBrowserRegistration registration{browser, log};
    FakeBrowser frame{log};
    CMircroClientWebFrame* panel = nullptr;
    HWND hPanel = nullptr;
    CWebBrowserUI* control = nullptr;
};

// ---- Which failures are an outage ----

enum class Frame { Top, Sub };

// The name also becomes the last part of the test's name, so it may hold only letters and digits.
struct CodeCase {
    const char* name;
    Frame frame;
    long status;
    bool isOutage;
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.name; }

class OutageCodeTest : public OfflinePanelTest, public ::testing::WithParamInterface<CodeCase> {};

// One flag drives four checks, because view, page, cancelled error page and armed wait must change
// together: an outage that cancelled the error page without showing the view would leave the
// player with nothing.
TEST_P(OutageCodeTest, OnlyTheAllowListOfTheTopFrameShowsTheView) {
    const CodeCase& c = GetParam();
    const bool cancelled = FireError(c.frame == Frame::Top ? TopFrame() : SubFrame(), kLoginPage, c.status);
    ASSERT_TRUE(PumpQueued());

    EXPECT_EQ(ViewShown(), c.isOutage);
    EXPECT_EQ(PageShown(), !c.isOutage) << "the view stands in the page's place";
    EXPECT_EQ(cancelled, c.isOutage) << "only an outage keeps the browser's error page away";
    EXPECT_EQ(clock.IsRunning(), c.isOutage) << "only an outage is retried";
}

// The list is exact, not a range: 0x800C0006 must be refused although 0x800C0005 and 0x800C0007 on
// either side are accepted. An HTTP status is no outage, since a server had to answer to send it,
// and the code that counts for the top frame is ignored for a frame inside the page.
INSTANTIATE_TEST_SUITE_P(
    Codes, OutageCodeTest,
    ::testing::Values(
        CodeCase{"CannotConnect", Frame::Top, static_cast<long>(0x800C0004), true},
        CodeCase{"HostNotFound", Frame::Top, static_cast<long>(0x800C0005), true},
        CodeCase{"DataNotAvailable", Frame::Top, static_cast<long>(0x800C0007), true},
        CodeCase{"DownloadFailure", Frame::Top, kDownloadFailure, true},
        CodeCase{"TimeOut", Frame::Top, static_cast<long>(0x800C000B), true},
        CodeCase{"SecurityProblem", Frame::Top, static_cast<long>(0x800C000E), true},
        CodeCase{"InvalidCertificate", Frame::Top, static_cast<long>(0x800C0019), true},
        CodeCase{"AFrameThatCannotConnect", Frame::Sub, kDownloadFailure, false},
        CodeCase{"NoDocumentOfAPageThatArrived", Frame::Top, kNoDocument, false},
        CodeCase{"NotFound404", Frame::Top, 404, false},
        CodeCase{"ServerError500", Frame::Top, 500, false},
        CodeCase{"Maintenance503", Frame::Top, 503, false},
        CodeCase{"UnknownProtocolOfAMailtoLink", Frame::Top, static_cast<long>(0x800C0011), false},
        CodeCase{"InvalidAddress", Frame::Top, static_cast<long>(0x800C0002), false},
        CodeCase{"StoppedBind", Frame::Top, static_cast<long>(0x80004004), false},
        CodeCase{"TerminatedBind", Frame::Top, static_cast<long>(0x800C0018), false},
        CodeCase{"ANeighbourOfTheList", Frame::Top, static_cast<long>(0x800C0006), false}),
    [](const ::testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

// ---- Arrival ----

enum class Arrival { Completed, HttpStatus, NoDocument, SubFrameCompleted };

struct ArrivalCase {
    const char* name;
    Arrival arrival;
    bool hidesTheView;
};

void PrintTo(const ArrivalCase& c, std::ostream* out) { *out << c.name; }

class ArrivalTest : public OfflinePanelTest, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P(ArrivalTest, APageThatArrivesHidesTheViewAndStopsTheRetries) {
    // Every case starts from an outage, so that there is a view to hide and a wait to stop.
    ASSERT_TRUE(FireError(TopFrame(), kLoginPage, kDownloadFailure));
    ASSERT_TRUE(ViewShown());
    // Arrival is more than a completed navigation: an error event with 404, or with the code for a
    // page without a document, also proves that the server was reached. A completed inner frame
    // proves nothing about the login page, so the view and the wait must stay.
    switch (GetParam().arrival) {
    case Arrival::Completed: FireComplete(TopFrame(), kLoginPage); break;
    case Arrival::HttpStatus: FireError(TopFrame(), kLoginPage, 404); break;
    case Arrival::NoDocument: FireError(TopFrame(), kLoginPage, kNoDocument); break;
    case Arrival::SubFrameCompleted: FireComplete(SubFrame(), L"https://ads.test/frame"); break;
    }
    ASSERT_TRUE(PumpQueued());

    EXPECT_EQ(ViewShown(), !GetParam().hidesTheView);
    EXPECT_EQ(PageShown(), GetParam().hidesTheView);
    EXPECT_EQ(clock.IsRunning(), !GetParam().hidesTheView);
}

INSTANTIATE_TEST_SUITE_P(
    Arrivals, ArrivalTest,
    ::testing::Values(ArrivalCase{"TopFrameCompleted", Arrival::Completed, true},
                      ArrivalCase{"AnHttpStatus", Arrival::HttpStatus, true},
                      ArrivalCase{"APageWithoutDocument", Arrival::NoDocument, true},
                      ArrivalCase{"OnlyAFrameCompleted", Arrival::SubFrameCompleted, false}),
    [](const ::testing::TestParamInfo<ArrivalCase>& info) { return std::string(info.param.name); });

// ---- The schedule ----

TEST_F(OfflinePanelTest, RetriesTheFailedAddressAfterGrowingWaitsThenEveryThirtySeconds) {
    // Differs from the home page by its query, so a retry that went back to the home page would
    // not be counted.
    const wchar_t kFailed[] = L"https://login.test:8443/client/login?step=2";
    // The wait doubles from 2000 until the limit: 16000 would become 32000 and is held at 30000.
    // The repeated last value checks that it stays there.
    const UINT kSchedule[] = {2000, 4000, 8000, 16000, 30000, 30000, 30000};
    ASSERT_TRUE(FireError(TopFrame(), kFailed, kDownloadFailure));
    for (std::size_t i = 0; i < sizeof(kSchedule) / sizeof(kSchedule[0]); ++i) {
        // The clock keeps every wait it was given, so exactly one more must be there after each
        // failure; two would mean that a failure was scheduled twice.
        ASSERT_EQ(clock.Waits().size(), i + 1) << "no wait armed after failure " << i + 1;
        const UINT wait = clock.Waits()[i];
        EXPECT_GE(wait, kSchedule[i]) << "wait " << i + 1 << " is shorter than the schedule";
        // The random part only lengthens a wait. The first may lie between 2000 and 2500, the
        // capped ones between 30000 and 37500.
        EXPECT_LE(wait, kSchedule[i] + kSchedule[i] / 4) << "wait " << i + 1 << " is lengthened by more than a quarter";

        clock.Elapse();
        ASSERT_TRUE(PumpQueued());
        EXPECT_EQ(NavigationsTo(kFailed), static_cast<int>(i + 1)) << "retry " << i + 1 << " did not ask again";
        // The retry fails again: the view stays, with no error page.
        EXPECT_TRUE(FireError(TopFrame(), kFailed, kDownloadFailure)) << "retry " << i + 1;
        EXPECT_TRUE(ViewShown());
        EXPECT_FALSE(PageShown()) << "the page flashed after retry " << i + 1;
    }
    EXPECT_TRUE(log.StartingWith(L"Refresh2").empty()) << "a retry is a navigation, not a refresh";
}

// The system's word that the network is back cuts an armed wait short: the
// failed address is asked for at once, not when the wait ends. Word of a
// disconnection, a page that posted data (no wait is armed for it) and a
// page that arrived (the listener is gone) ask for nothing. The list is
// the test's: Wine's never reports a change.
TEST_F(OfflinePanelTest, TheNetworkComingBackCutsTheWaitShort) {
    // Put in place before the failure, because the view starts to listen when it begins to wait.
    FakeNetworkList networkList;
    ASSERT_TRUE(networkList.IsRegistered());
    ASSERT_TRUE(FireError(TopFrame(), kLoginPage, kDownloadFailure));
    ASSERT_TRUE(clock.IsRunning());
    ASSERT_TRUE(networkList.HasListener()) << "the view did not listen for the network while it waits";

    networkList.Tell(NLM_CONNECTIVITY_DISCONNECTED);
    EXPECT_EQ(NavigationsTo(kLoginPage), 0) << "a disconnection is no reason to ask again";
    // Two flags at once, 0x40 and 0x02, make 0x42: the view must test for the internet bit, as a
    // comparison with a single value would miss this.
    networkList.Tell(static_cast<NLM_CONNECTIVITY>(NLM_CONNECTIVITY_IPV4_INTERNET | NLM_CONNECTIVITY_IPV6_NOTRAFFIC));
    EXPECT_EQ(NavigationsTo(kLoginPage), 1) << "the network's return did not ask again at once";
    EXPECT_FALSE(clock.IsRunning()) << "the cut-short wait is still armed";

    // It fails again: a wait again, and the network's word again cuts it.
    ASSERT_TRUE(FireError(TopFrame(), kLoginPage, kDownloadFailure));
    ASSERT_TRUE(clock.IsRunning());
    networkList.Tell(NLM_CONNECTIVITY_IPV4_INTERNET);
    EXPECT_EQ(NavigationsTo(kLoginPage), 2);

    // The page arrives: nothing listens any more.
    FireComplete(TopFrame(), kLoginPage);
    ASSERT_TRUE(PumpQueued());
    EXPECT_FALSE(networkList.HasListener()) << "the view kept listening after the page arrived";
    networkList.Tell(NLM_CONNECTIVITY_IPV4_INTERNET);
    EXPECT_EQ(NavigationsTo(kLoginPage), 2);

    // A page that posted data waits for nothing, so the network's word
    // sends nothing again either.
    const wchar_t kForm[] = L"https://login.test:8443/client/login.do";
    // The panel learns that a page was posted from this event, so it has to come before the
    // failure of the same address.
    FireBeforeNavigate(kForm, "user=kim&pass=secret");
    ASSERT_TRUE(FireError(TopFrame(), kForm, kDownloadFailure));
    networkList.Tell(NLM_CONNECTIVITY_IPV4_INTERNET);
    EXPECT_EQ(NavigationsTo(kForm), 0) << "a posted page was sent again without the player";
}

// The first argument counts earlier failures from 0, the second is the random draw. The extra is a
// quarter of the base times draw over range, rounded down: for 3 and half the range, 16000 + 4000
// / 2 = 18000. With the largest draw the extra stays just under the quarter, hence 2499 and 37499.
// A huge failure count must hit the cap rather than overflow while doubling.
TEST(RetryWaitTest, TheRandomPartLengthensEachWaitByUpToAQuarter) {
    EXPECT_EQ(RetryWaitMs(0, 0), 2000u);
    EXPECT_EQ(RetryWaitMs(0, kRetryRandomRange - 1), 2499u);
    EXPECT_EQ(RetryWaitMs(3, kRetryRandomRange / 2), 18000u);
    EXPECT_EQ(RetryWaitMs(4, 0), 30000u);
    EXPECT_EQ(RetryWaitMs(40, kRetryRandomRange - 1), 37499u);
    EXPECT_EQ(RetryWaitMs(4000000000u, kRetryRandomRange * 3), 37499u) << "out-of-range parts are bounded";
}

// ---- What never happens ----

TEST_F(OfflinePanelTest, NeverRetriesAfterTheHandOver) {
    ASSERT_TRUE(FireError(TopFrame(), kLoginPage, kDownloadFailure));
    ASSERT_TRUE(clock.IsRunning());

    // This address holds the word set in SetUp, which makes the panel open the play frame.
    FireBeforeNavigate(L"https://login.test:8443/play?client=pc");
    ASSERT_NE(panel->GetPlayFrame(), nullptr) << "no hand-over";
    EXPECT_FALSE(clock.IsRunning()) << "the wait outlived the hand-over";

    // A timer already queued, and a failure reported late, change nothing.
    ::SendMessageW(hPanel, WM_TIMER, kRetryTimerId, 0);
    // Not cancelled, because after the hand-over the failure no longer counts as an outage of the
    // login page.
    EXPECT_FALSE(FireError(TopFrame(), kLoginPage, kDownloadFailure));
    ASSERT_TRUE(PumpQueued());
    EXPECT_EQ(NavigationsTo(kLoginPage), 0);
    // The one wait is that of the first failure; the late one armed nothing.
    EXPECT_EQ(clock.Waits().size(), 1u);
}

TEST_F(OfflinePanelTest, APostedPageIsSentAgainOnlyFromTheButton) {
    const wchar_t kForm[] = L"https://login.test:8443/client/login.do";
    // Announces the form post, so that the panel has its body and headers to send again.
    FireBeforeNavigate(kForm, "user=kim&pass=secret");
    ASSERT_TRUE(FireError(TopFrame(), kForm, kDownloadFailure));
    ASSERT_TRUE(ViewShown());
    // The waits are never cleared in this test, so the same check at the end covers the retry from
    // the button too.
    EXPECT_TRUE(clock.Waits().empty()) << "a posted page must not be sent again by itself";
    ::SendMessageW(hPanel, WM_TIMER, kRetryTimerId, 0);
    EXPECT_EQ(NavigationsTo(kForm), 0);

    ClickRetryWithThePointer();
    ASSERT_TRUE(PumpUntil([&] { return NavigationsTo(kForm) == 1; })) << "the button did not send the page again";
    // The body is 8 characters for the user, 1 for the ampersand and 11 for the password: 20
    // bytes, with no terminating zero counted.
    EXPECT_TRUE(log.Contains(L"Navigate2 post data 20 bytes")) << "the button dropped the post data";
    EXPECT_TRUE(log.Contains(L"Navigate2 headers Content-Type: application/x-www-form-urlencoded\r\n"));
    // It fails again: still nothing by itself.
    EXPECT_TRUE(FireError(TopFrame(), kForm, kDownloadFailure));
    EXPECT_TRUE(clock.Waits().empty());
}

// ---- Focus and keys ----

TEST_F(OfflinePanelTest, TheRetryButtonTakesThePagesFocusAndItsKeys) {
    RECT page = {};
    ::GetWindowRect(browser.PageWindow(), &page);
    // A real click gives the page the keyboard focus first; otherwise there would be no focus for
    // the view to take over and later hand back.
    ClickAtScreenPoint(POINT{(page.left + page.right) / 2, (page.top + page.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == browser.PageWindow(); })) << "the click gave the page no focus";

    ASSERT_TRUE(FireError(TopFrame(), kLoginPage, kDownloadFailure));
    ASSERT_TRUE(PumpQueued());
    ASSERT_NE(RetryButton(), nullptr);
    // Two kinds of focus have to agree: the panel's paint manager must point at the button, and
    // the system's focus must be on the panel's window, or the keys would still go to the hidden
    // page.
    EXPECT_EQ(panel->GetPaintManager().GetFocus(), RetryButton());
    EXPECT_EQ(::GetFocus(), hPanel);

    PressKeyWithInput(VK_RETURN);
    ASSERT_TRUE(PumpUntil([&] { return NavigationsTo(kLoginPage) == 1; })) << "Enter on the button did not retry";
    // No failure is reported between the two keys, so the button must keep the focus through its
    // own retry.
    PressKeyWithInput(VK_SPACE);
    ASSERT_TRUE(PumpUntil([&] { return NavigationsTo(kLoginPage) == 2; })) << "Space on the button did not retry";

    FireComplete(TopFrame(), kLoginPage);
    ASSERT_TRUE(PumpQueued());
    const HWND focus = ::GetFocus();
    // The focus may rest on the browser's window or on any window inside it, such as the page
    // window.
    EXPECT_TRUE(focus == browser.InPlaceWindow() || ::IsChild(browser.InPlaceWindow(), focus) != FALSE)
        << "the page did not get its focus back";
    EXPECT_EQ(panel->GetPaintManager().GetFocus(), nullptr) << "the hidden button kept the keys";
}

// With the login page hidden behind the view, the retry button takes its
// place in the login window's keys, pressed on the keyboard: F6 and Tab past
// the login window's last button reach it with its cue shown, and F6 or Tab
// from it go back to the login window's buttons. The system's always-on
// cues are off, as Windows ships.
TEST_F(OfflinePanelTest, TheRetryButtonTakesThePagesPlaceInTheLoginWindowsKeys) {
    const KeyboardCuesSetting cuesOff(false);
    CMicroClientLogin* login = CMicroClientLogin::GetInstance();
    CPaintManagerUI& loginKeys = login->GetPaintManager();
    // As the login window's own panel is its page (given back in TearDown).
    loginKeys.SetPageWindow(hPanel);
    // Set at once after the page window is lent, so that TearDown gives it back even when an
    // assertion below ends the test early.
    pageWindowLent = true;
    ::SetForegroundWindow(login->GetHWND());
    // Keys from the input queue go to the window in front, so nothing may be pressed before the
    // login window is there.
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == login->GetHWND(); })) << "not in front";
    ASSERT_TRUE(FireError(TopFrame(), kLoginPage, kDownloadFailure));
    ASSERT_TRUE(PumpQueued());
    CPaintManagerUI& panelKeys = panel->GetPaintManager();

    PressKeyWithInput(VK_F6);
    EXPECT_TRUE(PumpUntil([&] { return panelKeys.GetFocus() == RetryButton() && ::GetFocus() == hPanel; }))
        << "F6 from the login window did not reach the retry button";
    EXPECT_TRUE(panelKeys.IsFocusCueShown(RetryButton()));
    PressKeyWithInput(VK_F6);
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == login->GetHWND() && loginKeys.GetFocus() != nullptr; }))
        << "F6 from the retry button did not go back to the login window's buttons";
    // The panel must let go of the button as the focus leaves, or two windows would both claim the
    // keys.
    EXPECT_EQ(panelKeys.GetFocus(), nullptr);

    // F6 came back to the first button, so this Tab reaches the second and the next one leaves the
    // login window's buttons for the panel.
    PressKeyWithInput(VK_TAB);  // the second of its two buttons
    PressKeyWithInput(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return panelKeys.GetFocus() == RetryButton() && ::GetFocus() == hPanel; }))
        << "Tab past the login window's last button did not reach the retry button";
    PressKeyWithInput(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == login->GetHWND() && loginKeys.GetFocus() != nullptr; }))
        << "Tab from the retry button did not go on in the login window's buttons";
}

TEST_F(OfflinePanelTest, WaitsForNothingWhileThePanelIsHidden) {
    ASSERT_TRUE(FireError(TopFrame(), kLoginPage, kDownloadFailure));
    ASSERT_TRUE(clock.IsRunning());

    ::ShowWindow(hPanel, SW_HIDE);
    // Read without pumping: ShowWindow notifies the window before it returns, so the wait has to
    // stop and start again within that call.
    EXPECT_FALSE(clock.IsRunning()) << "the wait went on in a hidden panel";
    ::ShowWindow(hPanel, SW_SHOWNA);
    EXPECT_TRUE(clock.IsRunning()) << "shown again, the panel no longer retries";
    // Showing the panel arms a new wait instead of resuming the old one, so the clock has recorded
    // two.
    EXPECT_EQ(clock.Waits().size(), 2u);
    EXPECT_GE(clock.Waits()[1], 2000u) << "the schedule starts over where it was";
}

}  // namespace
