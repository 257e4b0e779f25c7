// Creation, navigation, position, keys and destruction of the browser
// control, against the scripted fake browser.
#include <string>
#include <vector>

#include "tests/ui/browser/BrowserFixture.h"

namespace {

using Entries = std::vector<std::wstring>;

// Takes the control through its whole life with a fake browser that writes each call into a log.
// Creation is triggered by the first non-empty position, or by DoInit when it is not delayed, and
// the tests compare the logged order of calls. After that, navigation, refresh, position,
// visibility and keys are passed on to the browser, while before creation, or after a failed one,
// they have no effect. Destroying the control has to undo all of it: event connection, sites,
// document host and keyboard translation.
TEST_F(FakeBrowserTest, CreatesAtTheFirstNonEmptyLayoutInContractOrder) {
    // The fake now raises BeforeNavigate2 from within Navigate2. That its entries are absent from
    // the log below therefore means the events were not yet connected, not that none were raised.
    browser.SetFiresBeforeNavigate(true);
    control->SetWebBrowserEventHandler(&handler);
    control->DoInit();
    control->SetPos(RECT{0, 0, 0, 0});
    EXPECT_TRUE(log.Entries().empty()) << "nothing before a real rectangle";
    EXPECT_EQ(control->GetWebBrowser2(), nullptr);

    // The client site must be set before DoVerb, since the browser asks it for the parent window
    // and the rectangle. Verb -5 is OLEIVERB_INPLACEACTIVATE.
    control->SetPos(kBrowserRect);

    // The first two navigations are started before the events are
    // connected, so the handler hears neither.
    const Entries expected = {
        L"CreateInstance IOleControl",
        L"SetClientSite",
        L"SetHostNames UIActiveX",
        L"notify showactivex",
        L"DoVerb -5 10,20,310,220",
        L"site window is parent, context 10,20,310,220 with frame",
        L"SetSite",
        L"QueryInterface IWebBrowser2",
        L"Navigate2 about:blank",
        L"Navigate2 http://home.test/start",
        L"Advise",
        L"SetObjectRects 10,20,310,220 clip 10,20,310,220",
    };
    EXPECT_EQ(log.Entries(), expected);
    EXPECT_EQ(control->GetWebBrowser2(), static_cast<IWebBrowser2*>(&browser));
}

TEST_F(FakeBrowserTest, FirstNavigationsNeedAutomaticNavigationAndAHomePage) {
    struct Case {
        const wchar_t* autoNavi;
        const wchar_t* homePage;
        // Either two, about:blank followed by the home page, or none at all: an empty home page
        // suppresses the blank page too.
        size_t navigations;
    };
    const Case cases[] = {
        {L"true", L"http://home.test/", 2},
        {L"true", L"", 0},
        {L"false", L"http://home.test/", 0},
        {L"TRUE", L"http://home.test/", 0},
        {L"1", L"http://home.test/", 0},
    };
    // The fixture's control goes first, so that each candidate has the fake browser to itself.
    // What a candidate logs on its destruction is cleared at the start of the next pass.
    control.reset();
    for (const Case& c : cases) {
        log.Clear();
        std::unique_ptr<CWebBrowserUI> candidate(NewControl(kFakeBrowserClsidText, c.autoNavi, c.homePage));
        candidate->SetPos(kBrowserRect);
        EXPECT_EQ(log.StartingWith(L"Navigate2").size(), c.navigations) << c.autoNavi << L" " << c.homePage;
        // The events are connected even when nothing was navigated.
        EXPECT_TRUE(log.Contains(L"Advise"));
    }
}

TEST_F(FakeBrowserTest, CreationWaitsForTheLayoutUnlessNotDelayed) {
    control->DoInit();
    EXPECT_FALSE(log.Contains(L"SetClientSite"));

    // With the delay off, DoInit creates the browser at once, although the control has not been
    // given a position.
    control->SetAttribute(L"delaycreate", L"false");
    control->DoInit();
    EXPECT_TRUE(log.Contains(L"SetClientSite"));
    EXPECT_NE(control->GetWebBrowser2(), nullptr);
}

TEST_F(FakeBrowserTest, AnObjectThatCannotBeMadeLeavesTheControlEmpty) {
    // No object can be made for this class id. The calls below come both before and after the
    // failed attempt, and each must cope with there being no browser.
    control.reset(NewControl(L"{0DDBA11E-0000-4000-8000-00000000BAD1}", L"true", L"http://home.test/"));
    control->Navigate2(L"http://before.test/");
    control->SetPos(kBrowserRect);
    control->Navigate2(L"http://after.test/");
    control->Refresh2(3);
    control->SetVisible(false);
    control->SetPos(RECT{0, 0, 50, 50});

    EXPECT_EQ(control->GetWebBrowser2(), nullptr);
    EXPECT_TRUE(log.Entries().empty()) << "no notification, no calls on any browser";
}

TEST_F(FakeBrowserTest, NavigationBeforeCreationDoesNothing) {
    control->Navigate2(L"http://early.test/");
    control->Refresh2(3);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(FakeBrowserTest, NavigateAndRefreshReachTheBrowser) {
    CreateAndClearLog();
    control->Navigate2(L"http://next.test/");
    control->Refresh2(3);
    // The two threes differ in meaning: the first is the type VT_I4, the second the refresh level
    // that was passed in.
    const Entries expected = {L"Navigate2 http://next.test/", L"Refresh2 vt 3 3"};
    EXPECT_EQ(log.Entries(), expected);
}

TEST_F(FakeBrowserTest, LaterNavigationsReachTheHandlerWhichMayCancelThem) {
    browser.SetFiresBeforeNavigate(true);
    handler.sCancelWhenUrlContains = L"blocked";
    control->SetWebBrowserEventHandler(&handler);
    CreateAndClearLog();

    control->Navigate2(L"http://open.test/");
    control->Navigate2(L"http://blocked.test/");

    // The handler is called while Navigate2 is still running, so the fake can read the cancel flag
    // afterwards and log the cancellation last.
    const Entries expected = {
        L"Navigate2 http://open.test/",    L"BeforeNavigate2 http://open.test/",
        L"Navigate2 http://blocked.test/", L"BeforeNavigate2 http://blocked.test/",
        L"Navigate2 cancelled http://blocked.test/",
    };
    EXPECT_EQ(log.Entries(), expected);
}

TEST_F(FakeBrowserTest, TheBrowserWindowFollowsPositionAndVisibility) {
    CreateAndClearLog();
    HWND hWndBrowser = browser.InPlaceWindow();
    ASSERT_NE(hWndBrowser, nullptr);
    EXPECT_EQ(GetParent(hWndBrowser), window.Handle());

    control->SetPos(RECT{5, 6, 105, 86});
    // A move needs just the new rectangles; the browser is not activated a second time.
    EXPECT_EQ(log.Entries(), Entries{L"SetObjectRects 5,6,105,86 clip 5,6,105,86"});

    control->SetVisible(false);
    // The style bit is read directly because IsWindowVisible also depends on the parent window
    // being visible.
    EXPECT_EQ(GetWindowLongW(hWndBrowser, GWL_STYLE) & WS_VISIBLE, 0);
    control->SetVisible(true);
    EXPECT_NE(GetWindowLongW(hWndBrowser, GWL_STYLE) & WS_VISIBLE, 0);
}

TEST_F(FakeBrowserTest, AControlHiddenBeforeCreationHidesTheNewBrowser) {
    // There is no window to hide yet, so the control has to remember this and apply it when the
    // browser appears.
    control->SetVisible(false);
    control->SetPos(kBrowserRect);
    ASSERT_NE(browser.InPlaceWindow(), nullptr);
    EXPECT_EQ(GetWindowLongW(browser.InPlaceWindow(), GWL_STYLE) & WS_VISIBLE, 0);
}

TEST_F(FakeBrowserTest, KeysAreOfferedToTheBrowserOnlyWhileItHasTheFocus) {
    // S_OK from the browser means that it used the key, so in the cases below a message is
    // consumed exactly when it was offered.
    browser.SetAcceleratorAnswer(S_OK);
    CreateAndClearLog();
    ShowWindow(window.Handle(), SW_SHOWNORMAL);
    HWND hWndBrowser = browser.InPlaceWindow();

    struct Case {
        UINT message;
        bool focusInBrowser;
        bool offered;
    };
    // The offered range runs from WM_KEYDOWN, 0x0100, to 0x0108 inclusive; 0x00FF and 0x0109 are
    // its neighbours on either side. The last row is a proper key message that fails on the focus
    // alone.
    const Case cases[] = {
        {WM_KEYDOWN, true, true},     {WM_KEYUP, true, true},    {WM_CHAR, true, true},
        {WM_SYSKEYDOWN, true, true},  {0x0108, true, true},      {0x00FF, true, false},
        {0x0109, true, false},        {WM_MOUSEMOVE, true, false}, {WM_KEYDOWN, false, false},
    };
    for (const Case& c : cases) {
        SetFocus(c.focusInBrowser ? hWndBrowser : window.Handle());
        // Without this check, a focus that did not move would make the row test the wrong
        // condition.
        ASSERT_EQ(GetFocus() == hWndBrowser, c.focusInBrowser);
        log.Clear();
        MSG msg = {GetFocus(), c.message, 'A', 0, 0, {0, 0}};
        bool consumed = window.Manager().TranslateAccelerator(&msg);
        EXPECT_EQ(log.Contains(L"TranslateAccelerator " + std::to_wstring(c.message)), c.offered) << c.message;
        EXPECT_EQ(consumed, c.offered) << c.message;
    }
}

TEST_F(FakeBrowserTest, DestructionDisconnectsClosesAndReleasesEverything) {
    FakeDocument document(log, nullptr, nullptr);
    ShownDocument shown(browser, &document);
    control->SetWebBrowserEventHandler(&handler);
    CreateAndClearLog();
    VARIANT url;
    VariantInit(&url);
    // 252 is DISPID_NAVIGATECOMPLETE2. It makes the control install its host in the document,
    // which gives destruction something to take back.
    ASSERT_EQ(browser.Fire(252, {VARIANT{}, url}), S_OK);
    ASSERT_NE(document.UIHandler(), nullptr);
    IOleClientSite* pSite = browser.ClientSite();
    // The extra reference keeps the host alive past the control, so that the Release at the end
    // can show that nobody else still holds it.
    pSite->AddRef();
    ASSERT_NE(browser.Site(), nullptr);
    log.Clear();

    control.reset();

    // Both sites are taken back before the browser's last reference goes.
    const Entries expected = {L"Unadvise 7", L"Close 1", L"SetSite null", L"SetClientSite null"};
    EXPECT_EQ(log.Entries(), expected);
    EXPECT_EQ(browser.References(), 0) << "every reference the control took is given back";
    EXPECT_EQ(browser.ConnectionPointReferences(), 0) << "the event connection is given back";
    EXPECT_EQ(browser.Sink(), nullptr);
    EXPECT_EQ(browser.ClientSite(), nullptr);
    EXPECT_EQ(browser.Site(), nullptr);
    EXPECT_EQ(document.UIHandler(), nullptr);
    EXPECT_EQ(document.References(), 0);
    // Only this test's own reference keeps the host alive now.
    EXPECT_EQ(pSite->Release(), 0u);

    // The keyboard translation left with the control.
    MSG msg = {window.Handle(), WM_KEYDOWN, 'A', 0, 0, {0, 0}};
    EXPECT_FALSE(window.Manager().TranslateAccelerator(&msg));
    EXPECT_EQ(log.Entries(), expected) << "nothing offered to a closed browser";
}

}  // namespace
