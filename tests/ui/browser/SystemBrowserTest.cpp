// The control hosting the system's own browser, in a real window, asking a
// loopback server for its pages. Under Wine without an HTML engine every
// page ends in NavigateError, which is what these tests wait for.
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/ui/browser/BrowserTestSupport.h"
#include "tests/support/CallLog.h"
#include "ui/WebBrowserUI.h"

namespace {

const DWORD kPageTimeoutMs = 20000;

class SystemBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.IsListening());
        homePage = server.Url(L"/home");
        // The window's paint manager owns the control from here on.
        control = new CWebBrowserUI();
        control->SetName(L"WebBrowser");
        control->SetAttribute(L"clsid", L"{8856F961-340A-11D0-A96B-00C04FD705A2}");
        control->SetAttribute(L"autonavi", L"true");
        control->SetAttribute(L"delaycreate", L"true");
        control->SetHomePage(homePage.c_str());
        control->SetWebBrowserEventHandler(&handler);
        window.Manager().AttachDialog(control);
    }

    void PaintFirstTime() {
        ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
        UpdateWindow(window.Handle());
    }

    bool WaitForNavigateError(const std::wstring& url) {
        return PumpMessagesUntil([&] { return !log.StartingWith(L"NavigateError " + url + L" ").empty(); },
                                 kPageTimeoutMs);
    }

    LoopbackHttpServer server;
    CallLog log;
    RecordingHandler handler{log};
    std::wstring homePage;
    BrowserTestWindow window{640, 480};
    CWebBrowserUI* control = nullptr;
};

TEST_F(SystemBrowserTest, CreatedAtTheFirstPaintAndHeardOnlyAfterItsFirstNavigations) {
    EXPECT_EQ(control->GetWebBrowser2(), nullptr) << "nothing before the first paint";
    EXPECT_EQ(GetWindow(window.Handle(), GW_CHILD), nullptr);

    PaintFirstTime();

    ASSERT_NE(control->GetWebBrowser2(), nullptr);
    EXPECT_NE(GetWindow(window.Handle(), GW_CHILD), nullptr) << "the browser's window sits in the paint window";
    ASSERT_TRUE(WaitForNavigateError(homePage)) << "the home page's failure is reported";
    EXPECT_TRUE(server.WasRequested("/home"));
    // about:blank announces itself inside Navigate2, before the connection.
    // A browser that defers a navigation queued behind one in progress (as
    // Wine's does with the home page) announces that one later, connected.
    EXPECT_FALSE(log.Contains(L"BeforeNavigate2 about:blank")) << ::testing::PrintToString(log.Entries());
    EXPECT_LT(log.IndexOf(L"BeforeNavigate2 " + homePage), 1) << "never after the page's own failure";
}

TEST_F(SystemBrowserTest, ALaterNavigationReachesTheHandlerWhichCanPreventTheRequest) {
    PaintFirstTime();
    ASSERT_TRUE(WaitForNavigateError(homePage));
    handler.sCancelWhenUrlContains = L"/blocked";
    const std::wstring blocked = server.Url(L"/blocked");
    const std::wstring allowed = server.Url(L"/allowed");
    log.Clear();

    // First what an uncancelled navigation does, and how long its request takes.
    DWORD start = GetTickCount();
    control->Navigate2(allowed.c_str());
    ASSERT_TRUE(PumpMessagesUntil([&] { return server.WasRequested("/allowed"); }, kPageTimeoutMs));
    DWORD requestDelay = GetTickCount() - start;
    ASSERT_TRUE(WaitForNavigateError(allowed));
    EXPECT_TRUE(log.Contains(L"BeforeNavigate2 " + allowed)) << ::testing::PrintToString(log.Entries());

    control->Navigate2(blocked.c_str());
    ASSERT_TRUE(PumpMessagesUntil([&] { return log.Contains(L"BeforeNavigate2 " + blocked); }, kPageTimeoutMs))
        << "the handler hears the navigation it is to cancel";
    // Several times what the uncancelled request took, and never less than
    // two seconds: a request that is going to come has come by then.
    DWORD grace = requestDelay * 5 > 2000 ? requestDelay * 5 : 2000;
    PumpMessagesUntil([&] { return server.WasRequested("/blocked"); }, grace);
    EXPECT_FALSE(server.WasRequested("/blocked")) << "cancelled: the server sees no request";
    EXPECT_TRUE(log.StartingWith(L"NavigateError " + blocked).empty());
}

// In-process with the system's own browser: only the real control shows
// whether its Navigate2 sends a body at all. The automatic navigation to the
// home page, given a form's body and headers, is a POST that carries them;
// the same without a body stays a plain GET.
TEST_F(SystemBrowserTest, TheHomePageWithAPostIsAskedForWithItsBodyAndHeaders) {
    const std::string form = "user=ann&password=s%26cret&ticket=\x01\x02";
    VARIANT body;
    VariantInit(&body);
    body.vt = VT_ARRAY | VT_UI1;
    body.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(form.size()));
    ASSERT_NE(body.parray, nullptr);
    void* data = nullptr;
    ASSERT_TRUE(SUCCEEDED(SafeArrayAccessData(body.parray, &data)));
    memcpy(data, form.data(), form.size());
    SafeArrayUnaccessData(body.parray);
    VARIANT headers;
    VariantInit(&headers);
    headers.vt = VT_BSTR;
    headers.bstrVal = SysAllocString(L"Content-Type: application/x-www-form-urlencoded\r\n");
    control->SetHomePagePost(NavigationPost::FromEvent(&body, &headers));
    // The control keeps its own copy.
    VariantClear(&body);
    VariantClear(&headers);

    PaintFirstTime();

    ASSERT_TRUE(PumpMessagesUntil([&] { return server.WasRequested("/home"); }, kPageTimeoutMs));
    const std::vector<LoopbackHttpServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/home");
    EXPECT_EQ(requests[0].body, form);
    EXPECT_NE(requests[0].headers.find("Content-Type: application/x-www-form-urlencoded\r\n"), std::string::npos)
        << requests[0].headers;
}

TEST_F(SystemBrowserTest, TheHomePageWithoutABodyIsAPlainGet) {
    VARIANT emptyBody;
    VariantInit(&emptyBody);
    emptyBody.vt = VT_ARRAY | VT_UI1;
    emptyBody.parray = SafeArrayCreateVector(VT_UI1, 0, 0);
    control->SetHomePagePost(NavigationPost::FromEvent(&emptyBody, nullptr));
    VariantClear(&emptyBody);

    PaintFirstTime();

    ASSERT_TRUE(PumpMessagesUntil([&] { return server.WasRequested("/home"); }, kPageTimeoutMs));
    const std::vector<LoopbackHttpServer::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].body, "");
}

TEST_F(SystemBrowserTest, TheBrowserWindowFollowsVisibilityAndGoesWithTheControl) {
    PaintFirstTime();
    ASSERT_TRUE(WaitForNavigateError(homePage));
    HWND hWndBrowser = GetWindow(window.Handle(), GW_CHILD);
    ASSERT_NE(hWndBrowser, nullptr);
    control->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(hWndBrowser));
    control->SetVisible(true);
    EXPECT_TRUE(IsWindowVisible(hWndBrowser));

    // Replacing the root destroys the control, which closes its browser.
    window.Manager().AttachDialog(new CControlUI());
    control = nullptr;
    EXPECT_FALSE(IsWindow(hWndBrowser)) << "no browser window outlives its control";
}

}  // namespace
