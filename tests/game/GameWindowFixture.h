// A game window opened the way the login panel opens it, with the scripted
// browser of the browser control's tests in place of the system's, and the
// shell's icon calls recorded on their way to the real shell.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/game/GameTestSupport.h"
#include "app/ClientConfig.h"
#include "game/MircroClientPlayFrame.h"
#include "tests/support/CallLog.h"
#include "tests/support/FakeBrowser.h"
#include "ui/ControlUI.h"
#include "tests/ui/window/WindowTestSupport.h"

namespace game_test {

// What the test sees of the window object's own life.
struct FrameProbe {
    bool deleted = false;
    bool iconAtLastMessage = false;
    int nullMessages = 0;
};

// The real window class, watched at its last message and at its end.
class ProbedPlayFrame : public CMircroClientPlayFrame {
public:
    explicit ProbedPlayFrame(FrameProbe& probe) : m_probe(probe) { m_probe = FrameProbe(); }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        if (uMsg == WM_NULL) ++m_probe.nullMessages;
        if (uMsg == WM_NCDESTROY) m_probe.iconAtLastMessage = ShellHasIcon(m_hWnd);
        return CMircroClientPlayFrame::HandleMessage(uMsg, wParam, lParam);
    }

protected:
    ~ProbedPlayFrame() override { m_probe.deleted = true; }

private:
    FrameProbe& m_probe;
};

class GameWindowTest : public ::testing::Test {
protected:
    static constexpr const wchar_t* kGameAddress = L"http://game.test/play?server=3";
    static constexpr const wchar_t* kClientName = L"测试游戏 Corvanth";
    // WS_OVERLAPPEDWINDOW | WS_VISIBLE, as the panel creates it.
    static const DWORD kCreatorStyle = 0x10CF0000;

    void SetUp() override {
        ASSERT_TRUE(registration.IsRegistered());
        // The login window exists before the game window, as in the program.
        ASSERT_NE(LoginWindowProbe::Instance().Handle(), nullptr);
        LoginWindowProbe::Instance().TakeCloseCodes();
        GetClientConfig().clientName = kClientName;
        frame = new ProbedPlayFrame(probe);
        frame->SetGameAddress(kGameAddress);
        hWnd = frame->Create(nullptr, L"Quilvar", kCreatorStyle, 0, 0, 0, 0, 0);
        ASSERT_NE(hWnd, nullptr);
        // Before the first paint, which is when the browser is made.
        CControlUI* browserControl = frame->GetPaintManager().FindControl(L"WebBrowser");
        ASSERT_NE(browserControl, nullptr);
        browserControl->SetAttribute(L"clsid", kFakeBrowserClsidText);
        frame->PlaceOnMonitorOf(LoginWindowProbe::Instance().Handle());
        ::SendMessageW(hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
        ASSERT_TRUE(window_test::PumpUntil([&] { return browser.InPlaceWindow() != nullptr; }, 10000))
            << "the first paint never made the browser";
    }

    void TearDown() override {
        if (::IsWindow(hWnd)) ::DestroyWindow(hWnd);
        EXPECT_TRUE(probe.deleted) << "the window object outlived its window";
        window_test::PumpPending();
    }

    // What reached the login window as WM_CLOSE since the last look.
    std::vector<WPARAM> LoginWindowCloses() { return LoginWindowProbe::Instance().TakeCloseCodes(); }

    CControlUI* Control(const wchar_t* name) { return frame->GetPaintManager().FindControl(name); }

    bool IsShown(const wchar_t* name) {
        CControlUI* control = Control(name);
        return control != nullptr && control->IsVisible();
    }

    // Presses and releases the left button over the middle of the control,
    // once the layout has placed it.
    void Click(const wchar_t* name) {
        CControlUI* control = Control(name);
        ASSERT_NE(control, nullptr) << name;
        ASSERT_TRUE(control->IsVisible()) << name;
        ASSERT_TRUE(window_test::PumpUntil([&] { return !::IsRectEmpty(&control->GetPos()); })) << name;
        const RECT rc = control->GetPos();
        const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        ::PostMessageW(hWnd, WM_MOUSEMOVE, 0, at);
        ::PostMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageW(hWnd, WM_LBUTTONUP, 0, at);
    }

    // Declared first so that they outlive the window and its browser.
    NotifyIconRecorder shellCalls{NotifyIconRecorder::kForwardToShell};
    CallLog log;
    FakeBrowser browser{log};
    FakeBrowserRegistration registration{browser, log};
    FrameProbe probe;
    ProbedPlayFrame* frame = nullptr;
    HWND hWnd = nullptr;
};

}  // namespace game_test
