// The notification-area icon's callback as the shell delivers it, and the
// menu it opens, read and driven from another thread the way the player
// sees and uses it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "tests/game/GameWindowFixture.h"
#include "tests/support/EnglishBrand.h"
#include "skin/resource.h"

namespace {

using game_test::MessageBoxWatcher;
using window_test::PumpQueued;
using window_test::PumpUntil;

const int kDismiss = -1;

struct MenuItem {
    UINT id;
    std::wstring text;
    bool operator==(const MenuItem& other) const { return id == other.id && text == other.text; }
};

void PrintTo(const MenuItem& item, std::ostream* os) {
    *os << item.id << " (" << item.text.size() << " characters)";
}

// What the watcher saw of the popup menu while it was open.
struct SeenMenu {
    std::vector<MenuItem> items;
    RECT rect = {0, 0, 0, 0};
    HWND foreground = nullptr;
};

// Waits for the popup menu, reads it, then chooses the item at a position
// with the keyboard, or dismisses it.
class MenuWatcher {
public:
    explicit MenuWatcher(int choice) : m_choice(choice), m_thread([this] { Watch(); }) {}
    ~MenuWatcher() {
        m_stop = true;
        m_thread.join();
    }
    MenuWatcher(const MenuWatcher&) = delete;
    MenuWatcher& operator=(const MenuWatcher&) = delete;

    bool Done() const { return m_done; }
    SeenMenu Seen() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_seen;
    }

private:
    void Watch() {
        HWND menuWindow = nullptr;
        while (!m_stop && menuWindow == nullptr) {
            const HWND found = ::FindWindowW(L"#32768", nullptr);
            if (found != nullptr && ::IsWindowVisible(found)) {
                menuWindow = found;
            } else {
                ::Sleep(10);
            }
        }
        if (menuWindow == nullptr) return;
        SeenMenu seen;
        seen.foreground = ::GetForegroundWindow();
        ::GetWindowRect(menuWindow, &seen.rect);
        const HMENU menu = reinterpret_cast<HMENU>(::SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
        const int count = menu != nullptr ? ::GetMenuItemCount(menu) : 0;
        for (int position = 0; position < count; ++position) {
            wchar_t text[64] = {};
            ::GetMenuStringW(menu, static_cast<UINT>(position), text, 64, MF_BYPOSITION);
            seen.items.push_back(MenuItem{::GetMenuItemID(menu, position), text});
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_seen = seen;
        }
        if (m_choice == kDismiss) {
            ::PostMessageW(menuWindow, WM_KEYDOWN, VK_ESCAPE, 1);
        } else {
            for (int step = 0; step <= m_choice; ++step) ::PostMessageW(menuWindow, WM_KEYDOWN, VK_DOWN, 1);
            ::PostMessageW(menuWindow, WM_CHAR, L'\r', 1);
        }
        const DWORD start = ::GetTickCount();
        while (!m_stop && ::IsWindowVisible(menuWindow) && ::GetTickCount() - start < 10000) ::Sleep(5);
        m_done = true;
    }

    int m_choice;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_done{false};
    mutable std::mutex m_mutex;
    SeenMenu m_seen;
    std::thread m_thread;  // last: it starts on the members above
};

class GameWindowTray : public game_test::GameWindowTest {
protected:
    // The shell's call for the release of a right click, which opens the
    // menu: sent from its own thread, so the answer can be read while this
    // thread keeps the window going.
    LRESULT RightClickIcon(MenuWatcher& watcher) {
        std::atomic<bool> answered{false};
        LRESULT answer = 0;
        std::thread shell([&] {
            answer = ::SendMessageW(hWnd, WM_TRAYICON, 0, WM_RBUTTONUP);
            answered = true;
        });
        const bool finished = PumpUntil([&] { return answered && watcher.Done(); }, 15000);
        if (!finished) ::EndMenu();
        PumpUntil([&] { return answered.load(); }, 5000);
        shell.join();
        EXPECT_TRUE(finished) << "the menu did not come and go";
        EXPECT_TRUE(PumpQueued());
        return answer;
    }

    LRESULT IconMessage(LPARAM mouseMessage) { return ::SendMessageW(hWnd, WM_TRAYICON, 0, mouseMessage); }
};

TEST_F(GameWindowTray, RightClickShowsTheTwoCommandsAtTheCursor) {
    // The player was busy elsewhere when the icon was clicked.
    const game_test::PlainWindow other(WS_POPUP | WS_VISIBLE, L"another program");
    const HWND elsewhere = other.Get();
    ::SetForegroundWindow(elsewhere);
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == elsewhere; }));
    ASSERT_TRUE(::SetCursorPos(400, 300));
    const int nullsBefore = probe.nullMessages;
    MenuWatcher watcher(kDismiss);

    EXPECT_EQ(RightClickIcon(watcher), 1);

    const SeenMenu seen = watcher.Seen();
    EXPECT_EQ(seen.items, (std::vector<MenuItem>{{40006, L"显示游戏界面"}, {40007, L"退出游戏"}}));
    EXPECT_EQ(seen.rect.left, 400);
    EXPECT_EQ(seen.rect.top, 300);
    EXPECT_EQ(seen.foreground, hWnd) << "a menu whose owner is not in front stays open on a click elsewhere";
    EXPECT_GT(probe.nullMessages, nullsBefore) << "no task switch after the menu";
    EXPECT_TRUE(::IsWindowVisible(hWnd));
}

// In-process: the shell's callback messages, sent as the shell sends them.
// The press of a right click opens nothing; its release opens the menu.
TEST_F(GameWindowTray, TheMenuOpensAtTheReleaseOfTheRightButtonNotAtItsPress) {
    MenuWatcher watcher(kDismiss);
    std::atomic<bool> pressAnswered{false};
    std::thread shell([&] {
        ::SendMessageW(hWnd, WM_TRAYICON, 0, WM_RBUTTONDOWN);
        pressAnswered = true;
    });
    ASSERT_TRUE(PumpUntil([&] { return pressAnswered.load(); }, 15000));
    shell.join();
    EXPECT_FALSE(watcher.Done()) << "the press opened the menu";
    EXPECT_TRUE(watcher.Seen().items.empty()) << "the press opened the menu";

    EXPECT_EQ(RightClickIcon(watcher), 1);
    EXPECT_EQ(watcher.Seen().items.size(), 2u) << "the release opened no menu";
}

TEST_F(GameWindowTray, TheMenuComesBackEveryTime) {
    for (int round = 0; round < 3; ++round) {
        MenuWatcher watcher(kDismiss);
        EXPECT_EQ(RightClickIcon(watcher), 1);
        EXPECT_EQ(watcher.Seen().items.size(), 2u) << "round " << round;
    }
}

TEST_F(GameWindowTray, ShowGameShowsAHiddenWindow) {
    ::ShowWindow(hWnd, SW_HIDE);
    ASSERT_FALSE(::IsWindowVisible(hWnd));
    MenuWatcher watcher(0);

    RightClickIcon(watcher);

    ASSERT_TRUE(PumpUntil([&] { return ::IsWindowVisible(hWnd) != FALSE; }));
}

TEST_F(GameWindowTray, ExitGameAsksAndNoKeepsTheGame) {
    MessageBoxWatcher question(L"提示", IDNO);
    MenuWatcher watcher(1);

    RightClickIcon(watcher);

    ASSERT_TRUE(PumpUntil([&] { return question.Count() == 1; }));
    EXPECT_EQ(question.Boxes()[0].text, L"正在游戏是否退出？");
    ASSERT_TRUE(PumpQueued());
    EXPECT_TRUE(::IsWindow(hWnd));
    EXPECT_TRUE(game_test::ShellHasIcon(hWnd));
    EXPECT_TRUE(LoginWindowCloses().empty());
}

// The menu resource keeps the shipped texts; the brand's are set on the
// popup it loads, each on its own command.
TEST_F(GameWindowTray, TheMenuSpeaksTheBrandsWordsAndItsExitAsksTheBrandsQuestion) {
    const game_test::EnglishBrandTexts brand;
    ASSERT_TRUE(brand.IsRead());
    MessageBoxWatcher question(english_brand::kExitCaption, IDNO);
    // A question in the shipped words is answered too: the test then fails
    // on what it saw instead of hanging in the box.
    MessageBoxWatcher shippedQuestion(L"提示", IDNO);
    MenuWatcher watcher(1);

    RightClickIcon(watcher);

    // A menu shows a doubled ampersand as one, and takes a single one as
    // the mark of an access key.
    EXPECT_EQ(watcher.Seen().items, (std::vector<MenuItem>{{ID_SHOW_GAME, L"Show the game && play"},
                                                           {ID_EXIT_GAME, english_brand::kTrayExitCommand}}));
    ASSERT_TRUE(PumpUntil([&] { return question.Count() == 1; })) << "the brand's exit command asked nothing";
    EXPECT_EQ(question.Boxes()[0].text, english_brand::kExitQuestion);
    ASSERT_TRUE(PumpQueued());
    EXPECT_TRUE(LoginWindowCloses().empty());
}

struct IconClickCase {
    const char* name;
    LPARAM mouseMessage;
    bool showsHiddenWindow;
};

void PrintTo(const IconClickCase& c, std::ostream* os) { *os << c.name; }

class GameWindowIconClick : public game_test::GameWindowTest,
                            public ::testing::WithParamInterface<IconClickCase> {};

TEST_P(GameWindowIconClick, ShowsTheWindowOnlyForALeftPress) {
    ::ShowWindow(hWnd, SW_HIDE);
    EXPECT_EQ(::SendMessageW(hWnd, WM_TRAYICON, 0, GetParam().mouseMessage), 1);
    ASSERT_TRUE(PumpQueued());
    EXPECT_EQ(::IsWindowVisible(hWnd) != FALSE, GetParam().showsHiddenWindow);
}

INSTANTIATE_TEST_SUITE_P(Messages, GameWindowIconClick,
                         ::testing::Values(IconClickCase{"LeftDown", WM_LBUTTONDOWN, true},
                                           IconClickCase{"LeftDoubleClick", WM_LBUTTONDBLCLK, true},
                                           IconClickCase{"LeftUp", WM_LBUTTONUP, false},
                                           IconClickCase{"RightDown", WM_RBUTTONDOWN, false},
                                           IconClickCase{"MouseMove", WM_MOUSEMOVE, false}),
                         [](const ::testing::TestParamInfo<IconClickCase>& info) {
                             return std::string(info.param.name);
                         });

// A show request is the player asking for the game: a minimised window
// comes back as it was before (maximised or not) and comes to the front,
// wherever the player was before.
enum class ShowRequest { IconLeftDown, IconDoubleClick, MenuShowGame };

struct MinimisedShowCase {
    const char* name;
    ShowRequest request;
    bool maximisedBefore;
};

void PrintTo(const MinimisedShowCase& c, std::ostream* os) { *os << c.name; }

class GameWindowShowMinimised : public game_test::GameWindowTest,
                                public ::testing::WithParamInterface<MinimisedShowCase> {
protected:
    void RequestShow() {
        switch (GetParam().request) {
        case ShowRequest::IconLeftDown:
            EXPECT_EQ(::SendMessageW(hWnd, WM_TRAYICON, 0, WM_LBUTTONDOWN), 1);
            break;
        case ShowRequest::IconDoubleClick:
            EXPECT_EQ(::SendMessageW(hWnd, WM_TRAYICON, 0, WM_LBUTTONDBLCLK), 1);
            break;
        case ShowRequest::MenuShowGame:
            ::SendMessageW(hWnd, WM_COMMAND, MAKEWPARAM(ID_SHOW_GAME, 0), 0);
            break;
        }
    }
};

TEST_P(GameWindowShowMinimised, RestoresItAsItWasAndBringsItToTheFront) {
    if (!GetParam().maximisedBefore) {
        ::ShowWindow(hWnd, SW_RESTORE);
        ASSERT_FALSE(::IsZoomed(hWnd));
    }
    ::ShowWindow(hWnd, SW_MINIMIZE);
    ASSERT_TRUE(::IsIconic(hWnd));
    const game_test::PlainWindow other(WS_POPUP | WS_VISIBLE, L"another program");
    ::SetForegroundWindow(other.Get());
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == other.Get(); }));

    RequestShow();
    ASSERT_TRUE(PumpQueued());

    EXPECT_FALSE(::IsIconic(hWnd)) << "the minimised window stayed minimised";
    EXPECT_TRUE(::IsWindowVisible(hWnd));
    EXPECT_EQ(::IsZoomed(hWnd) != FALSE, GetParam().maximisedBefore);
    EXPECT_EQ(::GetForegroundWindow(), hWnd) << "the game window did not come to the front";
}

INSTANTIATE_TEST_SUITE_P(
    Requests, GameWindowShowMinimised,
    ::testing::Values(MinimisedShowCase{"IconLeftDownWhenMaximised", ShowRequest::IconLeftDown, true},
                      MinimisedShowCase{"IconDoubleClickWhenMaximised", ShowRequest::IconDoubleClick, true},
                      MinimisedShowCase{"MenuShowGameWhenMaximised", ShowRequest::MenuShowGame, true},
                      MinimisedShowCase{"IconLeftDownWhenRestored", ShowRequest::IconLeftDown, false},
                      MinimisedShowCase{"MenuShowGameWhenRestored", ShowRequest::MenuShowGame, false}),
    [](const ::testing::TestParamInfo<MinimisedShowCase>& info) { return std::string(info.param.name); });

// A hidden window that is shown comes to the front as well.
TEST_F(GameWindowTray, ShowingAHiddenWindowBringsItToTheFront) {
    ::ShowWindow(hWnd, SW_HIDE);
    const game_test::PlainWindow other(WS_POPUP | WS_VISIBLE, L"another program");
    ::SetForegroundWindow(other.Get());
    ASSERT_TRUE(PumpUntil([&] { return ::GetForegroundWindow() == other.Get(); }));

    EXPECT_EQ(IconMessage(WM_LBUTTONDOWN), 1);
    ASSERT_TRUE(PumpQueued());

    EXPECT_TRUE(::IsWindowVisible(hWnd));
    EXPECT_TRUE(::IsZoomed(hWnd));
    EXPECT_EQ(::GetForegroundWindow(), hWnd);
}

// A restarted taskbar has lost every icon and says so with the registered
// message "TaskbarCreated": the game window adds its icon again, the same
// record as the first time.
TEST_F(GameWindowTray, TheIconComesBackWhenTheTaskbarIsCreatedAgain) {
    NOTIFYICONDATAW lost = {};
    lost.cbSize = sizeof(lost);
    lost.hWnd = hWnd;
    lost.uID = 0;
    ASSERT_TRUE(::Shell_NotifyIconW(NIM_DELETE, &lost));
    ASSERT_FALSE(game_test::ShellHasIcon(hWnd));

    ::SendMessageW(hWnd, ::RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);

    EXPECT_TRUE(game_test::ShellHasIcon(hWnd)) << "the icon was not added again";
    const std::vector<game_test::NotifyIconCall> adds = shellCalls.Calls(NIM_ADD);
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(std::memcmp(&adds[0].data, &adds[1].data, sizeof(NOTIFYICONDATAW)), 0) << "another record the second time";
}

}  // namespace
