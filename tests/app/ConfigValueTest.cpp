#include "app/ConfigValue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct IntegerListCase {
    const wchar_t* text;
    std::vector<int32_t> expected;
};

void PrintTo(const IntegerListCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::wstring(c.text)); }

class ConfigIntegerList : public ::testing::TestWithParam<IntegerListCase> {};

TEST_P(ConfigIntegerList, ReadsByTheValueSyntax) {
    const IntegerListCase& c = GetParam();
    std::vector<int32_t> values(c.expected.size(), 12345);
    ParseConfigIntegers(c.text, values.data(), values.size());
    EXPECT_EQ(values, c.expected) << "value \"" << ::testing::PrintToString(std::wstring(c.text)) << "\"";
}

INSTANTIATE_TEST_SUITE_P(Values, ConfigIntegerList, ::testing::Values(
    IntegerListCase{L"1323,735", {1323, 735}},
    IntegerListCase{L"1323, 735", {1323, 735}},
    IntegerListCase{L"1323;735", {1323, 735}},
    IntegerListCase{L"1323 735", {1323, 735}},
    IntegerListCase{L"-5,10", {-5, 10}},
    IntegerListCase{L"+7,\t\r\n8", {7, 8}},
    // An empty place reads 0 and does not move, so later numbers shift up.
    IntegerListCase{L"1239,,144,1276,180", {1239, 0, 144, 1276}},
    IntegerListCase{L"1239,144,1276,180", {1239, 144, 1276, 180}},
    // Two blanks: the first is the separator, the second is skipped before the digits.
    IntegerListCase{L"1323  735", {1323, 735}},
    // A sign without digits is no integer: it stays, and the next pass skips it.
    IntegerListCase{L"-,5", {0, 0}},
    IntegerListCase{L"12abc,5", {12, 0}},
    // The text ends early: missing integers read 0, nothing past the end is read.
    IntegerListCase{L"1323", {1323, 0}},
    IntegerListCase{L"1323,", {1323, 0}},
    IntegerListCase{L"", {0, 0, 0, 0}},
    IntegerListCase{L"2147483647,-2147483648", {2147483647, -2147483647 - 1}},
    IntegerListCase{L"2147483648,-2147483649", {2147483647, -2147483647 - 1}},
    IntegerListCase{L"99999999999999999999999999,-99999999999999999999999", {2147483647, -2147483647 - 1}},
    IntegerListCase{L"0000000000000000000000000000042,7", {42, 7}}
));

TEST(ConfigInteger, NoDigitsLeavesThePositionWhereTheIntegerBegan) {
    const wchar_t text[] = L"  -x";
    std::size_t pos = 0;
    EXPECT_EQ(ReadDecimalInteger(text, 4, pos), 0);
    EXPECT_EQ(pos, 0u);
}

TEST(ConfigInteger, StopsAtTheGivenLengthEvenInsideDigits) {
    // The length bounds the read: the digits after it belong to someone else.
    const wchar_t text[] = L"123456";
    std::size_t pos = 0;
    EXPECT_EQ(ReadDecimalInteger(text, 3, pos), 123);
    EXPECT_EQ(pos, 3u);
}

}  // namespace
