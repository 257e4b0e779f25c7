// A skinned window as a screen reader in this process sees it: the shipped
// game window layout in a shown window, asked through the accessibility
// library as any reader asks (AccessibleObjectFromWindow sends the window
// WM_GETOBJECT). The tests from another process are the end-to-end ones;
// these show the object's answers where nothing is marshalled. UI
// Automation clients are served from these objects by Windows' own MSAA
// proxy; Wine has no such proxy, so that path cannot be shown here.
#include <gtest/gtest.h>

#include <windows.h>

#include <oleacc.h>

#include <string>
#include <vector>

#include "tests/ui/layout/LayoutTestWindow.h"
#include "ui/ComPtr.h"

namespace layout_test {
namespace {

// The window's place on the screen. accLocation answers in screen coordinates while GetPos is
// relative to the window, so the tests add these two to compare them.
const int kLeft = 40;
const int kTop = 30;

// Accessibility calls name a child by a VT_I4 variant. Ids of children start at 1; CHILDID_SELF,
// which is 0, means the object itself.
VARIANT Child(LONG id) {
    VARIANT child;
    ::VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

// S_FALSE, the answer for an element without a name, and a failure both give "(no name)", so a
// comparison fails with readable text instead of reading an empty string.
std::wstring NameOf(IAccessible* object, LONG id) {
    ScopedBstr name;
    if (object->get_accName(Child(id), name.Receive()) != S_OK) return L"(no name)";
    return name.Text();
}

// `value` has to stay a reference. Callers write NumberOf(object->get_accRole(child, &role),
// role), and the call fills the variant while the arguments are being evaluated; a copy might be
// taken before that. The result is tested first, so a variant left unfilled by a failed call is
// not read. -1 stands for a failure or another type.
LONG NumberOf(HRESULT result, const VARIANT& value) { return SUCCEEDED(result) && value.vt == VT_I4 ? value.lVal : -1; }

class AccessibleWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // COM has to be up before the window is built, as the layout hosts a browser and the tests
        // pass COM objects around. S_FALSE, for a thread already initialised, counts as success
        // too.
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        ASSERT_TRUE(window.Create(kLeft, kTop, 100, 100, true));
        ASSERT_TRUE(window.Build(ReadSkinDocument("playGameWindow.xml")));
        window.Resize(1286, 768);
        ::UpdateWindow(window.Handle());
        // Messages left over from creating, building and resizing are handled here, so a test
        // starts with a window that has been painted and is at rest.
        PumpPending(window);
    }
    void TearDown() override { ::CoUninitialize(); }

    ComPtr<IAccessible> ClientObject() {
        ComPtr<IAccessible> object;
        // OBJID_CLIENT is a negative LONG constant, hence the cast to the DWORD the function
        // takes.
        EXPECT_EQ(::AccessibleObjectFromWindow(window.Handle(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                               object.ReceiveVoid()),
                  S_OK);
        // Empty when the question failed. The EXPECT above does not end the test, so callers
        // assert the pointer before they use it.
        return object;
    }

    LayoutTestWindow window;
};

TEST_F(AccessibleWindowTest, IsMadeAtTheFirstQuestionNotAtTheFirstPaint) {
    // SetUp has already painted the window, so finding no object here shows that painting does not
    // make one. The question two lines on does.
    EXPECT_FALSE(window.Manager().HasAccessibleObject());
    ComPtr<IAccessible> object = ClientObject();
    ASSERT_TRUE(object);
    EXPECT_TRUE(window.Manager().HasAccessibleObject());
}

TEST_F(AccessibleWindowTest, ItsChildrenAreTheVisibleButtonsNamedByTheirTooltips) {
    ComPtr<IAccessible> object = ClientObject();
    ASSERT_TRUE(object);
    LONG count = 0;
    ASSERT_EQ(object->get_accChildCount(&count), S_OK);
    // maxbtn is hidden; the browser's window comes last.
    const wchar_t* const names[] = {L"客服", L"刷新", L"最小化", L"还原", L"关闭"};
    // In the order of the child ids and parallel to the names above: child 1 is index 0 in both
    // arrays.
    const wchar_t* const controls[] = {L"kefubtn", L"refreshbtn", L"minbtn", L"restorebtn", L"closebtn"};
    // Five visible buttons and the browser's window. The hidden button takes up no id, so the ids
    // run on without a gap.
    ASSERT_EQ(count, 6);
    for (LONG id = 1; id <= 5; ++id) {
        SCOPED_TRACE(testing::Message() << "child " << id);
        EXPECT_EQ(NameOf(object.Get(), id), names[id - 1]);
        VARIANT role;
        EXPECT_EQ(NumberOf(object->get_accRole(Child(id), &role), role), ROLE_SYSTEM_PUSHBUTTON);
        ScopedBstr action;
        ASSERT_EQ(object->get_accDefaultAction(Child(id), action.Receive()), S_OK);
        EXPECT_STREQ(action.Text(), L"press");

        LONG x = 0, y = 0, cx = 0, cy = 0;
        ASSERT_EQ(object->accLocation(&x, &y, &cx, &cy, Child(id)), S_OK);
        const RECT& pos = window.Find(controls[id - 1])->GetPos();
        // With kLeft at 40, a button at 1000 in the window has to report 1040 on the screen.
        EXPECT_EQ(x, kLeft + pos.left);
        EXPECT_EQ(y, kTop + pos.top);
        // accLocation gives a width and a height, not a right and a bottom edge, so these do not
        // depend on where the window is.
        EXPECT_EQ(cx, 27);
        EXPECT_EQ(cy, 27);

        // A value that is neither null nor a real object. The check for null afterwards can then
        // only pass if the call itself cleared the pointer.
        IDispatch* simple = reinterpret_cast<IDispatch*>(1);
        EXPECT_EQ(object->get_accChild(Child(id), &simple), S_FALSE) << "buttons are simple elements";
        EXPECT_EQ(simple, nullptr);
    }
    VARIANT role;
    EXPECT_EQ(NumberOf(object->get_accRole(Child(CHILDID_SELF), &role), role), ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(NameOf(object.Get(), CHILDID_SELF), L"layout test") << "named after the window's title";
    ComPtr<IDispatch> page;
    ASSERT_EQ(object->get_accChild(Child(6), page.Receive()), S_OK) << "the browser's window is an object of its own";
    ComPtr<IAccessible> pageObject = page.As<IAccessible>(IID_IAccessible);
    ASSERT_TRUE(pageObject);
    // The way back from the object to its window proves that child 6 is the page's own window and
    // not another object that merely answers as IAccessible.
    HWND pageWindow = nullptr;
    EXPECT_EQ(::WindowFromAccessibleObject(pageObject.Get(), &pageWindow), S_OK);
    EXPECT_EQ(pageWindow, window.Find(L"WebBrowser")->GetHostedWindow());
    IDispatch* none = nullptr;
    // One past the last child, which has to be an error and not the S_FALSE that marks a simple
    // element.
    EXPECT_EQ(object->get_accChild(Child(7), &none), E_INVALIDARG);
}

TEST_F(AccessibleWindowTest, TheFocusedButtonIsFocusedAndAHiddenWindowsButtonsAreInvisible) {
    ComPtr<IAccessible> object = ClientObject();
    ASSERT_TRUE(object);
    VARIANT state;
    EXPECT_EQ(NumberOf(object->get_accState(Child(1), &state), state), STATE_SYSTEM_FOCUSABLE);

    ::PostMessageW(window.Handle(), WM_KEYDOWN, VK_TAB, 1);
    PumpPending(window);
    // The Tab moved the focus to the first button. Its state is compared whole, and the second
    // button is asked as well, so a focus reported for both would be noticed.
    EXPECT_EQ(NumberOf(object->get_accState(Child(1), &state), state), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    EXPECT_EQ(NumberOf(object->get_accState(Child(2), &state), state), STATE_SYSTEM_FOCUSABLE);
    VARIANT focus;
    EXPECT_EQ(NumberOf(object->get_accFocus(&focus), focus), 1);

    ::ShowWindow(window.Handle(), SW_HIDE);
    // The button itself was not hidden, only the window around it; its state has to take the
    // window's visibility into account.
    EXPECT_EQ(NumberOf(object->get_accState(Child(2), &state), state), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_INVISIBLE);
}

TEST_F(AccessibleWindowTest, NameTakesTheTooltipsLineBreaksOut) {
    LayoutTestWindow other;
    ASSERT_TRUE(other.Create(kLeft, kTop, 100, 40, true));
    // Once the XML is parsed the tooltip reads Close<n>the game, where <n> is the line break. The
    // name has to turn it into a space, not drop it, or the words would run together.
    ASSERT_TRUE(other.Build("<Window><HorizontalLayout><Button name=\"a\" width=\"20\" tooltip=\"Close&lt;n&gt;the "
                            "game\"/><Button name=\"b\" width=\"20\" text=\"Go\"/></HorizontalLayout></Window>"));
    ComPtr<IAccessible> object;
    ASSERT_EQ(::AccessibleObjectFromWindow(other.Handle(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                           object.ReceiveVoid()),
              S_OK);
    EXPECT_EQ(NameOf(object.Get(), 1), L"Close the game");
    EXPECT_EQ(NameOf(object.Get(), 2), L"Go") << "without a tooltip, the text";
}

// The press comes after the reader's call has returned: a press may bring
// up a question or end the window.
TEST_F(AccessibleWindowTest, TheDefaultActionPressesTheButtonOnceTheCallHasReturned) {
    ComPtr<IAccessible> object = ClientObject();
    ASSERT_TRUE(object);
    window.ClearNotifications();
    ASSERT_EQ(object->accDoDefaultAction(Child(2)), S_OK);
    // Still zero although the call has succeeded: the press is only queued. Pumping the messages
    // delivers it, once and to the button that was asked for.
    EXPECT_EQ(window.Count(L"click", L"refreshbtn"), 0);
    PumpPending(window);
    EXPECT_EQ(window.Count(L"click", L"refreshbtn"), 1);
    EXPECT_EQ(window.Count(L"click", L"kefubtn"), 0);
    EXPECT_EQ(object->accDoDefaultAction(Child(CHILDID_SELF)), DISP_E_MEMBERNOTFOUND);
}

TEST_F(AccessibleWindowTest, OnlyTheClientObjectIsTheWindowsOwn) {
    // 0 leaves the window object to the system, which supplies its own for OBJID_WINDOW. The
    // question must not make the client object as a side effect either.
    EXPECT_EQ(::SendMessageW(window.Handle(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_WINDOW)), 0);
    EXPECT_FALSE(window.Manager().HasAccessibleObject());
    const LRESULT answer = ::SendMessageW(window.Handle(), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
    EXPECT_GT(answer, 0);
    // The answer holds a reference until it is taken.
    ComPtr<IAccessible> object;
    // ObjectFromLresult takes over the reference held in the answer, so one answer can be turned
    // into an object only once.
    EXPECT_EQ(::ObjectFromLresult(answer, IID_IAccessible, 0, object.ReceiveVoid()), S_OK);
}

TEST_F(AccessibleWindowTest, CallsAfterTheWindowIsGoneFailCleanly) {
    // This reference outlives the window on purpose, as a reader's may. The object stays valid as
    // a COM object, but has to notice that the window it describes is gone.
    ComPtr<IAccessible> object = ClientObject();
    ASSERT_TRUE(object);
    ::DestroyWindow(window.Handle());
    LONG count = -1;
    EXPECT_EQ(object->get_accChildCount(&count), E_FAIL);
    ScopedBstr name;
    EXPECT_EQ(object->get_accName(Child(1), name.Receive()), E_FAIL);
    EXPECT_EQ(object->accDoDefaultAction(Child(1)), E_FAIL);
}

// Events, seen through an out-of-context hook of this process: they arrive
// as messages while the thread pumps.
struct SeenEvent {
    DWORD event;
    HWND window;
    LONG object;
    LONG child;
};
// Shared by the hook's callback and the fixture, because a WinEvent callback is given no pointer
// of the caller's own. It lives as long as the process, so each test has to empty it first.
std::vector<SeenEvent>& SeenEvents() {
    static std::vector<SeenEvent> events;
    return events;
}
void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND hWnd, LONG object, LONG child, DWORD, DWORD) {
    SeenEvents().push_back(SeenEvent{event, hWnd, object, child});
}

class AccessibleEventsTest : public AccessibleWindowTest {
protected:
    void SetUp() override {
        // The window is built and settled before the list is emptied and the hook set, so the
        // events of building it are not counted in a test.
        AccessibleWindowTest::SetUp();
        SeenEvents().clear();
        // The range from SHOW to NAMECHANGE takes in HIDE and FOCUS, which lie between them. The
        // process id keeps out other programs' events, and thread 0 means all threads of this
        // process.
        m_hook = ::SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_NAMECHANGE, nullptr, RecordEvent,
                                   ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
        ASSERT_NE(m_hook, nullptr);
    }
    void TearDown() override {
        ::UnhookWinEvent(m_hook);
        AccessibleWindowTest::TearDown();
    }
    // The client object's events of the window, in order.
    std::vector<std::pair<DWORD, LONG>> ClientEvents() {
        std::vector<std::pair<DWORD, LONG>> events;
        for (const SeenEvent& e : SeenEvents()) {
            // The hook also hears of other windows in the process, such as the browser's, and of
            // other objects of this window, such as its caret; those would upset the exact
            // comparisons.
            if (e.window == window.Handle() && e.object == OBJID_CLIENT) events.emplace_back(e.event, e.child);
        }
        return events;
    }
    HWINEVENTHOOK m_hook = nullptr;
};

TEST_F(AccessibleEventsTest, EveryFocusMoveBetweenButtonsIsTold) {
    for (int i = 0; i < 3; ++i) ::PostMessageW(window.Handle(), WM_KEYDOWN, VK_TAB, 1);
    // The events come as messages of their own, some time after the change, so the test pumps
    // until enough have arrived. A missing one shows up in the comparison that follows.
    PumpUntil(window, [&] { return ClientEvents().size() >= 3; });
    const std::vector<std::pair<DWORD, LONG>> expected = {
        {EVENT_OBJECT_FOCUS, 1}, {EVENT_OBJECT_FOCUS, 2}, {EVENT_OBJECT_FOCUS, 3}};
    EXPECT_EQ(ClientEvents(), expected);
}

// The pair swaps in one place: the one that goes is told by the id it had,
// the one that comes by the id it has.
TEST_F(AccessibleEventsTest, ThePairsSwapIsToldAsAHideAndAShow) {
    window.Find(L"restorebtn")->SetVisible(false);
    window.Find(L"maxbtn")->SetVisible(true);
    window.Find(L"maxbtn")->SetVisible(true);  // no change, nothing told
    PumpUntil(window, [&] { return ClientEvents().size() >= 2; });
    // Visible before the swap are kefubtn, refreshbtn, minbtn, restorebtn and closebtn, so
    // restorebtn goes as 4. Once it is hidden, maxbtn has three visible buttons before it and
    // comes as 4 too.
    const std::vector<std::pair<DWORD, LONG>> expected = {{EVENT_OBJECT_HIDE, 4}, {EVENT_OBJECT_SHOW, 4}};
    EXPECT_EQ(ClientEvents(), expected);
}

}  // namespace
}  // namespace layout_test
