// A branded, stamped client signed with a throwaway certificate (the
// branding tool's own test leaves it beside this program), run from
// outside: it still starts and finds both addresses of its trailer, and the
// Windows builds of both tools refuse it and leave it as it was.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/support/AsciiText.h"
#include "tests/e2e/support/BrowserStandIn.h"
#include "tests/e2e/support/BrandWorkspace.h"
#include "tests/e2e/support/ClientProcess.h"
#include "tests/e2e/support/OutsideView.h"
#include "tests/e2e/support/Polling.h"
#include "tests/e2e/support/ToolRun.h"
#include "app/TrailerText.h"
#include "tools/PeImage.h"

namespace e2e {
namespace {

const wchar_t kWindowClass[] = L"Quilvar";
const wchar_t kGameTitle[] = L"Quilvar";
// What both tools answer a file they refuse with.
constexpr DWORD kExitRefused = 2;

std::wstring SignedClientPath() {
    wchar_t self[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring path(self, length);
    return path.substr(0, path.find_last_of(L"\\/") + 1) + L"signed\\NorthRealm.exe";
}


// The value that `brand inspect` prints after the prefix, or empty.
std::string InspectedValue(const std::string& output, const std::string& prefix) {
    const std::size_t at = output.find(prefix);
    if (at == std::string::npos) return std::string();
    const std::size_t end = output.find_first_of("\r\n", at);
    return output.substr(at + prefix.size(), end == std::string::npos ? std::string::npos : end - at - prefix.size());
}

// The browser's window takes its place at the paint that lays the game
// window out; only then do keys reach the title bar's buttons.
bool IsLaidOut(HWND game) {
    const HWND browser = ::FindWindowExW(game, nullptr, L"Shell Embedding", nullptr);
    if (browser == nullptr) return false;
    const SIZE size = ClientSizeOf(browser);
    return size.cx > 0 && size.cy > 0;
}

class SignedClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ReadFileBytes(m_sPath, m_original)) << "no signed client at the branding test's place";
        PeImageInfo info;
        ASSERT_EQ(ParsePeImage(m_original.data(), m_original.size(), info), PeImageError::None);
        ASSERT_TRUE(info.HasCertificateTable()) << "the client is not signed";
        ASSERT_LT(info.lastSectionEnd, info.certificateTableOffset) << "the trailer does not lie inside the signed part";
        const std::vector<std::string> addresses =
            SplitText(TrailerTextFromField(m_original.data() + info.lastSectionEnd, kTrailerFieldSize), "|");
        ASSERT_EQ(addresses.size(), 2u);
        m_sLogin = addresses[0];
        m_sService = addresses[1];
    }

    const std::wstring m_sPath = SignedClientPath();
    Bytes m_original;
    std::string m_sLogin;
    std::string m_sService;
};

TEST_F(SignedClientTest, StartsAndFindsTheLoginAndTheServiceAddress) {
    const ToolRun inspect = RunTool(BuiltToolPath(L"brand.exe"), {L"inspect", m_sPath});
    ASSERT_EQ(inspect.exitCode, 0u) << inspect.output;
    EXPECT_TRUE(HasLine(inspect.output, "signed yes")) << inspect.output;
    const std::string keyword = InspectedValue(inspect.output, "config playGamekeyWord = ");
    ASSERT_FALSE(keyword.empty()) << inspect.output;
    ASSERT_NE(m_sLogin.find(keyword), std::string::npos) << "the login address must hold the keyword " << keyword;

    // The login page holds the keyword, so finding it opens the game window.
    BrowserStandIn standIn;
    ASSERT_TRUE(standIn.Failure().empty()) << standIn.Failure();
    ClientProcess client(m_sPath);
    ASSERT_TRUE(client.IsStarted()) << "CreateProcessW failed with " << client.StartError();
    HWND game = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND window : client.WindowsOfClass(kWindowClass)) {
            if (OwnerOf(window) == nullptr && TextOf(window) == kGameTitle && ::IsZoomed(window)) game = window;
        }
        return game != nullptr;
    })) << "the signed client did not hand its login address over";
    ASSERT_TRUE(WaitUntil([&] { return IsLaidOut(game); })) << "the game window was never laid out";
    ASSERT_TRUE(AnswersMessages(game));

    // As a player reaches the service button with the keys: Tab gives the
    // first button (the service button) the focus, Enter presses it.
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == game; })) << "the game window is not in front";
    PressKeyWithInput(VK_TAB);
    PressKeyWithInput(VK_RETURN);
    const std::wstring service = Wide(m_sService);
    std::vector<std::wstring> opened;
    ASSERT_TRUE(WaitUntil([&] {
        opened = standIn.OpenedAddresses();
        return std::find(opened.begin(), opened.end(), service) != opened.end();
    })) << "no service address was opened";
    // Nothing is served at the login address, and Wine's browser may hand an
    // address it fails to reach to the shell's open command, the stand-in:
    // the game browser's own address may be there too, nothing else.
    EXPECT_EQ(std::count(opened.begin(), opened.end(), service), 1);
    for (const std::wstring& address : opened) {
        EXPECT_TRUE(address == service || address == Wide(m_sLogin)) << "opened besides: " << Narrow(address);
    }
}

TEST_F(SignedClientTest, BothWindowsToolsRefuseItAndLeaveItAsItWas) {
    BrandWorkspace workspace;
    const std::wstring output = workspace.OutputPath(L"Rebranded.exe");
    struct Case {
        const char* name;
        std::wstring tool;
        std::vector<std::wstring> arguments;
        const char* message;
    };
    const Case cases[] = {
        {"stamp-trailer", BuiltToolPath(L"stamp-trailer.exe"),
         {L"write", m_sPath, L"http://127.0.0.1:9/a", L"http://127.0.0.1:9/b"}, "certificate table (it is signed)"},
        // A missing folder adds faults of its own; the signature must be among them.
        {"brand", BuiltToolPath(L"brand.exe"),
         {m_sPath, L"Z:\\nonexistent-brand-folder", output, L"http://127.0.0.1:9/a", L"http://127.0.0.1:9/b"},
         "is signed; brand an unsigned client (or remove the signature with osslsigncode remove-signature) and "
         "sign after branding"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolRun run = RunTool(c.tool, c.arguments);
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, kExitRefused) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        Bytes after;
        ASSERT_TRUE(ReadFileBytes(m_sPath, after));
        EXPECT_EQ(after, m_original) << "the signed file changed";
        EXPECT_FALSE(FileExists(output));
    }
}

}  // namespace
}  // namespace e2e
