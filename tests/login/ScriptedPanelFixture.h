// A login web panel made the way the login window makes it, whose browser
// is the scripted one, so that a case says what the page does (a form sent,
// a redirect that arrived); the game window it hands over to keeps the
// system's browser, which asks the loopback server for the game page.
#pragma once

// Winsock's header must come before the system's main header.
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <exdispid.h>

#include <string>
#include <vector>

#include "app/ClientConfig.h"
#include "game/MircroClientPlayFrame.h"
#include "login/MicroClientLogin.h"
#include "login/MircroClientWebFrame.h"
#include "tests/support/CallLog.h"
#include "tests/support/EventArguments.h"
#include "tests/support/FakeBrowser.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "ui/WebBrowserUI.h"

namespace login_test {

class ScriptedPanelTest : public ::testing::Test {
protected:
    // WS_POPUPWINDOW | WS_CAPTION | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN.
    static const DWORD kWebFrameStyle = 0x96C80000;
    static constexpr DWORD kDeadlineMs = 10000;

    void SetUp() override {
        ASSERT_TRUE(server.IsListening());
        ASSERT_TRUE(registration.IsRegistered());
        GetClientConfig().playGamekeyWord = L"client=pc";
        const HWND login = CMicroClientLogin::GetInstance()->GetHWND();
        CMicroClientLogin::GetInstance()->CenterWindow();
        ::ShowWindow(login, SW_SHOWNORMAL);

        const RECT& web = GetClientConfig().loginWebRect;
        panel = new CMircroClientWebFrame();
        panel->SetFramePos(web.left, web.top, web.right, web.bottom);
        hPanel = panel->Create(login, L"VeskWindow", kWebFrameStyle, 0, 0, 0, 0, 0);
        ASSERT_NE(hPanel, nullptr);
        CWebBrowserUI* control = PanelControl();
        ASSERT_NE(control, nullptr);
        control->SetAttribute(L"clsid", kFakeBrowserClsidText);
        control->SetHomePage(LoginAddress().c_str());
        control->SetWebBrowserEventHandler(panel);
        panel->ShowWindow(true, true);
        RECT placed = {};
        ::GetWindowRect(login, &placed);
        panel->SetFramePos(placed.left, placed.top, placed.right, placed.bottom);
        ASSERT_TRUE(window_test::PumpUntil([&] { return browser.Sink() != nullptr; }, kDeadlineMs))
            << "the first layout never made the browser";
    }

    void TearDown() override {
        // The panel's end takes the game window along.
        if (::IsWindow(hPanel)) ::DestroyWindow(hPanel);
        window_test::PumpPending();
        ::ShowWindow(CMicroClientLogin::GetInstance()->GetHWND(), SW_HIDE);
    }

    std::wstring LoginAddress() const { return server.Url(L"/login"); }
    CWebBrowserUI* PanelControl() {
        return static_cast<CWebBrowserUI*>(panel->GetPaintManager().FindControl(L"WebBrowser"));
    }
    IDispatch* PanelDispatch() { return static_cast<IWebBrowser2*>(&browser); }

    HWND GameWindow() const {
        if (!::IsWindow(hPanel) || panel->GetPlayFrame() == nullptr) return nullptr;
        return panel->GetPlayFrame()->GetHWND();
    }

    // The requests the server saw for that path and query.
    std::vector<LoopbackHttpServer::Request> RequestsFor(const std::string& target) const {
        std::vector<LoopbackHttpServer::Request> found;
        for (const LoopbackHttpServer::Request& request : server.Requests()) {
            if (request.target == target) found.push_back(request);
        }
        return found;
    }

    LoopbackHttpServer server;
    CallLog log;
    FakeBrowser browser{log};
    FakeBrowserRegistration registration{browser, log};
    CMircroClientWebFrame* panel = nullptr;
    HWND hPanel = nullptr;
};

}  // namespace login_test
