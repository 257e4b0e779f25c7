// Every way of closing the game window asks the same question; No leaves
// everything as it was, Yes hands the end to the login window.
#include <gtest/gtest.h>

#include <functional>

#include "GameWindowFixture.h"

namespace {

using game_test::MessageBoxWatcher;
using game_test::SeenMessageBox;
using window_test::PumpFor;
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
    PumpFor(200);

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
    PumpFor(200);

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
                     [](GameWindowExit& test) { ::PostMessageW(test.Window(), WM_COMMAND, MAKEWPARAM(40007, 0), 0); }},
        CloseRequest{"CloseButton", [](GameWindowExit& test) { test.ClickClose(); }}),
    [](const ::testing::TestParamInfo<CloseRequest>& info) { return std::string(info.param.name); });

}  // namespace
