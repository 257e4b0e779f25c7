// The built client branded for an English-language game whose brand folder
// gives every player-facing text and asks for a single running copy, run
// and watched from outside: the windows' titles, the exit question and the
// layout failure box speak the brand's words, and a second start brings the
// running copy back instead of showing one of its own.
// Before <windows.h>, which would otherwise bring the older winsock.h.
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/support/AsciiText.h"
#include "tests/e2e/support/BrandWorkspace.h"
#include "tests/e2e/support/ClientCopies.h"
#include "tests/e2e/support/ClientLocation.h"
#include "tests/e2e/support/ClientProcess.h"
#include "tests/e2e/support/OutsideView.h"
#include "tests/e2e/support/Polling.h"
#include "tests/e2e/support/ToolRun.h"
#include "tests/support/EnglishBrand.h"
#include "ui/ScopedWin.h"

namespace e2e {
namespace {

constexpr LONG kFrameWidth = 960;
constexpr LONG kFrameHeight = 600;
// The brand's miniRect; the game window's title-bar buttons are the
// shipped layout's, 27 pixels wide, the minimise button 81 pixels from the
// right edge.
constexpr RECT kLoginMinimiseButton = {880, 10, 910, 40};
constexpr LONG kGameButtonSize = 27;
constexpr LONG kGameMinimiseButtonFromRight = 81;
const char kKeyword[] = "coast=ember";
const char kLoginPath[] = "/ember/login";
const char kServiceAddress[] = "http://127.0.0.1:9/ember/help";
const wchar_t kWindowClass[] = L"Quilvar";

std::string EmberConfig(const char* singleInstance) {
    return std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<microClient>\n"
                       "\t<loginFrameSize value=\"960,600\"/>\n"
                       "\t<loginWebRect value=\"400,100,940,580\"/>\n"
                       "\t<miniRect value=\"880,10,910,40\"/>\n"
                       "\t<closeRect value=\"920,10,950,40\"/>\n"
                       "\t<playGamekeyWord value=\"coast=ember\"/>\n"
                       "\t<clientName value=\"EmberCoast\"/>\n") +
           english_brand::kTextElements + "\t<singleInstance value=\"" + singleInstance + "\"/>\n</microClient>\n";
}

// A visible window of the test's own, to stand for another program the
// player was using.
class OtherProgramWindow {
public:
    OtherProgramWindow() {
        m_hWnd = ::CreateWindowExW(0, L"STATIC", L"another program", WS_POPUP | WS_VISIBLE, 10, 10, 200, 100, nullptr,
                                   nullptr, ::GetModuleHandleW(nullptr), nullptr);
    }
    ~OtherProgramWindow() {
        if (m_hWnd != nullptr) ::DestroyWindow(m_hWnd);
    }
    OtherProgramWindow(const OtherProgramWindow&) = delete;
    OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

    // Puts it in front; false if it did not get there. Asked again while it
    // is not: the client's own activation after a minimise can land after a
    // first request and take the foreground back (about one run in three).
    bool BringToFront() const {
        return WaitUntil([&] {
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
            if (::GetForegroundWindow() == m_hWnd) return true;
            ::SetForegroundWindow(m_hWnd);
            return false;
        });
    }

private:
    HWND m_hWnd = nullptr;
};

class BrandedTextsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_workspace.Failure().empty()) << m_workspace.Failure();
        ASSERT_TRUE(m_server.IsListening());
    }

    // Brands the built client with the English folder and the login page at
    // that path; a path holding the keyword hands over at start.
    void Brand(const std::string& loginPath, const char* singleInstance = "true") {
        const std::wstring folder =
            m_workspace.MakeBrandFolder(L"ember", BuiltClientPath(), EmberConfig(singleInstance),
                                        SolidPng(kFrameWidth, kFrameHeight, 0x884422), SolidIcon(0x2288CC));
        ASSERT_FALSE(folder.empty()) << m_workspace.Failure();
        m_branded = m_workspace.OutputPath(L"EmberCoast.exe");
        const std::wstring login = m_server.Url(Wide(loginPath));
        const ToolRun run =
            RunTool(BuiltToolPath(L"brand.exe"), {BuiltClientPath(), folder, m_branded, login, Wide(kServiceAddress)});
        ASSERT_TRUE(run.finished) << run.output;
        ASSERT_EQ(run.exitCode, 0u) << run.output;
    }

    // The first copy's login window once it has been painted.
    void StartLogin() {
        m_client = std::make_unique<ClientProcess>(m_branded);
        ASSERT_TRUE(m_client->IsStarted()) << "CreateProcessW failed with " << m_client->StartError();
        m_hLogin = m_client->WaitForVisibleUnownedWindow(kWindowClass, kDefaultDeadlineMs);
        ASSERT_NE(m_hLogin, nullptr) << "no login window appeared";
        ASSERT_TRUE(WaitUntil([&] { return (ExtendedStyleOf(m_hLogin) & WS_EX_LAYERED) != 0; }))
            << "the login window was never painted";
    }

    // The first copy after its login page handed over: the maximised game
    // window.
    void StartGame() {
        m_client = std::make_unique<ClientProcess>(m_branded);
        ASSERT_TRUE(m_client->IsStarted()) << "CreateProcessW failed with " << m_client->StartError();
        ASSERT_TRUE(WaitUntil([&] {
            for (HWND window : m_client->WindowsOfClass(kWindowClass)) {
                if (OwnerOf(window) == nullptr && ::IsWindowVisible(window) && ::IsZoomed(window)) m_hGame = window;
            }
            return m_hGame != nullptr;
        })) << "no game window appeared";
        ASSERT_TRUE(AnswersMessages(m_hGame));
    }

    // A second start, to its end: its exit code, and whether it showed a
    // window of its own while it ran.
    void StartSecondCopy(DWORD& exitCode, bool& showedAWindow) {
        ClientProcess second(m_branded);
        ASSERT_TRUE(second.IsStarted());
        showedAWindow = false;
        const bool ended = WaitUntil([&] {
            for (HWND window : second.WindowsOfClass(kWindowClass)) showedAWindow |= ::IsWindowVisible(window) != FALSE;
            return !second.IsRunning();
        });
        ASSERT_TRUE(ended) << "the second start kept running";
        ASSERT_TRUE(second.WaitForExit(kDefaultDeadlineMs, exitCode));
    }

    // The centre of the window's minimise button: the brand's miniRect on
    // the login window, the fourth button from the right of the game
    // window's title bar.
    POINT MinimiseButtonOf(HWND window) const {
        if (window == m_hLogin) return POINT{(kLoginMinimiseButton.left + kLoginMinimiseButton.right) / 2,
                                             (kLoginMinimiseButton.top + kLoginMinimiseButton.bottom) / 2};
        return POINT{ClientSizeOf(window).cx - kGameMinimiseButtonFromRight + kGameButtonSize / 2, kGameButtonSize / 2};
    }

    // The running copy's window minimised by its button and another program
    // in front, as a player leaves them; then a second start, which must end
    // with 0 and show nothing of its own. other stays in front until the
    // case ends.
    void SecondStartWhileMinimisedBehind(HWND window, const OtherProgramWindow& other) {
        // The buttons lie where the last paint laid them out.
        ASSERT_TRUE(WaitUntil([&] { return HasNoPendingPaint(window); })) << "the window never painted";
        ClickWithMouse(window, MinimiseButtonOf(window));
        ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(window) != FALSE; }));
        ASSERT_TRUE(other.BringToFront());

        DWORD exitCode = 0xFFFF;
        bool showedAWindow = true;
        ASSERT_NO_FATAL_FAILURE(StartSecondCopy(exitCode, showedAWindow));

        EXPECT_EQ(exitCode, 0u);
        EXPECT_FALSE(showedAWindow) << "the second start showed a window of its own";
    }

    // Declared first, so the clients are gone before their files are deleted.
    BrandWorkspace m_workspace;
    LoopbackHttpServer m_server;
    std::wstring m_branded;
    std::unique_ptr<ClientProcess> m_client;
    HWND m_hLogin = nullptr;
    HWND m_hGame = nullptr;
};

TEST_F(BrandedTextsTest, TheLoginWindowCarriesTheBrandsTitle) {
    ASSERT_NO_FATAL_FAILURE(Brand(kLoginPath));
    ASSERT_NO_FATAL_FAILURE(StartLogin());

    EXPECT_EQ(TextOf(m_hLogin), english_brand::kWindowTitle);
    EXPECT_EQ(ClientSizeOf(m_hLogin).cx, kFrameWidth);
}

TEST_F(BrandedTextsTest, TheGameWindowCarriesTheBrandsTitleAndAsksTheBrandsQuestion) {
    ASSERT_NO_FATAL_FAILURE(Brand(std::string(kLoginPath) + "?" + kKeyword));
    ASSERT_NO_FATAL_FAILURE(StartGame());
    EXPECT_EQ(TextOf(m_hGame), english_brand::kWindowTitle);

    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == m_hGame; })) << "the game window is not in front";
    PressKeyWithInput(VK_F4, true);
    const HWND box = WaitForFilledMessageBox(m_client->Id(), english_brand::kExitCaption, kDefaultDeadlineMs);
    ASSERT_NE(box, nullptr) << "no exit question with the brand's caption";
    EXPECT_EQ(MessageBoxText(box), english_brand::kExitQuestion);
    EXPECT_EQ(OwnerOf(box), m_hGame);
    ASSERT_TRUE(PressMessageBoxButton(box, IDYES));
    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(m_client->WaitForExit(kDefaultDeadlineMs, exitCode)) << "Yes did not end the program";
    EXPECT_EQ(exitCode, 0u);
}

// A title the program cannot show (here an empty one, which a changed
// client may carry) leaves each window its own default.
TEST_F(BrandedTextsTest, AnEmptyTitleLeavesTheShippedOnes) {
    ASSERT_NO_FATAL_FAILURE(Brand(std::string(kLoginPath) + "?" + kKeyword));
    const std::string given = "<windowTitle value=\"Ember Coast \xE2\x80\x94 Online\"/>";
    std::string empty = "<windowTitle value=\"\"";
    empty += std::string(given.size() - empty.size() - 2, ' ') + "/>";
    ClientCopies copies(m_branded);
    const ClientCopy copy = copies.WithConfigText(given, empty);
    ASSERT_TRUE(copy.IsMade()) << copy.failure;
    ASSERT_EQ(copy.patchedPlaces, 1);
    m_branded = copy.path;
    ASSERT_NO_FATAL_FAILURE(StartGame());

    EXPECT_EQ(TextOf(m_hGame), L"Quilvar");
    std::vector<std::wstring> loginTitles;
    for (HWND window : m_client->WindowsOfClass(kWindowClass)) {
        if (window != m_hGame && OwnerOf(window) == nullptr) loginTitles.push_back(TextOf(window));
    }
    EXPECT_EQ(loginTitles, std::vector<std::wstring>{L"Corvanth"});
}

TEST_F(BrandedTextsTest, ALayoutThatCannotBeLoadedIsReportedInTheBrandsWords) {
    ASSERT_NO_FATAL_FAILURE(Brand(kLoginPath));
    ClientCopies copies(m_branded);
    const ClientCopy copy = copies.WithPackageEntryRenamed("login.xml", "lxgin.xml");
    ASSERT_TRUE(copy.IsMade()) << copy.failure;
    m_client = std::make_unique<ClientProcess>(copy.path);
    ASSERT_TRUE(m_client->IsStarted());

    const HWND box = m_client->WaitForMessageBox(english_brand::kLayoutFailureCaption, kDefaultDeadlineMs);
    ASSERT_NE(box, nullptr) << "no failure box with the brand's caption";
    EXPECT_TRUE(WaitUntil([&] { return MessageBoxText(box) == english_brand::kLayoutFailureText; }))
        << "the box says: " << testing::PrintToString(MessageBoxText(box));
    ASSERT_TRUE(PressMessageBoxButton(box, IDOK));
    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(m_client->WaitForExit(kDefaultDeadlineMs, exitCode));
    EXPECT_EQ(exitCode, 1u);
}

TEST_F(BrandedTextsTest, ASecondStartRestoresTheMinimisedLoginWindowInFrontAndEnds) {
    ASSERT_NO_FATAL_FAILURE(Brand(kLoginPath));
    ASSERT_NO_FATAL_FAILURE(StartLogin());
    const OtherProgramWindow other;
    ASSERT_NO_FATAL_FAILURE(SecondStartWhileMinimisedBehind(m_hLogin, other));
    EXPECT_TRUE(WaitUntil([&] { return ::IsIconic(m_hLogin) == FALSE && ::IsWindowVisible(m_hLogin); }))
        << "the running copy's login window stayed minimised";
    EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == m_hLogin; }))
        << "the running copy's login window is not in front";
    EXPECT_EQ(ClientSizeOf(m_hLogin).cx, kFrameWidth);
    EXPECT_TRUE(m_client->IsRunning());
}

TEST_F(BrandedTextsTest, ASecondStartAfterTheHandOverBringsTheGameWindowBack) {
    ASSERT_NO_FATAL_FAILURE(Brand(std::string(kLoginPath) + "?" + kKeyword));
    ASSERT_NO_FATAL_FAILURE(StartGame());
    const OtherProgramWindow other;
    ASSERT_NO_FATAL_FAILURE(SecondStartWhileMinimisedBehind(m_hGame, other));
    EXPECT_TRUE(WaitUntil([&] { return ::IsIconic(m_hGame) == FALSE && ::IsZoomed(m_hGame); }))
        << "the game window did not come back maximised, as it was";
    EXPECT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == m_hGame; }))
        << "the game window is not in front";
    for (HWND window : m_client->WindowsOfClass(kWindowClass)) {
        if (window != m_hGame && OwnerOf(window) == nullptr) {
            EXPECT_FALSE(::IsWindowVisible(window)) << "the hidden login window was shown again";
        }
    }
}

// With the setting off a second start runs beside the first, as without
// it. (The program takes anything but "true" for off; brand takes only
// "true" and "false".)
TEST_F(BrandedTextsTest, WithoutTheSettingASecondStartShowsItsOwnWindow) {
    ASSERT_NO_FATAL_FAILURE(Brand(kLoginPath, "false"));
    ASSERT_NO_FATAL_FAILURE(StartLogin());

    ClientProcess second(m_branded);
    ASSERT_TRUE(second.IsStarted());
    const HWND secondLogin = second.WaitForVisibleUnownedWindow(kWindowClass, kDefaultDeadlineMs);
    EXPECT_NE(secondLogin, nullptr) << "the second copy showed no login window";
    EXPECT_NE(secondLogin, m_hLogin);
    EXPECT_TRUE(second.IsRunning());
}

// [Squatters] Any local program may make the notice's mapping first, or
// write over a running copy's record, and name a window of its own there.
// This test process plays that program: a record it wrote must bring
// nothing forward, and the client must run as a copy of its own.
constexpr wchar_t kEmberMutex[] = L"EmberCoast";
constexpr wchar_t kEmberNotice[] = L"EmberCoast window";

// The record as the client lays it out: what a squatter would write.
struct SquattedRecord {
    LONG processId;
    LONG loginWindow;
};

class NoticeSquatter {
public:
    // A minimised window of this process, named in the notice. Before the
    // first copy it makes the mutex and the mapping itself; over a running
    // copy it opens the copy's mapping and writes over the record.
    explicit NoticeSquatter(bool beforeTheFirstCopy) {
        m_hWnd = ::CreateWindowExW(0, L"STATIC", L"squatter", WS_POPUP | WS_VISIBLE, 50, 50, 200, 100, nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
        ::ShowWindow(m_hWnd, SW_MINIMIZE);
        if (beforeTheFirstCopy) {
            m_mutex.Reset(::CreateMutexW(nullptr, FALSE, kEmberMutex));
            m_mapping.Reset(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                                 sizeof(SquattedRecord), kEmberNotice));
        } else {
            m_mapping.Reset(::OpenFileMappingW(FILE_MAP_WRITE, FALSE, kEmberNotice));
        }
        if (!m_mapping.IsValid()) return;
        m_view.Reset(::MapViewOfFile(m_mapping.Get(), FILE_MAP_WRITE, 0, 0, sizeof(SquattedRecord)));
        if (!m_view.IsValid()) return;
        Record() = SquattedRecord{static_cast<LONG>(::GetCurrentProcessId()), HandleToLong(m_hWnd)};
    }
    ~NoticeSquatter() {
        if (m_hWnd != nullptr) ::DestroyWindow(m_hWnd);
    }
    NoticeSquatter(const NoticeSquatter&) = delete;
    NoticeSquatter& operator=(const NoticeSquatter&) = delete;

    bool IsInPlace() const { return m_hWnd != nullptr && m_view.IsValid() && ::IsIconic(m_hWnd); }
    HWND Window() const { return m_hWnd; }
    // Whether the record still names this process and its window.
    bool RecordIsOurs() const {
        const SquattedRecord& record = Record();
        return record.processId == static_cast<LONG>(::GetCurrentProcessId()) &&
               record.loginWindow == HandleToLong(m_hWnd);
    }
    // Answers what the client sends the window (a restore would be sent).
    void Pump() const {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    }

private:
    SquattedRecord& Record() const { return *static_cast<SquattedRecord*>(m_view.Get()); }

    HWND m_hWnd = nullptr;
    ScopedHandle m_mutex;
    ScopedHandle m_mapping;
    ScopedFileView m_view;
};

// The client's start, watched until it shows a login window of its own;
// the squatter's window answers meanwhile and must stay where it was.
void ExpectAStartOfItsOwn(const std::wstring& client, const NoticeSquatter& squatter) {
    ClientProcess start(client);
    ASSERT_TRUE(start.IsStarted());
    HWND login = nullptr;
    const bool shown = WaitUntil(
        [&] {
            squatter.Pump();
            for (HWND window : start.WindowsOfClass(kWindowClass)) {
                if (OwnerOf(window) == nullptr && ::IsWindowVisible(window)) login = window;
            }
            return login != nullptr || !start.IsRunning();
        },
        2 * kDefaultDeadlineMs);
    EXPECT_TRUE(shown && login != nullptr) << "the start showed no login window of its own (it "
                                           << (start.IsRunning() ? "still runs" : "ended") << ")";
    EXPECT_TRUE(start.IsRunning()) << "the start ended, as if the squatter were a running copy";
    EXPECT_TRUE(::IsIconic(squatter.Window())) << "the squatter's window was restored";
}

TEST_F(BrandedTextsTest, ANoticeMadeBeforeTheFirstCopyIsNotTrustedNorWrittenInto) {
    ASSERT_NO_FATAL_FAILURE(Brand(kLoginPath));
    const NoticeSquatter squatter(true);
    ASSERT_TRUE(squatter.IsInPlace());

    ASSERT_NO_FATAL_FAILURE(ExpectAStartOfItsOwn(m_branded, squatter));
    EXPECT_TRUE(squatter.RecordIsOurs()) << "the client wrote its record into a mapping it did not make";
}

TEST_F(BrandedTextsTest, ARecordWrittenOverTheRunningCopysIsNotTrusted) {
    ASSERT_NO_FATAL_FAILURE(Brand(kLoginPath));
    ASSERT_NO_FATAL_FAILURE(StartLogin());
    const NoticeSquatter squatter(false);
    ASSERT_TRUE(squatter.IsInPlace()) << "the running copy published no notice to write over";

    ASSERT_NO_FATAL_FAILURE(ExpectAStartOfItsOwn(m_branded, squatter));
}

// The same file under another name is the same program: the record is
// compared by file identity, not by path text.
TEST_F(BrandedTextsTest, ASecondStartThroughAnotherPathToTheSameFileReachesTheRunningCopy) {
    ASSERT_NO_FATAL_FAILURE(Brand(kLoginPath));
    ASSERT_NO_FATAL_FAILURE(StartLogin());
    const std::wstring fullPath = m_branded;
    std::vector<wchar_t> shortPath(fullPath.size() + 1);
    const DWORD shortLength = ::GetShortPathNameW(fullPath.c_str(), shortPath.data(), static_cast<DWORD>(shortPath.size()));
    ASSERT_GT(shortLength, 0u);
    ASSERT_LT(shortLength, shortPath.size());
    const std::wstring otherPaths[] = {std::wstring(shortPath.data(), shortLength), L"\\\\?\\" + fullPath};
    for (const std::wstring& path : otherPaths) {
        SCOPED_TRACE(Narrow(path));
        ASSERT_NE(path, fullPath);
        const OtherProgramWindow other;
        m_branded = path;
        ASSERT_NO_FATAL_FAILURE(SecondStartWhileMinimisedBehind(m_hLogin, other));
        EXPECT_TRUE(WaitUntil([&] { return ::IsIconic(m_hLogin) == FALSE && ::IsWindowVisible(m_hLogin); }))
            << "the running copy's login window stayed minimised";
    }
    m_branded = fullPath;
}

}  // namespace
}  // namespace e2e
