// The game window's keys between its buttons and its page, pressed on the
// keyboard (SendInput) with the game window in front; the scripted browser's
// page is a focusable window, so "the focus is in the page" is real. Also
// what a screen reader in this process finds and hears: the browser's
// window as the last child, the title's change.
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "tests/game/GameWindowFixture.h"
#include "tests/support/RealInput.h"
#include "ui/ComPtr.h"

namespace {

using window_test::PumpQueued;
using window_test::PumpUntil;

class GameWindowKeys : public game_test::GameWindowTest {
protected:
    void SetUp() override {
        game_test::GameWindowTest::SetUp();
        ::SetForegroundWindow(hWnd);
        ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == hWnd && ::GetFocus() == hWnd; }))
            << "the game window is not in front with the focus";
    }
    void TearDown() override {
        // A key left down by a failed case must not reach the next one.
        SendKeyInput(VK_SHIFT, KEYEVENTF_KEYUP);
        game_test::GameWindowTest::TearDown();
    }

    std::wstring FocusName() {
        CControlUI* focus = frame->GetPaintManager().GetFocus();
        return focus != nullptr ? focus->GetName().Str() : L"(none)";
    }
    bool FocusIsInThePage() { return ::GetFocus() == browser.PageWindow(); }
    bool FocusIsOn(const wchar_t* name) { return ::GetFocus() == hWnd && FocusName() == name; }
    bool CuesShown() { return (::SendMessageW(hWnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0; }
};

TEST_F(GameWindowKeys, F6GoesIntoThePageAndBackToTheFirstButtonWithItsCue) {
    ASSERT_NE(browser.PageWindow(), nullptr);
    PressKeyWithInput(VK_F6);
    ASSERT_TRUE(PumpUntil([&] { return FocusIsInThePage(); })) << "F6 did not go into the page";
    EXPECT_EQ(FocusName(), L"(none)");
    ASSERT_TRUE(PumpQueued());

    log.Clear();
    PressKeyWithInput(VK_F6);
    ASSERT_TRUE(PumpUntil([&] { return FocusIsOn(L"kefubtn"); })) << "F6 in the page; focus " << FocusName();
    EXPECT_TRUE(CuesShown());
    // Taken before the browser: the page's keyboard handling never saw it
    // go down (WM_KEYDOWN, 256).
    EXPECT_EQ(log.StartingWith(L"TranslateAccelerator 256").size(), 0u);
}

// The last button, then Tab: the page. Shift+Tab from the first: the page.
TEST_F(GameWindowKeys, TabPastTheLastButtonGoesIntoThePage) {
    const wchar_t* const order[] = {L"kefubtn", L"refreshbtn", L"minbtn", L"restorebtn", L"closebtn"};
    for (const wchar_t* expected : order) {
        PressKeyWithInput(VK_TAB);
        ASSERT_TRUE(PumpUntil([&] { return FocusIsOn(expected); })) << "Tab did not reach " << std::wstring(expected) << "; focus " << FocusName();
    }
    PressKeyWithInput(VK_TAB);
    ASSERT_TRUE(PumpUntil([&] { return FocusIsInThePage(); })) << "Tab past the last stayed with " << FocusName();

    PressKeyWithInput(VK_F6);
    ASSERT_TRUE(PumpUntil([&] { return FocusIsOn(L"kefubtn"); }));
    SendKeyInput(VK_SHIFT, 0);
    PressKeyWithInput(VK_TAB);
    SendKeyInput(VK_SHIFT, KEYEVENTF_KEYUP);
    EXPECT_TRUE(PumpUntil([&] { return FocusIsInThePage(); })) << "Shift+Tab before the first stayed";
}

// Tab inside the page is the page's: it reaches the page as a character.
TEST_F(GameWindowKeys, TabInThePageIsThePages) {
    PressKeyWithInput(VK_F6);
    ASSERT_TRUE(PumpUntil([&] { return FocusIsInThePage(); }));
    PressKeyWithInput(VK_TAB);
    PressKeyWithInput('A');
    ASSERT_TRUE(PumpUntil([&] {
        wchar_t text[16] = {};
        ::GetWindowTextW(browser.PageWindow(), text, 16);
        return std::wstring(text) == L"\ta";
    })) << "the page did not get Tab";
    EXPECT_TRUE(FocusIsInThePage());
}

VARIANT Child(LONG id) {
    VARIANT child;
    ::VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

TEST_F(GameWindowKeys, AReaderFindsTheButtonsAndThenTheBrowsersWindow) {
    ComPtr<IAccessible> object;
    ASSERT_EQ(::AccessibleObjectFromWindow(hWnd, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                           object.ReceiveVoid()),
              S_OK);
    LONG count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    ASSERT_EQ(count, 6) << "five visible buttons and the browser's window";
    ComPtr<IDispatch> browserChild;
    ASSERT_EQ(object->get_accChild(Child(6), browserChild.Receive()), S_OK);
    ComPtr<IAccessible> browserObject = browserChild.As<IAccessible>(IID_IAccessible);
    ASSERT_TRUE(browserObject);
    HWND found = nullptr;
    ASSERT_EQ(::WindowFromAccessibleObject(browserObject.Get(), &found), S_OK);
    EXPECT_EQ(found, browser.InPlaceWindow());

    LONG x = 0, y = 0, cx = 0, cy = 0;
    ASSERT_EQ(object->accLocation(&x, &y, &cx, &cy, Child(6)), S_OK);
    RECT rect = {};
    ::GetWindowRect(browser.InPlaceWindow(), &rect);
    EXPECT_EQ(x, rect.left);
    EXPECT_EQ(cx, rect.right - rect.left);

    ScopedBstr name;
    ASSERT_EQ(object->get_accName(Child(CHILDID_SELF), name.Receive()), S_OK);
    EXPECT_STREQ(name.Text(), L"Quilvar");
}

std::vector<LONG>& NameChanges() {
    static std::vector<LONG> changes;
    return changes;
}
void CALLBACK RecordNameChange(HWINEVENTHOOK, DWORD, HWND, LONG object, LONG child, DWORD, DWORD) {
    if (object == OBJID_CLIENT) NameChanges().push_back(child);
}

TEST_F(GameWindowKeys, ANewTitleIsToldAsTheClientObjectsNameChange) {
    NameChanges().clear();
    const HWINEVENTHOOK hook = ::SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_NAMECHANGE, nullptr,
                                                 RecordNameChange, ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    ::SetWindowTextW(hWnd, L"另一个标题");
    PumpUntil([&] { return !NameChanges().empty(); });
    ::UnhookWinEvent(hook);
    EXPECT_EQ(NameChanges(), std::vector<LONG>{CHILDID_SELF});
}

}  // namespace
