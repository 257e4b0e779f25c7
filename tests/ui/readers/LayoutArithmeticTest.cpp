// Layout arithmetic on extreme attribute values: every edge saturates at
// the end of the int range, nothing wraps (UBSan watches the native run).
#include "ui/readers/LayoutArithmetic.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Gives the rectangles in test parameters and failure messages a readable form.
std::string Describe(const IntRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// The function under test is part of the row, so one table serves all three operations; name only
// labels the row in messages.
struct SpanCase {
    int (*operation)(int, int);
    const char* name;
    int a;
    int b;
    int expected;
};

// GoogleTest prints parameters through this operator; without it a failing row would appear as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const SpanCase& c) {
    return out << c.name << "(" << c.a << ", " << c.b << ")";
}

class SpanArithmeticTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanArithmeticTest, Saturates) {
    EXPECT_EQ(GetParam().expected, GetParam().operation(GetParam().a, GetParam().b));
}

// SpanEnd adds its arguments, SpanStart subtracts the second from the first, and SpanSize
// subtracts the first from the second. Only results outside the int range are clamped: INT_MIN
// plus INT_MAX is exactly -1, and 200 minus INT_MAX is INT_MIN + 201, while 0 minus INT_MIN would
// be 2147483648 and stops at INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Extremes, SpanArithmeticTest,
    ::testing::Values(SpanCase{SpanEnd, "SpanEnd", 10, 27, 37}, SpanCase{SpanEnd, "SpanEnd", INT_MAX, 1, INT_MAX},
                      SpanCase{SpanEnd, "SpanEnd", INT_MAX, INT_MAX, INT_MAX},
                      SpanCase{SpanEnd, "SpanEnd", INT_MIN, -1, INT_MIN},
                      SpanCase{SpanEnd, "SpanEnd", INT_MIN, INT_MAX, -1},
                      SpanCase{SpanStart, "SpanStart", 37, 27, 10}, SpanCase{SpanStart, "SpanStart", INT_MIN, 1, INT_MIN},
                      SpanCase{SpanStart, "SpanStart", 0, INT_MIN, INT_MAX},
                      SpanCase{SpanStart, "SpanStart", 200, INT_MAX, INT_MIN + 201},
                      SpanCase{SpanSize, "SpanSize", 10, 37, 27}, SpanCase{SpanSize, "SpanSize", INT_MIN, INT_MAX, INT_MAX},
                      SpanCase{SpanSize, "SpanSize", INT_MAX, INT_MIN, INT_MIN},
                      SpanCase{SpanSize, "SpanSize", -1, INT_MAX, INT_MAX}));

struct PosCase {
    IntRect pos;
    FixedPlacement expected;
};

std::ostream& operator<<(std::ostream& out, const PosCase& c) { return out << "pos " << Describe(c.pos); }

class PlacementFromPosTest : public ::testing::TestWithParam<PosCase> {};

TEST_P(PlacementFromPosTest, AnchorsAndSizes) {
    const FixedPlacement placement = PlacementFromPos(GetParam().pos);
    EXPECT_EQ(GetParam().expected.x, placement.x);
    EXPECT_EQ(GetParam().expected.y, placement.y);
    EXPECT_EQ(GetParam().expected.width, placement.width);
    EXPECT_EQ(GetParam().expected.height, placement.height);
}

// A negative left or top makes that axis take its position from the right or bottom value: {-30,
// -20, -10, -5} gives x -10, y -5 and size 20 x 15. The axes are decided separately, as the third
// row shows: left -1 moves x to INT_MAX while top 0 stays. Its width, INT_MAX + 1, saturates.
INSTANTIATE_TEST_SUITE_P(
    Values, PlacementFromPosTest,
    ::testing::Values(PosCase{{5, 6, 45, 56}, {5, 6, 40, 50}},
                      PosCase{{-30, -20, -10, -5}, {-10, -5, 20, 15}},  // anchored to the far edges
                      PosCase{{-1, 0, INT_MAX, 10}, {INT_MAX, 0, INT_MAX, 10}},
                      PosCase{{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
                      // r < l: a negative size, which the size setters refuse.
                      PosCase{{INT_MAX, INT_MAX, INT_MIN, INT_MIN}, {INT_MAX, INT_MAX, INT_MIN, INT_MIN}}));

struct FloatCase {
    IntRect parent;
    int x, y, width, height;
    IntRect expected;
};

std::ostream& operator<<(std::ostream& out, const FloatCase& c) {
    return out << "in " << Describe(c.parent) << " at " << c.x << "," << c.y << " size " << c.width << "x" << c.height;
}

class FloatingRectTest : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatingRectTest, PlacesFromTheNearOrFarEdge) {
    const FloatCase& c = GetParam();
    const IntRect rect = FloatingRect(c.parent, c.x, c.y, c.width, c.height);
    EXPECT_TRUE(c.expected == rect) << "got " << Describe(rect) << ", expected " << Describe(c.expected);
}

const IntRect kParent{0, 0, 200, 101};

// An offset of zero or more counts from the near edge, a negative one from the far edge. In the
// second row the right edge is 200 - 10 = 190 and the left 190 - 20 = 170; the bottom is 101 - 5 =
// 96 and the top 81. Each edge saturates by itself, so with x at INT_MIN the right edge is INT_MIN
// + 200 while the left, 1000 lower, stops at INT_MIN.
INSTANTIATE_TEST_SUITE_P(
    Values, FloatingRectTest,
    ::testing::Values(FloatCase{kParent, 5, 6, 40, 50, {5, 6, 45, 56}},
                      FloatCase{kParent, -10, -5, 20, 15, {170, 81, 190, 96}},
                      FloatCase{{10, 20, 30, 40}, 0, 0, 0, 0, {10, 20, 10, 20}},
                      FloatCase{kParent, INT_MAX, INT_MAX, INT_MAX, INT_MAX, {INT_MAX, INT_MAX, INT_MAX, INT_MAX}},
                      FloatCase{kParent, INT_MIN, INT_MIN, 1000, 10, {INT_MIN, INT_MIN + 91, INT_MIN + 200, INT_MIN + 101}},
                      FloatCase{{INT_MIN + 5, 0, 0, 0}, 0, 0, INT_MAX, 0, {INT_MIN + 5, 0, 4, 0}},
                      FloatCase{{INT_MAX - 1, INT_MAX - 1, INT_MAX, INT_MAX}, 7, -7, 9, 9,
                                {INT_MAX, INT_MAX - 16, INT_MAX, INT_MAX - 7}}));

struct ShareCase {
    // The label becomes part of the test's name, so it has to be unique in the table and made of
    // letters and digits.
    const char* label;
    int start;
    int available;
    std::vector<ShareChild> children;
    std::vector<ShareSpan> expected;
};

std::ostream& operator<<(std::ostream& out, const ShareCase& c) { return out << c.label; }

class ShareAlongTest : public ::testing::TestWithParam<ShareCase> {};

TEST_P(ShareAlongTest, PlacesOneAfterAnother) {
    const ShareCase& c = GetParam();
    const std::vector<ShareSpan> spans = ShareAlong(c.start, c.available, c.children);
    // An assertion rather than an expectation, because the loop indexes both vectors by the length
    // of one.
    ASSERT_EQ(c.expected.size(), spans.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        EXPECT_EQ(c.expected[i].start, spans[i].start) << "child " << i;
        EXPECT_EQ(c.expected[i].size, spans[i].size) << "child " << i;
    }
}

const int kBig = INT_MAX;

// A child's first number is its fixed size, 0 marking a flexible one, and its third the most it
// may get. In the first case the fixed children take 30 of 101; the 71 left split into 35 and, for
// the last flexible child, 36. In LimitsApply the 140 left would give 70 each, but the first stops
// at 30 and the last receives the other 110. Near INT_MAX only the starts are clamped: the last
// child of StartNearTheEnd begins at INT_MAX and still has size 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShareAlongTest,
    ::testing::Values(
        ShareCase{"LastFlexibleTakesTheRemainder", 0, 101,
                  {{10, 0, 9999}, {0, 0, 9999}, {0, 0, 9999}, {20, 0, 9999}},
                  {{0, 10}, {10, 35}, {45, 36}, {81, 20}}},
        ShareCase{"LimitsApply", 0, 200, {{0, 0, 30}, {500, 0, 60}, {0, 0, 9999}}, {{0, 30}, {30, 60}, {90, 110}}},
        ShareCase{"FixedOverflowLeavesFlexibleEmpty", 32, 101, {{80, 0, 9999}, {0, 0, 9999}, {80, 0, 9999}},
                  {{32, 80}, {112, 0}, {112, 80}}},
        ShareCase{"NoChildren", 0, 100, {}, {}},
        ShareCase{"HugeFixedChildrenPinAtTheEnd", 0, 100, {{kBig, 0, kBig}, {kBig, 0, kBig}, {kBig, 0, kBig}},
                  {{0, kBig}, {kBig, kBig}, {kBig, kBig}}},
        ShareCase{"FlexibleBeforeHugeFixedChildren", 0, 100, {{0, 0, kBig}, {kBig, 0, kBig}, {kBig, 0, kBig}},
                  {{0, 0}, {0, kBig}, {kBig, kBig}}},
        ShareCase{"FlexibleAfterHugeFixedChildren", 0, 100, {{kBig, 0, kBig}, {kBig, 0, kBig}, {0, 0, kBig}},
                  {{0, kBig}, {kBig, kBig}, {kBig, 0}}},
        ShareCase{"StartNearTheEnd", INT_MAX - 5, 10, {{4, 0, 9999}, {0, 0, 9999}, {0, 0, 9999}},
                  {{INT_MAX - 5, 4}, {INT_MAX - 1, 3}, {INT_MAX, 3}}},
        ShareCase{"StartAtTheLowEnd", INT_MIN, kBig, {{0, 0, kBig}, {0, 0, kBig}},
                  {{INT_MIN, kBig / 2}, {INT_MIN + kBig / 2, kBig - kBig / 2}}}),
    [](const ::testing::TestParamInfo<ShareCase>& info) { return std::string(info.param.label); });

}  // namespace
