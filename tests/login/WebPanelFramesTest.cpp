// Which navigations may hand over, told apart by the frame that navigates:
// the panel's own browser on any address, a frame inside the login page
// only on the login page's own scheme, host and port. The scripted browser
// stands in for the system's, so the frame's dispatch is the test's choice.
#include <gtest/gtest.h>

#include <windows.h>

#include <exdispid.h>

#include <ostream>
#include <string>

#include "app/ClientConfig.h"
#include "login/MicroClientLogin.h"
#include "login/MircroClientWebFrame.h"
#include "tests/support/CallLog.h"
#include "tests/support/EventArguments.h"
#include "tests/support/FakeBrowser.h"
#include "ui/WebBrowserUI.h"
#include "tests/ui/window/WindowTestSupport.h"

namespace {

using window_test::PumpUntil;

const wchar_t kLoginPage[] = L"https://login.test:8443/client/login";
// WS_POPUPWINDOW | WS_CAPTION | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN.
const DWORD kWebFrameStyle = 0x96C80000;

enum class Navigator { PanelBrowser, SubFrame };

struct FrameCase {
    const char* name;
    Navigator navigator;
    const wchar_t* address;
    bool handsOver;
};

void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

class FrameNavigationTest : public ::testing::TestWithParam<FrameCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(registration.IsRegistered());
        GetClientConfig().playGamekeyWord = L"client=pc";
        const HWND login = CMicroClientLogin::GetInstance()->GetHWND();
        CMicroClientLogin::GetInstance()->CenterWindow();
        ::ShowWindow(login, SW_SHOWNORMAL);

        // Made the way the login window makes it, with the page the trailer
        // would have given.
        const RECT& web = GetClientConfig().loginWebRect;
        panel = new CMircroClientWebFrame();
        panel->SetFramePos(web.left, web.top, web.right, web.bottom);
        hPanel = panel->Create(login, L"VeskWindow", kWebFrameStyle, 0, 0, 0, 0, 0);
        ASSERT_NE(hPanel, nullptr);
        CWebBrowserUI* control = static_cast<CWebBrowserUI*>(panel->GetPaintManager().FindControl(L"WebBrowser"));
        ASSERT_NE(control, nullptr);
        control->SetAttribute(L"clsid", kFakeBrowserClsidText);
        control->SetHomePage(kLoginPage);
        control->SetWebBrowserEventHandler(panel);
        panel->ShowWindow(true, true);
        RECT placed = {};
        ::GetWindowRect(login, &placed);
        panel->SetFramePos(placed.left, placed.top, placed.right, placed.bottom);
        ASSERT_TRUE(PumpUntil([&] { return browser.Sink() != nullptr; }, 10000))
            << "the first layout never made the browser";
    }

    void TearDown() override {
        // The panel's end takes the game window along.
        if (::IsWindow(hPanel)) ::DestroyWindow(hPanel);
        window_test::PumpPending();
        ::ShowWindow(CMicroClientLogin::GetInstance()->GetHWND(), SW_HIDE);
    }

    IDispatch* NavigatingFrame() {
        return GetParam().navigator == Navigator::PanelBrowser ? static_cast<IWebBrowser2*>(&browser)
                                                               : static_cast<IWebBrowser2*>(&frame);
    }

    CallLog log;
    FakeBrowser browser{log};
    FakeBrowserRegistration registration{browser, log};
    // A frame inside the page: a browser object of its own, as the system
    // browser passes for a frame's navigation.
    FakeBrowser frame{log};
    CMircroClientWebFrame* panel = nullptr;
    HWND hPanel = nullptr;
};

TEST_P(FrameNavigationTest, HandsOverOnlyForThePanelOrTheLoginPagesOwnSite) {
    EventArgumentBuilder arguments;
    arguments.Dispatch(NavigatingFrame()).TextByReference(GetParam().address).EmptyByReference();
    arguments.EmptyByReference().EmptyByReference().EmptyByReference().Cancel();

    ASSERT_EQ(browser.Fire(DISPID_BEFORENAVIGATE2, arguments.Arguments()), S_OK);

    const bool handedOver = panel->GetPlayFrame() != nullptr;
    EXPECT_EQ(handedOver, GetParam().handsOver);
    EXPECT_EQ(arguments.CancelValue() == VARIANT_TRUE, GetParam().handsOver) << "cancelled exactly when handed over";
    EXPECT_EQ(::IsWindowVisible(hPanel) == FALSE, GetParam().handsOver) << "hidden exactly when handed over";
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameNavigationTest,
    ::testing::Values(
        FrameCase{"PanelOnAnyHost", Navigator::PanelBrowser, L"https://elsewhere.test/?client=pc", true},
        FrameCase{"PanelOnTheLoginHost", Navigator::PanelBrowser, L"https://login.test:8443/play?client=pc", true},
        FrameCase{"SubFrameOnTheLoginHost", Navigator::SubFrame, L"https://login.test:8443/play?client=pc", true},
        FrameCase{"SubFrameOnTheLoginHostInCapitals", Navigator::SubFrame, L"HTTPS://LOGIN.TEST:8443/p?client=pc",
                  true},
        FrameCase{"SubFrameElsewhere", Navigator::SubFrame, L"https://elsewhere.test/?client=pc", false},
        FrameCase{"SubFrameOnAnotherPort", Navigator::SubFrame, L"https://login.test/?client=pc", false},
        FrameCase{"SubFrameOverHttp", Navigator::SubFrame, L"http://login.test:8443/?client=pc", false},
        FrameCase{"SubFrameBehindUserInformation", Navigator::SubFrame,
                  L"https://login.test:8443@elsewhere.test/?client=pc", false},
        FrameCase{"SubFrameOnTheLoginHostWithoutTheKeyword", Navigator::SubFrame,
                  L"https://login.test:8443/news", false}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

}  // namespace
