// A skinned window whose own handling of a message destroys it: the object
// deletes itself inside the paint manager's handling of that message, and
// nothing may read the object once the handling returns.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "tests/ui/window/SkinTestWindow.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "ui/ControlUI.h"

namespace {

using window_test::PumpUntil;
using window_test::SkinTestOptions;
using window_test::SkinTestWindow;
using window_test::WindowGuard;
using window_test::WindowProbe;

int g_callsThroughFreedMemory = 0;

LRESULT CALLBACK CountingProcedure(HWND, UINT, WPARAM, LPARAM) {
    ++g_callsThroughFreedMemory;
    return 0;
}

// The memory of a deleted object is kept and filled with the address of a
// procedure that counts its calls. Freed heap memory usually still holds the
// old members, so a read after the delete would go unseen; filled, a member
// read that goes on to the default window procedure lands in the counter.
class EndsOnCloseButton : public SkinTestWindow {
public:
    using SkinTestWindow::SkinTestWindow;

    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* memory, std::size_t size) {
        const LONG_PTR filler = reinterpret_cast<LONG_PTR>(&CountingProcedure);
        LONG_PTR* words = static_cast<LONG_PTR*>(memory);
        for (std::size_t i = 0; i < size / sizeof(LONG_PTR); ++i) words[i] = filler;
        Kept().push_back(memory);
    }
    static void ReleaseKept() {
        for (void* memory : Kept()) ::operator delete(memory);
        Kept().clear();
    }

protected:
    void OnClick(TNotifyUI& msg) override {
        if (msg.pSender != nullptr && msg.pSender->GetName() == L"closebtn") ::DestroyWindow(m_hWnd);
    }

private:
    static std::vector<void*>& Kept() {
        static std::vector<void*> kept;
        return kept;
    }
};

class WindowEndsInItsHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_test::UseOwnModuleForSkin();
        g_callsThroughFreedMemory = 0;
    }
    void TearDown() override { EndsOnCloseButton::ReleaseKept(); }
};

// The click reaches the button inside the manager's handling of the button
// release; the button's handler destroys the window there.
TEST_F(WindowEndsInItsHandlerTest, AClickThatDestroysTheWindowLeavesTheDeletedObjectAlone) {
    WindowProbe probe;
    EndsOnCloseButton* window = new EndsOnCloseButton(&probe, SkinTestOptions());
    const HWND hWnd = window->Create(nullptr, L"Quilvar", WS_OVERLAPPEDWINDOW, 0, 0, 0, 0, 0);
    ASSERT_NE(hWnd, nullptr);
    WindowGuard guard(hWnd);
    ::ShowWindow(hWnd, SW_SHOWNORMAL);
    CControlUI* button = window->GetPaintManager().FindControl(L"closebtn");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return !::IsRectEmpty(&button->GetPos()); })) << "never laid out";
    const RECT rc = button->GetPos();
    const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);

    ::SendMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageW(hWnd, WM_LBUTTONUP, 0, at);

    EXPECT_FALSE(::IsWindow(hWnd)) << "the click did not end the window";
    EXPECT_TRUE(probe.deleted);
    EXPECT_EQ(g_callsThroughFreedMemory, 0) << "the object was read after it deleted itself";
}

}  // namespace
