// A server that is down when the client starts and comes up later, outside
// in: the real client under Wine, with Wine's own browser control, asks a
// loopback port where nothing listens yet (Wine reports the refused
// connection as 0x800C0008), shows its offline view in the browser's place,
// and must ask again by itself, without a restart, once a server listens
// there: from the login panel, and from the game window after a hand-over
// at start-up. What shows from outside is the browser's own child window,
// hidden while the view stands in its place. The codes one by one, the
// schedule and post data are the in-process cases'
// (tests/login/WebPanelOfflineTest.cpp, tests/game/GameWindowOfflineTest.cpp).
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/support/BrowserStandIn.h"
#include "tests/e2e/support/ClientCopies.h"
#include "tests/e2e/support/ClientLocation.h"
#include "tests/e2e/support/ClientProcess.h"
#include "tests/e2e/support/OutsideView.h"
#include "tests/e2e/support/Polling.h"
#include "tests/support/LoopbackHttpServer.h"

namespace e2e {
namespace {

const wchar_t kWindowClass[] = L"Quilvar";
const wchar_t kLoginTitle[] = L"Corvanth";
const wchar_t kPanelTitle[] = L"VeskWindow";
const wchar_t kGameTitle[] = L"Quilvar";
// The first automatic retry comes 2 to 2.5 s after the failure, the second
// 4 to 5 s after that one failed; a refused connection fails at once.
constexpr DWORD kRetryDeadlineMs = 15000;

BOOL CALLBACK CollectChild(HWND child, LPARAM found) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
    return TRUE;
}

// The browser's window is the skinned window's only child window: while it
// is hidden, the offline view stands in its place.
bool BrowserWindowIsHidden(HWND window) {
    std::vector<HWND> children;
    ::EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
    HWND browser = nullptr;
    for (HWND child : children) {
        if (::GetParent(child) == window) browser = child;
    }
    return browser != nullptr && ::IsWindowVisible(browser) == FALSE;
}

bool BrowserWindowIsShown(HWND window) {
    std::vector<HWND> children;
    ::EnumChildWindows(window, CollectChild, reinterpret_cast<LPARAM>(&children));
    for (HWND child : children) {
        if (::GetParent(child) == window && ::IsWindowVisible(child)) return true;
    }
    return false;
}

class ServerOutageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A port that was free a moment ago, with nothing listening on it now.
        {
            LoopbackHttpServer probe;
            ASSERT_TRUE(probe.IsListening());
            m_nPort = probe.Port();
        }
        // An address whose binding fails may be handed to the shell: it
        // must open nothing real.
        m_standIn = std::make_unique<BrowserStandIn>();
        ASSERT_TRUE(m_standIn->Failure().empty()) << m_standIn->Failure();
    }

    std::string Address(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_nPort) + path; }

    void StartClient(const char* loginPath) {
        const ClientCopy copy = m_copies.WithTrailer(Address(loginPath) + "|" + Address("/ServiceCenter"));
        ASSERT_TRUE(copy.IsMade()) << copy.failure;
        m_client = std::make_unique<ClientProcess>(copy.path);
        ASSERT_TRUE(m_client->IsStarted()) << "CreateProcessW failed with " << m_client->StartError();
    }

    HWND FindWindowTitled(const wchar_t* title, bool owned) const {
        for (HWND window : m_client->WindowsOfClass(kWindowClass)) {
            if (TextOf(window) == title && (OwnerOf(window) != nullptr) == owned) return window;
        }
        return nullptr;
    }

    bool WasAskedFor(const char* pathAndQuery) const {
        return m_server != nullptr && m_server->WasRequested(pathAndQuery);
    }

    // Waits until the window shows its view, then brings the server up.
    void BringTheServerUpOnceTheViewIsShownIn(HWND window) {
        ASSERT_TRUE(WaitUntil([&] { return BrowserWindowIsHidden(window) || !m_client->IsRunning(); }))
            << "the window never showed its offline view";
        ASSERT_TRUE(m_client->IsRunning()) << "the client ended";
        m_server = std::make_unique<LoopbackHttpServer>(m_nPort);
        ASSERT_TRUE(m_server->IsListening()) << "the port was taken meanwhile";
    }

    unsigned short m_nPort = 0;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<BrowserStandIn> m_standIn;
    // Declared after the server: the client is gone before the server.
    ClientCopies m_copies{BuiltClientPath()};
    std::unique_ptr<ClientProcess> m_client;
};

TEST_F(ServerOutageTest, TheLoginPanelAsksAgainOnceTheServerIsUp) {
    ASSERT_NO_FATAL_FAILURE(StartClient("/client/login"));
    HWND panel = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        panel = FindWindowTitled(kPanelTitle, true);
        return panel != nullptr || !m_client->IsRunning();
    })) << "no panel";
    ASSERT_NE(panel, nullptr) << "the client ended";
    ASSERT_NO_FATAL_FAILURE(BringTheServerUpOnceTheViewIsShownIn(panel));

    EXPECT_TRUE(WaitUntil([&] { return WasAskedFor("/client/login"); }, kRetryDeadlineMs))
        << "the login page was not asked for again";
    EXPECT_TRUE(WaitUntil([&] { return BrowserWindowIsShown(panel); }))
        << "the page arrived, but the view stayed in its place";
    EXPECT_TRUE(m_client->IsRunning());
    EXPECT_NE(FindWindowTitled(kLoginTitle, false), nullptr) << "the login window went";
}

TEST_F(ServerOutageTest, TheGameWindowAsksAgainOnceTheGameServerIsUp) {
    // The login address holds the keyword: the panel hands over at once, to
    // a game server that is not there yet.
    ASSERT_NO_FATAL_FAILURE(StartClient("/play?client=pc"));
    HWND game = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        game = FindWindowTitled(kGameTitle, false);
        return (game != nullptr && ::IsZoomed(game)) || !m_client->IsRunning();
    })) << "no game window";
    ASSERT_NE(game, nullptr) << "the client ended";
    ASSERT_NO_FATAL_FAILURE(BringTheServerUpOnceTheViewIsShownIn(game));

    EXPECT_TRUE(WaitUntil([&] { return WasAskedFor("/play?client=pc"); }, kRetryDeadlineMs))
        << "the game page was not asked for again";
    EXPECT_TRUE(WaitUntil([&] { return BrowserWindowIsShown(game); }))
        << "the game arrived, but the view stayed in its place";
    EXPECT_TRUE(m_client->IsRunning());
}

}  // namespace
}  // namespace e2e
