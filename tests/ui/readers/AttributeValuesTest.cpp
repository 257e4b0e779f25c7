/*
 * Pins down how the attribute readers treat well-formed, partial, oversized and null text. Each
 * table at an INSTANTIATE_TEST_SUITE_P feeds its rows to the TEST_P body of the same fixture,
 * which runs once per row, and a few plain tests cover calls that do not fit a table. The expected
 * values describe lenient readers: malformed text mostly yields a default or the part read so far,
 * and numbers beyond the int range stop at its ends.
 */
#include "ui/readers/AttributeValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

namespace {

// Characters outside ASCII become '?', one for one, so a failure message stays printable whatever
// the row holds.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t ch : text) out += ch < 0x80 ? static_cast<char>(ch) : '?';
    return out;
}

struct IntegerCase {
    const wchar_t* text;
    int expected;
};

class IntegerValueTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerValueTest, ReadsLikeTheCLibrary) {
    EXPECT_EQ(GetParam().expected, ParseInteger(GetParam().text)) << Narrow(GetParam().text);
}

// Leading blanks and one sign are accepted, and reading stops at the first character that is no
// digit, so "8px" gives 8. In "- 3" the blank after the sign leaves no digits to read, hence 0.
// The rows ending in 47, 48 and 49 sit on and just past both ends of the int range, and the
// longest run of nines would overflow even a 64-bit accumulator.
INSTANTIATE_TEST_SUITE_P(Integers, IntegerValueTest,
                         ::testing::Values(IntegerCase{L"27", 27}, IntegerCase{L"  -5", -5},
                                           IntegerCase{L"+8", 8}, IntegerCase{L"8px", 8},
                                           IntegerCase{L"", 0}, IntegerCase{L"abc", 0},
                                           IntegerCase{L"- 3", 0}, IntegerCase{L"99999999999", INT_MAX},
                                           IntegerCase{L"-99999999999", INT_MIN},
                                           IntegerCase{L"2147483647", INT_MAX}, IntegerCase{L"2147483648", INT_MAX},
                                           IntegerCase{L"-2147483648", INT_MIN}, IntegerCase{L"-2147483649", INT_MIN},
                                           IntegerCase{L"-9999999999", INT_MIN},
                                           IntegerCase{L"99999999999999999999999999", INT_MAX}));

struct SaturationCase {
    long long value;
    int expected;
};

class SaturationTest : public ::testing::TestWithParam<SaturationCase> {};

TEST_P(SaturationTest, StopsAtTheEndsOfTheIntRange) {
    EXPECT_EQ(GetParam().expected, SaturateToInt(GetParam().value)) << GetParam().value;
}

// The sums with 1LL are computed in 64 bits, so they really lie one step outside the int range.
// INT_MIN is widened before it is negated for the same reason: the result, 2147483648, is one more
// than an int can hold.
INSTANTIATE_TEST_SUITE_P(
    Values, SaturationTest,
    ::testing::Values(SaturationCase{0, 0}, SaturationCase{-15, -15}, SaturationCase{INT_MAX, INT_MAX},
                      SaturationCase{INT_MIN, INT_MIN}, SaturationCase{INT_MAX + 1LL, INT_MAX},
                      SaturationCase{INT_MIN - 1LL, INT_MIN},
                      SaturationCase{-static_cast<long long>(INT_MIN), INT_MAX},  // a font size of INT_MIN negated
                      SaturationCase{LLONG_MAX, INT_MAX}, SaturationCase{LLONG_MIN, INT_MIN}));

TEST(IntegerValueTest, NullReadsAsZero) { EXPECT_EQ(0, ParseInteger(nullptr)); }

struct ListCase {
    const wchar_t* text;
    bool complete;
    IntRect expected;  // only when complete
};

class IntegerListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(IntegerListTest, SkipsExactlyOneCharacterBetweenNumbers) {
    const ListCase& c = GetParam();
    // No row expects -7 in its result, so a reader that writes some numbers before it finds the
    // list too short is caught by the comparison in the else branch.
    IntRect rect{-7, -7, -7, -7};
    ASSERT_EQ(c.complete, ParseIntegerRect(c.text, rect)) << Narrow(c.text);
    if (c.complete) {
        EXPECT_TRUE(c.expected == rect) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    } else {
        EXPECT_TRUE((IntRect{-7, -7, -7, -7} == rect)) << "an incomplete list must leave the target alone";
    }
}

// A number that finds no digits reads as 0 and consumes nothing; then one character is skipped.
// "1,,3,4" therefore reads 1, skips a comma, reads 0 at the second comma, skips that one, and
// reads 3 and 4. A list is incomplete when the text ends before a separator could be skipped:
// "1,2,3" fails, while "1,2,3," has its last comma skipped and reads a fourth number, 0, from the
// empty rest.
INSTANTIATE_TEST_SUITE_P(
    Lists, IntegerListTest,
    ::testing::Values(ListCase{L"0,0,27,27", true, {0, 0, 27, 27}},
                      ListCase{L"10,32,10,10", true, {10, 32, 10, 10}},
                      ListCase{L"-30, 5,-10, 25", true, {-30, 5, -10, 25}},  // blanks lead a number
                      ListCase{L"1;2;3;4", true, {1, 2, 3, 4}},              // any separator
                      ListCase{L"1,,3,4", true, {1, 0, 3, 4}},  // ",3": the skip lands on the second comma
                      ListCase{L"1,2,3,4,5", true, {1, 2, 3, 4}},
                      ListCase{L"1 ,2,3,4", true, {1, 0, 2, 3}},  // the blank is the separator; "," reads as 0
                      ListCase{L"1,2,3", false, {}}, ListCase{L"1,2,3,", true, {1, 2, 3, 0}},
                      ListCase{L"", false, {}}, ListCase{L"7", false, {}}));

// The same list rule with a count of two. For null and for a list that is too short only the
// returned false is checked, not what the array holds.
TEST(IntegerListTest, TwoNumbersForSizes) {
    int values[2] = {0, 0};
    ASSERT_TRUE(ParseIntegerList(L"637,523", values, 2));
    EXPECT_EQ(637, values[0]);
    EXPECT_EQ(523, values[1]);
    EXPECT_FALSE(ParseIntegerList(nullptr, values, 2));
    EXPECT_FALSE(ParseIntegerList(L"5", values, 2));
}

struct BooleanCase {
    const wchar_t* text;
    bool expected;
};

class BooleanValueTest : public ::testing::TestWithParam<BooleanCase> {};

TEST_P(BooleanValueTest, OnlyLowerCaseTrueIsTrue) {
    EXPECT_EQ(GetParam().expected, ParseBoolean(GetParam().text)) << Narrow(GetParam().text);
}

// The match is exact: a capital letter, a blank on either side or the number 1 makes the value
// false, as do empty and null text.
INSTANTIATE_TEST_SUITE_P(Booleans, BooleanValueTest,
                         ::testing::Values(BooleanCase{L"true", true}, BooleanCase{L"false", false},
                                           BooleanCase{L"True", false}, BooleanCase{L"TRUE", false},
                                           BooleanCase{L"1", false}, BooleanCase{L" true", false},
                                           BooleanCase{L"true ", false}, BooleanCase{L"", false},
                                           BooleanCase{nullptr, false}));

struct ColorCase {
    const wchar_t* text;
    std::uint32_t expected;
};

class ColorValueTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorValueTest, ReadsHexadecimalArgb) {
    // Null is a valid row here, and Narrow takes a std::wstring, which cannot be built from a null
    // pointer, so the message uses an empty text instead.
    EXPECT_EQ(GetParam().expected, ParseColor(GetParam().text)) << Narrow(GetParam().text ? GetParam().text : L"");
}

// Both prefixes are optional and may follow one another, as in "#0xFFFF00FF", and the case of the
// digits does not matter. Reading stops at the first character that is no hexadecimal digit, so
// "#12zz" gives 0x12; with no digits at all the colour is 0.
INSTANTIATE_TEST_SUITE_P(
    Colors, ColorValueTest,
    ::testing::Values(ColorCase{L"#FF000000", 0xFF000000u}, ColorCase{L"#00FFFBF0", 0x00FFFBF0u},
                      ColorCase{L"#FFA7A6AA", 0xFFA7A6AAu}, ColorCase{L"0xffff00ff", 0xFFFF00FFu},
                      ColorCase{L"#0xFFFF00FF", 0xFFFF00FFu}, ColorCase{L"ffff00ff", 0xFFFF00FFu},
                      ColorCase{L"#12zz", 0x12u}, ColorCase{L"", 0u}, ColorCase{L"#", 0u},
                      ColorCase{L"0x", 0u}, ColorCase{L"zz", 0u}, ColorCase{L"#1FFFFFFFFF", 0xFFFFFFFFu},
                      ColorCase{nullptr, 0u}));

struct ImageCase {
    const wchar_t* text;
    const wchar_t* file;
    IntRect source;
    IntRect corner;
    std::uint32_t mask;
};

class ImageDescriptionTest : public ::testing::TestWithParam<ImageCase> {};

TEST_P(ImageDescriptionTest, ReadsPairsUpToTheFirstBreak) {
    const ImageCase& c = GetParam();
    const ImageDescription d = ParseImageDescription(c.text);
    // The expected name is wrapped in a std::wstring so that the characters are compared and not
    // the pointers.
    EXPECT_EQ(std::wstring(c.file), d.file) << Narrow(c.text);
    EXPECT_TRUE(c.source == d.source) << Narrow(c.text);
    EXPECT_TRUE(c.corner == d.corner) << Narrow(c.text);
    EXPECT_EQ(c.mask, d.mask) << Narrow(c.text);
}

// The whole text counts as the file name until a non-empty file pair replaces it. That is why
// file='' keeps the full text as its name although the source pair after it is still read, and why
// an unterminated or double-quoted value leaves the text as it was. Unknown names are passed over
// and the pairs behind them still count, whereas the comma after a closing quote stops the
// reading, so that row's source stays zero.
INSTANTIATE_TEST_SUITE_P(
    Images, ImageDescriptionTest,
    ::testing::Values(
        ImageCase{L"loginBg.png", L"loginBg.png", {}, {}, 0},
        ImageCase{L"file='loginBg.png'  mask='0xffff00ff'", L"loginBg.png", {}, {}, 0xFFFF00FFu},
        ImageCase{L"file='kefubtn.png' source='27,0,54,27'", L"kefubtn.png", {27, 0, 54, 27}, {}, 0},
        ImageCase{L"file='PlayGameBg.png' corner='10,32,10,10' mask='0xffff00ff'", L"PlayGameBg.png", {},
                  {10, 32, 10, 10}, 0xFFFF00FFu},
        ImageCase{L"mask='#FFFF00FF' file='a.png'", L"a.png", {}, {}, 0xFFFF00FFu},
        // A character other than a blank after the closing quote ends it.
        ImageCase{L"file='a.png',source='1,2,3,4'", L"a.png", {}, {}, 0},
        ImageCase{L"file = 'a.png' source= '1,2,3,4'", L"a.png", {1, 2, 3, 4}, {}, 0},
        ImageCase{L"file='a.png' source='1,2'", L"a.png", {}, {}, 0},  // incomplete list ignored
        ImageCase{L"file='a.png' bogus='x' corner='1,1,1,1'", L"a.png", {}, {1, 1, 1, 1}, 0},
        ImageCase{L"file='' source='0,0,5,5'", L"file='' source='0,0,5,5'", {0, 0, 5, 5}, {}, 0},
        ImageCase{L"file='a.png", L"file='a.png", {}, {}, 0},  // unterminated: the text stays the file
        ImageCase{L"file=\"a.png\"", L"file=\"a.png\"", {}, {}, 0},
        ImageCase{L"", L"", {}, {}, 0}));

TEST(ImageDescriptionTest, NullGivesAnEmptyDescription) {
    const ImageDescription d = ParseImageDescription(nullptr);
    EXPECT_TRUE(d.file.empty());
    EXPECT_TRUE(d.source.IsZero());
}

}  // namespace
