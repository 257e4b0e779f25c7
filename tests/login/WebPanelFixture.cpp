#include "tests/login/WebPanelFixture.h"

#include <ole2.h>

#include "app/ClientConfig.h"
#include "game/MircroClientPlayFrame.h"
#include "login/MicroClientLogin.h"
#include "skin/resource.h"
#include "ui/readers/Markup.h"
#include "ui/WebBrowserUI.h"
#include "tests/ui/window/WindowTestSupport.h"

namespace login_test {

namespace {

using window_test::PumpPending;
using window_test::PumpUntil;

// The creation style the login window gives its panel and itself; the login
// window starts hidden here and each case shows it.
const DWORD kWebFrameStyle = 0x96C80000;
const DWORD kHiddenLoginStyle = kWebFrameStyle & ~WS_VISIBLE;

// As at start-up: OLE, the executable's own resources for the skin, the
// shipped configuration, and the one login window of the process.
class LoginEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        window_test::UseOwnModuleForSkin();
        CMarkup document;
        LoadConfigDocument(document, IDR_CONFIG_DOCUMENT);
        ASSERT_TRUE(ReadClientConfig(document, GetClientConfig()));

        CMicroClientLogin* login = CMicroClientLogin::GetInstance();
        ASSERT_NE(login->Create(nullptr, L"Corvanth", kHiddenLoginStyle, 0, 0, 0, 0, 0), nullptr);
        // The panel the login window made for itself has no page here; the
        // cases make their own. Lost while the login window is hidden, it is
        // not replaced.
        ASSERT_NE(login->GetWebFrame(), nullptr);
        ::DestroyWindow(login->GetWebFrame()->GetHWND());
        PumpPending();
        ASSERT_EQ(login->GetWebFrame(), nullptr);
    }
    void TearDown() override {
        ::DestroyWindow(CMicroClientLogin::GetInstance()->GetHWND());
        PumpPending();
        ::OleUninitialize();
    }
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new LoginEnvironment);

struct GameWindowSearch {
    std::vector<HWND> found;
};

BOOL CALLBACK CollectGameWindow(HWND window, LPARAM context) {
    wchar_t className[64] = {};
    wchar_t title[64] = {};
    ::GetClassNameW(window, className, 64);
    ::GetWindowTextW(window, title, 64);
    if (std::wstring(className) == L"Quilvar" && std::wstring(title) == L"Quilvar" &&
        ::GetWindow(window, GW_OWNER) == nullptr) {
        reinterpret_cast<GameWindowSearch*>(context)->found.push_back(window);
    }
    return TRUE;
}

}  // namespace

void HandOverTest::SetUp() {
    ASSERT_TRUE(server.IsListening());
    GetClientConfig().playGamekeyWord = kKeyword;
    CMicroClientLogin* login = CMicroClientLogin::GetInstance();
    login->CenterWindow();
    ::ShowWindow(LoginWindow(), SW_SHOWNORMAL);
    ASSERT_TRUE(::IsWindowVisible(LoginWindow()));
}

void HandOverTest::TearDown() {
    const HWND game = GameWindow();
    // The panel's end takes the game window along.
    if (::IsWindow(hPanel)) ::DestroyWindow(hPanel);
    EXPECT_TRUE(window_test::PumpQueued());
    EXPECT_FALSE(::IsWindow(game)) << "the game window outlived the panel";
    EXPECT_TRUE(GameWindows().empty());
    ::ShowWindow(LoginWindow(), SW_HIDE);
}

void HandOverTest::OpenPanel(const std::wstring& homePage) {
    const RECT& web = GetClientConfig().loginWebRect;
    panel = new CMircroClientWebFrame();
    panel->SetFramePos(web.left, web.top, web.right, web.bottom);
    hPanel = panel->Create(LoginWindow(), L"VeskWindow", kWebFrameStyle, 0, 0, 0, 0, 0);
    ASSERT_NE(hPanel, nullptr);
    CWebBrowserUI* browser = PanelBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->GetWebBrowser2(), nullptr) << "made before its first layout";
    browser->SetHomePage(homePage.c_str());
    browser->SetWebBrowserEventHandler(panel);
    panel->ShowWindow(true, true);
    RECT login = {};
    ::GetWindowRect(LoginWindow(), &login);
    panel->SetFramePos(login.left, login.top, login.right, login.bottom);
}

void HandOverTest::OpenPanelOnLoginPage() {
    ASSERT_NO_FATAL_FAILURE(OpenPanel(server.Url(L"/login")));
    ASSERT_TRUE(PumpUntil([&] { return RequestsFor("/login") > 0; }, kDeadlineMs))
        << "the panel's browser never asked for its home page";
}

CWebBrowserUI* HandOverTest::PanelBrowser() {
    return static_cast<CWebBrowserUI*>(panel->GetPaintManager().FindControl(L"WebBrowser"));
}

void HandOverTest::NavigatePanel(const std::wstring& address) {
    CWebBrowserUI* browser = PanelBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(browser->GetWebBrowser2(), nullptr) << "the panel's browser was never made";
    browser->Navigate2(address.c_str());
}

HWND HandOverTest::LoginWindow() const { return CMicroClientLogin::GetInstance()->GetHWND(); }

HWND HandOverTest::GameWindow() const {
    if (!::IsWindow(hPanel) || panel->GetPlayFrame() == nullptr) return nullptr;
    return panel->GetPlayFrame()->GetHWND();
}

std::wstring HandOverTest::GameWindowAddress() const {
    if (GameWindow() == nullptr) return L"(no game window)";
    CControlUI* control = panel->GetPlayFrame()->GetPaintManager().FindControl(L"WebBrowser");
    if (control == nullptr) return L"(no browser)";
    return static_cast<CWebBrowserUI*>(control)->GetHomePage().Str();
}

std::vector<HWND> HandOverTest::GameWindows() const {
    GameWindowSearch search;
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectGameWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

int HandOverTest::RequestsFor(const std::string& pathAndQuery) const {
    int count = 0;
    for (const std::string& line : server.RequestLines()) {
        if (line.find(" " + pathAndQuery + " ") != std::string::npos) ++count;
    }
    return count;
}

bool HandOverTest::AnyRequestContains(const std::string& text) const {
    for (const std::string& line : server.RequestLines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string HandOverTest::PathOf(const std::wstring& address) {
    const std::size_t scheme = address.find(L"://");
    const std::size_t path = scheme == std::wstring::npos ? 0 : address.find(L'/', scheme + 3);
    std::string narrow;
    if (path == std::wstring::npos) return narrow;
    for (std::size_t i = path; i < address.size(); ++i) narrow += static_cast<char>(address[i]);
    return narrow;
}

}  // namespace login_test
