// The login web panel of the real client, watched from outside: where it
// lies over the login window and how it follows it, its see-through colour,
// what the address trailer makes of it, its loss to Escape, and the whole
// program's end after the hand-over to the game window.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/support/AsciiText.h"
#include "tests/e2e/support/ClientCopies.h"
#include "tests/e2e/support/ClientLocation.h"
#include "tests/e2e/support/ClientProcess.h"
#include "tests/e2e/support/OutsideView.h"
#include "tests/e2e/support/Polling.h"
#include "tests/support/LoopbackHttpServer.h"

namespace e2e {
namespace {

// The shipped configuration's loginWebRect "704,185,1323,660".
constexpr POINT kPanelOffset = {704, 185};
constexpr SIZE kPanelSize = {619, 475};
constexpr RECT kMinimiseButton = {1239, 144, 1276, 180};
constexpr RECT kCloseButton = {1284, 144, 1321, 180};
constexpr POINT kBackgroundPoint = {300, 400};
// WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_SYSMENU.
constexpr DWORD kPanelStyle = 0x94080000;

const wchar_t kWindowClass[] = L"Quilvar";
const wchar_t kLoginTitle[] = L"Corvanth";
const wchar_t kPanelTitle[] = L"VeskWindow";
const wchar_t kGameTitle[] = L"Quilvar";
// Long enough for a navigation that is going to be announced to arrive; a
// navigation that is not going to happen announces nothing to wait for.
constexpr DWORD kQuietMs = 3000;

POINT CentreOf(const RECT& rect) {
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

bool IsPlacedAt(HWND panel, HWND login, POINT offset, SIZE size) {
    const RECT p = WindowRectOf(panel);
    const RECT l = WindowRectOf(login);
    return p.left == l.left + offset.x && p.top == l.top + offset.y && p.right - p.left == size.cx &&
           p.bottom - p.top == size.cy;
}

bool IsAtOffsetFrom(HWND panel, HWND login) { return IsPlacedAt(panel, login, kPanelOffset, kPanelSize); }

std::string Describe(HWND panel, HWND login) {
    const RECT p = WindowRectOf(panel);
    const RECT l = WindowRectOf(login);
    return "panel (" + std::to_string(p.left) + ", " + std::to_string(p.top) + ") " +
           std::to_string(p.right - p.left) + " x " + std::to_string(p.bottom - p.top) + ", login (" +
           std::to_string(l.left) + ", " + std::to_string(l.top) + ")";
}

class WebPanelTest : public ::testing::Test {
protected:
    // Starts the client and waits for its login window; unless the client
    // hands over at once, also for the login window's first paint.
    void StartClient(const std::wstring& path = BuiltClientPath(), bool handsOverAtOnce = false) {
        m_client = std::make_unique<ClientProcess>(path);
        ASSERT_TRUE(m_client->IsStarted()) << "CreateProcessW failed with " << m_client->StartError();
        ASSERT_TRUE(WaitUntil([&] {
            m_hLogin = LoginWindow();
            return m_hLogin != nullptr || !m_client->IsRunning();
        })) << "no login window appeared";
        ASSERT_NE(m_hLogin, nullptr) << "the client ended";
        if (handsOverAtOnce) return;
        // The layered style comes with the first paint, and only then are
        // the login window's controls laid out.
        ASSERT_TRUE(WaitUntil([&] { return (ExtendedStyleOf(m_hLogin) & WS_EX_LAYERED) != 0; }))
            << "the login window was never painted";
    }

    // Starts a copy of the client with that trailer text.
    void StartCopy(const std::string& trailer, bool handsOverAtOnce = false) {
        const ClientCopy copy = m_copies.WithTrailer(trailer);
        ASSERT_TRUE(copy.IsMade()) << copy.failure;
        ASSERT_NO_FATAL_FAILURE(StartClient(copy.path, handsOverAtOnce));
    }

    HWND LoginWindow() const {
        for (HWND window : m_client->WindowsOfClass(kWindowClass)) {
            if (OwnerOf(window) == nullptr && TextOf(window) == kLoginTitle) return window;
        }
        return nullptr;
    }

    // The login window's panel, once it lies at its offset.
    HWND WaitForPlacedPanel() const {
        HWND found = nullptr;
        WaitUntil([&] {
            found = Panel();
            return found != nullptr && IsAtOffsetFrom(found, m_hLogin);
        });
        return found;
    }

    HWND Panel() const {
        for (HWND window : m_client->WindowsOfClass(kWindowClass)) {
            if (OwnerOf(window) == m_hLogin && TextOf(window) == kPanelTitle) return window;
        }
        return nullptr;
    }

    HWND GameWindow() const {
        for (HWND window : m_client->WindowsOfClass(kWindowClass)) {
            if (OwnerOf(window) == nullptr && TextOf(window) == kGameTitle) return window;
        }
        return nullptr;
    }

    bool WaitForIconic(bool iconic) const {
        return WaitUntil([&] { return !::IsWindow(m_hLogin) || (::IsIconic(m_hLogin) != FALSE) == iconic; });
    }

    // A trailer whose login page is served: with nothing listening, the
    // panel shows the offline view and asks again every few seconds, and a
    // case that drags the login window meets those retries in the middle.
    std::string ServedTrailer() const {
        return Narrow(m_loginServer.Url(L"/login/page")) + "|http://127.0.0.1:9/help";
    }

    LoopbackHttpServer m_loginServer;
    // Declared first, so the clients are gone before their copies are deleted.
    ClientCopies m_copies{BuiltClientPath()};
    std::unique_ptr<ClientProcess> m_client;
    HWND m_hLogin = nullptr;
};

TEST_F(WebPanelTest, LiesAtItsOffsetOverTheCentredLoginWindowAsALayeredPopup) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    const HWND panel = WaitForPlacedPanel();
    ASSERT_NE(panel, nullptr) << "no panel at its offset";

    EXPECT_EQ(ClassNameOf(panel), kWindowClass);
    EXPECT_EQ(ClientSizeOf(panel).cx, kPanelSize.cx) << "the panel should have no frame";
    EXPECT_EQ(ClientSizeOf(panel).cy, kPanelSize.cy);
    EXPECT_TRUE(::IsWindowVisible(panel));
    EXPECT_EQ(StyleOf(panel), kPanelStyle) << std::hex << StyleOf(panel);
    const DWORD exStyle = ExtendedStyleOf(panel);
    EXPECT_NE(exStyle & WS_EX_LAYERED, 0u) << std::hex << exStyle;
    EXPECT_EQ(exStyle & WS_EX_APPWINDOW, 0u) << "no taskbar button for the panel";

    COLORREF key = 0;
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(::GetLayeredWindowAttributes(panel, &key, &alpha, &flags));
    EXPECT_EQ(key, 0x0000FF00u);
    EXPECT_EQ(flags, static_cast<DWORD>(LWA_COLORKEY));
}

// The panel's only child windows are its browser's.
bool HasBrowserWindow(HWND panel) { return panel != nullptr && ::GetWindow(panel, GW_CHILD) != nullptr; }

TEST_F(WebPanelTest, TheLoginWindowIsPaintedBeforeThePanelMakesItsBrowser) {
    m_client = std::make_unique<ClientProcess>(BuiltClientPath());
    ASSERT_TRUE(m_client->IsStarted());
    // Watched closely: loading the browser's engine takes far longer than
    // one look, so a browser made first is seen before the layered login.
    bool browserBeforeSkin = false;
    const bool painted = WaitUntilPolledEvery(1, [&] {
        m_hLogin = LoginWindow();
        const bool layered = m_hLogin != nullptr && (ExtendedStyleOf(m_hLogin) & WS_EX_LAYERED) != 0;
        if (!layered && HasBrowserWindow(m_hLogin != nullptr ? Panel() : nullptr)) browserBeforeSkin = true;
        return layered || !m_client->IsRunning();
    });
    ASSERT_TRUE(painted && m_client->IsRunning()) << "the login window was never painted";
    EXPECT_FALSE(browserBeforeSkin) << "the panel made its browser before the login window's first paint";

    // The browser still comes, at the panel's own first paint.
    EXPECT_TRUE(WaitUntil([&] { return HasBrowserWindow(Panel()); })) << "the panel never made its browser";
    EXPECT_NE(WaitForPlacedPanel(), nullptr);
}

TEST_F(WebPanelTest, FollowsADragOfTheLoginWindow) {
    ASSERT_NO_FATAL_FAILURE(StartCopy(ServedTrailer()));
    const HWND panel = WaitForPlacedPanel();
    ASSERT_NE(panel, nullptr);
    const RECT before = WindowRectOf(m_hLogin);

    ASSERT_TRUE(DragWithMouse(m_hLogin, kBackgroundPoint, POINT{-90, -60})) << "the login window did not move";

    EXPECT_EQ(WindowRectOf(m_hLogin).left, before.left - 90);
    EXPECT_TRUE(WaitUntil([&] { return IsAtOffsetFrom(panel, m_hLogin); })) << Describe(panel, m_hLogin);
    EXPECT_EQ(Panel(), panel) << "the same panel throughout";
}

// A panel rectangle at the login window's top-left corner: its offsets are
// 0, 0, and still they are the ones recorded. The copy's configuration
// keeps its length: the shorter value is padded inside the element.
TEST_F(WebPanelTest, APanelAtTheCornerStaysThereAndKeepsItsSizeThroughMoves) {
    const ClientCopy copy = m_copies.WithConfigText("<loginWebRect value=\"704,185,1323,660\"/>",
                                                    "<loginWebRect value=\"0,0,619,475\"     />", ServedTrailer());
    ASSERT_TRUE(copy.IsMade()) << copy.failure;
    ASSERT_EQ(copy.patchedPlaces, 1);
    ASSERT_NO_FATAL_FAILURE(StartClient(copy.path));
    const POINT corner = {0, 0};
    // Beside the panel, which now lies where the usual background point is.
    const POINT background = {900, 600};
    HWND panel = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        panel = Panel();
        return panel != nullptr && IsPlacedAt(panel, m_hLogin, corner, kPanelSize);
    })) << "no panel at the corner: " << (panel != nullptr ? Describe(panel, m_hLogin) : "none");

    for (const POINT& move : {POINT{-90, -60}, POINT{40, 30}}) {
        ASSERT_TRUE(DragWithMouse(m_hLogin, background, move)) << "the login window did not move";
        EXPECT_TRUE(WaitUntil([&] { return IsPlacedAt(panel, m_hLogin, corner, kPanelSize); }))
            << Describe(panel, m_hLogin);
    }
}

TEST_F(WebPanelTest, GoesAlongWhenTheLoginWindowIsMinimisedAndComesBackOnRestore) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    const HWND panel = WaitForPlacedPanel();
    ASSERT_NE(panel, nullptr);
    const RECT before = WindowRectOf(m_hLogin);

    ClickWithMouse(m_hLogin, CentreOf(kMinimiseButton));
    ASSERT_TRUE(WaitForIconic(true));
    // The window counts as minimised a moment before it is moved off the
    // screen: wait for both the move and the panel following it.
    const RECT work = WorkArea();
    const auto panelOffScreen = [&] {
        const RECT placed = WindowRectOf(panel);
        RECT onScreen = {};
        return ::IntersectRect(&onScreen, &placed, &work) == FALSE;
    };
    EXPECT_TRUE(WaitUntil([&] { return IsAtOffsetFrom(panel, m_hLogin) && panelOffScreen(); }))
        << "the panel stayed on the screen: " << Describe(panel, m_hLogin);

    // No taskbar here to restore a window by: the restore is the system's
    // command.
    PostSystemCommand(m_hLogin, SC_RESTORE);
    ASSERT_TRUE(WaitForIconic(false));
    const auto loginBack = [&] {
        const RECT now = WindowRectOf(m_hLogin);
        return now.left == before.left && now.top == before.top;
    };
    EXPECT_TRUE(WaitUntil([&] { return loginBack() && IsAtOffsetFrom(panel, m_hLogin); }))
        << Describe(panel, m_hLogin);
}

// The demo port: no page is served there, but an address that holds the
// keyword is handed over before any request, so a game window shows which
// address became the login page.
constexpr char kKeywordPage[] = "http://127.0.0.1:18631/client/login?client=pc";

TEST_F(WebPanelTest, ATrailerWithoutABarGivesNoPageAndNoMessage) {
    ASSERT_NO_FATAL_FAILURE(StartCopy(kKeywordPage));
    ASSERT_NE(WaitForPlacedPanel(), nullptr);

    WaitUntil([&] { return GameWindow() != nullptr; }, kQuietMs);
    EXPECT_EQ(GameWindow(), nullptr) << "the text without a bar became the login page";
    EXPECT_EQ(FindMessageBox(m_client->Id(), L"提示"), nullptr) << "nothing should be reported";
    EXPECT_TRUE(::IsWindowVisible(m_hLogin));
    EXPECT_TRUE(m_client->IsRunning());
}

TEST_F(WebPanelTest, ATrailerBeginningWithABarMakesTheAddressBehindItTheLoginPage) {
    ASSERT_NO_FATAL_FAILURE(StartCopy(std::string("|") + kKeywordPage, true));

    EXPECT_TRUE(WaitUntil([&] { return GameWindow() != nullptr && ::IsZoomed(GameWindow()); }))
        << "the address behind the bar was not opened";
    EXPECT_FALSE(::IsWindowVisible(m_hLogin));
    EXPECT_EQ(FindMessageBox(m_client->Id(), L"提示"), nullptr);
}

// The request target as bytes: a browser may send characters outside ASCII
// as they are or percent-encoded, and both stand for the same bytes.
std::string PercentDecoded(const std::string& text) {
    std::string bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            bytes.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            bytes.push_back(text[i]);
        }
    }
    return bytes;
}

TEST_F(WebPanelTest, ALoginAddressOutsideAsciiReachesTheServerWhole) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    // "/登录/é?q=ü" as the tools stamp it, in UTF-8.
    const std::string path = "/\xE7\x99\xBB\xE5\xBD\x95/\xC3\xA9?q=\xC3\xBC";
    ASSERT_NO_FATAL_FAILURE(StartCopy(Narrow(server.Url(L"")) + path + "|http://127.0.0.1:9/ServiceCenter"));

    std::string target;
    ASSERT_TRUE(WaitUntil([&] {
        for (const std::string& line : server.RequestLines()) {
            const std::size_t end = line.rfind(' ');
            if (line.compare(0, 4, "GET ") == 0 && end != std::string::npos && end > 4) {
                target = line.substr(4, end - 4);
                return true;
            }
        }
        return false;
    })) << "the login page was never asked for";
    // The browser makes the request line from the wide address: Windows'
    // sends it as UTF-8, Wine's in the ANSI code page. Either way every
    // character of the stamped address is there, in its place.
    const std::wstring widePath = L"/登录/é?q=ü";
    char ansi[64] = {};
    ::WideCharToMultiByte(CP_ACP, 0, widePath.c_str(), -1, ansi, sizeof ansi, nullptr, nullptr);
    const std::string received = PercentDecoded(target);
    EXPECT_TRUE(received == path || received == ansi)
        << "the request line was GET " << target << "; expected the bytes of /登录/é?q=ü in UTF-8 or in code page "
        << ::GetACP();
}

// Keys pressed on the keyboard, where the system's focus is once the
// program is up: on the login window, not on its panel.
TEST_F(WebPanelTest, ARealEscapeRightAfterStartUpKeepsThePanel) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    const HWND panel = WaitForPlacedPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return HasBrowserWindow(panel); })) << "the panel never made its browser";
    ASSERT_TRUE(AnswersMessages(panel));

    PressKeyWithInput(VK_ESCAPE);
    // Tab and Enter, pressed after it, minimise the login window only once
    // it has the keys (Tab focuses minbtn); then Escape has been handled as
    // well.
    PressKeyWithInput(VK_TAB);
    PressKeyWithInput(VK_RETURN);
    EXPECT_TRUE(WaitForIconic(true)) << "the keys did not reach the login window";
    EXPECT_TRUE(::IsWindow(panel)) << "Escape closed the panel";
    EXPECT_EQ(Panel(), panel);
    EXPECT_TRUE(m_client->IsRunning());
}

class FocusInThePageTest : public WebPanelTest {
protected:
    // Starts the client and clicks into the login page, as a player who is
    // about to type into its form.
    void StartAndClickIntoThePage() {
        ASSERT_NO_FATAL_FAILURE(StartClient());
        m_hPanel = WaitForPlacedPanel();
        ASSERT_NE(m_hPanel, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return HasBrowserWindow(m_hPanel); })) << "the panel never made its browser";
        ASSERT_TRUE(AnswersMessages(m_hPanel));
        ClickWithMouse(m_hPanel, POINT{kPanelSize.cx / 2, kPanelSize.cy / 2});
        ASSERT_TRUE(WaitUntil([&] {
            const HWND focus = FocusOfThreadOf(m_hPanel);
            return focus == m_hPanel || ::IsChild(m_hPanel, focus);
        })) << "the click gave the page no focus";
    }

    HWND m_hPanel = nullptr;
};

// Escape is no close request for the panel: whatever the player typed into
// the login page stays. The login window goes on as before.
TEST_F(FocusInThePageTest, EscapeToThePanelLeavesItInPlace) {
    ASSERT_NO_FATAL_FAILURE(StartAndClickIntoThePage());
    const HWND panel = m_hPanel;

    PressKeyWithInput(VK_ESCAPE);
    // Behind the key in the same input queue: when the minimise has
    // happened, the key was handled.
    ClickWithMouse(m_hLogin, CentreOf(kMinimiseButton));
    ASSERT_TRUE(WaitForIconic(true)) << "the minimise button stopped working";
    EXPECT_TRUE(::IsWindow(panel)) << "Escape closed the panel";
    EXPECT_EQ(Panel(), panel);

    // No taskbar here to restore a window by: the restore is the system's
    // command.
    PostSystemCommand(m_hLogin, SC_RESTORE);
    ASSERT_TRUE(WaitForIconic(false));
    EXPECT_TRUE(WaitUntil([&] { return IsAtOffsetFrom(panel, m_hLogin); })) << Describe(panel, m_hLogin);
    EXPECT_TRUE(::IsWindowVisible(panel));
    EXPECT_TRUE(m_client->IsRunning());
}

TEST_F(FocusInThePageTest, EscapeKeepsThePanelAndItsPage) {
    ASSERT_NO_FATAL_FAILURE(StartAndClickIntoThePage());

    PressKeyWithInput(VK_ESCAPE);
    // Nothing announces a key that did nothing: a closing panel would be
    // gone long before this.
    WaitUntil([&] { return !::IsWindow(m_hPanel); }, kQuietMs);
    EXPECT_TRUE(::IsWindow(m_hPanel)) << "Escape closed the panel, and the page with it";
    EXPECT_EQ(Panel(), m_hPanel);
    EXPECT_TRUE(::IsWindowVisible(m_hPanel));
    EXPECT_TRUE(m_client->IsRunning());
}

// Alt+F4 with the focus in the page is the player's request to quit.
TEST_F(FocusInThePageTest, AltF4EndsTheProgramWithExitCodeZero) {
    ASSERT_NO_FATAL_FAILURE(StartAndClickIntoThePage());

    PressKeyWithInput(VK_F4, true);

    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(m_client->WaitForExit(kDefaultDeadlineMs, exitCode))
        << "the client kept running; the panel is " << (::IsWindow(m_hPanel) ? "still there" : "gone");
    EXPECT_EQ(exitCode, 0u);
}

// A close request for the panel from outside, before the hand-over, as the
// system or another program sends it: the login window's close, as its
// close button's.
TEST_F(WebPanelTest, ACloseRequestForThePanelEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    const HWND panel = WaitForPlacedPanel();
    ASSERT_NE(panel, nullptr);

    ::PostMessageW(panel, WM_CLOSE, 0, 0);

    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(m_client->WaitForExit(kDefaultDeadlineMs, exitCode))
        << "the client kept running; the panel is " << (::IsWindow(panel) ? "still there" : "gone");
    EXPECT_EQ(exitCode, 0u);
}

// Wine shows each notification-area icon as a window of its own.
const wchar_t kTrayIconClass[] = L"__winex11_tray_icon";

TEST_F(WebPanelTest, AConfirmedExitFromTheGameWindowTakesTheWholeProgramDown) {
    const std::size_t iconsBefore = WindowsOfClassAnywhere(kTrayIconClass).size();
    // The login page itself holds the keyword: the panel hands over as soon
    // as its browser announces it.
    ASSERT_NO_FATAL_FAILURE(StartCopy(std::string(kKeywordPage) + "|http://127.0.0.1:18631/ServiceCenter", true));
    HWND game = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        game = GameWindow();
        return game != nullptr && ::IsZoomed(game) && !::IsWindowVisible(m_hLogin);
    })) << "no hand-over to the game window";
    ASSERT_TRUE(WaitUntil([&] { return WindowsOfClassAnywhere(kTrayIconClass).size() == iconsBefore + 1; }))
        << "the game window's icon never appeared";
    const HWND panel = Panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(::IsWindowVisible(panel));

    // The player's close: Alt+F4 on the game window in front.
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == game; })) << "the game window is not in front";
    PressKeyWithInput(VK_F4, true);
    const HWND box = m_client->WaitForMessageBox(L"提示", kDefaultDeadlineMs);
    ASSERT_NE(box, nullptr) << "no exit confirmation";
    EXPECT_EQ(MessageBoxText(box), L"正在游戏是否退出？");
    ASSERT_TRUE(PressMessageBoxButton(box, IDYES));

    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(m_client->WaitForExit(kDefaultDeadlineMs, exitCode)) << "the client kept running";
    EXPECT_EQ(exitCode, 0u);
    EXPECT_FALSE(::IsWindow(m_hLogin));
    EXPECT_FALSE(::IsWindow(panel));
    EXPECT_FALSE(::IsWindow(game));
    EXPECT_TRUE(WaitUntil([&] { return WindowsOfClassAnywhere(kTrayIconClass).size() == iconsBefore; }))
        << "the icon outlived the program";
}

// After the hand-over the hidden panel is no way out of the game: a close
// request for it, which only the system or another program can send to a
// hidden window, leaves the program as it was. The game window's close,
// queued behind it the same way, shows that it was handled.
TEST_F(WebPanelTest, AfterTheHandOverTheHiddenPanelIgnoresACloseRequest) {
    ASSERT_NO_FATAL_FAILURE(StartCopy(std::string(kKeywordPage) + "|http://127.0.0.1:18631/ServiceCenter", true));
    HWND game = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        game = GameWindow();
        return game != nullptr && ::IsZoomed(game) && !::IsWindowVisible(m_hLogin);
    })) << "no hand-over to the game window";
    const HWND panel = Panel();
    ASSERT_NE(panel, nullptr);

    ::PostMessageW(panel, WM_CLOSE, 0, 0);
    ::PostMessageW(game, WM_CLOSE, 0, 0);

    const HWND box = m_client->WaitForMessageBox(L"提示", kDefaultDeadlineMs);
    ASSERT_NE(box, nullptr) << "no exit confirmation; the game window is " << (::IsWindow(game) ? "there" : "gone");
    EXPECT_TRUE(::IsWindow(panel)) << "the hidden panel closed";
    EXPECT_FALSE(::IsWindowVisible(panel));
    EXPECT_TRUE(::IsWindow(m_hLogin));
    EXPECT_TRUE(::IsWindow(game));
    ASSERT_TRUE(PressMessageBoxButton(box, IDNO));
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(box); }));
    EXPECT_TRUE(m_client->IsRunning());
}

}  // namespace
}  // namespace e2e
