// Buttons, keyboard focus, the cursor and tooltips, driven by mouse and key
// messages posted to a real game-window layout shown on the display.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/ButtonUI.h"
#include "tests/ui/layout/LayoutTestWindow.h"

namespace layout_test {
namespace {

const int kLeft = 20;
const int kTop = 20;
const int kWidth = 1286;
const int kHeight = 768;
const POINT kGap = {600, 13};       // the flexible gap of the title bar
const POINT kOutside = {-20, 13};   // left of the window, as a captured mouse reports it

class GameWindowInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.Create(kLeft, kTop, 100, 100, true));
        ASSERT_TRUE(window.Build(ReadSkinDocument("playGameWindow.xml")));
        window.Resize(kWidth, kHeight);
        ::UpdateWindow(window.Handle());
        PumpPending(window);
    }

    // The keyboard state belongs to the thread and outlasts the window, so a Shift set by one test
    // would turn the next test's Tab into Shift+Tab.
    void TearDown() override {
        BYTE keys[256] = {};
        ::SetKeyboardState(keys);
    }

    POINT CentreOf(const wchar_t* name) {
        CControlUI* control = window.Find(name);
        // EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one. The fallback point lets the test run on to its end with the
        // failure recorded.
        EXPECT_NE(nullptr, control);
        if (control == nullptr) return kGap;
        const RECT& rc = control->GetPos();
        return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
    }

    // The pointer really goes there too, so that hover and leave tracking
    // see what the posted message says.
    void Mouse(UINT message, POINT pt) {
        ::SetCursorPos(kLeft + pt.x, kTop + pt.y);
        // The button flag follows what a real mouse would send: set for a press and a double
        // click, clear for the release, and on a move set only while an earlier press has not been
        // released.
        const WPARAM keys = message == WM_LBUTTONUP ? 0 : message == WM_MOUSEMOVE ? (held ? MK_LBUTTON : 0) : MK_LBUTTON;
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) held = true;
        if (message == WM_LBUTTONUP) held = false;
        ::PostMessageW(window.Handle(), message, keys, MAKELPARAM(pt.x, pt.y));
        PumpPending(window);
    }

    // The key-up carries 0xC0000001: repeat count 1 with the two top bits set, for a key that was
    // down and is now released.
    void Key(WPARAM key) {
        ::PostMessageW(window.Handle(), WM_KEYDOWN, key, 1);
        ::PostMessageW(window.Handle(), WM_KEYUP, key, 0xC0000001);
        PumpPending(window);
    }

    // Null when the layout has no control of that name, or when the control does not answer to the
    // Button interface; tests assert this before using the result.
    CButtonUI* Button(const wchar_t* name) {
        CControlUI* control = window.Find(name);
        return control != nullptr ? static_cast<CButtonUI*>(control->GetInterface(L"Button")) : nullptr;
    }

    std::wstring FocusName() {
        CControlUI* focus = window.Manager().GetFocus();
        return focus != nullptr ? focus->GetName().Str() : L"(none)";
    }

    LayoutTestWindow window;
    // Whether a press has been sent without its release. Only Mouse changes it, so button messages
    // should go through Mouse to keep the flag right for later moves.
    bool held = false;
};

// Cuts each character down to a char, which is enough for the ASCII names of the controls it
// prints.
std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

struct MouseStep {
    UINT message;
    const wchar_t* over;  // a control's name, or null for `at`
    POINT at;
    // Three values on purpose: 1 and 0 are compared with IsPushed, and a negative value skips the
    // check for that step.
    int pushedAfter;  // the pressed button's pushed state afterwards; -1: not checked
};

// `clicks` lists only the buttons whose count matters, and an expected 0 has to be written out,
// since a button not listed is not checked.
struct ClickCase {
    const char* label;
    const wchar_t* pressed;  // the button whose pushed state the steps check
    std::vector<MouseStep> steps;
    std::map<std::wstring, int> clicks;
};

// Lets the test library print the case by its label instead of as raw bytes when a test fails.
std::ostream& operator<<(std::ostream& out, const ClickCase& c) { return out << c.label; }

class GameWindowClickTest : public GameWindowInputTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(GameWindowClickTest, ClicksOnlyOnReleaseInsideAfterPressInside) {
    const ClickCase& c = GetParam();
    window.ClearNotifications();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const MouseStep& step = c.steps[i];
        // The centre is looked up as the step runs, not when the table is built, since the table
        // exists before there is a window.
        Mouse(step.message, step.over != nullptr ? CentreOf(step.over) : step.at);
        if (step.pushedAfter >= 0) {
            ASSERT_NE(nullptr, Button(c.pressed));
            // In PressInOutOfWindowBackInRelease the pushed state goes 1, 0, 1, 0: leaving with
            // the button held lifts it, coming back pushes it again, and the release inside makes
            // the one click.
            EXPECT_EQ(step.pushedAfter == 1, Button(c.pressed)->IsPushed()) << "after step " << i;
        }
    }
    for (const auto& expected : c.clicks) {
        EXPECT_EQ(expected.second, window.Count(L"click", expected.first.c_str())) << Narrow(expected.first);
    }
}

// A double click arrives as down, up, double click, up. The third message takes the place of a
// second down, so the button has to treat it as a press or the second click would be lost. The
// labels become parts of the test names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Mouse, GameWindowClickTest,
    ::testing::Values(
        ClickCase{"PressInReleaseIn", L"refreshbtn",
                  {{WM_LBUTTONDOWN, L"refreshbtn", {}, 1}, {WM_LBUTTONUP, L"refreshbtn", {}, 0}},
                  {{L"refreshbtn", 1}, {L"kefubtn", 0}}},
        ClickCase{"PressInMoveOutReleaseOut", L"kefubtn",
                  {{WM_LBUTTONDOWN, L"kefubtn", {}, 1}, {WM_MOUSEMOVE, nullptr, kGap, 0}, {WM_LBUTTONUP, nullptr, kGap, 0}},
                  {{L"kefubtn", 0}}},
        ClickCase{"PressInOutOfWindowBackInRelease", L"kefubtn",
                  {{WM_LBUTTONDOWN, L"kefubtn", {}, 1},
                   {WM_MOUSEMOVE, nullptr, kOutside, 0},
                   {WM_MOUSEMOVE, L"kefubtn", {}, 1},
                   {WM_LBUTTONUP, L"kefubtn", {}, 0}},
                  {{L"kefubtn", 1}}},
        ClickCase{"DoubleClickIsTwoClicks", L"refreshbtn",
                  {{WM_LBUTTONDOWN, L"refreshbtn", {}, 1},
                   {WM_LBUTTONUP, L"refreshbtn", {}, 0},
                   {WM_LBUTTONDBLCLK, L"refreshbtn", {}, 1},
                   {WM_LBUTTONUP, L"refreshbtn", {}, 0}},
                  {{L"refreshbtn", 2}}},
        ClickCase{"PressElsewhereReleaseOnButton", L"refreshbtn",
                  {{WM_LBUTTONDOWN, nullptr, kGap, 0}, {WM_MOUSEMOVE, L"refreshbtn", {}, 0}, {WM_LBUTTONUP, L"refreshbtn", {}, 0}},
                  {{L"refreshbtn", 0}}},
        ClickCase{"PressOneReleaseOnAnother", L"kefubtn",
                  {{WM_LBUTTONDOWN, L"kefubtn", {}, 1}, {WM_MOUSEMOVE, L"refreshbtn", {}, 0}, {WM_LBUTTONUP, L"refreshbtn", {}, 0}},
                  {{L"kefubtn", 0}, {L"refreshbtn", 0}}}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.label); });

// The window takes the system's focus for the player's keys, but no button
// has the focus until the player gives it one.
TEST_F(GameWindowInputTest, FirstPaintInitialisesAndFocusesNoButton) {
    // SetUp has done the first paint already, so the notification is there without further
    // pumping.
    EXPECT_EQ(1, window.Count(L"windowinit", L""));
    EXPECT_EQ(0, window.Count(L"setfocus", L"kefubtn"));
    EXPECT_EQ(L"(none)", FocusName());
    EXPECT_EQ(window.Handle(), ::GetFocus());
    // Later paints change none of it.
    ::InvalidateRect(window.Handle(), nullptr, FALSE);
    ::UpdateWindow(window.Handle());
    EXPECT_EQ(1, window.Count(L"windowinit", L""));
    EXPECT_EQ(L"(none)", FocusName());
}

TEST_F(GameWindowInputTest, EnterAndSpacePressOnlyAFocusedButton) {
    Key(VK_RETURN);
    Key(VK_SPACE);
    EXPECT_EQ(0, window.Count(L"click", L"kefubtn")) << "no button has the focus at the start";

    Key(VK_TAB);
    Key(VK_RETURN);
    // Counts run on over the whole test: 1 after Enter, 2 after Space, and still 2 after a letter
    // key, which must not press the button.
    EXPECT_EQ(1, window.Count(L"click", L"kefubtn"));
    Key(VK_SPACE);
    EXPECT_EQ(2, window.Count(L"click", L"kefubtn"));
    Key('A');
    EXPECT_EQ(2, window.Count(L"click", L"kefubtn"));
}

TEST_F(GameWindowInputTest, TabAndShiftTabMoveBetweenVisibleButtons) {
    Key(VK_TAB);
    EXPECT_EQ(L"kefubtn", FocusName()) << "the first Tab focuses the first button";
    Key(VK_TAB);
    EXPECT_EQ(L"refreshbtn", FocusName());
    EXPECT_EQ(1, window.Count(L"killfocus", L"kefubtn"));
    EXPECT_EQ(1, window.Count(L"setfocus", L"refreshbtn"));
    Key(VK_RETURN);
    EXPECT_EQ(1, window.Count(L"click", L"refreshbtn"));
    EXPECT_EQ(0, window.Count(L"click", L"kefubtn"));

    const wchar_t* const forward[] = {L"minbtn", L"restorebtn", L"closebtn"};  // maxbtn is hidden
    for (const wchar_t* expected : forward) {
        Key(VK_TAB);
        EXPECT_EQ(expected, FocusName());
    }
    // Past the last, into the page: the browser's window has the keys and
    // no button the focus.
    Key(VK_TAB);
    EXPECT_EQ(L"(none)", FocusName());
    const HWND page = window.Find(L"WebBrowser")->GetHostedWindow();
    ASSERT_NE(page, nullptr);
    // The focus may lie on the hosted window itself or on a window inside it, depending on how far
    // the browser has got, so both are accepted.
    EXPECT_TRUE(::GetFocus() == page || ::IsChild(page, ::GetFocus())) << "the keys did not go into the page";

    ::SetFocus(window.Handle());
    BYTE keys[256] = {};
    // The high bit marks a key as down. A posted Tab says nothing about Shift, so the window has
    // to find it in the thread's keyboard state.
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    Key(VK_TAB);
    // The page took the focus from the buttons, so going backwards starts from none and lands on
    // the last one; the next Shift+Tab steps to the button before it.
    EXPECT_EQ(L"closebtn", FocusName());
    Key(VK_TAB);
    EXPECT_EQ(L"restorebtn", FocusName());
}

TEST_F(GameWindowInputTest, ShiftTabWithNoButtonFocusedFocusesTheLast) {
    BYTE keys[256] = {};
    keys[VK_SHIFT] = 0x80;
    ::SetKeyboardState(keys);
    Key(VK_TAB);
    EXPECT_EQ(L"closebtn", FocusName());
}

// As in the system's dialogs: the clicked button has the focus, and Enter
// presses it again.
TEST_F(GameWindowInputTest, MousePressMovesTheFocus) {
    Mouse(WM_LBUTTONDOWN, CentreOf(L"refreshbtn"));
    Mouse(WM_LBUTTONUP, CentreOf(L"refreshbtn"));
    EXPECT_EQ(L"refreshbtn", FocusName());
    EXPECT_EQ(1, window.Count(L"click", L"refreshbtn"));
    Key(VK_RETURN);
    EXPECT_EQ(2, window.Count(L"click", L"refreshbtn"));

    // A press on a plain layout takes the focus away from every button.
    Mouse(WM_LBUTTONDOWN, CentreOf(L"WebBrowser"));
    // Posted straight to the layout's window, so the browser's window lying over that spot does
    // not receive the press instead.
    Mouse(WM_LBUTTONUP, CentreOf(L"WebBrowser"));
    EXPECT_EQ(L"WebBrowser", FocusName());
    // Enter now goes to a control that is not a button: refreshbtn keeps its two clicks, and no
    // other button steps in.
    Key(VK_RETURN);
    EXPECT_EQ(2, window.Count(L"click", L"refreshbtn"));
    EXPECT_EQ(0, window.Count(L"click", L"kefubtn"));
}

TEST_F(GameWindowInputTest, HotWhilePointerIsOver) {
    Mouse(WM_MOUSEMOVE, CentreOf(L"minbtn"));
    ASSERT_NE(nullptr, Button(L"minbtn"));
    EXPECT_TRUE(Button(L"minbtn")->IsHot());
    // The pointer stays inside the window, so this checks the change from one control to another
    // and not the leave message.
    Mouse(WM_MOUSEMOVE, kGap);
    EXPECT_FALSE(Button(L"minbtn")->IsHot());
}

TEST_F(GameWindowInputTest, HandCursorOverButtonsOnly) {
    // WM_SETCURSOR carries the hit-test code in the low word and the mouse message in the high
    // word, but no position. That is why the pointer itself is moved before each of the two
    // messages.
    const LPARAM client = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);
    const POINT button = CentreOf(L"closebtn");
    ::SetCursorPos(kLeft + button.x, kTop + button.y);
    // TRUE tells the system that the cursor has been set and ends the processing there.
    EXPECT_EQ(TRUE, ::SendMessageW(window.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window.Handle()), client));
    EXPECT_EQ(::LoadCursorW(nullptr, IDC_HAND), ::GetCursor());

    ::SetCursorPos(kLeft + kGap.x, kTop + kGap.y);
    ::SendMessageW(window.Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(window.Handle()), client);
    EXPECT_EQ(::LoadCursorW(nullptr, IDC_ARROW), ::GetCursor());
}

// EnumThreadWindows hands its callback a single value, so the owner to look for and the window
// found travel together in one struct.
struct ToolTipSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindToolTip(HWND hWnd, LPARAM lParam) {
    ToolTipSearch* search = reinterpret_cast<ToolTipSearch*>(lParam);
    wchar_t className[64] = {};
    ::GetClassNameW(hWnd, className, 64);
    // The class alone is not enough, since another window of this thread may have a tooltip too;
    // the owner ties it to the window under test.
    if (std::wstring(className) == TOOLTIPS_CLASSW && ::GetWindow(hWnd, GW_OWNER) == search->owner) {
        search->found = hWnd;
        // FALSE ends the enumeration at the first match. EnumThreadWindows then returns FALSE as
        // well, so ToolTipOf goes by `found` and not by that result.
        return FALSE;
    }
    return TRUE;
}

// Null when the window has no tooltip. Only the calling thread's windows are searched, so it has
// to be called on the thread that made the window.
HWND ToolTipOf(HWND owner) {
    ToolTipSearch search{owner, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindToolTip, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring TextOf(HWND hWnd) {
    wchar_t text[128] = {};
    ::GetWindowTextW(hWnd, text, 128);
    return text;
}

TEST_F(GameWindowInputTest, ToolTipAfterHoverHiddenOnAnotherControl) {
    Mouse(WM_MOUSEMOVE, CentreOf(L"kefubtn"));
    // Nothing before the hover time has passed.
    HWND early = ToolTipOf(window.Handle());
    // Both states are accepted: the tooltip window may not have been made yet, or may exist and
    // still be hidden.
    EXPECT_TRUE(early == nullptr || !::IsWindowVisible(early));

    ASSERT_TRUE(PumpUntil(window, [this] {
        HWND tip = ToolTipOf(window.Handle());
        return tip != nullptr && ::IsWindowVisible(tip);
    })) << "no tooltip after hovering";
    HWND tip = ToolTipOf(window.Handle());
    EXPECT_EQ(L"客服", TextOf(tip));
    // Without TTS_NOPREFIX an ampersand in a tip's text would be taken as a shortcut mark.
    // TTS_ALWAYSTIP shows the tip even while the window is not the active one.
    EXPECT_NE(0, ::GetWindowLongW(tip, GWL_STYLE) & TTS_NOPREFIX);
    EXPECT_NE(0, ::GetWindowLongW(tip, GWL_STYLE) & TTS_ALWAYSTIP);
    // A maximum width also lets the tooltip control show text on several lines; without one it
    // keeps to a single line.
    EXPECT_EQ(300, ::SendMessageW(tip, TTM_GETMAXTIPWIDTH, 0, 0));

    Mouse(WM_MOUSEMOVE, CentreOf(L"refreshbtn"));
    // Checked on the same tooltip window as before, with no waiting beyond the pumping in Mouse:
    // the old tip has to go at the move itself, not when its time runs out.
    EXPECT_FALSE(::IsWindowVisible(tip));
}

TEST_F(GameWindowInputTest, ToolTipHiddenWhenPointerLeavesTheWindow) {
    Mouse(WM_MOUSEMOVE, CentreOf(L"kefubtn"));
    ASSERT_TRUE(PumpUntil(window, [this] {
        HWND tip = ToolTipOf(window.Handle());
        return tip != nullptr && ::IsWindowVisible(tip);
    }));
    ::PostMessageW(window.Handle(), WM_MOUSELEAVE, 0, 0);
    PumpPending(window);
    EXPECT_FALSE(::IsWindowVisible(ToolTipOf(window.Handle())));
}

TEST_F(GameWindowInputTest, NoToolTipOverControlsWithoutOne) {
    // Every shipped button has one; the title bar's gap has none.
    Mouse(WM_MOUSEMOVE, kGap);
    // Longer than the hover delay that would bring a tooltip up: a tooltip
    // that does not come sends nothing to wait for.
    PumpUntil(window, [] { return false; }, 900);
    HWND tip = ToolTipOf(window.Handle());
    EXPECT_TRUE(tip == nullptr || !::IsWindowVisible(tip));
}

TEST(LayeredWindowTest, BecomesLayeredAtTheFirstPaint) {
    LayoutTestWindow window;
    ASSERT_TRUE(window.Create(10, 10, 100, 100, true));
    ASSERT_TRUE(window.Build(ReadSkinDocument("login.xml")));
    ASSERT_TRUE(window.Manager().IsBackgroundTransparent());
    // Building the layout already makes the background count as transparent, but the extended
    // style is not there yet. The same test after the forced paint shows that painting is what
    // adds it.
    EXPECT_EQ(0, ::GetWindowLongW(window.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    ::InvalidateRect(window.Handle(), nullptr, FALSE);
    ::UpdateWindow(window.Handle());
    EXPECT_NE(0, ::GetWindowLongW(window.Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    EXPECT_EQ(nullptr, window.Manager().GetFocus()) << "no button has the focus after the first paint";
}

}  // namespace
}  // namespace layout_test
