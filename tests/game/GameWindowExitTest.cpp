// Every way of closing the game window asks the same question; No leaves
// everything as it was, Yes hands the end to the login window.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/GameWindowFixture.h"
#include "tests/support/EnglishBrand.h"
#include "skin/resource.h"

namespace {

using game_test::MessageBoxWatcher;
using game_test::SeenMessageBox;
using window_test::PumpQueued;
using window_test::PumpUntil;

class GameWindowExit;

struct CloseRequest {
    const char* name;
    std::function<void(GameWindowExit&)> request;
};

void PrintTo(const CloseRequest& c, std::ostream* os) { *os << c.name; }

class GameWindowExit : public game_test::GameWindowTest, public ::testing::WithParamInterface<CloseRequest> {
public:
    HWND Window() const { return hWnd; }
    void ClickClose() { Click(L"closebtn"); }

protected:
    void Request() { GetParam().request(*this); }

    void ExpectTheExitQuestion(const SeenMessageBox& box) {
        EXPECT_EQ(box.text, L"正在游戏是否退出？");
        EXPECT_EQ(box.owner, hWnd);
        EXPECT_TRUE(box.hasYes);
        EXPECT_TRUE(box.hasNo);
        EXPECT_FALSE(box.hasOk);
    }
};

TEST_P(GameWindowExit, NoLeavesWindowAndIconAsTheyWere) {
    MessageBoxWatcher watcher(L"提示", IDNO);
    Request();
    ASSERT_TRUE(PumpUntil([&] { return watcher.Count() == 1; })) << "no confirmation";
    ASSERT_TRUE(PumpQueued());

    ASSERT_EQ(watcher.Count(), 1u);
    ExpectTheExitQuestion(watcher.Boxes()[0]);
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_TRUE(::IsWindowVisible(hWnd));
    EXPECT_TRUE(::IsZoomed(hWnd));
    EXPECT_TRUE(game_test::ShellHasIcon(hWnd));
    EXPECT_TRUE(LoginWindowCloses().empty());
}

TEST_P(GameWindowExit, YesClosesTheLoginWindowButNotItself) {
    MessageBoxWatcher watcher(L"提示", IDYES);
    Request();
    ASSERT_TRUE(PumpUntil([&] { return watcher.Count() == 1; })) << "no confirmation";
    std::vector<WPARAM> closes;
    ASSERT_TRUE(PumpUntil([&] {
        const std::vector<WPARAM> more = LoginWindowCloses();
        closes.insert(closes.end(), more.begin(), more.end());
        return !closes.empty();
    })) << "the login window was not asked to close";
    ASSERT_TRUE(PumpQueued());

    EXPECT_EQ(closes, std::vector<WPARAM>{1});
    ExpectTheExitQuestion(watcher.Boxes()[0]);
    // The login window's end takes this one along; it never ends itself.
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_TRUE(game_test::ShellHasIcon(hWnd));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, GameWindowExit,
    ::testing::Values(
        // Alt+F4 and the taskbar's close command.
        CloseRequest{"SystemClose",
                     [](GameWindowExit& test) { ::PostMessageW(test.Window(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
        CloseRequest{"CloseMessage", [](GameWindowExit& test) { ::PostMessageW(test.Window(), WM_CLOSE, 0, 0); }},
        CloseRequest{"MenuExitCommand",
                     [](GameWindowExit& test) {
                         ::PostMessageW(test.Window(), WM_COMMAND, MAKEWPARAM(ID_EXIT_GAME, 0), 0);
                     }},
        CloseRequest{"CloseButton", [](GameWindowExit& test) { test.ClickClose(); }}),
    [](const ::testing::TestParamInfo<CloseRequest>& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using game_test::GameWindowTest;

// The visible exit questions owned by the window, seen from another thread.
struct OwnedBoxes {
    HWND owner;
    std::vector<HWND> boxes;
};

BOOL CALLBACK CollectOwnedBox(HWND candidate, LPARAM context) {
    OwnedBoxes* found = reinterpret_cast<OwnedBoxes*>(context);
    wchar_t className[16] = {};
    wchar_t caption[16] = {};
    ::GetClassNameW(candidate, className, 16);
    ::GetWindowTextW(candidate, caption, 16);
    if (std::wstring(className) == L"#32770" && std::wstring(caption) == L"提示" && ::IsWindowVisible(candidate) &&
        ::GetWindow(candidate, GW_OWNER) == found->owner) {
        found->boxes.push_back(candidate);
    }
    return TRUE;
}

std::vector<HWND> VisibleExitQuestions(HWND owner) {
    OwnedBoxes found{owner, {}};
    ::EnumWindows(CollectOwnedBox, reinterpret_cast<LPARAM>(&found));
    return found.boxes;
}

// While the exit question is up, the player chooses "退出游戏" in the icon's
// menu once more. A second question inside the first one's modal loop would
// let a Yes there end the program, and with it this window, while the first
// question still runs on the window's stack.
TEST_F(GameWindowTest, ASecondExitRequestWhileTheQuestionIsUpAsksNoSecondQuestion) {
    const HWND window = hWnd;
    std::atomic<bool> done{false};
    std::atomic<bool> sawFirst{false};
    std::atomic<std::size_t> mostAtOnce{0};
    std::thread player([&] {
        const DWORD start = ::GetTickCount();
        while (VisibleExitQuestions(window).empty() && ::GetTickCount() - start < 10000) ::Sleep(10);
        sawFirst = !VisibleExitQuestions(window).empty();
        if (sawFirst) {
            ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(ID_EXIT_GAME, 0), 0);
            const DWORD watchFrom = ::GetTickCount();
            while (::GetTickCount() - watchFrom < 1000) {
                const std::size_t now = VisibleExitQuestions(window).size();
                if (now > mostAtOnce) mostAtOnce = now;
                ::Sleep(10);
            }
        }
        // Answer No to whatever is up, the innermost first.
        const DWORD answerFrom = ::GetTickCount();
        for (;;) {
            const std::vector<HWND> boxes = VisibleExitQuestions(window);
            if (boxes.empty() || ::GetTickCount() - answerFrom > 10000) break;
            for (HWND box : boxes) ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
            ::Sleep(50);
        }
        done = true;
    });
    ::PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(ID_EXIT_GAME, 0), 0);
    const bool finished = PumpUntil([&] { return done.load(); }, 20000);
    player.join();

    ASSERT_TRUE(finished);
    ASSERT_TRUE(sawFirst) << "no confirmation";
    EXPECT_EQ(mostAtOnce.load(), 1u) << "a second question was opened inside the first";
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_TRUE(LoginWindowCloses().empty());
}

}  // namespace

namespace {

using game_test::GameWindowTest;
using game_test::MessageBoxWatcher;
using window_test::PumpQueued;
using window_test::PumpUntil;

// The question and its caption are the brand's, word for word: a percent
// sign in it stays one.
TEST_F(GameWindowTest, TheExitQuestionSpeaksTheBrandsWords) {
    const game_test::EnglishBrandTexts brand;
    ASSERT_TRUE(brand.IsRead());
    MessageBoxWatcher watcher(english_brand::kExitCaption, IDNO);
    // A question in the shipped words is answered too: the test then fails
    // on what it saw instead of hanging in the box.
    MessageBoxWatcher shippedQuestion(L"提示", IDNO);
    ::PostMessageW(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_TRUE(PumpUntil([&] { return watcher.Count() == 1; })) << "no question with the brand's caption";
    ASSERT_TRUE(PumpQueued());

    EXPECT_EQ(watcher.Boxes()[0].text, english_brand::kExitQuestion);
    EXPECT_TRUE(watcher.Boxes()[0].hasYes && watcher.Boxes()[0].hasNo);
    EXPECT_TRUE(::IsWindowVisible(hWnd));
}

}  // namespace
