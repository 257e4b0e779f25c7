// The game window of the real client and its notification-area icon,
// watched and driven from outside. Every case opens the game window the
// program's own way: the copy's login address holds the game's keyword, so
// the login page is handed over at once. Each starts a fresh client; the
// stand-in browser, where a case uses one, is put back whatever happens.
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/support/AccessibleView.h"
#include "tests/e2e/support/AsciiText.h"
#include "tests/e2e/support/BrowserStandIn.h"
#include "tests/e2e/support/ClientCopies.h"
#include "tests/e2e/support/ClientLocation.h"
#include "tests/e2e/support/ClientProcess.h"
#include "tests/e2e/support/OutsideView.h"
#include "tests/e2e/support/Polling.h"
#include "tests/support/KeyboardCues.h"
#include "tests/support/LoopbackHttpServer.h"
#include "ui/ScopedWin.h"

namespace e2e {
namespace {

const wchar_t kWindowClass[] = L"Quilvar";
const wchar_t kGameTitle[] = L"Quilvar";
// Wine shows each notification-area icon as a window of its own, in the
// process that hosts the tray.
const wchar_t kTrayIconClass[] = L"__winex11_tray_icon";
const wchar_t kBoxCaption[] = L"提示";

// The login address holds the keyword, so the game window opens at once and
// its browser asks for that address. It is served: Wine's browser hands an
// address it cannot reach to the shell's open command, which here is the
// stand-in, and the service addresses would not be the only ones opened.
// The service addresses are only opened through the shell: nothing needs
// to be served there.
const wchar_t kLoginPath[] = L"/client/login?client=pc";
const char kServiceAddress[] = "http://127.0.0.1:18631/ServiceCenter?from=client";
const char kOtherServiceAddress[] = "http://127.0.0.1:18632/ServiceCenter/other";

// The restored client size, and the title bar: six windowless 27-pixel
// buttons at the right end of the top 27 rows; the browser covers the
// client area below the 32-pixel title bar, 2 pixels in from the sides
// and the bottom.
constexpr SIZE kRestoredClient = {1286, 768};
constexpr LONG kButtonSize = 27;
constexpr LONG kServiceButtonFromRight = 135;
constexpr LONG kMinimiseButtonFromRight = 81;
constexpr LONG kMaxRestorePairFromRight = 54;
constexpr LONG kCloseButtonFromRight = 27;
constexpr LONG kTitleBarHeight = 32;
constexpr LONG kBrowserMargin = 2;
// Over the title text: caption band, no control that takes the mouse.
constexpr POINT kTitleTextPoint = {200, 10};

// Long enough for an address that is going to be opened to be recorded;
// nothing announces an address that is not opened, so only a clock can tell.
constexpr DWORD kQuietMs = 3000;

POINT TitleButton(HWND game, LONG leftEdgeFromRight) {
    return POINT{ClientSizeOf(game).cx - leftEdgeFromRight + kButtonSize / 2, kButtonSize / 2};
}

// The browser's window follows the layout, which the toolkit redoes at the
// paint after a change of size: until then the buttons lie where the old
// size put them.
bool IsLaidOutForItsSize(HWND game) {
    const HWND browser = ::FindWindowExW(game, nullptr, L"Shell Embedding", nullptr);
    if (browser == nullptr) return false;
    RECT rect = WindowRectOf(browser);
    POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
    ::MapWindowPoints(nullptr, game, corners, 2);
    const SIZE client = ClientSizeOf(game);
    return corners[0].x == kBrowserMargin && corners[0].y == kTitleBarHeight &&
           corners[1].x == client.cx - kBrowserMargin && corners[1].y == client.cy - kBrowserMargin;
}

std::string Describe(const RECT& rect) {
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ") " +
           std::to_string(rect.right - rect.left) + " x " + std::to_string(rect.bottom - rect.top);
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool CoversTheWorkArea(HWND game) { return ::IsZoomed(game) && SameRect(WindowRectOf(game), WorkArea()); }

// Restored: the client size of the window's creation, centred in the work
// area; halving an odd difference may round either way.
void ExpectRestoredAndCentred(HWND game) {
    EXPECT_FALSE(::IsZoomed(game));
    EXPECT_FALSE(::IsIconic(game));
    const SIZE client = ClientSizeOf(game);
    EXPECT_EQ(client.cx, kRestoredClient.cx);
    EXPECT_EQ(client.cy, kRestoredClient.cy);
    const RECT window = WindowRectOf(game);
    const RECT work = WorkArea();
    const LONG left = work.left + (work.right - work.left - kRestoredClient.cx) / 2;
    const LONG top = work.top + (work.bottom - work.top - kRestoredClient.cy) / 2;
    EXPECT_LE(std::labs(window.left - left), 1L) << Describe(window);
    EXPECT_LE(std::labs(window.top - top), 1L) << Describe(window);
}

bool HasButton(HWND box, int id) { return ::GetDlgItem(box, id) != nullptr; }

// A title-bar button's rectangle in client coordinates.
RECT TitleButtonRect(HWND game, LONG leftEdgeFromRight) {
    const LONG left = ClientSizeOf(game).cx - leftEdgeFromRight;
    return RECT{left, 0, left + kButtonSize, kButtonSize};
}

// The focus cue's two lines at the button's left edge, halfway down, as the
// screen shows them: light outside, dark inside.
bool ShowsTheCue(HWND game, LONG leftEdgeFromRight) {
    const RECT button = TitleButtonRect(game, leftEdgeFromRight);
    const std::vector<DWORD> pixels = ScreenPixelsOf(game, button);
    const std::size_t row = static_cast<std::size_t>(kButtonSize / 2 * kButtonSize);
    return pixels.size() > row + 1 && pixels[row] == 0xFFFFFF && pixels[row + 1] == 0x000000;
}

HWND BrowserWindowOf(HWND game) { return ::FindWindowExW(game, nullptr, L"Shell Embedding", nullptr); }

bool FocusIsInThePage(HWND game) {
    const HWND browser = BrowserWindowOf(game);
    const HWND focus = FocusOfThreadOf(game);
    return browser != nullptr && focus != nullptr && (focus == browser || ::IsChild(browser, focus));
}

std::vector<HWND> TrayIcons() { return WindowsOfClassAnywhere(kTrayIconClass); }

// The player's ways to ask the game window to close.
enum class CloseRequest { AltF4, CloseButton, TrayMenuExit };

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override { m_iconsBefore = TrayIcons(); }

    // Before the client starts: the client and what it starts inherit the
    // stand-in's log.
    void UseBrowserStandIn() {
        m_standIn = std::make_unique<BrowserStandIn>();
        ASSERT_TRUE(m_standIn->Failure().empty()) << m_standIn->Failure();
    }

    // Starts a copy with that trailer and waits for the maximised game
    // window's first paint at its maximised size, and for its icon.
    void StartGame(const std::string& trailer,
                   const ClientProcess::Environment& environment = ClientProcess::Environment()) {
        ASSERT_TRUE(m_server.IsListening()) << "the login page cannot be served";
        m_copy = m_copies.WithTrailer(trailer);
        ASSERT_TRUE(m_copy.IsMade()) << m_copy.failure;
        m_client = std::make_unique<ClientProcess>(m_copy.path, std::wstring(), environment);
        ASSERT_TRUE(m_client->IsStarted()) << "CreateProcessW failed with " << m_client->StartError();
        WaitUntil([&] {
            m_hGame = GameWindow();
            return (m_hGame != nullptr && ::IsZoomed(m_hGame)) || !m_client->IsRunning();
        });
        ASSERT_NE(m_hGame, nullptr) << "no game window";
        ASSERT_TRUE(::IsZoomed(m_hGame)) << "the game window was not maximised";
        ASSERT_TRUE(WaitForLayout()) << "the game window was never painted";
        // A sent message returns only once the paint that laid the window
        // out is over, so keys and clicks find the focus and the buttons.
        ASSERT_TRUE(AnswersMessages(m_hGame));
        ASSERT_TRUE(WaitUntil([&] {
            m_hTrayIcon = NewTrayIcon();
            return m_hTrayIcon != nullptr;
        })) << "the game window's icon never appeared";
    }

    void StartGame() { StartGame(TrailerWithService(kServiceAddress)); }

    std::string LoginAddress() const { return Narrow(m_server.Url(kLoginPath)); }
    std::string TrailerWithService(const char* service) const { return LoginAddress() + "|" + service; }

    HWND GameWindow() const {
        for (HWND window : m_client->WindowsOfClass(kWindowClass)) {
            if (OwnerOf(window) == nullptr && TextOf(window) == kGameTitle) return window;
        }
        return nullptr;
    }

    HWND NewTrayIcon() const {
        for (HWND icon : TrayIcons()) {
            if (std::find(m_iconsBefore.begin(), m_iconsBefore.end(), icon) == m_iconsBefore.end()) return icon;
        }
        return nullptr;
    }

    bool WaitForLayout() const { return WaitUntil([&] { return IsLaidOutForItsSize(m_hGame); }); }

    // Synchronous: when it returns, the click has had its effect. The pair
    // swaps at each click, and the button shown next takes its place only
    // at the paint that follows.
    void ClickMaxRestorePair() const {
        ASSERT_TRUE(WaitForLayout());
        ASSERT_TRUE(WaitUntil([&] { return HasNoPendingPaint(m_hGame); })) << "the game window never painted";
        ASSERT_TRUE(SendClick(m_hGame, TitleButton(m_hGame, kMaxRestorePairFromRight)))
            << "the game window did not answer the click";
    }

    void ClickServiceButton() const { ClickWithMouse(m_hGame, TitleButton(m_hGame, kServiceButtonFromRight)); }

    // Keys from the keyboard reach the game window only once it is in front.
    void AwaitTheGameWindowInFront() const {
        ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == m_hGame; })) << "the game window is not in front";
    }

    // Where the pointer reaches the icon on the screen. Without a window
    // manager nothing keeps Wine's tray above the windows, as a taskbar
    // stays: the maximised game window covers it, and a minimised window is
    // a caption strip in the screen's corner that can lie over it. So the
    // tray is raised as a taskbar would be.
    void PointOnTheIcon(POINT& onIcon) const {
        onIcon = ClientToScreenPoint(m_hTrayIcon, POINT{5, 5});
        WaitUntil([&] {
            ::SetWindowPos(::GetAncestor(m_hTrayIcon, GA_ROOT), HWND_TOPMOST, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            return ::WindowFromPoint(onIcon) == m_hTrayIcon;
        });
        ASSERT_EQ(::WindowFromPoint(onIcon), m_hTrayIcon) << "something lies over the tray icon";
    }

    void RequestClose(CloseRequest request) const {
        switch (request) {
        case CloseRequest::AltF4:
            ASSERT_NO_FATAL_FAILURE(AwaitTheGameWindowInFront());
            PressKeyWithInput(VK_F4, true);
            break;
        case CloseRequest::CloseButton:
            ClickWithMouse(m_hGame, TitleButton(m_hGame, kCloseButtonFromRight));
            break;
        case CloseRequest::TrayMenuExit:
            // "退出游戏", the second item.
            ASSERT_NO_FATAL_FAILURE(ChooseTrayMenuItem(1));
            break;
        }
    }

    std::vector<std::wstring> Opened() const { return m_standIn->OpenedAddresses(); }

    bool WaitForOpenedCount(std::size_t count, DWORD deadlineMs = kDefaultDeadlineMs) const {
        return WaitUntil([&] { return Opened().size() >= count; }, deadlineMs);
    }

    // Right-clicks the icon and chooses the menu item at that position with
    // the keyboard, as the menu's own loop reads it. Posted to the icon and
    // the menu, not clicked and pressed: see the Tests section of the style
    // guide.
    void ChooseTrayMenuItem(int position) const {
        ASSERT_EQ(FindPopupMenu(m_client->Id()), nullptr) << "a menu was open already";
        ::PostMessageW(m_hTrayIcon, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        ::PostMessageW(m_hTrayIcon, WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
        HWND menu = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            menu = FindPopupMenu(m_client->Id());
            return menu != nullptr;
        })) << "the icon's right click showed no menu";
        for (int step = 0; step <= position; ++step) PostKey(menu, VK_DOWN);
        PostKey(menu, VK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return FindPopupMenu(m_client->Id()) == nullptr; })) << "the menu stayed open";
    }

    HWND WaitForBox() const { return WaitForFilledMessageBox(m_client->Id(), kBoxCaption, kDefaultDeadlineMs); }

    // Declared first, so the client is gone before the page it asks for, its
    // stand-in browser and its copies.
    LoopbackHttpServer m_server;
    ClientCopies m_copies{BuiltClientPath()};
    std::unique_ptr<BrowserStandIn> m_standIn;
    std::unique_ptr<ClientProcess> m_client;
    ClientCopy m_copy;
    HWND m_hGame = nullptr;
    HWND m_hTrayIcon = nullptr;
    std::vector<HWND> m_iconsBefore;
};

TEST_F(GameWindowTest, OpensMaximisedAndThePairRestoresItCentredThenMaximisesItAgain) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    EXPECT_TRUE(CoversTheWorkArea(m_hGame)) << Describe(WindowRectOf(m_hGame));
    EXPECT_TRUE(::IsWindowVisible(m_hGame));

    // "restorebtn" is shown first.
    ASSERT_NO_FATAL_FAILURE(ClickMaxRestorePair());
    ExpectRestoredAndCentred(m_hGame);

    // Now "maxbtn" lies in its place.
    ASSERT_NO_FATAL_FAILURE(ClickMaxRestorePair());
    EXPECT_TRUE(CoversTheWorkArea(m_hGame)) << Describe(WindowRectOf(m_hGame));

    ASSERT_NO_FATAL_FAILURE(ClickMaxRestorePair());
    ExpectRestoredAndCentred(m_hGame);
}

// The pair follows the window's state, however it changed. After a double
// click on the caption restored the window, "maxbtn" is the one shown: its
// click maximises, and the click after it (on "restorebtn" by then)
// restores. Had the double click left the pair alone, the first click would
// restore a restored window and do nothing visible.
TEST_F(GameWindowTest, CaptionDoubleClickRestoresTheMaximisedWindowAndSwapsThePair) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_EQ(HitTestAt(m_hGame, kTitleTextPoint), HTCAPTION);

    DoubleClickAtScreenPoint(ClientToScreenPoint(m_hGame, kTitleTextPoint));
    // The maximised state is cleared before the window is moved and sized:
    // wait for the restored size, not only the flag.
    ASSERT_TRUE(WaitUntil([&] {
        const SIZE client = ClientSizeOf(m_hGame);
        return !::IsZoomed(m_hGame) && client.cx == kRestoredClient.cx && client.cy == kRestoredClient.cy;
    })) << "the double click did not restore: " << Describe(WindowRectOf(m_hGame));
    ExpectRestoredAndCentred(m_hGame);

    ASSERT_NO_FATAL_FAILURE(ClickMaxRestorePair());
    EXPECT_TRUE(CoversTheWorkArea(m_hGame)) << "the pair's click did not maximise: the pair was left as it was";

    ASSERT_NO_FATAL_FAILURE(ClickMaxRestorePair());
    ExpectRestoredAndCentred(m_hGame);
}

// The other way round: restored by the pair ("maxbtn" shown), maximised by a
// double click on the caption, the pair's next click restores.
TEST_F(GameWindowTest, CaptionDoubleClickMaximisesTheRestoredWindowAndSwapsThePair) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(ClickMaxRestorePair());
    ASSERT_FALSE(::IsZoomed(m_hGame));
    ASSERT_TRUE(WaitForLayout());
    ASSERT_EQ(HitTestAt(m_hGame, kTitleTextPoint), HTCAPTION);

    DoubleClickAtScreenPoint(ClientToScreenPoint(m_hGame, kTitleTextPoint));
    ASSERT_TRUE(WaitUntil([&] { return CoversTheWorkArea(m_hGame); }))
        << "the double click did not maximise: " << Describe(WindowRectOf(m_hGame));

    ASSERT_NO_FATAL_FAILURE(ClickMaxRestorePair());
    ExpectRestoredAndCentred(m_hGame);
}

TEST_F(GameWindowTest, MinimiseButtonSendsTheWindowToTheTaskbarWithoutHidingIt) {
    ASSERT_NO_FATAL_FAILURE(StartGame());

    ClickWithMouse(m_hGame, TitleButton(m_hGame, kMinimiseButtonFromRight));

    ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(m_hGame) != FALSE; })) << "not minimised";
    EXPECT_TRUE(::IsWindowVisible(m_hGame)) << "minimised windows stay visible";
    EXPECT_TRUE(::IsWindow(m_hTrayIcon));
}

// No button has the focus after the first paint: Enter opens nothing. The
// Tab pressed behind it paints the cue over the service button, whose Enter
// then opens the one address.
TEST_F(GameWindowTest, EnterRightAfterTheFirstPaintOpensNothingAndAfterTabTheServiceAddress) {
    ASSERT_NO_FATAL_FAILURE(UseBrowserStandIn());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(AwaitTheGameWindowInFront());

    PressKeyWithInput(VK_RETURN);
    PressKeyWithInput(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return ShowsTheCue(m_hGame, kServiceButtonFromRight); }))
        << "the keys were not handled: no cue over the service button";
    EXPECT_FALSE(WaitForOpenedCount(1, kQuietMs)) << "the first Enter opened the service address";
    PressKeyWithInput(VK_RETURN);

    ASSERT_TRUE(WaitForOpenedCount(1)) << "Enter after Tab opened nothing";
    EXPECT_EQ(Opened(), std::vector<std::wstring>{Wide(kServiceAddress)});
    EXPECT_EQ(FindMessageBox(m_client->Id(), kBoxCaption), nullptr);
    EXPECT_TRUE(CoversTheWorkArea(m_hGame));
}

TEST_F(GameWindowTest, EveryClickOnTheServiceButtonReadsTheTrailerAnew) {
    ASSERT_NO_FATAL_FAILURE(UseBrowserStandIn());
    ASSERT_NO_FATAL_FAILURE(StartGame());

    ClickServiceButton();
    ASSERT_TRUE(WaitForOpenedCount(1)) << "the service button opened nothing";
    EXPECT_EQ(Opened(), std::vector<std::wstring>{Wide(kServiceAddress)});

    ASSERT_TRUE(m_copies.Restamp(m_copy, TrailerWithService(kOtherServiceAddress)));
    ClickServiceButton();
    ASSERT_TRUE(WaitForOpenedCount(2)) << "the second click opened nothing";
    EXPECT_EQ(Opened(), (std::vector<std::wstring>{Wide(kServiceAddress), Wide(kOtherServiceAddress)}));
    EXPECT_EQ(FindMessageBox(m_client->Id(), kBoxCaption), nullptr);
}

// A bar, but only one address: there is a login page and so a game window,
// but no service address.
TEST_F(GameWindowTest, ATrailerWithoutAServiceAddressOpensNothing) {
    ASSERT_NO_FATAL_FAILURE(UseBrowserStandIn());
    ASSERT_NO_FATAL_FAILURE(StartGame(LoginAddress() + "|"));
    ASSERT_NO_FATAL_FAILURE(AwaitTheGameWindowInFront());

    PressKeyWithInput(VK_RETURN);
    ClickServiceButton();
    WaitForOpenedCount(1, kQuietMs);
    EXPECT_TRUE(Opened().empty()) << "something was opened";
    EXPECT_EQ(FindMessageBox(m_client->Id(), kBoxCaption), nullptr) << "nothing should be reported";

    // The same button opens the address as soon as the file holds one: the
    // stand-in was listening all along.
    ASSERT_TRUE(m_copies.Restamp(m_copy, TrailerWithService(kServiceAddress)));
    ClickServiceButton();
    ASSERT_TRUE(WaitForOpenedCount(1)) << "the service button opened nothing";
    EXPECT_EQ(Opened(), std::vector<std::wstring>{Wide(kServiceAddress)});
}

enum class Unopenable { MovedAway, HeldOpenForWriting };

struct UnopenableCase {
    const char* name;
    Unopenable how;
};

// Test names and failure messages show the case by its name.
void PrintTo(const UnopenableCase& c, std::ostream* out) { *out << c.name; }

class UnopenableExecutableTest : public GameWindowTest, public ::testing::WithParamInterface<UnopenableCase> {
protected:
    void MakeUnopenable() {
        if (GetParam().how == Unopenable::MovedAway) {
            ASSERT_TRUE(m_copies.MoveAside(m_copy));
            return;
        }
        m_writer.Reset(OpenForWriting());
        if (m_writer.IsValid()) return;
        // The system refuses to write a running image (a sharing violation,
        // under Wine as on Windows). The client reads its trailer by path,
        // so a fresh copy in the image's place, held open, stands for it.
        ASSERT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        ASSERT_TRUE(m_copies.Restamp(m_copy, TrailerWithService(kServiceAddress)));
        m_writer.Reset(OpenForWriting());
        ASSERT_TRUE(m_writer.IsValid()) << "cannot hold the executable open for writing: " << ::GetLastError();
    }

    void MakeOpenable() {
        if (GetParam().how == Unopenable::MovedAway) {
            ASSERT_TRUE(m_copies.Restamp(m_copy, TrailerWithService(kServiceAddress)));
        } else {
            m_writer.Reset();
        }
    }

    HANDLE OpenForWriting() const {
        return ::CreateFileW(m_copy.path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    }

    // Released before the client is ended and its copies deleted.
    ScopedHandle m_writer;
};

TEST_P(UnopenableExecutableTest, IsReportedAtEveryClickAndOpensNothing) {
    ASSERT_NO_FATAL_FAILURE(UseBrowserStandIn());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(MakeUnopenable());

    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE("click " + std::to_string(click));
        ClickServiceButton();
        const HWND box = WaitForBox();
        ASSERT_NE(box, nullptr) << "no report";
        EXPECT_EQ(MessageBoxText(box), L"资源文件不存在，打开错误" + m_copy.path);
        EXPECT_EQ(OwnerOf(box), nullptr) << "the report has no owner window";
        EXPECT_TRUE(HasButton(box, IDOK));
        EXPECT_FALSE(HasButton(box, IDCANCEL) || HasButton(box, IDYES) || HasButton(box, IDNO));
        ASSERT_TRUE(PressMessageBoxButton(box, IDOK));
        ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(box); }));
    }

    // Readable again, the file's address is opened, and it is the first
    // address the stand-in ever saw: the reported clicks opened nothing.
    ASSERT_NO_FATAL_FAILURE(MakeOpenable());
    ClickServiceButton();
    ASSERT_TRUE(WaitForOpenedCount(1)) << "the service button opened nothing";
    EXPECT_EQ(Opened(), std::vector<std::wstring>{Wide(kServiceAddress)});
    EXPECT_EQ(FindMessageBox(m_client->Id(), kBoxCaption), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Ways, UnopenableExecutableTest,
                         ::testing::Values(UnopenableCase{"MovedAway", Unopenable::MovedAway},
                                           UnopenableCase{"HeldOpenForWriting", Unopenable::HeldOpenForWriting}),
                         [](const ::testing::TestParamInfo<UnopenableCase>& info) { return info.param.name; });

struct CloseCase {
    const char* name;
    CloseRequest request;
};

void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }

class CloseRequestTest : public GameWindowTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    HWND RequestCloseAndWaitForConfirmation() const {
        RequestClose(GetParam().request);
        if (::testing::Test::HasFatalFailure()) return nullptr;
        const HWND box = WaitForBox();
        if (box == nullptr) return nullptr;
        EXPECT_EQ(MessageBoxText(box), L"正在游戏是否退出？");
        EXPECT_EQ(OwnerOf(box), m_hGame);
        EXPECT_TRUE(HasButton(box, IDYES) && HasButton(box, IDNO));
        EXPECT_FALSE(HasButton(box, IDOK) || HasButton(box, IDCANCEL));
        return box;
    }
};

TEST_P(CloseRequestTest, AsksFirstNoKeepsTheGameAndYesEndsTheProgram) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_EQ(TrayIcons().size(), m_iconsBefore.size() + 1) << "one icon while the game window exists";

    HWND box = RequestCloseAndWaitForConfirmation();
    ASSERT_NE(box, nullptr) << "no confirmation";
    ASSERT_TRUE(PressMessageBoxButton(box, IDNO));
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(box); }));
    EXPECT_TRUE(AnswersMessages(m_hGame));
    EXPECT_TRUE(::IsWindowVisible(m_hGame));
    EXPECT_TRUE(CoversTheWorkArea(m_hGame));
    EXPECT_TRUE(::IsWindow(m_hTrayIcon)) << "No took the icon away";
    EXPECT_TRUE(m_client->IsRunning());

    // The same request again: the window that said no is still the one asked.
    box = RequestCloseAndWaitForConfirmation();
    ASSERT_NE(box, nullptr) << "no confirmation the second time";
    ASSERT_TRUE(PressMessageBoxButton(box, IDYES));

    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(m_client->WaitForExit(kDefaultDeadlineMs, exitCode)) << "Yes did not end the program";
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(WaitUntil([&] { return TrayIcons().size() == m_iconsBefore.size(); })) << "the icon outlived the program";
    EXPECT_FALSE(::IsWindow(m_hTrayIcon));
}

INSTANTIATE_TEST_SUITE_P(Triggers, CloseRequestTest,
                         ::testing::Values(CloseCase{"AltF4", CloseRequest::AltF4},
                                           CloseCase{"CloseButton", CloseRequest::CloseButton},
                                           CloseCase{"TrayMenuExit", CloseRequest::TrayMenuExit}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

// Where this process's standard error goes, when the run that started it
// says so: the client's Wine debug output shares it, so the client's heap
// checks can be read there. Empty when not told.
std::wstring HeapLogPath() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"CORVANTH_HEAP_LOG", path, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(path, length) : std::wstring();
}

// The part of the file from offset on; empty if there is none.
std::string FileTextFrom(const std::wstring& path, std::size_t offset) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(path, bytes) || bytes.size() <= offset) return std::string();
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end());
}

enum class OutsideClose { LoginWindow, EveryProgramWindow };

struct CloseFromOutsideCase {
    const char* name;
    CloseRequest question;
    OutsideClose close;
};

void PrintTo(const CloseFromOutsideCase& c, std::ostream* out) { *out << c.name; }

// While the exit question is up, a close arrives from outside, as taskkill
// without /F posts WM_CLOSE to every top-level window of a process. The
// hidden login window's default handling destroys it, its panel and the
// game window inside the question's own message loop; the program must then
// end in order without touching the objects that went with them. Heap
// checking shows a write into freed memory that would otherwise go unseen.
class CloseFromOutsideTest : public GameWindowTest, public ::testing::WithParamInterface<CloseFromOutsideCase> {
protected:
    void CloseFromOutside() const {
        if (GetParam().close == OutsideClose::LoginWindow) {
            ::PostMessageW(LoginWindow(), WM_CLOSE, 0, 0);
            return;
        }
        for (HWND window : m_client->WindowsOfClass(kWindowClass)) ::PostMessageW(window, WM_CLOSE, 0, 0);
    }

    HWND LoginWindow() const {
        for (HWND window : m_client->WindowsOfClass(kWindowClass)) {
            if (OwnerOf(window) == nullptr && TextOf(window) == L"Corvanth") return window;
        }
        return nullptr;
    }
};

TEST_P(CloseFromOutsideTest, EndsTheProgramInOrderWithoutTouchingWhatIsGone) {
    const std::wstring heapLog = HeapLogPath();
    std::vector<unsigned char> before;
    const std::size_t logStart = !heapLog.empty() && ReadWholeFile(heapLog, before) ? before.size() : 0;
    ClientProcess::Environment environment;
    if (!heapLog.empty()) environment.emplace_back(L"WINEDEBUG", L"+heap");
    ASSERT_NO_FATAL_FAILURE(StartGame(TrailerWithService(kServiceAddress), environment));
    const HWND login = LoginWindow();
    ASSERT_NE(login, nullptr);
    ASSERT_FALSE(::IsWindowVisible(login));

    ASSERT_NO_FATAL_FAILURE(RequestClose(GetParam().question));
    const HWND box = WaitForBox();
    ASSERT_NE(box, nullptr) << "no exit question";
    ASSERT_EQ(MessageBoxText(box), L"正在游戏是否退出？");

    CloseFromOutside();

    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(m_client->WaitForExit(kDefaultDeadlineMs, exitCode)) << "the client kept running";
    EXPECT_EQ(exitCode, 0u);
    EXPECT_FALSE(::IsWindow(login));
    EXPECT_FALSE(::IsWindow(m_hGame));
    EXPECT_FALSE(::IsWindow(box));
    EXPECT_TRUE(WaitUntil([&] { return TrayIcons().size() == m_iconsBefore.size(); })) << "the icon outlived the program";

    if (heapLog.empty()) return;
    const std::string log = FileTextFrom(heapLog, logStart);
    ASSERT_NE(log.find("trace:heap"), std::string::npos) << "the client's heap was not checked";
    EXPECT_EQ(log.find("err:heap"), std::string::npos)
        << "the heap check found damage: " << log.substr(log.find("err:heap"), 300);
}

INSTANTIATE_TEST_SUITE_P(
    Questions, CloseFromOutsideTest,
    ::testing::Values(CloseFromOutsideCase{"AltF4ThenLoginWindow", CloseRequest::AltF4, OutsideClose::LoginWindow},
                      CloseFromOutsideCase{"CloseButtonThenLoginWindow", CloseRequest::CloseButton,
                                           OutsideClose::LoginWindow},
                      CloseFromOutsideCase{"TrayMenuExitThenLoginWindow", CloseRequest::TrayMenuExit,
                                           OutsideClose::LoginWindow},
                      CloseFromOutsideCase{"AltF4ThenEveryProgramWindow", CloseRequest::AltF4,
                                           OutsideClose::EveryProgramWindow}),
    [](const ::testing::TestParamInfo<CloseFromOutsideCase>& info) { return info.param.name; });

enum class ShowRequest { TrayMenuShow, IconLeftClick, IconDoubleClick };

struct ShowCase {
    const char* name;
    ShowRequest request;
};

void PrintTo(const ShowCase& c, std::ostream* out) { *out << c.name; }

class ShowRequestTest : public GameWindowTest, public ::testing::WithParamInterface<ShowCase> {
protected:
    void RequestShow() const {
        switch (GetParam().request) {
        case ShowRequest::TrayMenuShow:
            // "显示游戏界面", the first item.
            ChooseTrayMenuItem(0);
            break;
        case ShowRequest::IconLeftClick: {
            POINT onIcon = {};
            ASSERT_NO_FATAL_FAILURE(PointOnTheIcon(onIcon));
            ClickAtScreenPoint(onIcon);
            break;
        }
        case ShowRequest::IconDoubleClick: {
            POINT onIcon = {};
            ASSERT_NO_FATAL_FAILURE(PointOnTheIcon(onIcon));
            DoubleClickAtScreenPoint(onIcon);
            break;
        }
        }
    }
};

// Nothing in the program hides the game window; the case hides it from
// outside to see the request show it. A minimised window, maximised before,
// comes back maximised and in front.
TEST_P(ShowRequestTest, ShowsAHiddenWindowAndRestoresAMinimisedOneToTheFront) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ::ShowWindow(m_hGame, SW_HIDE);
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindowVisible(m_hGame); }));

    ASSERT_NO_FATAL_FAILURE(RequestShow());
    ASSERT_TRUE(WaitUntil([&] { return ::IsWindowVisible(m_hGame) != FALSE; })) << "the hidden window stayed hidden";
    EXPECT_TRUE(::IsZoomed(m_hGame));

    // The player's minimise: its button, once the shown window is laid out.
    ASSERT_TRUE(WaitForLayout());
    ASSERT_TRUE(WaitUntil([&] { return HasNoPendingPaint(m_hGame); })) << "the game window never painted";
    ClickWithMouse(m_hGame, TitleButton(m_hGame, kMinimiseButtonFromRight));
    ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(m_hGame) != FALSE; }));
    ASSERT_NO_FATAL_FAILURE(RequestShow());
    EXPECT_TRUE(WaitUntil([&] { return !::IsIconic(m_hGame) && ::IsZoomed(m_hGame); }))
        << "the minimised window was not restored to its maximised state: iconic " << ::IsIconic(m_hGame)
        << ", maximised " << ::IsZoomed(m_hGame) << ", " << Describe(WindowRectOf(m_hGame));
    EXPECT_TRUE(::IsWindowVisible(m_hGame));
    EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == m_hGame; })) << "the game window is not in front";
    EXPECT_TRUE(WaitUntil([&] { return CoversTheWorkArea(m_hGame); })) << Describe(WindowRectOf(m_hGame));
}

INSTANTIATE_TEST_SUITE_P(Requests, ShowRequestTest,
                         ::testing::Values(ShowCase{"TrayMenuShow", ShowRequest::TrayMenuShow},
                                           ShowCase{"IconLeftClick", ShowRequest::IconLeftClick},
                                           ShowCase{"IconDoubleClick", ShowRequest::IconDoubleClick}),
                         [](const ::testing::TestParamInfo<ShowCase>& info) { return info.param.name; });

// Outside-in: only the real tray and the real mouse show what a quick click
// gives. A press and release of the right button at once, as a player clicks,
// with the restored game window in front; under Wine a menu opened at the
// press was often lost to the tooltip that the release brings up. Every one
// of several clicks in a row opens the menu, and Escape closes it.
TEST_F(GameWindowTest, AQuickRightClickOnTheIconOpensTheMenuEveryTime) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(ClickMaxRestorePair());
    ASSERT_FALSE(::IsZoomed(m_hGame));
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == m_hGame; })) << "the game window is not in front";
    const POINT onIcon = ClientToScreenPoint(m_hTrayIcon, POINT{5, 5});
    ASSERT_EQ(::WindowFromPoint(onIcon), m_hTrayIcon)
        << "the restored game window " << Describe(WindowRectOf(m_hGame)) << " lies over the tray icon "
        << Describe(WindowRectOf(m_hTrayIcon));

    for (int click = 0; click < 4; ++click) {
        RightClickAtScreenPoint(onIcon);
        HWND menu = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            menu = FindPopupMenu(m_client->Id());
            return menu != nullptr;
        })) << "quick right click " << click << " showed no menu";
        PressKeyWithInput(VK_ESCAPE);
        ASSERT_TRUE(WaitUntil([&] { return FindPopupMenu(m_client->Id()) == nullptr; }))
            << "Escape left menu " << click << " open";
    }
    EXPECT_TRUE(m_client->IsRunning());
    EXPECT_EQ(FindMessageBox(m_client->Id(), kBoxCaption), nullptr);
}

// A restarting taskbar loses every icon and then broadcasts
// "TaskbarCreated"; the game window's icon comes back into the tray.
TEST_F(GameWindowTest, TheIconComesBackWhenTheTaskbarIsCreatedAgain) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    NOTIFYICONDATAW lost = {};
    lost.cbSize = sizeof(lost);
    lost.hWnd = m_hGame;
    lost.uID = 0;
    ASSERT_TRUE(::Shell_NotifyIconW(NIM_DELETE, &lost));
    ASSERT_TRUE(WaitUntil([&] { return !::IsWindow(m_hTrayIcon); })) << "the tray kept the icon";
    ASSERT_EQ(NewTrayIcon(), nullptr);

    DWORD_PTR answer = 0;
    ::SendMessageTimeoutW(HWND_BROADCAST, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0, SMTO_ABORTIFHUNG,
                          5000, &answer);

    EXPECT_TRUE(WaitUntil([&] { return NewTrayIcon() != nullptr; })) << "the icon did not come back";
    EXPECT_TRUE(m_client->IsRunning());
}

// Keys pressed on the keyboard once the game window is up: it is in front
// with the focus, Escape does nothing, Tab focuses "kefubtn" and Enter
// presses it. Escape comes before the Tab and the Enter whose page shows
// that the keys were handled: by then a close request or its confirmation
// would be there.
TEST_F(GameWindowTest, RealKeysReachTheGameWindowEscapeDoesNothingAndTabEnterOpensTheServiceAddress) {
    ASSERT_NO_FATAL_FAILURE(UseBrowserStandIn());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_NO_FATAL_FAILURE(AwaitTheGameWindowInFront());

    PressKeyWithInput(VK_ESCAPE);
    PressKeyWithInput(VK_TAB);
    PressKeyWithInput(VK_RETURN);

    ASSERT_TRUE(WaitForOpenedCount(1)) << "Enter opened nothing";
    EXPECT_EQ(Opened(), std::vector<std::wstring>{Wide(kServiceAddress)});
    EXPECT_EQ(FindMessageBox(m_client->Id(), kBoxCaption), nullptr) << "Escape asked to close";
    EXPECT_TRUE(m_client->IsRunning());
    EXPECT_TRUE(::IsWindowVisible(m_hGame));
    EXPECT_TRUE(CoversTheWorkArea(m_hGame));
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// What the player sees after a real Tab: the service button shows the cue
// on the screen and no other does; a click hides it (with the system's
// always-on cues turned off, as Windows ships).
TEST_F(GameWindowTest, ARealTabShowsTheCueOverTheServiceButtonAndAClickHidesIt) {
    const KeyboardCuesSetting cuesOff(false);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == m_hGame; })) << "the game window is not in front";
    ASSERT_FALSE(ShowsTheCue(m_hGame, kServiceButtonFromRight));
    EXPECT_NE(UIStateOf(m_hGame) & UISF_HIDEFOCUS, 0) << "cues hidden at the start";

    PressKeyWithInput(VK_TAB);
    EXPECT_TRUE(WaitUntil([&] { return ShowsTheCue(m_hGame, kServiceButtonFromRight); })) << "no cue after Tab";
    EXPECT_TRUE(ShowsFocusCues(m_hGame));
    EXPECT_FALSE(ShowsTheCue(m_hGame, kMinimiseButtonFromRight));

    // The refresh button: a click that changes nothing on the screen.
    ClickWithMouse(m_hGame, TitleButton(m_hGame, kMinimiseButtonFromRight + kButtonSize));
    EXPECT_TRUE(WaitUntil([&] { return (UIStateOf(m_hGame) & UISF_HIDEFOCUS) != 0; })) << "the click kept the cues";
    EXPECT_TRUE(WaitUntil([&] { return !ShowsTheCue(m_hGame, kServiceButtonFromRight); }));
    EXPECT_FALSE(ShowsTheCue(m_hGame, kMinimiseButtonFromRight + kButtonSize)) << "the clicked button shows a cue";
}

// Tab past the last button goes into the game's page; F6 comes back to the
// first button with its cue, and goes into the page again.
TEST_F(GameWindowTest, TabPastTheLastButtonAndF6GoIntoThePageAndF6ComesBack) {
    const KeyboardCuesSetting cuesOff(false);
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == m_hGame; })) << "the game window is not in front";

    for (int i = 0; i < 6; ++i) PressKeyWithInput(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return FocusIsInThePage(m_hGame); })) << "Tab past closebtn stayed outside the page";

    PressKeyWithInput(VK_F6);
    ASSERT_TRUE(WaitUntil([&] { return FocusOfThreadOf(m_hGame) == m_hGame; })) << "F6 in the page did not come back";
    EXPECT_TRUE(WaitUntil([&] { return ShowsTheCue(m_hGame, kServiceButtonFromRight); }));

    PressKeyWithInput(VK_F6);
    EXPECT_TRUE(WaitUntil([&] { return FocusIsInThePage(m_hGame); })) << "F6 on the buttons did not go into the page";
    EXPECT_TRUE(m_client->IsRunning());
}

// A screen reader in another process: the five visible buttons named by
// their tooltips, where they are on the screen, then the browser's window;
// pressing the minimise button minimises the window.
TEST_F(GameWindowTest, AReaderInAnotherProcessFindsTheButtonsAndTheBrowserAndPressesMinimise) {
    const ComApartment apartment;
    ASSERT_TRUE(apartment.IsReady());
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const AccessibleWindowView view = ReadAccessibleWindow(m_hGame);
    ASSERT_TRUE(view.failure.empty()) << view.failure;
    EXPECT_EQ(view.name, kGameTitle);
    ASSERT_EQ(view.children.size(), 6u);
    const wchar_t* const names[] = {L"客服", L"刷新", L"最小化", L"还原", L"关闭"};
    const RECT window = WindowRectOf(m_hGame);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(testing::Message() << "child " << i + 1);
        const AccessibleElement& child = view.children[i];
        EXPECT_EQ(child.name, names[i]);
        EXPECT_EQ(child.role, ROLE_SYSTEM_PUSHBUTTON);
        EXPECT_EQ(child.state & STATE_SYSTEM_FOCUSABLE, STATE_SYSTEM_FOCUSABLE);
        const LONG left = window.left + ClientSizeOf(m_hGame).cx - kServiceButtonFromRight + static_cast<LONG>(i) * kButtonSize;
        EXPECT_EQ(child.location.left, left);
        EXPECT_EQ(child.location.top, window.top);
        EXPECT_EQ(child.location.right - child.location.left, kButtonSize);
    }
    const AccessibleElement& browser = view.children[5];
    EXPECT_TRUE(browser.isObject) << "the browser's window answers for itself";
    EXPECT_EQ(browser.location.top, window.top + kTitleBarHeight);

    EXPECT_EQ(DoDefaultActionOfChild(m_hGame, 3), S_OK);
    EXPECT_TRUE(WaitUntil([&] { return ::IsIconic(m_hGame) != FALSE; })) << "the reader's press did not minimise";
}

// The pair's swap is told: the restore button goes, the maximise button
// comes, at the same child id.
TEST_F(GameWindowTest, AReaderInAnotherProcessHearsThePairSwap) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    WinEventListener hidden(m_client->Id(), EVENT_OBJECT_HIDE);
    ASSERT_TRUE(hidden.IsListening());
    ASSERT_NO_FATAL_FAILURE(ClickMaxRestorePair());
    EXPECT_TRUE(hidden.WaitForClientEvent(m_hGame, 4, kDefaultDeadlineMs)) << "no hide event for restorebtn";
}

TEST_F(GameWindowTest, AReaderInAnotherProcessHearsTheFocusMoveOfARealTab) {
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == m_hGame; })) << "the game window is not in front";
    WinEventListener listener(m_client->Id(), EVENT_OBJECT_FOCUS);
    ASSERT_TRUE(listener.IsListening());
    PressKeyWithInput(VK_TAB);
    EXPECT_TRUE(listener.WaitForClientEvent(m_hGame, 1, kDefaultDeadlineMs)) << "no focus event for kefubtn";
}

}  // namespace
}  // namespace e2e
