// What the layout builder makes of a document: the order attributes apply
// in, their value rules, unknown names, and documents that give no root.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "skin/resource.h"
#include "ui/ButtonUI.h"
#include "ui/ContainerUI.h"
#include "ui/DialogBuilder.h"
#include "ui/LabelUI.h"
#include "ui/readers/LayoutDocumentReader.h"
#include "tests/ui/readers/NestedLayoutDocument.h"
#include "ui/PaintManagerUI.h"
#include "ui/SkinPackage.h"
#include "tests/ui/layout/LayoutTestWindow.h"

namespace layout_test {
namespace {

// Builds small layout documents and checks the resulting controls through their getters, their
// names and their rectangles. The parameterised cases share one body: create a window, build the
// document, set the size again, render, then run the case's own check, so a check sees a tree that
// has been laid out. The window tests that follow look at settings on the root element, controls
// made by a callback, and when controls receive their manager and parent. The last groups feed
// documents that must give no root, then compare the packaged documents with the skin files.
const int kWidth = 200;
// The odd height matters to LastFlexibleTakesTheRemainder: 101 - 30 leaves 71 pixels for two
// children, which cannot be halved evenly. With 100 both would get 35, and the case could no
// longer show which child takes the spare pixel.
const int kHeight = 101;

// One document with its check. The label becomes part of the test's name, so it has to be unique
// within the suite and made of letters, digits or underscores.
struct BuilderCase {
    const char* label;
    const char* document;  // UTF-8
    // Runs after the render. It returns void so that ASSERT macros can be used in it; a failed
    // ASSERT leaves only the lambda, which is the last thing the test body calls.
    std::function<void(LayoutTestWindow&)> check;
};

// googletest prints a parameter through this operator; without it a failing case would show up as
// raw bytes instead of its label.
std::ostream& operator<<(std::ostream& out, const BuilderCase& c) { return out << c.label; }

// Uses EXPECT because a fatal assertion needs a function returning void. A missing control is
// therefore recorded as a failure and null still goes back to the caller.
CControlUI* MustFind(LayoutTestWindow& window, const wchar_t* name) {
    CControlUI* control = window.Find(name);
    EXPECT_NE(nullptr, control);
    return control;
}

// Compares all four edges, in window coordinates. Right and bottom lie just past the control, so
// {0, 0, 8, 8} is 8 by 8. For a missing control MustFind has already recorded the failure, and the
// comparison is skipped.
void ExpectRect(LayoutTestWindow& window, const wchar_t* name, RECT expected) {
    CControlUI* control = MustFind(window, name);
    if (control == nullptr) return;
    EXPECT_TRUE(SameRect(expected, control->GetPos()))
        << "expected " << Describe(expected) << ", got " << Describe(control->GetPos());
}

class LayoutBuilderTest : public ::testing::TestWithParam<BuilderCase> {};

TEST_P(LayoutBuilderTest, BuildsAsTheDocumentSays) {
    LayoutTestWindow window;
    // The fatal assertions stop the test here, since nothing later means anything without a window
    // and a built tree.
    ASSERT_TRUE(window.Create(0, 0, kWidth, kHeight));
    ASSERT_TRUE(window.Build(GetParam().document));
    window.Resize(kWidth, kHeight);  // a size attribute may have changed it
    // The checks read rectangles, so the layout and paint pass has to come before them.
    window.Render(0);
    GetParam().check(window);
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, LayoutBuilderTest,
    ::testing::Values(
        BuilderCase{"PosThenSize", R"(<Window><Container><Button name="b" float="true" pos="0,0,0,0" width="8" height="8"/></Container></Window>)",
                    [](LayoutTestWindow& w) { ExpectRect(w, L"b", {0, 0, 8, 8}); }},
        BuilderCase{"SizeThenPos", R"(<Window><Container><Button name="b" float="true" width="8" height="8" pos="0,0,0,0"/></Container></Window>)",
                    [](LayoutTestWindow& w) { ExpectRect(w, L"b", {0, 0, 0, 0}); }},
        BuilderCase{"FloatFromTheFarEdges", R"(<Window><Container><Button name="b" float="true" pos="-30,-20,-10,-5"/></Container></Window>)",
                    [](LayoutTestWindow& w) {
                        // x = -10 from the right, y = -5 from the bottom, 20 x 15.
                        ExpectRect(w, L"b", {kWidth - 30, kHeight - 20, kWidth - 10, kHeight - 5});
                    }},
        BuilderCase{"FloatIgnoresMaxSize", R"(<Window><Container><Button name="b" float="true" pos="5,6,45,56" maxwidth="10" maxheight="10"/></Container></Window>)",
                    [](LayoutTestWindow& w) { ExpectRect(w, L"b", {5, 6, 45, 56}); }},
        BuilderCase{"OnlyLowerCaseTrue", R"(<Window bktrans="True"><VerticalLayout><Button name="a" visible="True"/><Button name="b" visible="1"/><Button name="c" float="True" height="7"/><Button name="d" visible="false"/><Button name="e" float="true" visible="true"/></VerticalLayout></Window>)",
                    [](LayoutTestWindow& w) {
                        // Only the exact word "true" switches a property on; "True" and "1" count
                        // as false. For visible this means that such a value hides the control
                        // instead of leaving it at its visible state.
                        EXPECT_FALSE(w.Manager().IsBackgroundTransparent());
                        EXPECT_FALSE(MustFind(w, L"a")->IsVisible());
                        EXPECT_FALSE(MustFind(w, L"b")->IsVisible());
                        EXPECT_FALSE(MustFind(w, L"c")->IsFloat());
                        EXPECT_FALSE(MustFind(w, L"d")->IsVisible());
                        EXPECT_TRUE(MustFind(w, L"e")->IsFloat());
                        EXPECT_TRUE(MustFind(w, L"e")->IsVisible());
                        // a and b stand before c in the document but are hidden and take no
                        // height, so c starts at 0 and ends at 0 + 7. e floats and takes no part
                        // in the flow either.
                        ExpectRect(w, L"c", {0, 0, kWidth, 7});  // placed in the flow, at the top
                    }},
        BuilderCase{"BackgroundTransparentWhenTrue", R"(<Window bktrans="true"><Container/></Window>)",
                    [](LayoutTestWindow& w) { EXPECT_TRUE(w.Manager().IsBackgroundTransparent()); }},
        BuilderCase{"NegativeSizesIgnored", R"(<Window><Container><Button name="b" float="true" pos="0,0,20,10" width="-5" height="-1"/></Container></Window>)",
                    [](LayoutTestWindow& w) {
                        // The pos of a floating control also sets its fixed size, here 20 - 0 and
                        // 10 - 0. The width of -5 and height of -1 come later in the element, yet
                        // leave those values as they are.
                        EXPECT_EQ(20, MustFind(w, L"b")->GetFixedWidth());
                        EXPECT_EQ(10, MustFind(w, L"b")->GetFixedHeight());
                    }},
        BuilderCase{"UnknownElementSkippedWithSubtree", R"(<Window><VerticalLayout name="root"><Bogus name="x"><Button name="inner"/></Bogus><Button name="after" height="10"/></VerticalLayout></Window>)",
                    [](LayoutTestWindow& w) {
                        // Without a callback an unknown element produces nothing. Its children go
                        // with it rather than moving up to the parent, and building continues with
                        // the next sibling.
                        EXPECT_EQ(nullptr, w.Find(L"x"));
                        EXPECT_EQ(nullptr, w.Find(L"inner"));
                        // GetInterface is asked by name for the container side of the control, and
                        // the result is tested before it is used.
                        CContainerUI* root = static_cast<CContainerUI*>(MustFind(w, L"root")->GetInterface(L"Container"));
                        ASSERT_NE(nullptr, root);
                        // The count shows that the skipped element leaves no empty place behind:
                        // of the two child elements, only "after" is there.
                        EXPECT_EQ(1, root->GetCount());
                        ExpectRect(w, L"after", {0, 0, kWidth, 10});
                    }},
        BuilderCase{"NamesCompareWithCase", R"(<Window><Container><button name="lower"/><Button Name="upper" name="exact" WIDTH="5"/></Container></Window>)",
                    [](LayoutTestWindow& w) {
                        // The element name "button" is not "Button", so it is treated as unknown
                        // and dropped like any other unknown element.
                        EXPECT_EQ(nullptr, w.Find(L"lower"));
                        // The same element carries both Name and name. Only the lower-case one is
                        // the attribute, so the control is found as "exact" and never as "upper".
                        EXPECT_EQ(nullptr, w.Find(L"upper"));
                        // WIDTH is ignored in the same way, which leaves the fixed width at 0, the
                        // value of a control with no width given.
                        EXPECT_EQ(0, MustFind(w, L"exact")->GetFixedWidth());
                        // Looking a control up by name respects case too.
                        EXPECT_EQ(nullptr, w.Find(L"EXACT"));
                    }},
        BuilderCase{"UnknownAttributeIgnored", R"(<Window bogus="1"><Container><Button bogus="1" name="z" width="5"/></Container></Window>)",
                    [](LayoutTestWindow& w) { EXPECT_EQ(5, MustFind(w, L"z")->GetFixedWidth()); }},
        BuilderCase{"TooltipLineBreak", R"(<Window><Container><Button name="b" tooltip="one&lt;n&gt;two&lt;n&gt;"/></Container></Window>)",
                    [](LayoutTestWindow& w) { EXPECT_EQ(L"one\r\ntwo\r\n", MustFind(w, L"b")->GetToolTip().Str()); }},
        BuilderCase{"ApostropheEntityInImages", R"(<Window><Container><Button name="b" normalimage="file=&apos;kefubtn.png&apos; source=&apos;0,0,27,27&apos;" bkimage="a&amp;b.png"/></Container></Window>)",
                    [](LayoutTestWindow& w) { EXPECT_EQ(L"a&b.png", MustFind(w, L"b")->GetBkImage().Str()); }},
        BuilderCase{"LabelTextAndColours", R"(<Window><Container><Label name="l" text="A &amp; B" textcolor="#00FFFBF0" disabledtextcolor="#FFA7A6AA" align="center"/></Container></Window>)",
                    [](LayoutTestWindow& w) {
                        CLabelUI* label = static_cast<CLabelUI*>(MustFind(w, L"l")->GetInterface(L"Label"));
                        ASSERT_NE(nullptr, label);
                        // The entity is decoded once, while the document is read, so the control
                        // holds a plain ampersand.
                        EXPECT_EQ(L"A & B", label->GetText().Str());
                        // All eight digits are kept as one 32-bit value, including the leading
                        // byte: #00FFFBF0 stays 0x00FFFBF0 and is not turned into 0xFFFFFBF0.
                        EXPECT_EQ(0x00FFFBF0u, label->GetTextColor());
                        EXPECT_EQ(0xFFA7A6AAu, label->GetDisabledTextColor());
                        // Only the centring bit is tested, because the style may carry other
                        // drawing flags as well.
                        EXPECT_NE(0u, label->GetTextStyle() & DT_CENTER);
                    }},
        BuilderCase{"LabelAsksForOneLine", R"(<Window><VerticalLayout><Label name="l" text="x"/><VerticalLayout name="rest"/></VerticalLayout></Window>)",
                    [](LayoutTestWindow& w) {
                        // A label with no height asks for the text height of its font plus 4.
                        // Index -1 means the default font, which the label uses as it names none.
                        const int line = w.Manager().GetFontTextHeight(-1) + 4;
                        // Makes sure that the font height was really measured. If it came back as
                        // 0, the rectangles below could still agree with each other at a height of
                        // 4.
                        EXPECT_GT(line, 4);
                        ExpectRect(w, L"l", {0, 0, kWidth, line});
                        // The flexible sibling begins where the label ends and gets all the height
                        // that is left, down to 101.
                        ExpectRect(w, L"rest", {0, line, kWidth, kHeight});
                    }},
        BuilderCase{"LastFlexibleTakesTheRemainder", R"(<Window><VerticalLayout><VerticalLayout name="a" height="10"/><VerticalLayout name="f1"/><VerticalLayout name="f2"/><VerticalLayout name="b" height="20"/></VerticalLayout></Window>)",
                    [](LayoutTestWindow& w) {
                        // (101 - 30) / 2 = 35, the last one gets 101 - 10 - 35 - 20 = 36.
                        ExpectRect(w, L"a", {0, 0, kWidth, 10});
                        // Each child starts at the bottom edge of the one above: 10 + 35 = 45,
                        // then 45 + 36 = 81, then 81 + 20 = 101. The column fills the window
                        // without a gap or an overlap.
                        ExpectRect(w, L"f1", {0, 10, kWidth, 45});
                        ExpectRect(w, L"f2", {0, 45, kWidth, 81});
                        ExpectRect(w, L"b", {0, 81, kWidth, 101});
                    }},
        BuilderCase{"LimitsApplyInTheFlow", R"(<Window><HorizontalLayout><VerticalLayout name="capped" maxwidth="30"/><VerticalLayout name="wide" width="500" maxwidth="60" height="40"/><VerticalLayout name="rest"/></HorizontalLayout></Window>)",
                    [](LayoutTestWindow& w) {
                        // share (200 - 60) / 2 = 70, capped at 30; the last takes 200 - 30 - 60.
                        ExpectRect(w, L"capped", {0, 0, 30, kHeight});
                        // The width of 500 is cut to the maximum of 60 before the free space is
                        // shared out, so 200 - 60 is divided and not 200 - 500. The control runs
                        // from 30 to 90.
                        ExpectRect(w, L"wide", {30, 0, 90, 40});  // a lower child sits at the top
                        // The 40 pixels that "capped" could not use go to the last flexible child:
                        // 70 + 40 = 110, from 90 to 200.
                        ExpectRect(w, L"rest", {90, 0, 200, kHeight});
                    }},
        BuilderCase{"FixedChildrenOverflowWithoutScaling", R"(<Window><VerticalLayout><VerticalLayout name="a" height="80" width="50"/><VerticalLayout name="flex"/><VerticalLayout name="b" height="80"/></VerticalLayout></Window>)",
                    [](LayoutTestWindow& w) {
                        ExpectRect(w, L"a", {0, 0, 50, 80});  // narrower: not centred
                        // The fixed heights add up to 160 in a window 101 high, so nothing is left
                        // to share. The flexible child gets a height of 0, not the negative 101 -
                        // 160 = -59.
                        ExpectRect(w, L"flex", {0, 80, kWidth, 80});
                        // Fixed children keep their full height, and the last one simply runs past
                        // the bottom of the window: 80 + 80 = 160.
                        ExpectRect(w, L"b", {0, 80, kWidth, 160});
                    }},
        BuilderCase{"ExtremePositionsSaturate", R"(<Window><Container><Button name="wide" float="true" pos="-1,0,2147483647,10"/><Button name="far" float="true" pos="-1,-1,-2147483648,-2147483648" width="1000" height="10"/></Container></Window>)",
                    [](LayoutTestWindow& w) {
                        // From -1 to 2147483647 is a width of 2147483648, one more than an int can
                        // hold, so it stops at INT_MAX instead of wrapping to a negative number.
                        EXPECT_EQ(INT_MAX, MustFind(w, L"wide")->GetFixedWidth());
                        // 1000 wide, its right edge INT_MIN + 200: the left edge stops at INT_MIN.
                        ExpectRect(w, L"far", {INT_MIN, INT_MIN + 91, INT_MIN + 200, INT_MIN + 101});
                    }},
        BuilderCase{"ExtremeSizesInTheFlowSaturate", R"(<Window><VerticalLayout><VerticalLayout name="a" height="2147483647" maxheight="2147483647"/><VerticalLayout name="b" height="99999999999" maxheight="99999999999"/><VerticalLayout name="rest"/></VerticalLayout></Window>)",
                    [](LayoutTestWindow& w) {
                        // The first child alone reaches the largest coordinate, so everything
                        // placed after it has to be added without overflowing.
                        ExpectRect(w, L"a", {0, 0, kWidth, INT_MAX});
                        // 99999999999 does not fit in an int and is held to the largest value. The
                        // child starts at INT_MAX, and adding its height leaves the bottom edge
                        // there as well.
                        ExpectRect(w, L"b", {0, INT_MAX, kWidth, INT_MAX});
                        // With no space left, the flexible child is empty and sits at the same
                        // edge.
                        ExpectRect(w, L"rest", {0, INT_MAX, kWidth, INT_MAX});
                    }},
        BuilderCase{"ExtremeFontSizeSaturates", R"(<Window><Font name="Arial" size="-9999999999"/><Container/></Window>)",
                    [](LayoutTestWindow& w) {
                        // Fatal, because the next lines ask for font 0.
                        ASSERT_EQ(1, w.Manager().GetFontCount());
                        LOGFONTW font = {};
                        ::GetObjectW(w.Manager().GetFont(0), sizeof(font), &font);
                        // A declared size is negated for lfHeight, as 15 becomes -15 in the next
                        // case. Negating -9999999999 gives a number above INT_MAX, so the height
                        // stops at INT_MAX.
                        EXPECT_EQ(INT_MAX, font.lfHeight);
                    }},
        BuilderCase{"FontDeclaration", R"(<Window><Font name="新宋体" size="15" bold="true" italic="false"/><Font name="Arial"/><Container/></Window>)",
                    [](LayoutTestWindow& w) {
                        // Declared fonts are numbered from 0 in document order, so font 0 is the
                        // first declaration and font 1 is Arial.
                        ASSERT_EQ(2, w.Manager().GetFontCount());
                        // The system's interface font serves as the reference for the weight check
                        // below.
                        LOGFONTW system = {};
                        LOGFONTW declared = {};
                        LOGFONTW plain = {};
                        ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(system), &system);
                        ::GetObjectW(w.Manager().GetFont(0), sizeof(declared), &declared);
                        ::GetObjectW(w.Manager().GetFont(1), sizeof(plain), &plain);
                        EXPECT_EQ(std::wstring(L"新宋体"), declared.lfFaceName);
                        // A negative lfHeight asks GDI for a character height of 15, whereas a
                        // positive one would mean the height of the whole cell.
                        EXPECT_EQ(-15, declared.lfHeight);
                        // Bold is added to the system font's weight and does not replace it. With
                        // a system weight of 400 the declared font has 400 + 700 = 1100.
                        EXPECT_EQ(system.lfWeight + FW_BOLD, declared.lfWeight);
                        EXPECT_FALSE(declared.lfItalic);
                        EXPECT_EQ(DEFAULT_CHARSET, declared.lfCharSet);
                        EXPECT_EQ(-12, plain.lfHeight);  // size defaults to 12
                        // Declared, not default: text keeps the system's font.
                        EXPECT_EQ(w.Manager().GetDefaultFont(), w.Manager().GetFont(-1));
                        // Index -1 gives the default font and declared fonts start at 0. Different
                        // handles show that declaring a font has not replaced the default.
                        EXPECT_NE(w.Manager().GetFont(0), w.Manager().GetDefaultFont());
                    }}),
    [](const ::testing::TestParamInfo<BuilderCase>& info) { return std::string(info.param.label); });

// The window starts away from the screen's origin, so a resize that also moved it to 0, 0 would be
// noticed.
TEST(LayoutBuilderWindowTest, WindowSettingsApplyAndSizeResizesWithoutMoving) {
    LayoutTestWindow window;
    ASSERT_TRUE(window.Create(40, 30, 100, 100));
    ASSERT_TRUE(window.Build(R"(<Window size="300,200" sizebox="4,4,6,6" caption="0,0,0,98" roundcorner="5,5"><Container/></Window>)"));
    RECT rc = {};
    ::GetWindowRect(window.Handle(), &rc);
    // Position 40, 30 stays and size 300 by 200 applies to the whole window: 40 + 300 = 340 and 30
    // + 200 = 230.
    EXPECT_TRUE(SameRect(RECT{40, 30, 340, 230}, rc)) << Describe(rc);
    CPaintManagerUI& m = window.Manager();
    // The box is kept as the four numbers written in the document, in the order left, top, right,
    // bottom, and not as a rectangle inside the window.
    EXPECT_TRUE(SameRect(RECT{4, 4, 6, 6}, m.GetSizeBox()));
    EXPECT_TRUE(SameRect(RECT{0, 0, 0, 98}, m.GetCaptionRect()));
    EXPECT_EQ(5, m.GetRoundCorner().cx);
    EXPECT_EQ(5, m.GetRoundCorner().cy);
    EXPECT_EQ(300, m.GetInitSize().cx);
}

// Logs each class name the builder asks for, with a semicolon after each, so that one string shows
// both which names were asked and in what order. It supplies a label for "Custom" and null for
// anything else.
class RecordingCallback : public IDialogBuilderCallback {
public:
    CControlUI* CreateControl(const wchar_t* pstrClass) override {
        asked += pstrClass;
        asked += L";";
        return std::wstring(pstrClass) == L"Custom" ? new CLabelUI : nullptr;
    }
    std::wstring asked;
};

TEST(LayoutBuilderWindowTest, CallbackCreatesOnlyUnknownElements) {
    LayoutTestWindow window;
    ASSERT_TRUE(window.Create(0, 0, 100, 100));
    RecordingCallback callback;
    ASSERT_TRUE(window.Build(R"(<Window><VerticalLayout><Custom name="c" text="t"/><Other name="o"/><Button name="b"/></VerticalLayout></Window>)",
                             &callback));
    // VerticalLayout and Button are missing from the log because the builder makes them itself;
    // the callback is asked only for names the builder does not know.
    EXPECT_EQ(L"Custom;Other;", callback.asked);
    ASSERT_NE(nullptr, window.Find(L"c"));
    // A control made by the callback gets the attributes of its element just like a built-in one.
    EXPECT_EQ(L"t", window.Find(L"c")->GetText().Str());
    // Null from the callback leaves the element unknown, and it is skipped without failing the
    // rest of the document.
    EXPECT_EQ(nullptr, window.Find(L"o"));
    EXPECT_NE(nullptr, window.Find(L"b"));
}

// A container that counts every manager given to it.
class CountingContainer : public CContainerUI {
public:
    // The counter belongs to the caller and is shared by all containers given the same pointer, so
    // it holds a total for the tree.
    explicit CountingContainer(int* assignments) : m_assignments(assignments) {}
    void SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) override {
        ++*m_assignments;
        // The base class must still do its work: it stores the manager and parent, and passes the
        // manager on to the children, whose own calls are then counted.
        CContainerUI::SetManager(pManager, pParent, bInit);
    }

private:
    int* m_assignments;
};

// Makes a counting container for whatever name it is asked, so Link and Leaf elements are both
// counted. `created` against `assignments` shows whether a control was given its manager more than
// once.
class CountingCallback : public IDialogBuilderCallback {
public:
    CControlUI* CreateControl(const wchar_t*) override {
        ++created;
        return new CountingContainer(&assignments);
    }
    int created = 0;
    int assignments = 0;
};

// Every control of the tree under `container` has this manager and its
// container as parent; checked without recursion.
void ExpectAttached(CContainerUI* root, CPaintManagerUI* manager) {
    // An explicit stack of containers still to visit, because the tree may be as deep as a
    // document is allowed to be. The root's own manager and parent are not checked here, only
    // those of its descendants.
    std::vector<CContainerUI*> pending{root};
    while (!pending.empty()) {
        CContainerUI* container = pending.back();
        pending.pop_back();
        for (int i = 0; i < container->GetCount(); ++i) {
            CControlUI* item = container->GetItemAt(i);
            // A failure returns from this helper only; the calling test continues, already marked
            // as failed.
            ASSERT_EQ(manager, item->GetManager());
            ASSERT_EQ(container, item->GetParent());
            // Null means that the control is not a container and has no children to visit.
            CContainerUI* inner = static_cast<CContainerUI*>(item->GetInterface(L"Container"));
            if (inner != nullptr) pending.push_back(inner);
        }
    }
}

TEST(LayoutBuilderWindowTest, EachControlGetsItsManagerOnceWhenTheTreeIsAttached) {
    // A chain as deep as a document may be, with a leaf beside each link:
    // walking the subtree again at each Add would cost thousands of times.
    std::string open;
    std::string close;
    // Links at levels 2 to the limit - 1, the last leaf at the limit.
    for (int level = 2; level < kMaxLayoutDocumentDepth; ++level) {
        // Each pass opens one Link and puts a Leaf in it before the next Link, so every link holds
        // a leaf beside the rest of the chain. The closing tags are collected separately and
        // appended at the end.
        open += "<Link><Leaf/>";
        close += "</Link>";
    }
    LayoutTestWindow window;
    ASSERT_TRUE(window.Create(0, 0, 100, 100));
    CountingCallback callback;
    ASSERT_TRUE(window.Build("<Window>" + open + close + "</Window>", &callback));
    // The loop runs limit - 2 times and adds two controls each time. For a limit of 5 the levels
    // are 2, 3 and 4, which makes 3 links and 3 leaves: 2 * (5 - 2) = 6. Window is level 1 and is
    // not made by the callback.
    EXPECT_EQ(2 * (kMaxLayoutDocumentDepth - 2), callback.created);
    // One assignment per control: the manager is handed down once for the finished tree, and not
    // again each time a child is added.
    EXPECT_EQ(callback.created, callback.assignments);
    CControlUI* root = window.Manager().GetRoot();
    ASSERT_NE(nullptr, root);
    // Checked separately because ExpectAttached starts with the root's children.
    EXPECT_EQ(&window.Manager(), root->GetManager());
    ExpectAttached(static_cast<CContainerUI*>(root->GetInterface(L"Container")), &window.Manager());

    // A subtree added to the attached tree is attached, and registered, at once.
    callback.assignments = 0;
    CountingContainer* added = new CountingContainer(&callback.assignments);
    CountingContainer* inner = new CountingContainer(&callback.assignments);
    inner->SetName(L"inner");
    ASSERT_TRUE(added->Add(inner));
    EXPECT_EQ(0, callback.assignments) << "a detached container hands out no manager";
    // The parent is set at Add even while the container is detached; only the manager has to wait.
    EXPECT_EQ(added, inner->GetParent());
    // Adding to the attached root passes the manager through the whole new subtree, one call for
    // `added` and one for `inner`, hence the 2 below.
    ASSERT_TRUE(static_cast<CContainerUI*>(root->GetInterface(L"Container"))->Add(added));
    EXPECT_EQ(2, callback.assignments);
    EXPECT_EQ(&window.Manager(), inner->GetManager());
    // The name was set while the control was detached, yet lookup finds it now, so attaching also
    // registers names further down the subtree.
    EXPECT_EQ(inner, window.Find(L"inner"));
}

TEST(LayoutBuilderWindowTest, DocumentAtTheDepthLimitBuildsLaysOutAndPaints) {
    LayoutTestWindow window;
    ASSERT_TRUE(window.Create(0, 0, 120, 80));
    ASSERT_TRUE(window.Build(NestedLayoutDocument(kMaxLayoutDocumentDepth)));
    window.Render(0);
    // The innermost control still fills the window, so no level on the way down loses any space.
    ExpectRect(window, L"deepest", {0, 0, 120, 80});
}

// One level past the limit: refused before anything is built.
const std::string kOneLevelTooDeep = NestedLayoutDocument(kMaxLayoutDocumentDepth + 1);

struct NoRootCase {
    const char* label;
    // A borrowed pointer. Most cases use literals; DeeperThanTheLimit points into
    // kOneLevelTooDeep, which therefore has to be a constant that lives as long as the tests do.
    const char* document;
};

std::ostream& operator<<(std::ostream& out, const NoRootCase& c) { return out << c.label; }

class LayoutBuilderNoRootTest : public ::testing::TestWithParam<NoRootCase> {};

TEST_P(LayoutBuilderNoRootTest, GivesNoRoot) {
    CPaintManagerUI manager;
    CDialogBuilder builder;
    // The length is taken up to the terminating zero, so the "Empty" case passes a size of 0.
    const std::string document = GetParam().document;
    builder.GetMarkup()->LoadFromMem(reinterpret_cast<const unsigned char*>(document.data()), document.size());
    // The result of loading is not looked at: whether the text is malformed or merely holds no
    // usable control, the caller sees the same thing, a null root.
    EXPECT_EQ(nullptr, builder.Create(nullptr, &manager));
}

INSTANTIATE_TEST_SUITE_P(
    BadDocuments, LayoutBuilderNoRootTest,
    ::testing::Values(NoRootCase{"SingleQuotedValue", "<Window><Container name='x'/></Window>"},
                      NoRootCase{"Unterminated", "<Window><Container>"},
                      NoRootCase{"Empty", ""},
                      NoRootCase{"OnlyFonts", R"(<Window><Font name="Arial"/></Window>)"},
                      NoRootCase{"OnlyUnknownElements", R"(<Window><Panel><Button/></Panel></Window>)"},
                      NoRootCase{"NotXml", "\xEF\xBB\xBFjust text"},
                      NoRootCase{"DeeperThanTheLimit", kOneLevelTooDeep.c_str()}),
    [](const ::testing::TestParamInfo<NoRootCase>& info) { return std::string(info.param.label); });

// Covers the form of Create that takes a document's name: a name that is not found and a null name
// both give null.
TEST(LayoutBuilderPackageTest, MissingDocumentGivesNoRoot) {
    CPaintManagerUI manager;
    CDialogBuilder builder;
    EXPECT_EQ(nullptr, builder.Create(L"no-such-layout.xml", nullptr, nullptr, &manager));
    EXPECT_EQ(nullptr, builder.Create(nullptr, nullptr, nullptr, &manager));
}

TEST(LayoutBuilderPackageTest, PackagedDocumentsAreTheSkinFilesAndBuild) {
    // A build without the package resource skips this test instead of failing it.
    if (!EnsureSkinPackage(::GetModuleHandleW(nullptr), IDR_SKIN_PACKAGE)) {
        GTEST_SKIP() << "no skin package in this build";
    }
    const wchar_t* const names[] = {L"login.xml", L"loginWebWnd.xml", L"playGameWindow.xml"};
    // Parallel to `names`: the same index has to mean the same document, wide for the package and
    // narrow for the file. The loop bound of 3 must follow the length of both arrays.
    const char* const files[] = {"login.xml", "loginWebWnd.xml", "playGameWindow.xml"};
    for (int i = 0; i < 3; ++i) {
        const wchar_t* name = names[i];
        std::vector<unsigned char> packaged;
        ASSERT_TRUE(FindSkinPackageEntry(name, packaged));
        // The whole contents are compared, so a package that was not rebuilt after a skin file
        // changed fails here.
        EXPECT_EQ(ReadSkinDocument(files[i]), std::string(packaged.begin(), packaged.end()));

        CPaintManagerUI manager;
        CDialogBuilder builder;
        CControlUI* root = builder.Create(name, nullptr, nullptr, &manager);
        EXPECT_NE(nullptr, root);
        // The root was never attached to the manager, so it is released here, while the manager
        // and builder still exist. Deleting null after a failed build does nothing.
        delete root;
    }
}

}  // namespace
}  // namespace layout_test
