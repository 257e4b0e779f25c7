// The real client installed in a folder whose path is longer than MAX_PATH,
// as players' synced profiles and game libraries make them. The system's
// process creation refuses such an application path, so the client is
// started the way a shell starts it: Wine's own launcher, from inside the
// folder, which gives the process its long module path.
// Before <windows.h>, which would otherwise bring the older winsock.h.
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/support/AsciiText.h"
#include "tests/e2e/support/BrowserStandIn.h"
#include "tests/e2e/support/ClientCopies.h"
#include "tests/e2e/support/ClientLocation.h"
#include "tests/e2e/support/OutsideView.h"
#include "tests/e2e/support/Polling.h"
#include "tests/e2e/support/ToolRun.h"
#include "ui/ScopedWin.h"

namespace e2e {
namespace {

const wchar_t kWindowClass[] = L"Quilvar";
const wchar_t kGameTitle[] = L"Quilvar";
const wchar_t kBoxCaption[] = L"提示";
constexpr std::size_t kDeepPathLength = 300;
// The login address holds the keyword, so the game window opens at once and
// its browser asks for that address.
const wchar_t kLoginPath[] = L"/client/login?client=pc";
const char kServiceAddress[] = "http://127.0.0.1:18631/ServiceCenter?from=deep";
// The service button: the fifth of the title bar's 27-pixel buttons from
// the right.
constexpr LONG kButtonSize = 27;
constexpr LONG kServiceButtonFromRight = 135;

// Wine's own mapping from a Windows path to the host's.
std::string UnixPathOf(const std::wstring& path) {
    using Convert = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr) return std::string();
    char* unixPath = convert(path.c_str());
    if (unixPath == nullptr) return std::string();
    const std::string result = unixPath;
    ::HeapFree(::GetProcessHeap(), 0, unixPath);
    return result;
}

// The folder of a path, without its last part.
std::wstring FolderOf(const std::wstring& path) { return path.substr(0, path.find_last_of(L'\\')); }

// Starts the host's shell, which changes into the folder and runs the
// client there with Wine's launcher; the client inherits this process's
// environment, and so the prefix and the display.
bool StartFromInside(const std::string& unixFolder) {
    std::wstring commandLine =
        L"Z:\\bin\\sh -c \"cd '" + Wide(unixFolder) + L"' && exec wine Corvanth.exe </dev/null >/dev/null 2>&1\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        return false;
    }
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
    return true;
}

// A top-level window of the client's class that another process owns, with
// that title, or with any title when title is null.
HWND ClientWindowOfAnotherProcess(const wchar_t* title) {
    for (HWND window : WindowsOfClassAnywhere(kWindowClass)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner != ::GetCurrentProcessId() && OwnerOf(window) == nullptr &&
            (title == nullptr || TextOf(window) == title)) {
            return window;
        }
    }
    return nullptr;
}

// The client was not started as a child of this process, so it is ended
// through its window's process.
class ProcessOfWindow {
public:
    void Take(HWND window) {
        DWORD id = 0;
        ::GetWindowThreadProcessId(window, &id);
        m_nId = id;
        m_process.Reset(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
    }
    DWORD Id() const { return m_nId; }
    ~ProcessOfWindow() {
        if (!m_process.IsValid()) return;
        ::TerminateProcess(m_process.Get(), 1);
        ::WaitForSingleObject(m_process.Get(), 10000);
    }

private:
    ScopedHandle m_process;
    DWORD m_nId = 0;
};

TEST(LongInstallPath, TheLoginPageIsAskedForAndTheServicePageOpens) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.IsListening());
    BrowserStandIn standIn;
    ASSERT_TRUE(standIn.Failure().empty()) << standIn.Failure();
    ClientCopies copies{BuiltClientPath()};
    const ClientCopy stamped = copies.WithTrailer(Narrow(server.Url(kLoginPath)) + "|" + kServiceAddress);
    ASSERT_TRUE(stamped.IsMade()) << stamped.failure;
    const ClientCopy deep = copies.InDeepFolder(stamped, kDeepPathLength);
    ASSERT_TRUE(deep.IsMade()) << deep.failure;
    ASSERT_GT(deep.path.size(), kDeepPathLength);
    const std::string unixFolder = UnixPathOf(FolderOf(deep.path));
    ASSERT_FALSE(unixFolder.empty()) << "Wine does not map the deep folder to a host path";

    ASSERT_TRUE(StartFromInside(unixFolder)) << "the host's shell could not be started";
    ProcessOfWindow client;
    HWND first = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        first = ClientWindowOfAnotherProcess(nullptr);
        return first != nullptr;
    })) << "the client never made a window";
    client.Take(first);
    HWND game = nullptr;
    HWND box = nullptr;
    WaitUntil([&] {
        game = ClientWindowOfAnotherProcess(kGameTitle);
        box = FindMessageBox(client.Id(), kBoxCaption);
        return box != nullptr || (game != nullptr && ::IsZoomed(game));
    });
    ASSERT_EQ(box, nullptr) << "the client could not open its own file: " << Narrow(MessageBoxText(box));
    ASSERT_TRUE(game != nullptr && ::IsZoomed(game)) << "no game window: the login page was never handed over";
    EXPECT_TRUE(WaitUntil([&] { return server.WasRequested(Narrow(kLoginPath)); }))
        << "the login page was never asked for; the server saw " << server.RequestLines().size() << " requests";

    ASSERT_TRUE(WaitUntil([&] { return HasNoPendingPaint(game); })) << "the game window never painted";
    ClickWithMouse(game, POINT{ClientSizeOf(game).cx - kServiceButtonFromRight + kButtonSize / 2, kButtonSize / 2});
    ASSERT_TRUE(WaitUntil([&] { return !standIn.OpenedAddresses().empty(); })) << "the service page did not open";
    EXPECT_EQ(standIn.OpenedAddresses(), std::vector<std::wstring>{Wide(kServiceAddress)});
    EXPECT_EQ(FindMessageBox(client.Id(), kBoxCaption), nullptr);
}

// The Windows tools take their arguments wide: a client in a deep folder
// whose name lies outside the ANSI code page is stamped and read back.
TEST(LongInstallPath, TheToolsStampAndReadAClientInADeepFolderOfAnyName) {
    ClientCopies copies{BuiltClientPath()};
    const ClientCopy stamped = copies.WithTrailer("http://127.0.0.1:9/client/login|http://127.0.0.1:9/help");
    ASSERT_TRUE(stamped.IsMade()) << stamped.failure;
    const ClientCopy deep = copies.InDeepFolder(stamped, kDeepPathLength, L"玩家的游戏库 Ελληνικά");
    ASSERT_TRUE(deep.IsMade()) << deep.failure;

    const std::string trailer = "http://127.0.0.1:9/deep/login|http://127.0.0.1:9/deep/help";
    const ToolRun write = RunTool(BuiltToolPath(L"stamp-trailer.exe"),
                                  {L"write", deep.path, L"http://127.0.0.1:9/deep/login", L"http://127.0.0.1:9/deep/help"});
    ASSERT_TRUE(write.finished);
    EXPECT_EQ(write.exitCode, 0u) << write.output;
    const ToolRun read = RunTool(BuiltToolPath(L"stamp-trailer.exe"), {L"read", deep.path});
    ASSERT_TRUE(read.finished);
    EXPECT_EQ(read.exitCode, 0u) << read.output;
    EXPECT_TRUE(HasLine(read.output, trailer)) << read.output;
    const ToolRun inspect = RunTool(BuiltToolPath(L"brand.exe"), {L"inspect", deep.path});
    ASSERT_TRUE(inspect.finished);
    EXPECT_EQ(inspect.exitCode, 0u) << inspect.output;
    EXPECT_TRUE(HasLine(inspect.output, "login address http://127.0.0.1:9/deep/login")) << inspect.output;
}

}  // namespace
}  // namespace e2e
