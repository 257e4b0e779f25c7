// What a window does when its skin cannot be loaded, watched from outside:
// each scenario runs in a fresh child copy of this executable (the package
// is copied once per process, so only a fresh process shows what the first
// window sees), and the parent finds and answers the child's message box.
#include <gtest/gtest.h>

#include <string>

#include "tests/ui/window/SkinTestWindow.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "skin/resource.h"
#include "ui/ContainerUI.h"
#include "ui/readers/LayoutDocumentReader.h"
#include "tests/ui/readers/NestedLayoutDocument.h"
#include "ui/ScopedWin.h"
#include "tests/ui/readers/ZipFixtureWriter.h"

namespace {

using window_test::PumpUntil;
using window_test::SkinTestOptions;
using window_test::SkinTestWindow;
using window_test::WindowGuard;
using window_test::WindowProbe;

// The child's own exit code when a scenario that should have ended the
// process came back instead (gtest's own failure code is 1, too close).
const UINT kScenarioReturned = 3;
const DWORD kChildTimedOut = 0xDEAD;

struct ChildOutcome {
    DWORD exitCode = kChildTimedOut;
    bool boxSeen = false;
    std::wstring boxText;
    bool boxHadOwner = false;
};

struct BoxSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindLayoutFailureBox(HWND hWnd, LPARAM lParam) {
    BoxSearch* search = reinterpret_cast<BoxSearch*>(lParam);
    DWORD processId = 0;
    ::GetWindowThreadProcessId(hWnd, &processId);
    if (processId != search->processId) return TRUE;
    wchar_t className[32] = {};
    wchar_t caption[32] = {};
    ::GetClassNameW(hWnd, className, 32);
    ::GetWindowTextW(hWnd, caption, 32);
    if (std::wstring(className) == L"#32770" && std::wstring(caption) == L"Duilib") {
        search->found = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Runs one DISABLED_ child scenario of this executable; answers the first
// "Duilib" box it shows with OK, and waits for the child to end.
ChildOutcome RunChildScenario(const wchar_t* scenario, DWORD timeoutMs = 20000) {
    ChildOutcome outcome;
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring commandLine = std::wstring(L"\"") + path +
                               L"\" --gtest_also_run_disabled_tests --gtest_filter=DISABLED_ChildScenario." +
                               scenario;
    // The child's own test report would only clutter the parent's.
    SECURITY_ATTRIBUTES inheritable = {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    ScopedHandle nul(::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                   OPEN_EXISTING, 0, nullptr));
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = nul.Get();
    startup.hStdError = nul.Get();
    PROCESS_INFORMATION info = {};
    if (!::CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                          &info)) {
        ADD_FAILURE() << "could not start the child, error " << ::GetLastError();
        return outcome;
    }
    ScopedHandle process(info.hProcess);
    ScopedHandle thread(info.hThread);

    const DWORD start = ::GetTickCount();
    while (::WaitForSingleObject(process.Get(), 50) == WAIT_TIMEOUT) {
        if (::GetTickCount() - start > timeoutMs) {
            ::TerminateProcess(process.Get(), kChildTimedOut);
            ::WaitForSingleObject(process.Get(), 5000);
            return outcome;
        }
        BoxSearch search = {info.dwProcessId, nullptr};
        ::EnumWindows(FindLayoutFailureBox, reinterpret_cast<LPARAM>(&search));
        if (search.found == nullptr || outcome.boxSeen) continue;
        outcome.boxSeen = true;
        wchar_t text[128] = {};
        ::GetDlgItemTextW(search.found, 0xFFFF, text, 128);
        outcome.boxText = text;
        outcome.boxHadOwner = ::GetWindow(search.found, GW_OWNER) != nullptr;
        ::PostMessageW(search.found, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    ::GetExitCodeProcess(process.Get(), &outcome.exitCode);
    return outcome;
}

class SkinFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(::FindResourceW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_SKIN_PACKAGE), L"ZIPRES"), nullptr);
    }
};

TEST_F(SkinFailureTest, LayoutMissingFromThePackageShowsTheBoxAndExitsWithOne) {
    const ChildOutcome outcome = RunChildScenario(L"LayoutMissingFromThePackage");
    ASSERT_TRUE(outcome.boxSeen) << "no \"Duilib\" box from the child";
    EXPECT_EQ(outcome.boxText, L"加载资源文件失败");
    EXPECT_FALSE(outcome.boxHadOwner);
    EXPECT_EQ(outcome.exitCode, 1u);
}

// Without the package no window could show anything: the same report as for
// a missing layout, before the window's own initialisation.
TEST_F(SkinFailureTest, PackageMissingShowsTheBoxAndExitsWithOne) {
    const ChildOutcome outcome = RunChildScenario(L"PackageMissing");
    ASSERT_TRUE(outcome.boxSeen) << "no \"Duilib\" box from the child";
    EXPECT_EQ(outcome.boxText, L"加载资源文件失败");
    EXPECT_FALSE(outcome.boxHadOwner);
    EXPECT_EQ(outcome.exitCode, 1u);
}

TEST_F(SkinFailureTest, LayoutNestedPastTheDepthLimitShowsTheBoxAndExitsWithOne) {
    // One level too deep, and the depth that used to overflow the stack.
    for (const wchar_t* scenario : {L"LayoutOneLevelPastTheDepthLimit", L"LayoutOfTwentyEightThousandLevels"}) {
        const ChildOutcome outcome = RunChildScenario(scenario);
        EXPECT_TRUE(outcome.boxSeen) << "no \"Duilib\" box from " << testing::PrintToString(scenario);
        EXPECT_EQ(outcome.boxText, L"加载资源文件失败");
        EXPECT_EQ(outcome.exitCode, 1u);
    }
}

TEST_F(SkinFailureTest, LayoutOfMoreElementsThanTheBoundShowsTheBoxAndExitsWithOne) {
    // One element too many, and a count that used to stall the start.
    for (const wchar_t* scenario : {L"LayoutOneElementPastTheBound", L"LayoutOfTwentyThousandElements"}) {
        const ChildOutcome outcome = RunChildScenario(scenario);
        EXPECT_TRUE(outcome.boxSeen) << "no \"Duilib\" box from " << testing::PrintToString(scenario);
        EXPECT_EQ(outcome.boxText, L"加载资源文件失败");
        EXPECT_EQ(outcome.exitCode, 1u);
    }
}

TEST_F(SkinFailureTest, LayoutOfAsManyElementsAsTheBoundLoads) {
    const ChildOutcome outcome = RunChildScenario(L"LayoutAtTheElementBound");
    EXPECT_FALSE(outcome.boxSeen);
    EXPECT_EQ(outcome.exitCode, kScenarioReturned) << "the layout did not load, or the child did not finish";
}

TEST_F(SkinFailureTest, LayoutNestedToTheDepthLimitLoads) {
    const ChildOutcome outcome = RunChildScenario(L"LayoutAtTheDepthLimit");
    EXPECT_FALSE(outcome.boxSeen);
    EXPECT_EQ(outcome.exitCode, 0u) << "the child's checks failed (1) or it did not finish";
}

// ---- The child scenarios: run only by the tests above, in a child. ----

const wchar_t kNestedLayout[] = L"nested.xml";

// Opens a package of one layout document, made in memory, before the
// window's own package could be: the window finds an archive open.
void UsePackageOfLayout(const std::string& document) {
    static ZipFixture package;  // a package must outlive every window
    package = BuildZipFixture({{"nested.xml", document}});
    CPaintManagerUI::SetResourceZip(package.bytes.data(), static_cast<unsigned int>(package.bytes.size()));
}

void UsePackageOfNestedLayout(int depth) { UsePackageOfLayout(NestedLayoutDocument(depth)); }

// Opens the window on the layout; when it loads, the window is closed again
// and the child ends with kScenarioReturned.
void OpenLayoutAndReturn(const std::string& document) {
    window_test::UseOwnModuleForSkin();
    UsePackageOfLayout(document);
    WindowProbe probe;
    SkinTestOptions options;
    options.layout = kNestedLayout;
    SkinTestWindow* window = SkinTestWindow::Open(&probe, options, WS_POPUP);
    if (window != nullptr && probe.initWindowRan) ::DestroyWindow(window->GetHWND());
    ::ExitProcess(window != nullptr && probe.initWindowRan ? kScenarioReturned : 1);
}

void OpenNestedLayoutAndReturn(int depth) {
    window_test::UseOwnModuleForSkin();
    UsePackageOfNestedLayout(depth);
    WindowProbe probe;
    SkinTestOptions options;
    options.layout = kNestedLayout;
    SkinTestWindow::Open(&probe, options);
    ::ExitProcess(kScenarioReturned);
}

TEST(DISABLED_ChildScenario, LayoutOneLevelPastTheDepthLimit) { OpenNestedLayoutAndReturn(kMaxLayoutDocumentDepth + 1); }

TEST(DISABLED_ChildScenario, LayoutOfTwentyEightThousandLevels) { OpenNestedLayoutAndReturn(28000); }

TEST(DISABLED_ChildScenario, LayoutOneElementPastTheBound) { OpenLayoutAndReturn(WideLayoutDocument(kMaxLayoutDocumentElements + 1)); }

TEST(DISABLED_ChildScenario, LayoutOfTwentyThousandElements) { OpenLayoutAndReturn(WideLayoutDocument(20000)); }

TEST(DISABLED_ChildScenario, LayoutAtTheElementBound) { OpenLayoutAndReturn(WideLayoutDocument(kMaxLayoutDocumentElements)); }

TEST(DISABLED_ChildScenario, LayoutAtTheDepthLimit) {
    window_test::UseOwnModuleForSkin();
    UsePackageOfNestedLayout(kMaxLayoutDocumentDepth);
    WindowProbe probe;
    SkinTestOptions options;
    options.layout = kNestedLayout;
    SkinTestWindow* window = SkinTestWindow::Open(&probe, options, WS_POPUP);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);
    EXPECT_TRUE(probe.initWindowRan);

    // Laid out and painted all the way down, at the first paint.
    ::SetWindowPos(hWnd, nullptr, 0, 0, 160, 90, SWP_NOZORDER | SWP_SHOWWINDOW);
    ::UpdateWindow(hWnd);
    CControlUI* deepest = window->GetPaintManager().FindControl(L"deepest");
    ASSERT_NE(deepest, nullptr);
    const RECT rc = deepest->GetPos();
    EXPECT_EQ(rc.left, 0);
    EXPECT_EQ(rc.top, 0);
    EXPECT_EQ(rc.right, 160);
    EXPECT_EQ(rc.bottom, 90);

    ::PostMessageW(hWnd, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return probe.deleted; }));
}

TEST(DISABLED_ChildScenario, LayoutMissingFromThePackage) {
    window_test::UseOwnModuleForSkin();
    WindowProbe probe;
    SkinTestOptions options;
    options.layout = L"noSuchLayout.xml";
    SkinTestWindow::Open(&probe, options);
    // Only reached when the failed load did not end the process.
    ::ExitProcess(kScenarioReturned);
}

TEST(DISABLED_ChildScenario, PackageMissing) {
    window_test::UseOwnModuleForSkin();
    WindowProbe probe;
    SkinTestOptions options;
    options.resourceId = 4242;
    // The login window's style, which keeps the 0 x 0 it is created with.
    SkinTestWindow::Open(&probe, options, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    // Only reached when the failed load did not end the process.
    ::ExitProcess(kScenarioReturned);
}

}  // namespace
