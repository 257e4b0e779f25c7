// The login window of the real client, watched from outside: every case
// starts a fresh client and ends it, whatever happens in between.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "tests/e2e/support/ClientCopies.h"
#include "tests/e2e/support/ClientLocation.h"
#include "tests/e2e/support/ClientProcess.h"
#include "tests/e2e/support/OutsideView.h"
#include "tests/e2e/support/Polling.h"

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

    bool WaitForIconic(bool iconic) const {
        return WaitUntil([&] { return !::IsWindow(m_hLogin) || (::IsIconic(m_hLogin) != FALSE) == iconic; });
    }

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
    PostClick(m_hLogin, CentreOf(kMinimiseButton));
    EXPECT_TRUE(WaitForIconic(true));
    EXPECT_TRUE(::IsIconic(m_hLogin));
    EXPECT_TRUE(m_client->IsRunning());
}

TEST_F(LoginWindowTest, EnterRightAfterStartMinimisesTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    PostKey(m_hLogin, VK_RETURN);
    EXPECT_TRUE(WaitForIconic(true));
    EXPECT_TRUE(::IsIconic(m_hLogin)) << "Enter should click minbtn, which has the focus";
    EXPECT_TRUE(m_client->IsRunning());
}

// As the player finds the program once it is up: the login window is in
// front and holds the system's focus, its panel's browser made, so a key
// pressed on the keyboard reaches the login window and Enter clicks
// "minbtn", the button with the toolkit's focus.
TEST_F(LoginWindowTest, RightAfterStartUpItHoldsTheFocusAndARealEnterMinimisesIt) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    ASSERT_TRUE(WaitUntil([&] { return HasBrowserWindow(Panel()); })) << "the panel never made its browser";
    // A sent message comes back only after what the window had to do before.
    ASSERT_TRUE(AnswersMessages(m_hLogin));
    ASSERT_TRUE(AnswersMessages(Panel()));

    EXPECT_EQ(::GetForegroundWindow(), m_hLogin) << "in front: " << Describe(::GetForegroundWindow());
    EXPECT_EQ(FocusOfThreadOf(m_hLogin), m_hLogin) << "focus: " << Describe(FocusOfThreadOf(m_hLogin));

    PressKeyWithInput(VK_RETURN);
    EXPECT_TRUE(WaitForIconic(true)) << "a real Enter did not minimise the login window";
    EXPECT_TRUE(m_client->IsRunning());
}

TEST_F(LoginWindowTest, EscapeDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    PostKey(m_hLogin, VK_ESCAPE);
    // Nothing to wait for on success, so two system commands queued behind
    // the key show that it was handled: a close that the key had queued
    // would come before the restore and take the window away.
    PostSystemCommand(m_hLogin, SC_MINIMIZE);
    ASSERT_TRUE(WaitForIconic(true));
    PostSystemCommand(m_hLogin, SC_RESTORE);
    ASSERT_TRUE(WaitForIconic(false));

    EXPECT_TRUE(::IsWindow(m_hLogin)) << "Escape closed the login window";
    EXPECT_TRUE(::IsWindowVisible(m_hLogin));
    EXPECT_TRUE(m_client->IsRunning());
}

TEST_F(LoginWindowTest, CloseButtonEndsTheProgramWithExitCodeZero) {
    ASSERT_NO_FATAL_FAILURE(StartClient());
    PostClick(m_hLogin, CentreOf(kCloseButton));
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
