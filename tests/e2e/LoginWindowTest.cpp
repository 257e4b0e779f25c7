// The login window of the real client, watched from outside: every case
// starts a fresh client and ends it, whatever happens in between. The
// screen reader's cases read the windows' own accessible objects from this
// process (Wine marshals them across); UI Automation clients would reach
// the same objects through Windows' MSAA proxy, which Wine does not have,
// so that path is not shown.
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "tests/e2e/support/AccessibleView.h"
#include "tests/e2e/support/AsciiText.h"
#include "tests/e2e/support/ClientCopies.h"
#include "tests/e2e/support/ClientLocation.h"
#include "tests/e2e/support/ClientProcess.h"
#include "tests/e2e/support/OutsideView.h"
#include "tests/e2e/support/Polling.h"
#include "tests/support/KeyboardCues.h"
#include "tests/support/LoopbackHttpServer.h"

namespace e2e {
namespace {

// The shipped configuration: loginFrameSize, miniRect and closeRect, the
// rectangles as left, top, right (exclusive), bottom (exclusive).
constexpr LONG kFrameWidth = 1323;
constexpr LONG kFrameHeight = 735;
constexpr RECT kMinimiseButton = {1239, 144, 1276, 180};
constexpr RECT kCloseButton = {1284, 144, 1321, 180};
// An opaque part of the background, clear of the buttons and the web panel.
constexpr POINT kBackgroundPoint = {300, 400};

const wchar_t kWindowClass[] = L"Quilvar";

POINT CentreOf(const RECT& rect) {
    return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The focus cue's two lines at a button's left edge, halfway down, as the
// screen shows them: light outside, dark inside.
struct CueLines {
    DWORD outer;
    DWORD inner;
    bool IsCue() const { return outer == 0xFFFFFF && inner == 0x000000; }
};

CueLines CueLinesOver(HWND window, const RECT& button) {
    const std::vector<DWORD> pixels = ScreenPixelsOf(window, button);
    const LONG width = button.right - button.left;
    const std::size_t row = static_cast<std::size_t>((button.bottom - button.top) / 2 * width);
    if (pixels.size() < row + 2) return CueLines{0xFFFFFFFF, 0xFFFFFFFF};
    return CueLines{pixels[row], pixels[row + 1]};
}

std::string Hex(DWORD value) {
    char text[16] = {};
    std::snprintf(text, sizeof(text), "%06lx", static_cast<unsigned long>(value));
    return text;
}

std::string Describe(const CueLines& lines) { return Hex(lines.outer) + " " + Hex(lines.inner); }

// The panel's only child windows are its browser's.
bool HasBrowserWindow(HWND panel) { return panel != nullptr && ::GetWindow(panel, GW_CHILD) != nullptr; }

// A window named for a failure message: its class and title.
std::string Describe(HWND window) {
    if (window == nullptr) return "none";
    std::string text;
    for (const wchar_t c : ClassNameOf(window) + L" \"" + TextOf(window) + L"\"") text += c < 128 ? static_cast<char>(c) : '?';
    return text;
}

class LoginWindowTest : public ::testing::Test {
protected:
    // Starts the client and waits until its login window is shown and has
    // been painted once: the layered style comes with the first paint, and
    // only then are the controls laid out and the focus given.
    void StartClient(const std::wstring& path = BuiltClientPath()) {
        m_client = std::make_unique<ClientProcess>(path);
        ASSERT_TRUE(m_client->IsStarted()) << "CreateProcessW failed with " << m_client->StartError();
        m_hLogin = WaitForLoginWindow(*m_client);
        ASSERT_NE(m_hLogin, nullptr) << "no login window appeared";
    }

    static HWND WaitForLoginWindow(const ClientProcess& client) {
        const HWND login = client.WaitForVisibleUnownedWindow(kWindowClass, kDefaultDeadlineMs);
        if (login == nullptr) return nullptr;
        const bool painted =
            WaitUntil([&] { return (ExtendedStyleOf(login) & WS_EX_LAYERED) != 0 || !client.IsRunning(); });
        return painted && client.IsRunning() ? login : nullptr;
    }

    HWND Panel() const {
        for (HWND window : m_client->WindowsOfClass(kWindowClass)) {
            if (OwnerOf(window) == m_hLogin && TextOf(window) == L"VeskWindow") return window;
        }
        return nullptr;
    }

    // Starts the copy and sees it report a skin it cannot use, as a missing
    // layout is reported: the toolkit's box before any window shows, and
    // exit code 1 once the player answers it.
    void StartAndExpectTheLayoutFailureReport(const std::wstring& path) {
        m_client = std::make_unique<ClientProcess>(path);
        ASSERT_TRUE(m_client->IsStarted());

        const HWND box = m_client->WaitForMessageBox(L"Duilib", kDefaultDeadlineMs);
        ASSERT_NE(box, nullptr) << "no report; the client is " << (m_client->IsRunning() ? "still running" : "gone");
        EXPECT_EQ(MessageBoxText(box), L"加载资源文件失败");
        for (HWND window : m_client->WindowsOfClass(kWindowClass)) {
            EXPECT_FALSE(::IsWindowVisible(window)) << "a window was shown before the report";
        }

        ASSERT_TRUE(PressMessageBoxButton(box, IDOK));
        DWORD exitCode = 0xFFFF;
        ASSERT_TRUE(m_client->WaitForExit(kDefaultDeadlineMs, exitCode)) << "the client kept running";
        EXPECT_EQ(exitCode, 1u);
    }

    // The focus is in the login page: on the panel's browser window or inside it.
    bool FocusIsInThePage() const {
        const HWND panel = Panel();
        const HWND focus = FocusOfThreadOf(m_hLogin);
        return panel != nullptr && focus != nullptr && focus != panel && ::IsChild(panel, focus);
    }

    bool WaitForIconic(bool iconic) const {
        return WaitUntil([&] { return !::IsWindow(m_hLogin) || (::IsIconic(m_hLogin) != FALSE) == iconic; });
    }

    // A copy whose login page is served, so that the page arrives and the
    // panel shows its browser: the built client's own address has nothing
    // listening in the tests, and its panel shows the offline view.
    void StartClientWithItsPageServed() {
        ASSERT_TRUE(m_server.IsListening());
        const ClientCopy copy = m_copies.WithTrailer(Narrow(m_server.Url(L"/client/login")) + "|http://127.0.0.1:9/help");
        ASSERT_TRUE(copy.IsMade()) << copy.failure;
        ASSERT_NO_FATAL_FAILURE(StartClient(copy.path));
    }

    LoopbackHttpServer m_server;
    // Declared first, so the clients are gone before their copies are deleted.
    ClientCopies m_copies{BuiltClientPath()};
    std::unique_ptr<ClientProcess> m_client;
    HWND m_hLogin = nullptr;
};

TEST_F(LoginWindowTest, AppearsCentredInTheWorkAreaAtTheConfiguredSizeWithoutCaption) {
    ASSERT_NO_FATAL_FAILURE(StartClient());

    const SIZE client = ClientSizeOf(m_hLogin);
    EXPECT_EQ(client.cx, kFrameWidth);
    EXPECT_EQ(client.cy, kFrameHeight);
    const RECT window = WindowRectOf(m_hLogin);
    EXPECT_EQ(window.right - window.left, kFrameWidth) << "the window should have no frame";
    EXPECT_EQ(window.bottom - window.top, kFrameHeight);

    const RECT work = WorkArea();
    const LONG expectedLeft = work.left + (work.right - work.left - kFrameWidth) / 2;
    const LONG expectedTop = work.top + (work.bottom - work.top - kFrameHeight) / 2;
    // Halving an odd difference may round either way.
    EXPECT_LE(std::labs(window.left - expectedLeft), 1L) << "left " << window.left;
    EXPECT_LE(std::labs(window.top - expectedTop), 1L) << "top " << window.top;

    const DWORD style = StyleOf(m_hLogin);
    EXPECT_EQ(style & WS_CAPTION, 0u) << std::hex << style;
    EXPECT_NE(style & WS_POPUP, 0u) << std::hex << style;
    EXPECT_FALSE(::IsIconic(m_hLogin));
    EXPECT_EQ(TextOf(m_hLogin), L"Corvanth");
}

TEST_F(LoginWindowTest, HitTestAnswersCaptionOverTheBackgroundAndClientOverTheButtons) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    struct Case {
        POINT point;
        LRESULT expected;
        const char* where;
    };
    const Case cases[] = {
        {kBackgroundPoint, HTCAPTION, "opaque background"},
        {{0, 0}, HTCAPTION, "top-left corner, where the picture is clear"},
        {{kFrameWidth - 1, kFrameHeight - 1}, HTCAPTION, "bottom-right corner"},
        {{900, 400}, HTCAPTION, "under the web panel, which is a window of its own"},
        {{1239, 144}, HTCLIENT, "minbtn, top-left pixel"},
        {{1275, 179}, HTCLIENT, "minbtn, bottom-right pixel"},
        {CentreOf(kMinimiseButton), HTCLIENT, "minbtn, centre"},
        {{1238, 162}, HTCAPTION, "left of minbtn"},
        {{1276, 162}, HTCAPTION, "right of minbtn"},
        {{1257, 143}, HTCAPTION, "above minbtn"},
        {{1257, 180}, HTCAPTION, "below minbtn"},
        {{1284, 144}, HTCLIENT, "closebtn, top-left pixel"},
        {{1320, 179}, HTCLIENT, "closebtn, bottom-right pixel"},
        {CentreOf(kCloseButton), HTCLIENT, "closebtn, centre"},
        {{1283, 162}, HTCAPTION, "left of closebtn"},
        {{1321, 162}, HTCAPTION, "right of closebtn"},
        {{1302, 143}, HTCAPTION, "above closebtn"},
        {{1302, 180}, HTCAPTION, "below closebtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.where << " (" << c.point.x << ", " << c.point.y << ")");
        EXPECT_EQ(HitTestAt(m_hLogin, c.point), c.expected);
    }
}

TEST_F(LoginWindowTest, DraggingTheBackgroundMovesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    const RECT before = WindowRectOf(m_hLogin);
    const POINT offset = {-90, -60};

    EXPECT_TRUE(DragWithMouse(m_hLogin, kBackgroundPoint, offset))
        << "the window did not follow the pointer";

    const RECT after = WindowRectOf(m_hLogin);
    EXPECT_EQ(after.left, before.left + offset.x);
    EXPECT_EQ(after.top, before.top + offset.y);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
    EXPECT_TRUE(m_client->IsRunning());
}

TEST_F(LoginWindowTest, MinimiseButtonMinimisesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    ClickWithMouse(m_hLogin, CentreOf(kMinimiseButton));
    EXPECT_TRUE(WaitForIconic(true));
    EXPECT_TRUE(::IsIconic(m_hLogin));
    EXPECT_TRUE(m_client->IsRunning());
}

// No button has the focus at the start: Enter pressed as soon as the
// window is in front, before its panel's browser is made, presses nothing.
// The Tab pressed behind it shows, by the cue it paints, that Enter was
// handled; then Enter presses the first button.
TEST_F(LoginWindowTest, EnterRightAfterStartPressesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == m_hLogin; }))
        << "in front: " << Describe(::GetForegroundWindow());
    PressKeyWithInput(VK_RETURN);
    PressKeyWithInput(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return CueLinesOver(m_hLogin, kMinimiseButton).IsCue(); }))
        << "the keys were not handled: no cue over minbtn";
    EXPECT_FALSE(::IsIconic(m_hLogin)) << "Enter pressed a button nobody had focused";
    EXPECT_TRUE(m_client->IsRunning());

    PressKeyWithInput(VK_RETURN);
    EXPECT_TRUE(WaitForIconic(true)) << "Enter after Tab should press minbtn";
}

// As the player finds the program once it is up: the login window is in
// front and holds the system's focus, its panel's browser made, so a key
// pressed on the keyboard reaches the login window. Enter presses nothing
// until Tab has focused "minbtn".
TEST_F(LoginWindowTest, RightAfterStartUpItHoldsTheFocusAndARealEnterPressesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    ASSERT_TRUE(WaitUntil([&] { return HasBrowserWindow(Panel()); })) << "the panel never made its browser";
    // A sent message comes back only after what the window had to do before.
    ASSERT_TRUE(AnswersMessages(m_hLogin));
    ASSERT_TRUE(AnswersMessages(Panel()));

    EXPECT_EQ(::GetForegroundWindow(), m_hLogin) << "in front: " << Describe(::GetForegroundWindow());
    EXPECT_EQ(FocusOfThreadOf(m_hLogin), m_hLogin) << "focus: " << Describe(FocusOfThreadOf(m_hLogin));

    PressKeyWithInput(VK_RETURN);
    PressKeyWithInput(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return CueLinesOver(m_hLogin, kMinimiseButton).IsCue(); }))
        << "the keys did not reach the login window: no cue over minbtn";
    EXPECT_FALSE(::IsIconic(m_hLogin)) << "a real Enter pressed a button nobody had focused";

    PressKeyWithInput(VK_RETURN);
    EXPECT_TRUE(WaitForIconic(true)) << "a real Enter after Tab did not minimise the login window";
    EXPECT_TRUE(m_client->IsRunning());
}

TEST_F(LoginWindowTest, ARealTabTabEnterPressesTheCloseButton) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    ASSERT_TRUE(AnswersMessages(m_hLogin));
    ASSERT_EQ(FocusOfThreadOf(m_hLogin), m_hLogin);
    PressKeyWithInput(VK_TAB);
    PressKeyWithInput(VK_TAB);
    PressKeyWithInput(VK_RETURN);
    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(m_client->WaitForExit(kDefaultDeadlineMs, exitCode)) << "the client kept running";
    EXPECT_EQ(exitCode, 0u);
}

// What the player sees: after a real Tab the first button shows the cue on
// the screen, the other does not; a mouse press hides it again (with the
// system's always-on cues turned off, as Windows ships).
TEST_F(LoginWindowTest, ARealTabShowsTheCueOverTheFirstButtonAndAMousePressHidesIt) {
    const KeyboardCuesSetting cuesOff(false);
    ASSERT_NO_FATAL_FAILURE(StartClient());
    ASSERT_TRUE(AnswersMessages(m_hLogin));
    ASSERT_EQ(FocusOfThreadOf(m_hLogin), m_hLogin);
    const CueLines minimiseBefore = CueLinesOver(m_hLogin, kMinimiseButton);
    const CueLines closeBefore = CueLinesOver(m_hLogin, kCloseButton);
    ASSERT_FALSE(minimiseBefore.IsCue()) << Describe(minimiseBefore);
    EXPECT_NE(UIStateOf(m_hLogin) & UISF_HIDEFOCUS, 0) << "cues hidden at the start";

    PressKeyWithInput(VK_TAB);
    EXPECT_TRUE(WaitUntil([&] { return CueLinesOver(m_hLogin, kMinimiseButton).IsCue(); }))
        << "no cue over minbtn: " << Describe(CueLinesOver(m_hLogin, kMinimiseButton));
    EXPECT_TRUE(ShowsFocusCues(m_hLogin));
    EXPECT_FALSE(CueLinesOver(m_hLogin, kCloseButton).IsCue());

    // Pressed on the close button and released outside it: no click, the
    // focus and the hidden cue.
    const POINT close = ClientToScreenPoint(m_hLogin, CentreOf(kCloseButton));
    MovePointerTo(close);
    SendMouseInput(MOUSEEVENTF_LEFTDOWN, close);
    MovePointerTo(ClientToScreenPoint(m_hLogin, kBackgroundPoint));
    SendMouseInput(MOUSEEVENTF_LEFTUP, ClientToScreenPoint(m_hLogin, kBackgroundPoint));
    EXPECT_TRUE(WaitUntil([&] { return (UIStateOf(m_hLogin) & UISF_HIDEFOCUS) != 0; })) << "the press kept the cues";
    EXPECT_TRUE(WaitUntil([&] { return !CueLinesOver(m_hLogin, kMinimiseButton).IsCue(); }));
    const CueLines closeAfter = CueLinesOver(m_hLogin, kCloseButton);
    EXPECT_EQ(closeAfter.outer, closeBefore.outer) << "the pressed button shows a cue: " << Describe(closeAfter);
    EXPECT_TRUE(m_client->IsRunning());
}

// Tab past the last button goes into the login page; F6 comes back to the
// first button with its cue, and goes into the page again.
TEST_F(LoginWindowTest, TabPastTheLastButtonAndF6GoIntoThePageAndF6ComesBack) {
    const KeyboardCuesSetting cuesOff(false);
    ASSERT_NO_FATAL_FAILURE(StartClientWithItsPageServed());
    ASSERT_TRUE(WaitUntil([&] { return HasBrowserWindow(Panel()); })) << "the panel never made its browser";
    ASSERT_TRUE(AnswersMessages(m_hLogin));
    ASSERT_TRUE(AnswersMessages(Panel()));

    for (int i = 0; i < 3; ++i) PressKeyWithInput(VK_TAB);
    ASSERT_TRUE(WaitUntil([&] { return FocusIsInThePage(); }))
        << "Tab past closebtn; focus: " << Describe(FocusOfThreadOf(m_hLogin));

    PressKeyWithInput(VK_F6);
    ASSERT_TRUE(WaitUntil([&] { return FocusOfThreadOf(m_hLogin) == m_hLogin; }))
        << "F6 in the page; focus: " << Describe(FocusOfThreadOf(m_hLogin));
    EXPECT_TRUE(WaitUntil([&] { return CueLinesOver(m_hLogin, kMinimiseButton).IsCue(); }))
        << "F6 should focus minbtn with its cue: " << Describe(CueLinesOver(m_hLogin, kMinimiseButton));

    PressKeyWithInput(VK_F6);
    EXPECT_TRUE(WaitUntil([&] { return FocusIsInThePage(); })) << "F6 on the buttons did not go into the page";
    EXPECT_TRUE(m_client->IsRunning());
}

TEST_F(LoginWindowTest, ARealShiftTabAtTheStartFocusesTheLastButton) {
    const KeyboardCuesSetting cuesOff(false);
    ASSERT_NO_FATAL_FAILURE(StartClient());
    ASSERT_TRUE(AnswersMessages(m_hLogin));
    SendKeyInput(VK_SHIFT, 0);
    PressKeyWithInput(VK_TAB);
    SendKeyInput(VK_SHIFT, KEYEVENTF_KEYUP);
    EXPECT_TRUE(WaitUntil([&] { return CueLinesOver(m_hLogin, kCloseButton).IsCue(); }))
        << "no cue over closebtn: " << Describe(CueLinesOver(m_hLogin, kCloseButton));
    EXPECT_FALSE(CueLinesOver(m_hLogin, kMinimiseButton).IsCue());
}

// A screen reader in another process: the login window's client object
// has the window's title, and its two buttons as push buttons named by
// their tooltips, where they are on the screen; pressing the first
// minimises the window.
TEST_F(LoginWindowTest, AReaderInAnotherProcessFindsTheTwoButtonsAndPressesTheFirst) {
    const ComApartment apartment;
    ASSERT_TRUE(apartment.IsReady());
    ASSERT_NO_FATAL_FAILURE(StartClient());
    const AccessibleWindowView view = ReadAccessibleWindow(m_hLogin);
    ASSERT_TRUE(view.failure.empty()) << view.failure;
    EXPECT_EQ(view.name, L"Corvanth");
    EXPECT_EQ(view.role, ROLE_SYSTEM_CLIENT);
    ASSERT_EQ(view.children.size(), 2u);
    const wchar_t* const names[] = {L"最小化", L"关闭"};
    const RECT places[] = {kMinimiseButton, kCloseButton};
    const RECT window = WindowRectOf(m_hLogin);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "child " << i + 1);
        const AccessibleElement& child = view.children[i];
        EXPECT_EQ(child.name, names[i]);
        EXPECT_EQ(child.role, ROLE_SYSTEM_PUSHBUTTON);
        EXPECT_FALSE(child.isObject);
        EXPECT_EQ(child.location.left, window.left + places[i].left);
        EXPECT_EQ(child.location.top, window.top + places[i].top);
        EXPECT_EQ(child.location.right, window.left + places[i].right);
        EXPECT_EQ(child.location.bottom, window.top + places[i].bottom);
    }

    EXPECT_EQ(DoDefaultActionOfChild(m_hLogin, 1), S_OK);
    EXPECT_TRUE(WaitForIconic(true)) << "the reader's press did not minimise the window";
    EXPECT_TRUE(m_client->IsRunning());
}

// The panel answers for itself, named after the login window.
TEST_F(LoginWindowTest, AReaderFindsThePanelNamedAfterTheLoginWindowWithItsBrowser) {
    const ComApartment apartment;
    ASSERT_TRUE(apartment.IsReady());
    ASSERT_NO_FATAL_FAILURE(StartClientWithItsPageServed());
    ASSERT_TRUE(WaitUntil([&] { return HasBrowserWindow(Panel()); })) << "the panel never made its browser";
    const AccessibleWindowView view = ReadAccessibleWindow(Panel());
    ASSERT_TRUE(view.failure.empty()) << view.failure;
    EXPECT_EQ(view.name, L"Corvanth") << "not its class title";
    ASSERT_EQ(view.children.size(), 1u);
    EXPECT_TRUE(view.children[0].isObject) << "the browser's window answers for itself";
    EXPECT_EQ(view.children[0].location.right - view.children[0].location.left, ClientSizeOf(Panel()).cx);
}

// An out-of-context hook in this process hears the focus move of a real Tab.
TEST_F(LoginWindowTest, AReaderInAnotherProcessHearsTheFocusMoveOfARealTab) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    ASSERT_TRUE(AnswersMessages(m_hLogin));
    WinEventListener listener(m_client->Id(), EVENT_OBJECT_FOCUS);
    ASSERT_TRUE(listener.IsListening());
    PressKeyWithInput(VK_TAB);
    EXPECT_TRUE(listener.WaitForClientEvent(m_hLogin, 1, kDefaultDeadlineMs)) << "no focus event for minbtn";
    PressKeyWithInput(VK_TAB);
    EXPECT_TRUE(listener.WaitForClientEvent(m_hLogin, 2, kDefaultDeadlineMs)) << "no focus event for closebtn";
}

// A new title is told, for the login window and for the panel named after it.
TEST_F(LoginWindowTest, AReaderHearsTheTitleChangeOfTheLoginWindowAndOfThePanel) {
    const ComApartment apartment;
    ASSERT_NO_FATAL_FAILURE(StartClient());
    const HWND panel = Panel();
    ASSERT_NE(panel, nullptr);
    WinEventListener listener(m_client->Id(), EVENT_OBJECT_NAMECHANGE);
    ASSERT_TRUE(listener.IsListening());
    ASSERT_TRUE(::SetWindowTextW(m_hLogin, L"Corvanth 2"));
    EXPECT_TRUE(listener.WaitForClientEvent(m_hLogin, CHILDID_SELF, kDefaultDeadlineMs));
    EXPECT_TRUE(listener.WaitForClientEvent(panel, CHILDID_SELF, kDefaultDeadlineMs));
    EXPECT_EQ(ReadAccessibleWindow(panel).name, L"Corvanth 2");
}

TEST_F(LoginWindowTest, EscapeDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == m_hLogin; }))
        << "in front: " << Describe(::GetForegroundWindow());
    PressKeyWithInput(VK_ESCAPE);
    // Nothing to wait for on success. The click on minbtn comes through the
    // same input queue behind the key, so the minimise shows that the key
    // was handled; a close that the key had queued would then come before
    // the restore queued after it, and take the window away. (No taskbar
    // here to restore a window by: the restore is the system's command.)
    ClickWithMouse(m_hLogin, CentreOf(kMinimiseButton));
    ASSERT_TRUE(WaitForIconic(true));
    PostSystemCommand(m_hLogin, SC_RESTORE);
    ASSERT_TRUE(WaitForIconic(false));

    EXPECT_TRUE(::IsWindow(m_hLogin)) << "Escape closed the login window";
    EXPECT_TRUE(::IsWindowVisible(m_hLogin));
    EXPECT_TRUE(m_client->IsRunning());
}

TEST_F(LoginWindowTest, CloseButtonEndsTheProgramWithExitCodeZero) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    ClickWithMouse(m_hLogin, CentreOf(kCloseButton));
    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(m_client->WaitForExit(kDefaultDeadlineMs, exitCode)) << "the client kept running";
    EXPECT_EQ(exitCode, 0u);
}

TEST_F(LoginWindowTest, SecondCopyStartedWhileOneRunsShowsItsOwnWindow) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    ClientProcess second(BuiltClientPath());
    ASSERT_TRUE(second.IsStarted());
    const HWND secondLogin = WaitForLoginWindow(second);
    ASSERT_NE(secondLogin, nullptr) << "the second copy showed no login window";

    EXPECT_NE(secondLogin, m_hLogin);
    EXPECT_TRUE(::IsWindowVisible(secondLogin));
    EXPECT_EQ(ClientSizeOf(secondLogin).cx, kFrameWidth);
    EXPECT_TRUE(::IsWindowVisible(m_hLogin));
    EXPECT_TRUE(m_client->IsRunning());
    EXPECT_TRUE(second.IsRunning());
    EXPECT_EQ(FindMessageBox(second.Id(), L"提示"), nullptr) << "nothing should be reported";
}

TEST_F(LoginWindowTest, PackageWithoutLoginLayoutReportsAndEndsWithExitCodeOne) {
    const ClientCopy copy = m_copies.WithPackageEntryRenamed("login.xml", "lxgin.xml");
    ASSERT_TRUE(copy.IsMade()) << copy.failure;
    ASSERT_EQ(copy.patchedPlaces, 2);
    ASSERT_NO_FATAL_FAILURE(StartAndExpectTheLayoutFailureReport(copy.path));
}

// A skin the login window cannot be made from, by the package or by the
// configured size, gets the report a missing layout gets, never a window
// of no size that nothing can end. A package whose entries share their
// bytes (made to inflate one entry many times over) counts as damaged.
enum class UnusableSkin { NoPackage, OverlappingEntries, ZeroWidth, NegativeHeight };

struct UnusableSkinCase {
    const char* name;
    UnusableSkin skin;
};

void PrintTo(const UnusableSkinCase& c, std::ostream* out) { *out << c.name; }

class UnusableSkinTest : public LoginWindowTest, public ::testing::WithParamInterface<UnusableSkinCase> {
protected:
    // The configured size is replaced by one of as many characters.
    ClientCopy MakeCopy() {
        const std::string shipped = "<loginFrameSize value=\"1323,735\"/>";
        switch (GetParam().skin) {
        case UnusableSkin::NoPackage:
            return m_copies.WithoutPackage();
        case UnusableSkin::OverlappingEntries:
            return m_copies.WithPackageEntriesOverlapping();
        case UnusableSkin::ZeroWidth:
            return m_copies.WithConfigText(shipped, "<loginFrameSize value=\"0000,735\"/>");
        case UnusableSkin::NegativeHeight:
            return m_copies.WithConfigText(shipped, "<loginFrameSize value=\"1323,-35\"/>");
        }
        return ClientCopy();
    }
};

TEST_P(UnusableSkinTest, IsReportedAndTheProgramEndsWithExitCodeOne) {
    const ClientCopy copy = MakeCopy();
    ASSERT_TRUE(copy.IsMade()) << copy.failure;
    ASSERT_GT(copy.patchedPlaces, 0);
    ASSERT_NO_FATAL_FAILURE(StartAndExpectTheLayoutFailureReport(copy.path));
}

INSTANTIATE_TEST_SUITE_P(Skins, UnusableSkinTest,
                         ::testing::Values(UnusableSkinCase{"NoPackage", UnusableSkin::NoPackage},
                                           UnusableSkinCase{"OverlappingEntries", UnusableSkin::OverlappingEntries},
                                           UnusableSkinCase{"ZeroWidth", UnusableSkin::ZeroWidth},
                                           UnusableSkinCase{"NegativeHeight", UnusableSkin::NegativeHeight}),
                         [](const ::testing::TestParamInfo<UnusableSkinCase>& info) { return info.param.name; });

}  // namespace
}  // namespace e2e
