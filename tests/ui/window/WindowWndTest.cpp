// CWindowWnd on its own: class registration, creation and the final
// message, closing, centring, client sizing, showing and icons.
#include "ui/WindowWnd.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/window/WindowTestSupport.h"
#include "skin/resource.h"

namespace {

using window_test::ClientSize;
using window_test::PumpPending;
using window_test::PumpUntil;
using window_test::WindowRect;
using window_test::WorkArea;

// Without WS_VISIBLE a window made with this style stays hidden until a test shows it.
const DWORD kPopup = WS_POPUP;

// What a window saw, kept outside the window object so that it can be read
// after the object deleted itself.
struct Record {
    std::vector<UINT> messages;
    // The wParam of each WM_CLOSE, which is where Close carries its code.
    std::vector<WPARAM> closeCodes;
    bool finalMessage = false;
    // Starts as a handle that is not null, so a null found here later proves that OnFinalMessage
    // ran and saw the object already detached.
    HWND handleAtFinal = reinterpret_cast<HWND>(1);
    // The number of messages recorded when OnFinalMessage ran. It equals messages.size()
    // afterwards only if no message reached the object later.
    size_t messagesBeforeFinal = 0;
    bool deleted = false;
};

// Writes what happens to it into a Record that it does not own. The Record must outlive the
// window, since even the destructor writes to it; the tests declare the Record first, so it is
// destroyed last.
class PlainWindow : public CWindowWnd {
public:
    // With deleteAtFinal the object must come from new, because OnFinalMessage then deletes it.
    explicit PlainWindow(Record* record, bool deleteAtFinal = false, bool refuseCreate = false)
        : m_record(record), m_deleteAtFinal(deleteAtFinal), m_refuseCreate(refuseCreate) {}
    ~PlainWindow() override { m_record->deleted = true; }

protected:
    const wchar_t* GetWindowClassName() const override { return L"QuilvarPlainTest"; }

    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        // Recorded before anything handles it, so that a refused WM_CREATE and the messages that
        // end the window are in the list too.
        m_record->messages.push_back(uMsg);
        if (uMsg == WM_CLOSE) m_record->closeCodes.push_back(wParam);
        // An answer of -1 to WM_CREATE makes Windows destroy the new window and return null from
        // the creation call. The base class never sees this message.
        if (uMsg == WM_CREATE && m_refuseCreate) return -1;
        return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    }

    void OnFinalMessage(HWND) override {
        m_record->finalMessage = true;
        m_record->handleAtFinal = GetHWND();
        m_record->messagesBeforeFinal = m_record->messages.size();
        // Must stay the last statement: after it no member may be touched. What a test checks is
        // in the Record by then.
        if (m_deleteAtFinal) delete this;
    }

private:
    Record* m_record;
    bool m_deleteAtFinal;
    bool m_refuseCreate;
};

// A superclass of the system's button: what this class leaves unhandled
// must reach the button's own procedure, not DefWindowProc.
class CheckBoxWindow : public CWindowWnd {
protected:
    const wchar_t* GetWindowClassName() const override { return L"QuilvarCheckBoxTest"; }
    const wchar_t* GetSuperClassName() const override { return L"BUTTON"; }
};

// Tests pass the handles they create through Track, and TearDown destroys those that still exist,
// so a test that stops at a failed ASSERT leaves no window to the next one.
class WindowWndTest : public ::testing::Test {
protected:
    void SetUp() override { window_test::UseOwnModuleForSkin(); }
    void TearDown() override {
        for (HWND hWnd : m_created) {
            // A test may have destroyed its window already, and a failed Create leaves a null in
            // the list; IsWindow is false for both.
            if (::IsWindow(hWnd)) ::DestroyWindow(hWnd);
        }
        // The tests share one thread and so one queue: messages left over here would turn up in
        // the next test's pumping or peeking.
        PumpPending();
    }

    // Hands the handle back, so that it can wrap a Create call inside an expression.
    HWND Track(HWND hWnd) {
        m_created.push_back(hWnd);
        return hWnd;
    }

    std::vector<HWND> m_created;
};

TEST_F(WindowWndTest, TwoWindowsShareOneClassName) {
    Record first, second;
    PlainWindow a(&first), b(&second);
    EXPECT_TRUE(a.RegisterWindowClass());
    // The class name is already registered by now, and that must count as success for the second
    // window.
    EXPECT_TRUE(b.RegisterWindowClass());
    EXPECT_NE(Track(a.Create(nullptr, L"a", kPopup, 0, 0, 0, 100, 100)), nullptr);
    EXPECT_NE(Track(b.Create(nullptr, L"b", kPopup, 0, 0, 0, 100, 100)), nullptr);
    wchar_t className[64] = {};
    ::GetClassNameW(b.GetHWND(), className, 64);
    EXPECT_STREQ(className, L"QuilvarPlainTest");
}

TEST_F(WindowWndTest, FinalMessageComesAfterNcDestroyWithTheObjectDetached) {
    Record record;
    // Allocated with new because it deletes itself. DestroyWindow sends its messages rather than
    // posting them, so the record is complete when it returns, and from then on only the record
    // may be read.
    PlainWindow* window = new PlainWindow(&record, true);
    const HWND hWnd = window->Create(nullptr, L"final", kPopup, 0, 0, 0, 100, 100);
    ASSERT_NE(hWnd, nullptr);
    ::DestroyWindow(hWnd);

    ASSERT_TRUE(record.finalMessage);
    EXPECT_TRUE(record.deleted);
    EXPECT_EQ(record.handleAtFinal, nullptr);
    ASSERT_FALSE(record.messages.empty());
    EXPECT_EQ(record.messages.back(), static_cast<UINT>(WM_NCDESTROY));
    // Equal counts mean that nothing was recorded after the final message.
    EXPECT_EQ(record.messagesBeforeFinal, record.messages.size());
    // The handle is gone; a message to it must not reach the deleted object.
    ::SendMessageW(hWnd, WM_USER, 0, 0);
    PumpPending();
    EXPECT_FALSE(::IsWindow(hWnd));
}

TEST_F(WindowWndTest, CreationRefusedInWmCreateLeavesNoHandle) {
    Record record;
    PlainWindow window(&record, false, true);
    EXPECT_EQ(window.Create(nullptr, L"refused", kPopup, 0, 0, 0, 100, 100), nullptr);
    EXPECT_EQ(window.GetHWND(), nullptr);
    // The window existed while WM_CREATE was handled, so its destruction still ends in the final
    // message although Create returns null.
    EXPECT_TRUE(record.finalMessage);
}

TEST_F(WindowWndTest, ClosePostsTheCodeWhileTheWindowExists) {
    Record record;
    PlainWindow window(&record);
    const HWND hWnd = Track(window.Create(nullptr, L"close", kPopup, 0, 0, 0, 100, 100));
    ASSERT_NE(hWnd, nullptr);

    window.Close(7);
    EXPECT_TRUE(record.closeCodes.empty()) << "posted, not sent";
    // Pumping delivers the posted WM_CLOSE with its code to HandleMessage, and the base class's
    // handling of it then destroys the window.
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hWnd); }));
    ASSERT_EQ(record.closeCodes.size(), 1u);
    EXPECT_EQ(record.closeCodes[0], 7u);

    // Without a window there is nothing to post to: no stray thread message.
    window.Close(3);
    MSG msg = {};
    // A handle of -1 looks only at messages posted to the thread itself, which is where a post to
    // a null window would go. The null handle in the next check covers the thread's windows as
    // well.
    EXPECT_FALSE(::PeekMessageW(&msg, reinterpret_cast<HWND>(-1), WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_FALSE(::PeekMessageW(&msg, nullptr, WM_CLOSE, WM_CLOSE, PM_REMOVE));
}

TEST_F(WindowWndTest, SuperclassLeavesUnhandledMessagesToTheSystemClass) {
    CheckBoxWindow box;
    const HWND hWnd = Track(box.Create(nullptr, L"box", WS_POPUP | BS_AUTOCHECKBOX, 0, 0, 0, 100, 30));
    ASSERT_NE(hWnd, nullptr);
    ::SendMessageW(hWnd, BM_SETCHECK, BST_CHECKED, 0);
    // DefWindowProc would answer 0, which is BST_UNCHECKED, so the checked state can only come
    // from the button's own procedure.
    EXPECT_EQ(::SendMessageW(hWnd, BM_GETCHECK, 0, 0), BST_CHECKED);
}

struct CenterCase {
    const char* name;
    RECT start;  // the window's rectangle before centring
    RECT owner;  // empty: no owner
    // Expected top-left, relative to the work area (centred = -1).
    int expectedX;
    // The owner cases follow from the owner's middle. For "owner at the right edge" that is x =
    // 1600; less half the width of 400 it gives 1400, the window would end at 1800, and so 1200 is
    // expected. For "owner at the top edge" y would be -100 - 200 = -300, and 0 is expected.
    int expectedY;
};

// googletest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const CenterCase& c, std::ostream* os) { *os << c.name; }

class CenterWindowTest : public WindowWndTest, public ::testing::WithParamInterface<CenterCase> {};

TEST_P(CenterWindowTest, LandsInsideTheWorkArea) {
    const CenterCase& c = GetParam();
    const RECT area = WorkArea();
    Record ownerRecord, record;
    PlainWindow owner(&ownerRecord);
    HWND ownerWnd = nullptr;
    // An empty owner rectangle leaves ownerWnd null, and the expected place is then worked out
    // from the work area alone.
    if (!::IsRectEmpty(&c.owner)) {
        ownerWnd = Track(owner.Create(nullptr, L"owner", WS_POPUP | WS_VISIBLE, 0, c.owner));
        ASSERT_NE(ownerWnd, nullptr);
    }
    PlainWindow window(&record);
    const HWND hWnd = Track(window.Create(ownerWnd, L"centred", kPopup, 0, c.start));
    ASSERT_NE(hWnd, nullptr);

    window.CenterWindow();

    const RECT rc = WindowRect(hWnd);
    const int width = c.start.right - c.start.left;
    const int height = c.start.bottom - c.start.top;
    EXPECT_EQ(rc.right - rc.left, width) << "size unchanged";
    EXPECT_EQ(rc.bottom - rc.top, height) << "size unchanged";
    // Each half is rounded down by itself, and that matters for "odd size": a width of 291 in an
    // area of 1600 gives 800 - 145 = 655, while (1600 - 291) / 2 would give 654.
    const int centredX = (area.left + area.right) / 2 - width / 2;
    const int centredY = (area.top + area.bottom) / 2 - height / 2;
    // The expected numbers count from the work area's corner, so they hold as well where the area
    // does not begin at 0.
    EXPECT_EQ(rc.left, c.expectedX == -1 ? centredX : area.left + c.expectedX);
    EXPECT_EQ(rc.top, c.expectedY == -1 ? centredY : area.top + c.expectedY);
}

// The Xvfb screen is 1600 x 900 and its work area the whole screen.
INSTANTIATE_TEST_SUITE_P(
    Cases, CenterWindowTest,
    ::testing::Values(CenterCase{"small", {0, 0, 300, 200}, {0, 0, 0, 0}, -1, -1},
                      CenterCase{"off screen", {5000, 4000, 5400, 4300}, {0, 0, 0, 0}, -1, -1},
                      CenterCase{"odd size", {10, 10, 301, 199}, {0, 0, 0, 0}, -1, -1},
                      CenterCase{"wider than the work area", {0, 0, 2000, 300}, {0, 0, 0, 0}, 0, -1},
                      CenterCase{"over the owner", {0, 0, 200, 100}, {100, 100, 500, 400}, 200, 200},
                      CenterCase{"owner at the right edge", {0, 0, 400, 100}, {1400, 100, 1800, 400}, 1200, 200},
                      CenterCase{"owner at the top edge", {0, 0, 200, 400}, {100, -300, 500, 100}, 200, 0}),
    [](const ::testing::TestParamInfo<CenterCase>& info) {
        // googletest takes only letters, digits and underscores in a parameter's name, so "off
        // screen" becomes "off_screen". Names must still differ after the change.
        std::string name = info.param.name;
        for (char& ch : name) {
            // The cast is needed because isalnum is undefined for a negative char.
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// The name goes to googletest unchanged as the test's name, so it may hold no spaces.
struct ResizeCase {
    const char* name;
    DWORD style;
    DWORD exStyle;
};

void PrintTo(const ResizeCase& c, std::ostream* os) { *os << c.name; }

class ResizeClientTest : public WindowWndTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(ResizeClientTest, GivesTheRequestedClientSize) {
    Record record;
    PlainWindow window(&record);
    // The size given to Create is that of the whole window. The styles differ in how much of it
    // the frame takes, and ResizeClient has to allow for that each time.
    const HWND hWnd = Track(window.Create(nullptr, L"resize", GetParam().style, GetParam().exStyle, 50, 50, 120, 90));
    ASSERT_NE(hWnd, nullptr);

    window.ResizeClient(300, 200);
    SIZE size = ClientSize(hWnd);
    EXPECT_EQ(size.cx, 300);
    EXPECT_EQ(size.cy, 200);

    window.ResizeClient(-1, 150);  // -1 keeps that side
    size = ClientSize(hWnd);
    // The 300 is left from the call before, so these steps depend on their order.
    EXPECT_EQ(size.cx, 300);
    EXPECT_EQ(size.cy, 150);

    const RECT before = WindowRect(hWnd);
    window.ResizeClient(250, -1);
    const RECT after = WindowRect(hWnd);
    EXPECT_EQ(ClientSize(hWnd).cx, 250);
    EXPECT_EQ(after.left, before.left) << "not moved";
    EXPECT_EQ(after.top, before.top) << "not moved";
}

INSTANTIATE_TEST_SUITE_P(Styles, ResizeClientTest,
                         ::testing::Values(ResizeCase{"Popup", WS_POPUP, 0},
                                           ResizeCase{"PopupWithBorder", WS_POPUP | WS_BORDER, 0},
                                           ResizeCase{"Overlapped", WS_OVERLAPPEDWINDOW, 0},
                                           ResizeCase{"ClientEdgeTool", WS_POPUP | WS_THICKFRAME,
                                                      WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW}),
                         [](const ::testing::TestParamInfo<ResizeCase>& info) { return info.param.name; });

TEST_F(WindowWndTest, ShowWindowShowsWithOrWithoutFocusAndHides) {
    Record first, second;
    PlainWindow a(&first), b(&second);
    const HWND hA = Track(a.Create(nullptr, L"a", kPopup, 0, 0, 0, 200, 100));
    const HWND hB = Track(b.Create(nullptr, L"b", kPopup, 0, 300, 0, 200, 100));
    ASSERT_NE(hA, nullptr);
    ASSERT_NE(hB, nullptr);

    a.ShowWindow(true, true);
    PumpPending();
    EXPECT_TRUE(::IsWindowVisible(hA));
    // GetActiveWindow answers for the calling thread's queue. Both windows belong to this thread,
    // so it can tell which of them is active.
    EXPECT_EQ(::GetActiveWindow(), hA);

    b.ShowWindow(true, false);
    PumpPending();
    EXPECT_TRUE(::IsWindowVisible(hB));
    EXPECT_EQ(::GetActiveWindow(), hA) << "shown without taking the focus";

    a.ShowWindow(false);
    PumpPending();
    EXPECT_FALSE(::IsWindowVisible(hA));
}

TEST_F(WindowWndTest, OperationsWithoutAWindowDoNothing) {
    Record record;
    PlainWindow window(&record);
    window.ShowWindow(true);
    window.CenterWindow();
    window.ResizeClient(100, 100);
    window.SetIcon(IDI_APP_ICON);
    window.Close(1);
    EXPECT_EQ(window.GetHWND(), nullptr);
    EXPECT_TRUE(record.messages.empty());
    MSG msg = {};
    // The queue may hold no thread message either: a Close that posted to a null handle would have
    // left one here.
    EXPECT_FALSE(::PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
}

SIZE IconSize(HICON icon) {
    ICONINFO info = {};
    // A size of 0 x 0 matches no system icon size, so a bad handle fails the comparison in the
    // test.
    if (!::GetIconInfo(icon, &info)) return SIZE{0, 0};
    BITMAP bitmap = {};
    ::GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
    // GetIconInfo makes new bitmaps for the caller, who must delete them; the icon itself stays
    // untouched.
    if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
    if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
    return SIZE{bitmap.bmWidth, bitmap.bmHeight};
}

TEST_F(WindowWndTest, SetIconGivesTheBigAndSmallSystemSizes) {
    // Checked first, so that a resource missing from the test executable is not mistaken for a
    // failure of SetIcon.
    ASSERT_NE(::FindResourceW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP_ICON), RT_GROUP_ICON), nullptr)
        << "the client's icon group is part of the client's resources";
    Record record;
    PlainWindow window(&record);
    const HWND hWnd = Track(window.Create(nullptr, L"icon", kPopup, 0, 0, 0, 100, 100));
    ASSERT_NE(hWnd, nullptr);

    window.SetIcon(IDI_APP_ICON);
    const HICON big = reinterpret_cast<HICON>(::SendMessageW(hWnd, WM_GETICON, ICON_BIG, 0));
    const HICON small = reinterpret_cast<HICON>(::SendMessageW(hWnd, WM_GETICON, ICON_SMALL, 0));
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(IconSize(big).cx, ::GetSystemMetrics(SM_CXICON));
    EXPECT_EQ(IconSize(big).cy, ::GetSystemMetrics(SM_CYICON));
    EXPECT_EQ(IconSize(small).cx, ::GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(IconSize(small).cy, ::GetSystemMetrics(SM_CYSMICON));

    // Setting them again replaces the pair; the window keeps working icons.
    window.SetIcon(IDI_APP_ICON);
    const HICON bigAgain = reinterpret_cast<HICON>(::SendMessageW(hWnd, WM_GETICON, ICON_BIG, 0));
    // Reading the size needs a live icon: had the window been left with a destroyed handle,
    // IconSize would give 0.
    EXPECT_EQ(IconSize(bigAgain).cx, ::GetSystemMetrics(SM_CXICON));
}

TEST_F(WindowWndTest, SetIconWithAMissingResourceLeavesNoIcon) {
    Record record;
    PlainWindow window(&record);
    const HWND hWnd = Track(window.Create(nullptr, L"icon", kPopup, 0, 0, 0, 100, 100));
    ASSERT_NE(hWnd, nullptr);
    window.SetIcon(4242);
    // WM_GETICON answers 0 for a kind that was never set, so a failed load must leave both kinds
    // unset.
    EXPECT_EQ(::SendMessageW(hWnd, WM_GETICON, ICON_BIG, 0), 0);
    EXPECT_EQ(::SendMessageW(hWnd, WM_GETICON, ICON_SMALL, 0), 0);
}

}  // namespace
