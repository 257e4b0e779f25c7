// What a large configuration document costs the running client: once the
// settings are read the parsed document is gone, so a client whose document
// lies just under the bound holds no more private memory after start-up
// than one with a small document, beyond the document's own bytes in the
// image. Both clients are branded here by the Windows build of the tool.
// Before <windows.h>, which would otherwise bring the older winsock.h.
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>

#include <memory>
#include <string>

#include "tests/e2e/support/AsciiText.h"
#include "tests/e2e/support/BrandWorkspace.h"
#include "tests/e2e/support/ClientLocation.h"
#include "tests/e2e/support/ClientProcess.h"
#include "tests/e2e/support/OutsideView.h"
#include "tests/e2e/support/Polling.h"
#include "tests/e2e/support/ToolRun.h"
#include "ui/ScopedWin.h"

namespace e2e {
namespace {

const wchar_t kWindowClass[] = L"Quilvar";
const char kLoginPath[] = "/client/login";
const char kServiceAddress[] = "http://127.0.0.1:9/ServiceCenter";
// The bound the program and the tool set for a configuration document.
constexpr std::size_t kLargeDocumentSize = 1024 * 1024 - 64;
// The document's bytes lie in the image, which Wine loads into private
// memory; a parsed document kept on top of them held about 2 MiB more.
constexpr SIZE_T kAllowedGrowth = kLargeDocumentSize + 512 * 1024;
// Long enough for the start-up's own allocations to come and go.
constexpr DWORD kSettleMs = 2000;

const char kSettings[] =
    "\t<loginFrameSize value=\"1323,735\"/>\n"
    "\t<loginWebRect value=\"704,185,1323,660\"/>\n"
    "\t<miniRect value=\"1239,144,1276,180\"/>\n"
    "\t<closeRect value=\"1284,144,1321,180\"/>\n"
    "\t<playGamekeyWord value=\"client=pc\"/>\n"
    "\t<clientName value=\"Corvanth\"/>\n";

// The settings, and an attribute of the root that fills the document to
// size bytes: the parsed document holds its value as wide text.
std::string ConfigDocument(std::size_t size) {
    const std::string head = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";
    const std::string body = ">\n" + std::string(kSettings) + "</microClient>\n";
    std::string root = "<microClient";
    const std::size_t fixed = head.size() + root.size() + body.size() + 11;
    if (size > fixed) root += " padding=\"" + std::string(size - fixed, 'x') + "\"";
    return head + root + body;
}

class ConfigMemoryTest : public ::testing::Test {
protected:
    // Brands the built client with a document of that size; the path of the
    // result.
    std::wstring BrandWithDocument(const std::wstring& name, std::size_t size) {
        const std::wstring folder = m_workspace.MakeBrandFolder(name, BuiltClientPath(), ConfigDocument(size),
                                                                SolidPng(1323, 735, 0x336699), SolidIcon(0xCC3300));
        EXPECT_FALSE(folder.empty()) << m_workspace.Failure();
        const std::wstring output = m_workspace.OutputPath(name + L".exe");
        const ToolRun run = RunTool(BuiltToolPath(L"brand.exe"), {BuiltClientPath(), folder, output,
                                                                  m_server.Url(Wide(kLoginPath)), Wide(kServiceAddress)});
        EXPECT_TRUE(run.finished && run.exitCode == 0) << run.output;
        return output;
    }

    // The client's private memory once its login window is painted, its
    // page asked for and the start-up has settled; 0 when it never got there.
    SIZE_T PrivateMemoryAfterStartUp(const std::wstring& client) {
        const std::size_t requestsBefore = m_server.RequestLines().size();
        ClientProcess process(client);
        if (!process.IsStarted()) return Failed("CreateProcessW failed");
        const HWND login = process.WaitForVisibleUnownedWindow(kWindowClass, kDefaultDeadlineMs);
        if (login == nullptr) return Failed("no login window appeared");
        if (!WaitUntil([&] { return (ExtendedStyleOf(login) & WS_EX_LAYERED) != 0; })) {
            return Failed("the login window was never painted");
        }
        if (!WaitUntil([&] { return m_server.RequestLines().size() > requestsBefore; })) {
            return Failed("the login page was never asked for");
        }
        ::Sleep(kSettleMs);
        const ScopedHandle handle(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, process.Id()));
        PROCESS_MEMORY_COUNTERS_EX counters = {};
        counters.cb = sizeof(counters);
        if (!handle.IsValid() ||
            !::GetProcessMemoryInfo(handle.Get(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                    sizeof(counters))) {
            return Failed("the process's memory cannot be read");
        }
        // The commit charge, which is the private memory; Wine leaves
        // PrivateUsage at 0 for another process.
        return counters.PagefileUsage;
    }

    static SIZE_T Failed(const char* why) {
        ADD_FAILURE() << why;
        return 0;
    }

    // Declared first, so the clients are gone before their files are deleted.
    BrandWorkspace m_workspace;
    LoopbackHttpServer m_server;
};

TEST_F(ConfigMemoryTest, ADocumentJustUnderTheBoundIsNotKeptAfterStartUp) {
    ASSERT_TRUE(m_workspace.Failure().empty()) << m_workspace.Failure();
    ASSERT_TRUE(m_server.IsListening());
    const std::wstring small = BrandWithDocument(L"small", 0);
    const std::wstring large = BrandWithDocument(L"large", kLargeDocumentSize);
    ASSERT_FALSE(HasFailure());

    const SIZE_T smallMemory = PrivateMemoryAfterStartUp(small);
    const SIZE_T largeMemory = PrivateMemoryAfterStartUp(large);
    ASSERT_NE(smallMemory, 0u) << "the client with the small document never settled";
    ASSERT_NE(largeMemory, 0u) << "the client with the large document never settled";
    EXPECT_LT(largeMemory, smallMemory + kAllowedGrowth)
        << "private memory: " << smallMemory << " bytes with the small document, " << largeMemory
        << " with the large one";
}

}  // namespace
}  // namespace e2e
