// The focus cue, on the pixels of an off-screen render of a shown window:
// it follows the window's keyboard-cue state, which Tab clears and a mouse
// press sets (WM_QUERYUISTATE answers it), or shows always with the
// system's setting; it is drawn with its alpha, so that it shows on a
// layered window's surface; a button's focused picture takes its place.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/KeyboardCues.h"
#include "tests/ui/layout/LayoutTestWindow.h"
#include "tests/ui/readers/PngFixtureWriter.h"

namespace layout_test {
namespace {

const int kLeft = 30;
const int kTop = 30;
const DWORD kBackground = 0x00336699;  // opaque colour of the render, alpha 0
const DWORD kFocusedPictureColour = 0x0020C040;

// Three 20 x 20 buttons without pictures side by side; "b" has a focused
// picture of one colour.
std::string ButtonRow(const std::string& focusedPicture) {
    return "<Window><HorizontalLayout>"
           "<Button name=\"a\" width=\"20\" height=\"20\"/>"
           "<Button name=\"b\" width=\"20\" height=\"20\" focusedimage=\"file='" + focusedPicture + "'\"/>"
           "<Button name=\"c\" width=\"20\" height=\"20\"/>"
           "</HorizontalLayout></Window>";
}

std::string FocusedPicturePath() {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    std::string path;
    for (const wchar_t* c = temp; *c != L'\0'; ++c) path += static_cast<char>(*c);
    path += "focus-cue-" + std::to_string(::GetCurrentProcessId()) + ".png";
    const std::vector<unsigned char> png =
        EncodeRgbaPng(4, 4, std::vector<Rgba>(16, Rgba{0x20, 0xC0, 0x40, 255}));
    std::ofstream file(path.c_str(), std::ios::binary);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return path;
}

class FocusCueTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.Create(kLeft, kTop, 100, 40, true));
        ASSERT_TRUE(window.Build(ButtonRow(m_picture)));
        ::UpdateWindow(window.Handle());
        PumpPending(window);
        ASSERT_EQ(::GetFocus(), window.Handle());
    }
    void TearDown() override {
        BYTE keys[256] = {};
        ::SetKeyboardState(keys);
        ::DeleteFileA(m_picture.c_str());
    }

    void Key(WPARAM key) {
        ::PostMessageW(window.Handle(), WM_KEYDOWN, key, 1);
        ::PostMessageW(window.Handle(), WM_KEYUP, key, 0xC0000001);
        PumpPending(window);
    }
    void Press(const wchar_t* name) {
        const RECT& rc = window.Find(name)->GetPos();
        const LPARAM at = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
        ::PostMessageW(window.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::PostMessageW(window.Handle(), WM_LBUTTONUP, 0, at);
        PumpPending(window);
    }
    LRESULT UIState() { return ::SendMessageW(window.Handle(), WM_QUERYUISTATE, 0, 0); }

    // The outer and the inner line of the cue at the button's top-left
    // corner, and its centre, as rendered now.
    struct Corner {
        DWORD outer;
        DWORD inner;
        DWORD centre;
    };
    Corner CornerOf(const wchar_t* name) {
        const std::vector<DWORD> pixels = window.Render(kBackground);
        const int width = window.Manager().GetClientSize().cx;
        const RECT& rc = window.Find(name)->GetPos();
        auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)] & 0xFFFFFF; };
        return Corner{at(rc.left, rc.top + 5), at(rc.left + 1, rc.top + 5),
                      at((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2)};
    }
    void ExpectCue(const wchar_t* name) {
        const Corner corner = CornerOf(name);
        EXPECT_EQ(corner.outer, 0xFFFFFFu) << "the cue's light outer line";
        EXPECT_EQ(corner.inner, 0x000000u) << "the cue's dark inner line";
        EXPECT_EQ(corner.centre, kBackground) << "the cue covers the edge only";
    }
    void ExpectNoCue(const wchar_t* name) {
        const Corner corner = CornerOf(name);
        EXPECT_EQ(corner.outer, kBackground);
        EXPECT_EQ(corner.inner, kBackground);
    }

    std::string m_picture = FocusedPicturePath();
    // Wine shows cues always unless told otherwise.
    KeyboardCuesSetting cuesOff{false};
    LayoutTestWindow window;
};

TEST_F(FocusCueTest, NoCueAtTheStartTabShowsItOverTheFocusedButtonOnly) {
    EXPECT_NE(UIState() & UISF_HIDEFOCUS, 0) << "cues hidden at the start";
    ExpectNoCue(L"a");

    Key(VK_TAB);
    EXPECT_EQ(UIState() & UISF_HIDEFOCUS, 0) << "Tab should clear the hidden focus";
    ExpectCue(L"a");
    ExpectNoCue(L"c");

    Key(VK_TAB);
    Key(VK_TAB);
    ExpectCue(L"c");
    ExpectNoCue(L"a");
}

TEST_F(FocusCueTest, AMousePressHidesTheCueAndTheSystemSettingShowsItAlways) {
    Key(VK_TAB);
    ExpectCue(L"a");

    Press(L"c");
    ASSERT_EQ(window.Manager().GetFocus(), window.Find(L"c"));
    EXPECT_NE(UIState() & UISF_HIDEFOCUS, 0) << "a press should set the hidden focus";
    ExpectNoCue(L"c");

    const KeyboardCuesSetting always(true);
    ExpectCue(L"c");
}

TEST_F(FocusCueTest, TheCueShowsOnlyWhileTheWindowHoldsTheSystemsFocus) {
    Key(VK_TAB);
    ExpectCue(L"a");
    ::SetFocus(nullptr);
    ExpectNoCue(L"a");
    ::SetFocus(window.Handle());
    ExpectCue(L"a");
}

TEST_F(FocusCueTest, AFocusedPictureTakesThePlaceOfTheCue) {
    Key(VK_TAB);
    Key(VK_TAB);
    ASSERT_EQ(window.Manager().GetFocus(), window.Find(L"b"));
    const Corner corner = CornerOf(L"b");
    EXPECT_EQ(corner.outer, kFocusedPictureColour);
    EXPECT_EQ(corner.centre, kFocusedPictureColour);

    Press(L"b");
    EXPECT_EQ(CornerOf(L"b").centre, kBackground) << "with cues hidden the focused picture is not drawn";
}

// The state is the window's own, kept as the system keeps it on Windows
// (Wine's default procedure keeps none).
TEST_F(FocusCueTest, WmChangeUIStateChangesWhatWmQueryUIStateAnswers) {
    struct Step {
        WORD action;
        WORD flags;
        LRESULT expected;
    };
    const Step steps[] = {
        {UIS_CLEAR, UISF_HIDEFOCUS, 0},
        {UIS_SET, UISF_HIDEACCEL, UISF_HIDEACCEL},
        {UIS_SET, UISF_HIDEFOCUS, UISF_HIDEACCEL | UISF_HIDEFOCUS},
        {UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL, 0},
        {UIS_INITIALIZE, UISF_HIDEFOCUS, UISF_HIDEFOCUS},
    };
    for (const Step& step : steps) {
        ::SendMessageW(window.Handle(), WM_CHANGEUISTATE, MAKEWPARAM(step.action, step.flags), 0);
        EXPECT_EQ(UIState(), step.expected) << "after action " << step.action << " of " << step.flags;
    }
}

// A layered window's surface starts fully transparent: a cue drawn with
// GDI's focus rectangle would leave alpha 0 there and never show.
TEST(LayeredFocusCueTest, TheCueIsOpaqueOnATransparentSurface) {
    const KeyboardCuesSetting cuesOff(false);
    LayoutTestWindow window;
    ASSERT_TRUE(window.Create(kLeft, kTop, 60, 60, true));
    ASSERT_TRUE(window.Build("<Window bktrans=\"true\"><Container>"
                             "<Button name=\"a\" float=\"true\" pos=\"10,10,40,40\"/></Container></Window>"));
    ::UpdateWindow(window.Handle());
    PumpPending(window);
    ::PostMessageW(window.Handle(), WM_KEYDOWN, VK_TAB, 1);
    PumpPending(window);
    ASSERT_NE(window.Manager().GetFocus(), nullptr);

    const std::vector<DWORD> pixels = window.Render(0);
    const int width = window.Manager().GetClientSize().cx;
    auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; };
    EXPECT_EQ(at(10, 20), 0xFFFFFFFFu) << "outer line: opaque white";
    EXPECT_EQ(at(11, 20), 0xFF000000u) << "inner line: opaque black";
    EXPECT_EQ(at(39, 39), 0xFFFFFFFFu) << "the last pixel of the button";
    EXPECT_EQ(at(25, 25), 0u) << "inside, the surface stays transparent";
    EXPECT_EQ(at(40, 40), 0u) << "outside the button, too";
}

}  // namespace
}  // namespace layout_test
