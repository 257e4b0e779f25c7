// The rectangles the three layout documents give their controls, laid out
// by the paint manager at the window's size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/ControlUI.h"
#include "tests/ui/layout/LayoutTestWindow.h"

namespace layout_test {
namespace {

// Loads the skin documents, lays each out at a given window size and compares the resulting
// rectangles with tables of expected ones. A case names its document, its size and the controls to
// look at, by name or by path of child indices; one shared test body builds, resizes, renders and
// then checks each listed control. The size is set after the build so that the case's numbers
// apply whatever the document asks for. One further test covers a hidden button and the hit test
// in its place.
struct ExpectedRect {
    const wchar_t* locator;  // a name, or a path of child indices from the root
    RECT rect;
};

struct GeometryCase {
    const char* label;
    const char* document;
    // For the game window, 330 for the left group and 135 for the buttons make 465. A case
    // narrower than that leaves the gap no room: at 400 it is 0 wide, and the buttons run on to
    // 465.
    int width;
    int height;
    bool showMaximiseInsteadOfRestore;  // after the first layout
    // May list only some of the document's controls; those left out are not checked.
    std::vector<ExpectedRect> expected;
};

// For failure messages only. Each character is cut to one byte, which loses nothing for the plain
// ASCII locators used here.
std::string Narrow(const wchar_t* text) {
    std::string out;
    for (; *text != L'\0'; ++text) out += static_cast<char>(*text);
    return out;
}

std::ostream& operator<<(std::ostream& out, const GeometryCase& c) { return out << c.label; }

class LayoutGeometryTest : public ::testing::TestWithParam<GeometryCase> {};

TEST_P(LayoutGeometryTest, PlacesEveryControl) {
    const GeometryCase& c = GetParam();
    const std::string document = ReadSkinDocument(c.document);
    // Stops early, so that an unreadable file is not reported as a list of wrong rectangles.
    ASSERT_FALSE(document.empty()) << "cannot read skin/" << c.document;

    LayoutTestWindow window;
    ASSERT_TRUE(window.Create(0, 0, 100, 100));
    ASSERT_TRUE(window.Build(document));
    window.Resize(c.width, c.height);
    window.Render(0);
    if (c.showMaximiseInsteadOfRestore) {
        CControlUI* restore = window.Find(L"restorebtn");
        CControlUI* maximise = window.Find(L"maxbtn");
        ASSERT_TRUE(restore != nullptr && maximise != nullptr);
        restore->SetVisible(false);
        maximise->SetVisible(true);
        // Changing visibility alters who takes part in the row, so the window is rendered again
        // before positions are read.
        window.Render(0);
        EXPECT_FALSE(restore->IsVisible());
    }

    for (const ExpectedRect& e : c.expected) {
        CControlUI* control = Locate(window, e.locator);
        ASSERT_NE(nullptr, control) << Narrow(e.locator);
        // A hidden control takes no room in the layout, so its rectangle alone would prove little.
        EXPECT_TRUE(control->IsVisible()) << Narrow(e.locator);
        EXPECT_TRUE(SameRect(e.rect, control->GetPos()))
            << Narrow(e.locator) << ": expected " << Describe(e.rect) << ", got " << Describe(control->GetPos());
    }
}

// Paths into "playGameWindow.xml": /0 is the background layout, /0/0 the
// title bar, /0/0/0 its left group, /0/0/1 the gap, /0/0/2 the buttons,
// /0/1 the browser row, /0/2 the bottom band.
std::vector<ExpectedRect> GameWindowAt1286x768() {
    // Five buttons of 27 take 135, so they begin at 1286 - 135 = 1151, and the gap gets what is
    // left after the 330 wide left group. Vertically, 32 for the title bar and 2 for the bottom
    // band leave the browser row 32 to 766.
    return {{L"/", {0, 0, 1286, 768}},
            {L"/0", {0, 0, 1286, 768}},
            {L"/0/0", {0, 0, 1286, 32}},
            {L"/0/0/0", {0, 0, 330, 32}},
            {L"/0/0/0/0", {0, 0, 10, 32}},
            {L"/0/0/0/1", {10, 0, 26, 32}},
            {L"/0/0/0/1/0", {10, 0, 26, 9}},
            {L"logo", {10, 9, 26, 25}},
            {L"/0/0/0/2", {26, 0, 30, 32}},
            {L"titelLabel", {30, 0, 330, 32}},
            {L"/0/0/1", {330, 0, 1151, 32}},
            {L"/0/0/2", {1151, 0, 1286, 32}},
            {L"kefubtn", {1151, 0, 1178, 27}},
            {L"refreshbtn", {1178, 0, 1205, 27}},
            {L"minbtn", {1205, 0, 1232, 27}},
            {L"restorebtn", {1232, 0, 1259, 27}},
            {L"closebtn", {1259, 0, 1286, 27}},
            {L"/0/1", {0, 32, 1286, 766}},
            {L"/0/1/0", {0, 32, 2, 766}},
            {L"WebBrowser", {2, 32, 1284, 766}},
            {L"/0/1/2", {1284, 32, 1286, 766}},
            {L"/0/2", {0, 766, 1286, 768}}};
}

INSTANTIATE_TEST_SUITE_P(
    Documents, LayoutGeometryTest,
    ::testing::Values(
        GeometryCase{"GameWindow1286x768", "playGameWindow.xml", 1286, 768, false, GameWindowAt1286x768()},
        GeometryCase{"GameWindowNarrowerThanButtons", "playGameWindow.xml", 400, 300, false,
                     {{L"/0/0/0", {0, 0, 330, 32}},
                      {L"titelLabel", {30, 0, 330, 32}},
                      {L"/0/0/1", {330, 0, 330, 32}},  // the gap shrinks to nothing
                      {L"/0/0/2", {330, 0, 465, 32}},  // and the buttons run out on the right
                      {L"kefubtn", {330, 0, 357, 27}},
                      {L"closebtn", {438, 0, 465, 27}},
                      {L"WebBrowser", {2, 32, 398, 298}},
                      {L"/0/2", {0, 298, 400, 300}}}},
        GeometryCase{"GameWindowMaximiseShown", "playGameWindow.xml", 1286, 768, true,
                     {{L"minbtn", {1205, 0, 1232, 27}},
                      {L"maxbtn", {1232, 0, 1259, 27}},
                      {L"closebtn", {1259, 0, 1286, 27}},
                      {L"WebBrowser", {2, 32, 1284, 766}}}},
        GeometryCase{"LoginWindow", "login.xml", 1323, 735, false,
                     {{L"ContainerUI1", {0, 0, 1323, 735}},
                      {L"VerticalLayoutUI1", {0, 0, 1323, 735}},
                      {L"minbtn", {0, 0, 8, 8}},
                      {L"closebtn", {0, 0, 0, 0}}}},
        GeometryCase{"LoginWebPanel", "loginWebWnd.xml", 800, 600, false,
                     {{L"/", {0, 0, 800, 600}}, {L"WebBrowser", {0, 0, 800, 600}}}}),
    [](const ::testing::TestParamInfo<GeometryCase>& info) { return std::string(info.param.label); });

// The document itself hides maxbtn. It can still be found by name, but the restore button has the
// place from 1232 to 1259, and the point 1245, 13 is the centre of that place.
TEST(LayoutGeometryTest, HiddenMaximiseButtonTakesNoRoom) {
    LayoutTestWindow window;
    ASSERT_TRUE(window.Create(0, 0, 1286, 768));
    ASSERT_TRUE(window.Build(ReadSkinDocument("playGameWindow.xml")));
    window.Resize(1286, 768);
    window.Render(0);
    CControlUI* maximise = window.Find(L"maxbtn");
    ASSERT_NE(nullptr, maximise);
    EXPECT_FALSE(maximise->IsVisible());
    // Nothing under the pointer there but the restore button.
    EXPECT_EQ(window.Find(L"restorebtn"), window.Manager().FindControl(POINT{1245, 13}));
}

}  // namespace
}  // namespace layout_test
