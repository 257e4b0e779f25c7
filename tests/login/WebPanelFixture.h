// A login web panel made the way the login window makes it, owned by the
// program's real login window, with the system's browser asking a loopback
// server for its pages. The login window is one per process, so it is made
// once and shared; every case gets a fresh panel and leaves no game window.
#pragma once

// Winsock's header must come before the system's main header.
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "login/MircroClientWebFrame.h"

class CWebBrowserUI;

namespace login_test {

// The test executable carries no address trailer, so the panel finds no
// login page of its own: the fixture gives its browser the home page and the
// handler the trailer would have given, before the browser is made.
class HandOverTest : public ::testing::Test {
protected:
    static constexpr const wchar_t* kKeyword = L"client=pc";

    void SetUp() override;
    void TearDown() override;

    // Makes the panel over the shown login window; its browser opens the home
    // page once the panel is first laid out.
    void OpenPanel(const std::wstring& homePage);
    // Opens the panel on the server's "/login" and waits until its browser
    // has asked for it.
    void OpenPanelOnLoginPage();

    CWebBrowserUI* PanelBrowser();
    void NavigatePanel(const std::wstring& address);

    HWND LoginWindow() const;
    // The game window the panel made, or null.
    HWND GameWindow() const;
    // The address the game window's browser was given as its home page.
    std::wstring GameWindowAddress() const;
    // Unowned windows of this thread with the game window's class and title.
    std::vector<HWND> GameWindows() const;
    // How often the server was asked for the path, query included.
    int RequestsFor(const std::string& pathAndQuery) const;
    bool AnyRequestContains(const std::string& text) const;
    // The path and query of an address on the server, as its request line
    // carries them.
    static std::string PathOf(const std::wstring& address);

    LoopbackHttpServer server;
    CMircroClientWebFrame* panel = nullptr;
    HWND hPanel = nullptr;
};

// Generous: a failing case waits this long, a passing one returns at once.
constexpr DWORD kDeadlineMs = 10000;
// How long a request that is going to come may take to come. A request
// that must not come gives nothing to wait for: the browser sends from
// threads of its own and reports nothing it did not send.
constexpr DWORD kRequestGraceMs = 2000;

}  // namespace login_test
