// Keys pressed on the keyboard while the focus is in the login page: the
// scripted browser stands in for the system's, with a focusable page window
// that keeps what reaches it, so "the focus is in the page" is real.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "app/ClientConfig.h"
#include "login/MicroClientLogin.h"
#include "login/MircroClientWebFrame.h"
#include "tests/support/CallLog.h"
#include "tests/support/FakeBrowser.h"
#include "tests/support/RealInput.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "ui/WebBrowserUI.h"

namespace {

using window_test::PumpQueued;
using window_test::PumpUntil;

const DWORD kWebFrameStyle = 0x96C80000;

void ClickWithMouse(HWND window) {
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    ClickAtScreenPoint(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    return text;
}

// A panel over the shown login window, made as the login window makes it,
// whose browser is the scripted one; the page is clicked into.
class WebPanelKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registration.IsRegistered());
        CMicroClientLogin* login = CMicroClientLogin::GetInstance();
        login->CenterWindow();
        ::ShowWindow(login->GetHWND(), SW_SHOWNORMAL);

        const RECT& web = GetClientConfig().loginWebRect;
        panel = new CMircroClientWebFrame();
        panel->SetFramePos(web.left, web.top, web.right, web.bottom);
        hPanel = panel->Create(login->GetHWND(), L"VeskWindow", kWebFrameStyle, 0, 0, 0, 0, 0);
        ASSERT_NE(hPanel, nullptr);
        CWebBrowserUI* control = static_cast<CWebBrowserUI*>(panel->GetPaintManager().FindControl(L"WebBrowser"));
        ASSERT_NE(control, nullptr);
        // Before the first layout, which makes the browser.
        control->SetAttribute(L"clsid", kFakeBrowserClsidText);
        control->SetHomePage(L"http://login.test/");
        control->SetWebBrowserEventHandler(panel);
        panel->ShowWindow(true, true);
        RECT placed = {};
        ::GetWindowRect(login->GetHWND(), &placed);
        panel->SetFramePos(placed.left, placed.top, placed.right, placed.bottom);
        ASSERT_TRUE(PumpUntil([&] { return browser.PageWindow() != nullptr; }, 10000))
            << "the panel's first paint never made the browser";

        ClickWithMouse(browser.PageWindow());
        ASSERT_TRUE(PumpUntil([&] { return ::GetFocus() == browser.PageWindow(); }))
            << "the click gave the page no focus";
    }

    void TearDown() override {
        if (::IsWindow(hPanel)) ::DestroyWindow(hPanel);
        window_test::PumpPending();
        ::ShowWindow(CMicroClientLogin::GetInstance()->GetHWND(), SW_HIDE);
        window_test::PumpPending();
    }

    // Declared first so that they outlive the panel and its browser.
    CallLog log;
    FakeBrowser browser{log};
    FakeBrowserRegistration registration{browser, log};
    CMircroClientWebFrame* panel = nullptr;
    HWND hPanel = nullptr;
};

TEST_F(WebPanelKeysTest, TypingTabAndEnterReachThePageAndEscapeLeavesItAsItWas) {
    PressKeyWithInput('A');
    PressKeyWithInput(VK_TAB);
    PressKeyWithInput('B');
    PressKeyWithInput(VK_RETURN);
    PressKeyWithInput(VK_ESCAPE);
    PressKeyWithInput('C');

    // The key after Escape reaching the page shows that Escape was handled.
    ASSERT_TRUE(PumpUntil([&] { return TextOf(browser.PageWindow()).find(L'c') != std::wstring::npos; }))
        << "the page has " << ::testing::PrintToString(TextOf(browser.PageWindow()));
    ASSERT_TRUE(PumpQueued());
    EXPECT_EQ(TextOf(browser.PageWindow()), L"a\tb\r\nc");
    EXPECT_TRUE(::IsWindow(hPanel)) << "Escape closed the panel";
    EXPECT_TRUE(::IsWindowVisible(hPanel));
    EXPECT_EQ(::GetFocus(), browser.PageWindow());
}

}  // namespace
