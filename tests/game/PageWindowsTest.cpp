// Windows that the game's page asks for. In-process, with scripted
// NewWindow3 calls on the game window's scripted browser: under Wine the
// system's browser has no HTML engine, so no page can call window.open, and
// the size and title events of a new window never fire. The popup's own
// browser is a second scripted one; what the player does to the popup (keys,
// a click on its close button) is given as real input through the system's
// queue.
#include <gtest/gtest.h>

#include <windows.h>

#include <exdispid.h>
#include <oleacc.h>

#include <list>
#include <string>
#include <vector>

#include "game/PageWindows.h"
#include "tests/game/GameWindowFixture.h"
#include "tests/support/EventArguments.h"
#include "tests/support/RealInput.h"
#include "ui/ComPtr.h"
#include "ui/WindowWnd.h"

namespace {

using window_test::PumpQueued;
using window_test::PumpUntil;

// A monitor whose work area is not the screen's corner, so that a popup
// placed by the screen instead of the owner's monitor shows.
const RECT kWorkArea = {200, 100, 1200, 700};
RECT TestWorkArea(HWND) { return kWorkArea; }

class PageWindows : public game_test::GameWindowTest {
protected:
    void SetUp() override {
        game_test::GameWindowTest::SetUp();
        m_previousLookup = SetWorkAreaLookup(TestWorkArea);
        GetClientConfig().newWindows = NewWindows::Inside;
    }
    void TearDown() override {
        SendKeyInput(VK_MENU, KEYEVENTF_KEYUP);
        for (HWND popup : Popups()) ::DestroyWindow(popup);
        EXPECT_EQ(OpenPagePopupCount(), 0);
        GetClientConfig().newWindows = NewWindows::InBrowser;
        SetWorkAreaLookup(m_previousLookup);
        game_test::GameWindowTest::TearDown();
    }

    // A scripted browser that the next popup gets as its own.
    FakeBrowser& QueuePopupBrowser() {
        m_popupLogs.emplace_back();
        m_popupBrowsers.emplace_back(m_popupLogs.back());
        registration.QueueBrowser(m_popupBrowsers.back());
        return m_popupBrowsers.back();
    }
    CallLog& PopupLog(const FakeBrowser& popupBrowser) {
        auto log = m_popupLogs.begin();
        for (FakeBrowser& each : m_popupBrowsers) {
            if (&each == &popupBrowser) return *log;
            ++log;
        }
        return *log;
    }

    // The page asks for a window, as window.open does; the answer is in the
    // arguments (Cancel, the placed browser).
    void AskForWindow(EventArgumentBuilder& arguments, const wchar_t* address, FakeBrowser& asking) {
        arguments.DispatchPlace().Cancel().Long(0, VT_UI4).Text(L"http://game.test/play").Text(address);
        ASSERT_EQ(asking.Fire(DISPID_NEWWINDOW3, arguments.Arguments()), S_OK);
    }
    // Opens one popup and checks the browser handed back is its own.
    HWND OpenPopup(FakeBrowser& popupBrowser, const wchar_t* address = L"http://shop.test/topup") {
        EventArgumentBuilder arguments;
        AskForWindow(arguments, address, browser);
        EXPECT_EQ(arguments.CancelValue(), VARIANT_FALSE) << "the new window was cancelled";
        ComPtr<IDispatch> placed;
        *placed.Receive() = arguments.PlacedDispatch();
        EXPECT_EQ(placed.Get(), static_cast<IDispatch*>(static_cast<IWebBrowser2*>(&popupBrowser)))
            << "NewWindow3 did not get the popup's browser";
        if (popupBrowser.InPlaceWindow() == nullptr) return nullptr;
        return ::GetAncestor(popupBrowser.InPlaceWindow(), GA_ROOT);
    }

    // This thread's windows owned by the game window.
    std::vector<HWND> Popups() const {
        std::vector<HWND> popups;
        ::EnumThreadWindows(::GetCurrentThreadId(), CollectOwned, reinterpret_cast<LPARAM>(&popups));
        std::vector<HWND> owned;
        for (HWND popup : popups) {
            if (::GetWindow(popup, GW_OWNER) == hWnd) owned.push_back(popup);
        }
        return owned;
    }
    static BOOL CALLBACK CollectOwned(HWND candidate, LPARAM context) {
        wchar_t className[32] = {};
        ::GetClassNameW(candidate, className, 32);
        if (std::wstring(className) == L"Quilvar") reinterpret_cast<std::vector<HWND>*>(context)->push_back(candidate);
        return TRUE;
    }

    static RECT WindowRect(HWND window) {
        RECT rect = {};
        ::GetWindowRect(window, &rect);
        return rect;
    }
    static std::wstring Title(HWND window) {
        wchar_t text[256] = {};
        ::GetWindowTextW(window, text, 256);
        return text;
    }

    // Declared after the base's browser and registration, so they go first:
    // a popup's browser outlives no window of the test.
    std::list<CallLog> m_popupLogs;
    std::list<FakeBrowser> m_popupBrowsers;
    WorkAreaLookup m_previousLookup = nullptr;
};

std::wstring RectText(const RECT& r) {
    return std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L"," + std::to_wstring(r.right) + L"," +
           std::to_wstring(r.bottom);
}

// The popup's object, as its window keeps it.
CPagePopupFrame* PopupFrameOf(HWND popup) {
    return static_cast<CPagePopupFrame*>(reinterpret_cast<CWindowWnd*>(::GetWindowLongPtrW(popup, GWLP_USERDATA)));
}

TEST_F(PageWindows, InsideAPopupOwnedByTheGameWindowTakesTheNewWindowWithItsOwnBrowser) {
    FakeBrowser& popupBrowser = QueuePopupBrowser();
    log.Clear();
    const HWND popup = OpenPopup(popupBrowser);
    ASSERT_NE(popup, nullptr) << "no popup window holds the popup's browser";

    EXPECT_EQ(::GetWindow(popup, GW_OWNER), hWnd);
    EXPECT_TRUE(::IsWindowVisible(popup));
    EXPECT_EQ(Title(popup), L"http://shop.test/topup");
    EXPECT_EQ(OpenPagePopupCount(), 1);
    // Made while the event was handled, registered, and sent nowhere: the
    // browser itself navigates the window the page asked for.
    EXPECT_EQ(PopupLog(popupBrowser).StartingWith(L"put_RegisterAsBrowser -1").size(), 1u);
    EXPECT_EQ(PopupLog(popupBrowser).StartingWith(L"Navigate2").size(), 0u);
    EXPECT_NE(popupBrowser.Sink(), nullptr) << "the popup does not hear its browser's events";
    EXPECT_EQ(log.StartingWith(L"Navigate2").size(), 0u) << "the game's page was navigated";
}

// Until the page says, 80 % of the owner's monitor's work area, centred;
// then where and how large the page asks, its page that size below the title
// bar; never beyond the work area.
TEST_F(PageWindows, ThePopupTakesThePagesSizeAndPlaceWithinTheWorkArea) {
    FakeBrowser& popupBrowser = QueuePopupBrowser();
    const HWND popup = OpenPopup(popupBrowser);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(RectText(WindowRect(popup)), L"300,160,1100,640");

    struct Step {
        DISPID event;
        long value;
        RECT expected;
    };
    const Step steps[] = {
        // The page 400 x 300: 2 pixels each side, the 32-pixel title bar above.
        {DISPID_WINDOWSETWIDTH, 400, {498, 160, 902, 640}},
        {DISPID_WINDOWSETHEIGHT, 300, {498, 233, 902, 567}},
        {DISPID_WINDOWSETLEFT, 250, {250, 233, 654, 567}},
        {DISPID_WINDOWSETTOP, 120, {250, 120, 654, 454}},
        // Off the area's left and bottom: moved back inside it.
        {DISPID_WINDOWSETLEFT, -50, {200, 120, 604, 454}},
        {DISPID_WINDOWSETTOP, 5000, {200, 366, 604, 700}},
        // Wider than the area: the area's width.
        {DISPID_WINDOWSETWIDTH, 5000, {200, 366, 1200, 700}},
        // Too small for a title bar and a page: the smallest popup.
        {DISPID_WINDOWSETHEIGHT, 10, {200, 580, 1200, 700}},
    };
    for (const Step& step : steps) {
        EventArgumentBuilder arguments;
        arguments.Long(step.value);
        ASSERT_EQ(popupBrowser.Fire(step.event, arguments.Arguments()), S_OK);
        EXPECT_EQ(RectText(WindowRect(popup)), RectText(step.expected)) << "after event " << step.event << " with " << step.value;
    }
}

TEST_F(PageWindows, ThePagesTitleIsThePopupsTitleBarWindowTitleAndAccessibleName) {
    FakeBrowser& popupBrowser = QueuePopupBrowser();
    const HWND popup = OpenPopup(popupBrowser);
    ASSERT_NE(popup, nullptr);
    for (const wchar_t* title : {L"充值中心 Top-up", L""}) {
        EventArgumentBuilder arguments;
        arguments.Text(title);
        ASSERT_EQ(popupBrowser.Fire(DISPID_TITLECHANGE, arguments.Arguments()), S_OK);
    }
    // The empty title of a page without one keeps the last.
    EXPECT_EQ(Title(popup), L"充值中心 Top-up");
    CPagePopupFrame* frame = PopupFrameOf(popup);
    ASSERT_NE(frame, nullptr);
    CControlUI* label = frame->GetPaintManager().FindControl(L"titleLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText().Str(), L"充值中心 Top-up");

    ComPtr<IAccessible> object;
    ASSERT_EQ(::AccessibleObjectFromWindow(popup, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                           object.ReceiveVoid()),
              S_OK);
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    ScopedBstr name;
    ASSERT_EQ(object->get_accName(self, name.Receive()), S_OK);
    EXPECT_STREQ(name.Text(), L"充值中心 Top-up");
}

// Eight open at once; the ninth is cancelled and nothing opens, until one
// of the eight is closed.
TEST_F(PageWindows, ANinthPopupIsCancelledAndNothingOpens) {
    std::vector<HWND> opened;
    for (int i = 0; i < kMaxPagePopups; ++i) opened.push_back(OpenPopup(QueuePopupBrowser()));
    ASSERT_EQ(OpenPagePopupCount(), 8);
    ASSERT_EQ(Popups().size(), 8u);

    FakeBrowser& ninth = QueuePopupBrowser();
    EventArgumentBuilder refused;
    AskForWindow(refused, L"http://shop.test/ninth", browser);
    EXPECT_EQ(refused.CancelValue(), VARIANT_TRUE);
    EXPECT_EQ(refused.PlacedDispatch(), nullptr);
    EXPECT_EQ(ninth.InPlaceWindow(), nullptr) << "a ninth browser was made";
    EXPECT_EQ(Popups().size(), 8u);

    ::SendMessageW(opened.front(), WM_CLOSE, 0, 0);
    ASSERT_FALSE(::IsWindow(opened.front()));
    EXPECT_EQ(OpenPagePopupCount(), 7);
    EXPECT_NE(OpenPopup(ninth), nullptr) << "a closed popup still counts";
}

// A popup's page may ask for a window too: the same rule, owned by the popup.
TEST_F(PageWindows, APopupsOwnPageOpensItsPopupOwnedByIt) {
    FakeBrowser& first = QueuePopupBrowser();
    const HWND popup = OpenPopup(first);
    ASSERT_NE(popup, nullptr);
    FakeBrowser& second = QueuePopupBrowser();
    EventArgumentBuilder arguments;
    AskForWindow(arguments, L"http://shop.test/receipt", first);
    EXPECT_EQ(arguments.CancelValue(), VARIANT_FALSE);
    ComPtr<IDispatch> placed;
    *placed.Receive() = arguments.PlacedDispatch();
    ASSERT_NE(second.InPlaceWindow(), nullptr);
    EXPECT_EQ(::GetWindow(::GetAncestor(second.InPlaceWindow(), GA_ROOT), GW_OWNER), popup);
    EXPECT_EQ(OpenPagePopupCount(), 2);
}

// The page's window.close() closes the popup, and only it.
TEST_F(PageWindows, ThePagesWindowCloseClosesThePopup) {
    FakeBrowser& popupBrowser = QueuePopupBrowser();
    const HWND popup = OpenPopup(popupBrowser);
    ASSERT_NE(popup, nullptr);
    EventArgumentBuilder arguments;
    arguments.Bool(VARIANT_TRUE).Cancel();
    ASSERT_EQ(popupBrowser.Fire(DISPID_WINDOWCLOSING, arguments.Arguments()), S_OK);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(popup); })) << "the popup stayed";
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_EQ(OpenPagePopupCount(), 0);
}

// The player's keys and pointer, with the popup in front.
class PopupInput : public PageWindows {
protected:
    void SetUp() override {
        PageWindows::SetUp();
        popup = OpenPopup(QueuePopupBrowser());
        ASSERT_NE(popup, nullptr);
        popupBrowser = &m_popupBrowsers.back();
        ::SetForegroundWindow(popup);
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == popup && ::GetFocus() == popup; }))
            << "the popup is not in front with the focus";
    }
    CPagePopupFrame* Frame() const { return PopupFrameOf(popup); }
    std::wstring FocusName() const {
        CControlUI* focus = Frame()->GetPaintManager().GetFocus();
        return focus != nullptr ? focus->GetName().Str() : L"(none)";
    }
    bool FocusIsInThePage() const { return ::GetFocus() == popupBrowser->PageWindow(); }
    std::wstring PageText() const {
        wchar_t text[16] = {};
        ::GetWindowTextW(popupBrowser->PageWindow(), text, 16);
        return text;
    }

    HWND popup = nullptr;
    FakeBrowser* popupBrowser = nullptr;
};

TEST_F(PopupInput, TabAndF6GoBetweenTheCloseButtonWithItsCueAndThePage) {
    EXPECT_EQ(FocusName(), L"(none)") << "a button held the focus at the start";
    PressKeyWithInput(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == popup && FocusName() == L"closebtn"; })) << FocusName();
    EXPECT_TRUE(Frame()->GetPaintManager().IsFocusCueShown(Frame()->GetPaintManager().GetFocus()));
    PressKeyWithInput(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return FocusIsInThePage(); })) << "Tab past the close button stayed";
    PressKeyWithInput(VK_F6);
    EXPECT_TRUE(PumpUntil([&] { return ::GetFocus() == popup && FocusName() == L"closebtn"; })) << FocusName();
}

// Escape is the page's: the popup stays, and the keys after it reach the page.
TEST_F(PopupInput, EscapeInThePageIsThePages) {
    PressKeyWithInput(VK_F6);
    ASSERT_TRUE(PumpUntil([&] { return FocusIsInThePage(); }));
    PressKeyWithInput(VK_ESCAPE);
    PressKeyWithInput('A');
    ASSERT_TRUE(PumpUntil([&] { return PageText().find(L'a') != std::wstring::npos; })) << "the page got no key";
    EXPECT_TRUE(::IsWindow(popup)) << "Escape closed the popup";
    EXPECT_TRUE(FocusIsInThePage());
}

// Alt+F4 in the page and the close button each end the popup alone: no exit
// question, nothing for the login window, the game window stays.
TEST_F(PopupInput, AltF4AndTheCloseButtonCloseOnlyThePopupWithoutAQuestion) {
    game_test::MessageBoxWatcher watcher(GetClientConfig().Text(ConfigText::ExitCaption), IDNO);
    PressKeyWithInput(VK_F6);
    ASSERT_TRUE(PumpUntil([&] { return FocusIsInThePage(); }));
    PressKeyWithInput(VK_F4, true);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(popup); })) << "Alt+F4 left the popup";

    const HWND second = OpenPopup(QueuePopupBrowser());
    ASSERT_NE(second, nullptr);
    CPagePopupFrame* frame = PopupFrameOf(second);
    ASSERT_NE(frame, nullptr);
    CControlUI* close = frame->GetPaintManager().FindControl(L"closebtn");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !::IsRectEmpty(&close->GetPos()); }));
    POINT middle = {(close->GetPos().left + close->GetPos().right) / 2, (close->GetPos().top + close->GetPos().bottom) / 2};
    ::ClientToScreen(second, &middle);
    ClickAtScreenPoint(middle);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(second); })) << "the close button left the popup";

    ASSERT_TRUE(PumpQueued());
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_EQ(watcher.Count(), 0u) << "the exit question was asked";
    EXPECT_TRUE(LoginWindowCloses().empty());
    EXPECT_EQ(OpenPagePopupCount(), 0);
}

// The default: no popup; a web address goes to the player's default browser,
// anything else opens nothing. A value the program does not know is read as
// the default.
TEST_F(PageWindows, InTheBrowserModeOnlyAWebAddressGoesToTheDefaultBrowser) {
    game_test::TrailerFile trailer("page-windows");
    game_test::ServicePageRedirect redirect(trailer.Path());
    struct Case {
        const wchar_t* setting;
        const wchar_t* address;
        bool opens;
    };
    const Case cases[] = {
        {L"browser", L"http://shop.test/topup?id=7", true},
        {L"browser", L"HTTPS://forum.test/", true},
        {L"browser", L"mailto:help@game.test", false},
        {L"browser", L"javascript:alert(1)", false},
        {L"browser", L"file:///C:/windows/notepad.exe", false},
        {L"browser", L"", false},
        {L"Inside", L"https://shop.test/case", true},
        {L"popup", L"http://shop.test/unknown", true},
    };
    for (const Case& c : cases) {
        GetClientConfig().SetConfigValue(L"newWindows", c.setting);
        const std::size_t before = redirect.Opened().size();
        EventArgumentBuilder arguments;
        AskForWindow(arguments, c.address, browser);
        EXPECT_EQ(arguments.CancelValue(), VARIANT_TRUE) << c.address;
        EXPECT_EQ(arguments.PlacedDispatch(), nullptr) << c.address;
        const std::vector<std::wstring> opened(redirect.Opened().begin() + before, redirect.Opened().end());
        EXPECT_EQ(opened, c.opens ? std::vector<std::wstring>{c.address} : std::vector<std::wstring>{}) << c.address;
    }
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(log.StartingWith(L"CreateInstance").size(), 1u) << "a browser was made for a new window";
}

}  // namespace
