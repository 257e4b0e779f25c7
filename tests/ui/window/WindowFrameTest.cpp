// The skinned window's frame on real windows built from the client's skin
// package: hit testing, rounded corners, maximising, the layered style of a
// transparent window, the system close command and the default buttons.
#include <gtest/gtest.h>

#include "tests/ui/window/SkinTestWindow.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "skin/resource.h"
#include "ui/ControlUI.h"
#include "ui/ScopedWin.h"

namespace {

using window_test::ClientSize;
using window_test::PumpPending;
using window_test::PumpUntil;
using window_test::SkinTestOptions;
using window_test::SkinTestWindow;
using window_test::WindowGuard;
using window_test::WindowProbe;
using window_test::WindowRect;
using window_test::WorkArea;

// The tests open real windows, drive them with the messages the system would send, and read the
// outcome from the window's state or from the probe the window writes to. Sent messages are
// handled before the call returns, while posted ones need the queue pumped before anything can be
// checked. OpenShown brings a window to a known size and paints it, because control positions
// exist only after a paint. Tests about the state before the first paint call SkinTestWindow::Open
// directly. This width and height are the ones the restored hit table is worked out for.
const int kGameWidth = 1286;
const int kGameHeight = 768;

// A new fixture object is made for each test, so the probe starts empty every time.
class SkinnedWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_test::UseOwnModuleForSkin();
        // A fatal failure here keeps the test body from running. That matters because a window
        // that cannot load its package ends the process, which would take the remaining tests with
        // it.
        ASSERT_NE(::FindResourceW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_SKIN_PACKAGE), L"ZIPRES"), nullptr)
            << "the skin package is part of the test executable's resources";
    }

    // Opens, places and shows a window, and lets it paint once (the first
    // paint lays the controls out).
    SkinTestWindow* OpenShown(const SkinTestOptions& options, int width, int height) {
        // On failure Open has already dealt with the object, so there is nothing to free here.
        SkinTestWindow* window = SkinTestWindow::Open(&m_probe, options);
        if (window == nullptr) return nullptr;
        ::SetWindowPos(window->GetHWND(), nullptr, 100, 50, width, height,
                       SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        // Painting comes after the sizing, so the controls are laid out for the requested size and
        // not for the one the window was created with.
        Repaint(window->GetHWND());
        return window;
    }

    // UpdateWindow has the paint handled at once instead of waiting for the queue, and the pump
    // then delivers whatever the paint or an earlier step left posted.
    static void Repaint(HWND hWnd) {
        ::InvalidateRect(hWnd, nullptr, FALSE);
        ::UpdateWindow(hWnd);
        PumpPending();
    }

    // The window keeps a pointer to this and writes to it even from its destructor, so it has to
    // outlive the window. The guards in the test bodies are destroyed before the fixture, which
    // keeps that order.
    WindowProbe m_probe;
};

// Takes client coordinates, as the tables do, but WM_NCHITTEST carries screen coordinates. With
// the window placed at 100, 50 and no system frame, the client point 3, 400 is sent as 103, 450.
LRESULT HitTestAt(HWND hWnd, int x, int y) {
    POINT pt = {x, y};
    ::ClientToScreen(hWnd, &pt);
    return ::SendMessageW(hWnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
}

// One probed pixel in client coordinates, counted from 0, so the last column of a window 1286 wide
// is 1285.
struct HitCase {
    int x;
    int y;
    LRESULT expected;
    // Printed with the coordinates when the case fails, since the numbers alone do not say which
    // area was meant.
    const char* where;
};

// 1286 x 768, size box 4,4,6,6, caption band 0,0,0,98.
const HitCase kRestoredHits[] = {
    {0, 400, HTLEFT, "left band, first pixel"},
    {3, 400, HTLEFT, "left band, last pixel"},
    {4, 400, HTCLIENT, "right of the left band (browser row)"},
    {1280, 400, HTCLIENT, "left of the right band"},
    {1281, 400, HTRIGHT, "right band, first pixel"},
    {1285, 400, HTRIGHT, "right band, last pixel"},
    {600, 0, HTTOP, "top band, first pixel"},
    {600, 3, HTTOP, "top band, last pixel"},
    {600, 4, HTCAPTION, "below the top band: title bar gap"},
    {600, 762, HTCLIENT, "above the bottom band"},
    {600, 763, HTBOTTOM, "bottom band, first pixel"},
    {600, 767, HTBOTTOM, "bottom band, last pixel"},
    {0, 0, HTTOPLEFT, "top-left corner"},
    {3, 3, HTTOPLEFT, "top-left corner, inner pixel"},
    {1285, 0, HTTOPRIGHT, "top-right corner"},
    {1281, 3, HTTOPRIGHT, "top-right corner, inner pixel"},
    {0, 767, HTBOTTOMLEFT, "bottom-left corner"},
    {3, 763, HTBOTTOMLEFT, "bottom-left corner, inner pixel"},
    {1285, 767, HTBOTTOMRIGHT, "bottom-right corner"},
    {1281, 763, HTBOTTOMRIGHT, "bottom-right corner, inner pixel"},
    {200, 16, HTCAPTION, "title label"},
    {15, 15, HTCAPTION, "logo"},
    {600, 97, HTCAPTION, "last row of the caption band"},
    {600, 98, HTCLIENT, "first row below the caption band"},
    {1164, 13, HTCLIENT, "kefubtn"},
    {1272, 13, HTCLIENT, "closebtn"},
    {1245, 13, HTCLIENT, "restorebtn"},
    {1164, 2, HTTOP, "top band over kefubtn"},
    {1164, 29, HTCAPTION, "below the buttons, still the title bar"},
};

TEST_F(SkinnedWindowTest, HitTestOfTheRestoredGameWindow) {
    SkinTestWindow* window = OpenShown(SkinTestOptions(), kGameWidth, kGameHeight);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);
    // The table counts in client pixels from the window's corner. A frame would shift the rows, so
    // the test stops here rather than report each of them.
    ASSERT_EQ(ClientSize(hWnd).cx, kGameWidth) << "no system frame: the whole window is client area";
    ASSERT_EQ(ClientSize(hWnd).cy, kGameHeight);

    // The bands differ by side. On the left a size of 4 gives four pixels, 0 to 3. On the right a
    // size of 6 gives five: 1286 - 6 = 1280 still counts as client and 1281 is the first sizing
    // pixel. The bottom works the same way, with 768 - 6 = 762 inside and 763 sizing.
    for (const HitCase& c : kRestoredHits) {
        EXPECT_EQ(HitTestAt(hWnd, c.x, c.y), c.expected) << c.where << " (" << c.x << ", " << c.y << ")";
    }
}

TEST_F(SkinnedWindowTest, HitTestOfTheMaximisedGameWindowHasNoSizingCodes) {
    SkinTestWindow* window = OpenShown(SkinTestOptions(), kGameWidth, kGameHeight);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);
    ::SendMessageW(hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    // The buttons keep to the right edge, so they must be laid out again for the new width before
    // they are probed.
    Repaint(hWnd);
    ASSERT_TRUE(::IsZoomed(hWnd));
    const SIZE size = ClientSize(hWnd);
    // Last column and last row, since pixels count from 0.
    const int right = size.cx - 1;
    const int bottom = size.cy - 1;

    // The button positions are taken from the right edge because the width depends on the monitor.
    // At the restored width the same sums give 1286 - 135 + 13 = 1164 for kefubtn and 1286 - 27 +
    // 13 = 1272 for closebtn, the points used in the restored table.
    const HitCase maximised[] = {
        {0, 0, HTCAPTION, "top-left corner: title bar"},
        {right, 0, HTCLIENT, "top-right corner: closebtn"},
        {600, 2, HTCAPTION, "where the top band was"},
        {0, 400, HTCLIENT, "where the left band was"},
        {right, 400, HTCLIENT, "where the right band was"},
        {0, bottom, HTCLIENT, "bottom-left corner"},
        {right, bottom, HTCLIENT, "bottom-right corner"},
        {600, bottom, HTCLIENT, "where the bottom band was"},
        {size.cx - 135 + 13, 13, HTCLIENT, "kefubtn"},
        {size.cx - 27 + 13, 13, HTCLIENT, "closebtn"},
        {200, 16, HTCAPTION, "title label"},
    };
    for (const HitCase& c : maximised) {
        EXPECT_EQ(HitTestAt(hWnd, c.x, c.y), c.expected) << c.where << " (" << c.x << ", " << c.y << ")";
    }
}

// Wine's EqualRgn compares the regions' rectangle lists, and a fresh round
// rectangle's list is not merged the way the window's copy is, so equal
// areas can compare unequal: equal means an empty symmetric difference.
bool HasRegionEqualTo(HWND hWnd, int right, int bottom, int ellipse) {
    // GetWindowRgn copies into a region that must already exist, so an empty one is made first.
    ScopedRegion actual(::CreateRectRgn(0, 0, 0, 0));
    // ERROR is the answer for a window without a region, which equals no round rectangle.
    if (::GetWindowRgn(hWnd, actual.Get()) == ERROR) return false;
    ScopedRegion expected(::CreateRoundRectRgn(0, 0, right, bottom, ellipse, ellipse));
    ScopedRegion difference(::CreateRectRgn(0, 0, 0, 0));
    // XOR keeps the points that lie in just one of the two regions, so an empty result means equal
    // areas. A failed combination returns ERROR, which is not NULLREGION, and so counts as
    // unequal.
    return ::CombineRgn(difference.Get(), actual.Get(), expected.Get(), RGN_XOR) == NULLREGION;
}

TEST_F(SkinnedWindowTest, GameWindowCornersAreRoundedByAFiveByFiveEllipse) {
    SkinTestWindow* window = OpenShown(SkinTestOptions(), kGameWidth, kGameHeight);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);
    // A round rectangle region stops short of its right and bottom coordinates, so covering 1286 x
    // 768 takes 1287 and 769.
    EXPECT_TRUE(HasRegionEqualTo(hWnd, kGameWidth + 1, kGameHeight + 1, 5));

    // Follows the size, maximised included.
    ::SendMessageW(hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    PumpPending();
    const RECT work = WorkArea();
    // The region has to be made anew for the maximised size: one left from the restored state
    // would cut the window off at 1286 x 768.
    EXPECT_TRUE(HasRegionEqualTo(hWnd, work.right - work.left + 1, work.bottom - work.top + 1, 5));
}

TEST_F(SkinnedWindowTest, WindowWithoutRoundCornerGetsNoRegion) {
    SkinTestOptions options;
    options.layout = L"loginWebWnd.xml";
    SkinTestWindow* window = OpenShown(options, 400, 300);
    ASSERT_NE(window, nullptr);
    WindowGuard guard(window->GetHWND());
    // A valid region is passed so that ERROR can only mean that the window has none, not that the
    // call had nowhere to copy to.
    ScopedRegion region(::CreateRectRgn(0, 0, 0, 0));
    EXPECT_EQ(::GetWindowRgn(window->GetHWND(), region.Get()), ERROR);
}

TEST_F(SkinnedWindowTest, MaximisedWindowCoversExactlyTheWorkArea) {
    SkinTestWindow* window = OpenShown(SkinTestOptions(), kGameWidth, kGameHeight);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);

    ::SendMessageW(hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    PumpPending();
    ASSERT_TRUE(::IsZoomed(hWnd));
    const RECT work = WorkArea();
    // The window rectangle and the client area are checked apart: the first shows that the window
    // does not overhang the work area, the second that no frame takes space inside it.
    const RECT rc = WindowRect(hWnd);
    EXPECT_EQ(rc.left, work.left);
    EXPECT_EQ(rc.top, work.top);
    EXPECT_EQ(rc.right, work.right);
    EXPECT_EQ(rc.bottom, work.bottom);
    EXPECT_EQ(ClientSize(hWnd).cx, work.right - work.left);
    EXPECT_EQ(ClientSize(hWnd).cy, work.bottom - work.top);
    // Equal sizes alone would not notice a shifted client area, so its corner is also mapped to
    // the screen.
    POINT origin = {0, 0};
    ::ClientToScreen(hWnd, &origin);
    EXPECT_EQ(origin.x, work.left) << "the client starts at the window's corner";
    EXPECT_EQ(origin.y, work.top);

    ::SendMessageW(hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
    PumpPending();
    EXPECT_FALSE(::IsZoomed(hWnd));
    // The size from before maximising has to come back, with the client area again equal to the
    // whole window.
    EXPECT_EQ(ClientSize(hWnd).cx, kGameWidth);
    EXPECT_EQ(ClientSize(hWnd).cy, kGameHeight);
}

TEST_F(SkinnedWindowTest, MinMaxInfoLimitsTrackingToTheWorkArea) {
    SkinTestWindow* window = OpenShown(SkinTestOptions(), kGameWidth, kGameHeight);
    ASSERT_NE(window, nullptr);
    WindowGuard guard(window->GetHWND());
    MINMAXINFO info = {};
    // A marker that the window has to overwrite. Had the field started at 0, the check for 0 below
    // would pass even if the handler left it alone.
    info.ptMinTrackSize = POINT{77, 77};
    ::SendMessageW(window->GetHWND(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const RECT work = WorkArea();
    EXPECT_EQ(info.ptMaxPosition.x, work.left);
    EXPECT_EQ(info.ptMaxPosition.y, work.top);
    // The track size is a width and a height, not a corner, hence the differences. A work area
    // from 0 to 1920 and 0 to 1040 gives 1920 and 1040.
    EXPECT_EQ(info.ptMaxTrackSize.x, work.right - work.left);
    EXPECT_EQ(info.ptMaxTrackSize.y, work.bottom - work.top);
    EXPECT_EQ(info.ptMinTrackSize.x, 0) << "the layout sets no minimum";
    EXPECT_EQ(info.ptMinTrackSize.y, 0);
}

TEST_F(SkinnedWindowTest, StyleLosesTheCaptionAndClipsChildren) {
    // Opened without being shown, because the style has to be right from creation on.
    SkinTestWindow* window = SkinTestWindow::Open(&m_probe, SkinTestOptions());
    ASSERT_NE(window, nullptr);
    WindowGuard guard(window->GetHWND());
    const LONG style = ::GetWindowLongW(window->GetHWND(), GWL_STYLE);
    // WS_CAPTION is made of two bits, border and dialog frame, so comparing with 0 requires both
    // to be gone.
    EXPECT_EQ(style & WS_CAPTION, 0);
    // Compared with the full mask, because a test for non-zero would pass with one of the two bits
    // set.
    EXPECT_EQ(style & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN), static_cast<LONG>(WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    EXPECT_NE(style & WS_THICKFRAME, 0) << "the rest of the style stays";
    EXPECT_TRUE(m_probe.initWindowRan);
    EXPECT_NE(window->GetPaintManager().FindControl(L"kefubtn"), nullptr);
}

TEST_F(SkinnedWindowTest, TransparentWindowBecomesLayeredAtItsFirstPaint) {
    SkinTestOptions options;
    options.layout = L"login.xml";
    // OpenShown would already paint the window, and the state before the first paint could not be
    // seen.
    SkinTestWindow* window = SkinTestWindow::Open(&m_probe, options, WS_POPUP | WS_SYSMENU);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);
    EXPECT_EQ(::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0) << "not before it paints";

    ::SetWindowPos(hWnd, nullptr, 0, 0, 1323, 735, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // This is the first paint, and the style is expected to change during it.
    Repaint(hWnd);
    EXPECT_NE(::GetWindowLongW(hWnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
}

TEST_F(SkinnedWindowTest, SystemCloseCommandReachesWmClose) {
    SkinTestOptions options;
    // Recording WM_CLOSE without acting on it keeps the window alive for the second close.
    options.keepOnClose = true;
    SkinTestWindow* window = OpenShown(options, 640, 480);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);

    ::SendMessageW(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Nothing has been pumped since the command, so a posted WM_CLOSE would still be waiting and
    // the count would be 0.
    ASSERT_EQ(m_probe.closeCodes.size(), 1u) << "sent, not posted";

    // Alt+F4 as the keyboard delivers it.
    ::PostMessageW(hWnd, WM_SYSKEYDOWN, VK_F4, 0x20000001);
    // The key press is posted and becomes a close command only while messages are pumped. The
    // answer of the wait is not needed, as the count is checked next.
    PumpUntil([&] { return m_probe.closeCodes.size() == 2; }, 10000);
    EXPECT_EQ(m_probe.closeCodes.size(), 2u);
    EXPECT_TRUE(::IsWindow(hWnd)) << "the window's own WM_CLOSE handling decides";
}

TEST_F(SkinnedWindowTest, SystemCloseReachesWmCloseAlsoWhileTheWindowIsDisabled) {
    SkinTestOptions options;
    options.keepOnClose = true;
    SkinTestWindow* window = OpenShown(options, 640, 480);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);
    // As while a box it owns is up; the system's own close handling would
    // ignore the command then.
    ::EnableWindow(hWnd, FALSE);

    ::SendMessageW(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
    EXPECT_EQ(m_probe.closeCodes.size(), 1u);
    // The low four bits are the system's and do not change the command.
    ::SendMessageW(hWnd, WM_SYSCOMMAND, SC_CLOSE | 0x3, 0);
    // SC_CLOSE is 0xF060, so 0xF063 arrives here. It has to be masked with 0xFFF0 before it is
    // compared, or this close would be lost while the window is disabled.
    EXPECT_EQ(m_probe.closeCodes.size(), 2u);
    // Other commands keep the system's handling, which ignores a disabled window.
    ::SendMessageW(hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    // Shows that the special treatment is limited to closing: the same disabled window must not
    // maximise.
    EXPECT_FALSE(::IsZoomed(hWnd));
    ::EnableWindow(hWnd, TRUE);
}

// One WM_NCCALCSIZE call. The message hands over a proposed window rectangle, and the handler
// turns it into the client rectangle in place.
struct NcCalcCase {
    const char* name;
    bool maximised;
    BOOL withParams;  // wParam TRUE: NCCALCSIZE_PARAMS, else a RECT
    RECT proposed;
};

TEST_F(SkinnedWindowTest, NcCalcSizeKeepsTheWindowAsClientOrTheWorkAreaWhenMaximised) {
    SkinTestWindow* window = OpenShown(SkinTestOptions(), 640, 480);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);
    const RECT work = WorkArea();
    const int workWidth = work.right - work.left;
    const int workHeight = work.bottom - work.top;

    // A maximised frame would overhang the monitor by its border width.
    const NcCalcCase cases[] = {
        {"restored, params", false, TRUE, {10, 20, 650, 500}},
        {"restored, rect", false, FALSE, {10, 20, 650, 500}},
        {"maximised, params", true, TRUE, {-8, -8, workWidth + 8, workHeight + 8}},
        {"maximised, rect", true, FALSE, {-8, -8, workWidth + 8, workHeight + 8}},
    };
    for (const NcCalcCase& c : cases) {
        ::SendMessageW(hWnd, WM_SYSCOMMAND, c.maximised ? SC_MAXIMIZE : SC_RESTORE, 0);
        // The expected result depends on the window's real state, so a case whose state was not
        // reached says nothing about the handler.
        ASSERT_EQ(::IsZoomed(hWnd) != FALSE, c.maximised) << c.name;
        NCCALCSIZE_PARAMS params = {};
        params.rgrc[0] = c.proposed;
        RECT rect = c.proposed;
        // Both forms are filled with the same rectangle, but only the one that matches wParam is
        // handed over.
        const LPARAM lParam = c.withParams ? reinterpret_cast<LPARAM>(&params) : reinterpret_cast<LPARAM>(&rect);
        ::SendMessageW(hWnd, WM_NCCALCSIZE, c.withParams, lParam);
        // Refers to the very rectangle the window was given, so it shows what the handler wrote
        // there.
        const RECT& result = c.withParams ? params.rgrc[0] : rect;

        EXPECT_EQ(result.left, c.proposed.left) << c.name;
        EXPECT_EQ(result.top, c.proposed.top) << c.name;
        // When maximised, the corner stays as proposed and the size becomes that of the work area.
        // For a work area 1920 wide, -8 to 1928 is proposed and the right edge becomes -8 + 1920 =
        // 1912. When restored, the rectangle comes back unchanged.
        EXPECT_EQ(result.right, c.maximised ? c.proposed.left + workWidth : c.proposed.right) << c.name;
        EXPECT_EQ(result.bottom, c.maximised ? c.proposed.top + workHeight : c.proposed.bottom) << c.name;
    }
    // No rectangle at all: nothing to do, and no crash.
    EXPECT_EQ(::SendMessageW(hWnd, WM_NCCALCSIZE, TRUE, 0), 0);
}

// A button name and the window state that must hold after its click.
struct ClickCase {
    const wchar_t* button;
    bool (*expected)(HWND);
    const char* effect;
};

bool Minimised(HWND hWnd) { return ::IsIconic(hWnd) != FALSE; }
bool Maximised(HWND hWnd) { return ::IsZoomed(hWnd) != FALSE; }
// A hidden window is neither minimised nor maximised, so visibility is asked for as well.
bool Restored(HWND hWnd) { return !::IsIconic(hWnd) && !::IsZoomed(hWnd) && ::IsWindowVisible(hWnd); }

// Hands the window the notification of a click directly, without mouse messages, so neither the
// button's position nor its visibility matters.
void Click(SkinTestWindow* window, const wchar_t* name) {
    TNotifyUI msg;
    msg.sType = L"click";
    msg.pSender = window->GetPaintManager().FindControl(name);
    // A fatal check leaves only this function; the calling test goes on.
    ASSERT_NE(msg.pSender, nullptr) << "the game layout has the button";
    window->Notify(msg);
}

TEST_F(SkinnedWindowTest, DefaultClicksDriveTheWindow) {
    SkinTestOptions options;
    options.keepOnClose = true;
    SkinTestWindow* window = OpenShown(options, 640, 480);
    ASSERT_NE(window, nullptr);
    const HWND hWnd = window->GetHWND();
    WindowGuard guard(hWnd);

    // The order matters, as each step starts from the state the one before it left. restorebtn
    // appears twice because it has to undo both maximising and minimising, and kefubtn comes last,
    // when the window is restored and any effect would show.
    const ClickCase steps[] = {
        {L"maxbtn", Maximised, "maxbtn maximises"},
        {L"restorebtn", Restored, "restorebtn restores"},
        {L"minbtn", Minimised, "minbtn minimises"},
        {L"restorebtn", Restored, "restorebtn restores from minimised"},
        {L"kefubtn", Restored, "another name does nothing"},
    };
    for (const ClickCase& step : steps) {
        Click(window, step.button);
        // Lets anything a click posted take effect before the state is read.
        PumpPending();
        EXPECT_TRUE(step.expected(hWnd)) << step.effect;
    }
    // Checked before closebtn is clicked, so the close counted below can only come from that
    // click.
    EXPECT_TRUE(m_probe.closeCodes.empty());

    Click(window, L"closebtn");
    EXPECT_TRUE(m_probe.closeCodes.empty()) << "closing is posted";
    PumpUntil([&] { return !m_probe.closeCodes.empty(); }, 10000);
    ASSERT_EQ(m_probe.closeCodes.size(), 1u);
    // The probe stores the wParam of WM_CLOSE, so this is the code the default close button passes
    // on.
    EXPECT_EQ(m_probe.closeCodes[0], 1u);
}

TEST_F(SkinnedWindowTest, NotificationsWithoutSenderOrOfOtherTypesDoNothing) {
    SkinTestOptions options;
    options.keepOnClose = true;
    SkinTestWindow* window = OpenShown(options, 640, 480);
    ASSERT_NE(window, nullptr);
    WindowGuard guard(window->GetHWND());
    // The type is right but no sender is set, so there is no button name to act on.
    TNotifyUI msg;
    msg.sType = L"click";
    window->Notify(msg);
    msg.sType = L"windowinit";
    // The reverse case: a sender that would close the window, with a type that is not a click.
    msg.pSender = window->GetPaintManager().FindControl(L"closebtn");
    window->Notify(msg);
    // A close from closebtn would be posted, so without pumping the check below would pass too
    // early.
    PumpPending();
    EXPECT_TRUE(m_probe.closeCodes.empty());
    EXPECT_TRUE(::IsWindow(window->GetHWND()));
}

TEST_F(SkinnedWindowTest, ClosingDestroysAndDeletesTheWindowObject) {
    SkinTestWindow* window = OpenShown(SkinTestOptions(), 640, 480);
    ASSERT_NE(window, nullptr);
    // Copied now, because the object can no longer be asked for its handle once it has deleted
    // itself.
    const HWND hWnd = window->GetHWND();
    window->Close(1);
    // Waits on the probe and not on the window: the flag belongs to the fixture and stays readable
    // after the object is gone.
    EXPECT_TRUE(PumpUntil([&] { return m_probe.deleted; }));
    EXPECT_FALSE(::IsWindow(hWnd));
    // A late message to the old handle reaches nobody.
    ::PostMessageW(hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    // Had the message still found its way to the window's procedure, pumping would run it on the
    // deleted object.
    PumpPending();
}

}  // namespace
