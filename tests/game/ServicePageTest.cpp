// Which address a trailer gives the service button. Reading the trailer
// at every click is shown through the window's button.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "game/ServicePage.h"

namespace {

struct TrailerCase {
    const char* name;
    std::string trailer;
    std::wstring expected;  // empty: nothing opens
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const TrailerCase& c, std::ostream* os) { *os << c.name; }

class ServiceAddress : public ::testing::TestWithParam<TrailerCase> {};

TEST_P(ServiceAddress, IsTheSecondNonEmptyPiece) {
    EXPECT_EQ(ServiceAddressFromTrailer(GetParam().trailer).Str(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceAddress,
    ::testing::Values(
        TrailerCase{"TwoAddresses", "http://l.test/login|http://s.test/help", L"http://s.test/help"},
        TrailerCase{"TwoBarsInARow", "http://l.test/login||http://s.test/help", L"http://s.test/help"},
        TrailerCase{"LeadingBars", "||http://l.test/|http://s.test/", L"http://s.test/"},
        TrailerCase{"ThirdPieceIgnored", "a|b|c", L"b"},
        TrailerCase{"NoBar", "http://l.test/login", L""},
        TrailerCase{"OnePieceAndABar", "http://l.test/login|", L""},
        TrailerCase{"OnlyBars", "|||", L""},
        TrailerCase{"Empty", "", L""}),
    [](const ::testing::TestParamInfo<TrailerCase>& info) { return std::string(info.param.name); });

}  // namespace
