// The skin package's two promises, counted on the program's own windows:
// each package entry is decompressed at most once in the process, and each
// picture decoded at most once in its window, however often they paint.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <exdispid.h>

#include "tests/game/GameWindowFixture.h"
#include "tests/support/EventArguments.h"
#include "tests/support/RecordingRetryClock.h"
#include "login/MicroClientLogin.h"
#include "ui/ScopedWin.h"
#include "ui/PaintManagerUI.h"
#include "ui/RenderEngine.h"
#include "ui/SkinPackage.h"

namespace game_test {
namespace {

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

// Paints the whole window tree off screen, as a layered window's paint does.
void RenderOffScreen(CPaintManagerUI& manager) {
    const SIZE size = manager.GetClientSize();
    ASSERT_GT(size.cx, 0);
    ASSERT_GT(size.cy, 0);
    ScopedMemoryDC memory(nullptr);
    BYTE* bits = nullptr;
    ScopedBitmap bitmap(CRenderEngine::CreateARGB32Bitmap(memory.Get(), size.cx, size.cy, &bits));
    ASSERT_NE(bitmap.Get(), nullptr);
    ScopedSelectObject select(memory.Get(), bitmap.Get());
    const RECT all = {0, 0, size.cx, size.cy};
    manager.RenderTo(memory.Get(), all);
}

void ExpectEveryPictureLoadedOnce(CPaintManagerUI& manager, const char* window, std::set<std::string>& used) {
    for (const auto& picture : manager.GetImageLoadCounts()) {
        EXPECT_EQ(picture.second, 1) << window << ": " << Narrow(picture.first);
        used.insert(Narrow(picture.first));
    }
}

TEST_F(GameWindowTest, PackageEntriesAreDecompressedOnceAndPicturesDecodedOncePerWindow) {
    const std::map<std::string, unsigned> before = [] {
        std::map<std::string, unsigned> counts;
        for (const auto& entry : SkinPackageExtractionCounts()) counts[entry.first] = entry.second;
        return counts;
    }();
    if (before.at("playGameWindow.xml") != 1) {
        GTEST_SKIP() << "counts a process with one game window: run this case in a process of its own, "
                        "as the test command does";
    }

    // The login window, hidden and sized 0 x 0 for the game window's tests,
    // is given its picture's size and painted off screen; the game window
    // paints on screen, with the pointer over each title-bar button and one
    // press, so that the strips' other cells are drawn too.
    CPaintManagerUI& login = CMicroClientLogin::GetInstance()->GetPaintManager();
    ::SetWindowPos(LoginWindowProbe::Instance().Handle(), nullptr, 0, 0, 1323, 735,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (int paint = 0; paint < 3; ++paint) ASSERT_NO_FATAL_FAILURE(RenderOffScreen(login));
    for (const wchar_t* name : {L"kefubtn", L"refreshbtn", L"minbtn", L"restorebtn", L"closebtn"}) {
        CControlUI* button = Control(name);
        ASSERT_NE(button, nullptr) << Narrow(name);
        const RECT rc = button->GetPos();
        ::PostMessageW(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
        window_test::PumpPending();
        ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    }
    const RECT refresh = Control(L"refreshbtn")->GetPos();
    ::PostMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(refresh.left + 2, refresh.top + 2));
    window_test::PumpPending();
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    ::PostMessageW(hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1, 200));
    ::PostMessageW(hWnd, WM_LBUTTONUP, 0, MAKELPARAM(1, 200));
    window_test::PumpPending();

    // The game server cannot be reached: the offline view is built from
    // its document and painted, with the pointer over its button.
    RecordingRetryClock clock;
    EventArgumentBuilder failure;
    failure.Dispatch(static_cast<IWebBrowser2*>(&browser)).TextByReference(kGameAddress).TextByReference(L"");
    failure.LongByReference(static_cast<long>(0x800C0008)).Cancel();
    ASSERT_EQ(browser.Fire(DISPID_NAVIGATEERROR, failure.Arguments()), S_OK);
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    CControlUI* retry = Control(L"retrybtn");
    ASSERT_NE(retry, nullptr);
    const RECT rc = retry->GetPos();
    ::PostMessageW(hWnd, WM_MOUSEMOVE, 0, MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    window_test::PumpPending();
    ::RedrawWindow(hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);

    std::set<std::string> used = {"login.xml", "loginWebWnd.xml", "playGameWindow.xml", "offline.xml"};
    ExpectEveryPictureLoadedOnce(login, "login window", used);
    ExpectEveryPictureLoadedOnce(frame->GetPaintManager(), "game window", used);
    for (const char* picture : {"loginBg.png", "PlayGameBg.png", "kefubtn.png", "refreshbtn.png", "minibtn.png",
                                "maxbtn.png", "closebtn.png", "offlineBg.png", "retrybtn.png"}) {
        EXPECT_EQ(used.count(picture), 1u) << picture << " was never drawn";
    }

    // Every entry that some window used was decompressed exactly once, and
    // no other entry at all.
    const std::vector<std::pair<std::string, unsigned>> counts = SkinPackageExtractionCounts();
    ASSERT_EQ(counts.size(), 19u);
    for (const auto& entry : counts) {
        EXPECT_EQ(entry.second, used.count(entry.first)) << entry.first;
    }
}

}  // namespace
}  // namespace game_test
