// What the panel makes of an address: the game address it hands over.
#include "app/WebAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct AddressCase {
    const wchar_t* address;
    const wchar_t* gameAddress;
};

TEST(GameAddressFrom, KeepsWebAddressesWholeAndCutsOthersAtTheirFirstHttp) {
    const AddressCase cases[] = {
        {L"http://game.test/play?client=pc", L"http://game.test/play?client=pc"},
        {L"/jump?to=http://game.test/play?client=pc", L"http://game.test/play?client=pc"},
        {L"xhttp://a/?b=http://c/", L"http://a/?b=http://c/"},
        {L"https://game.test/play?client=pc", L"https://game.test/play?client=pc"},
        // A web address is never cut: a query parameter must not turn an
        // https hand-over into a plain-http page of anybody's choosing.
        {L"https://login.test/?back=http://game.test/", L"https://login.test/?back=http://game.test/"},
        {L"https://login.example/play?client=pc&next=http://elsewhere/page",
         L"https://login.example/play?client=pc&next=http://elsewhere/page"},
        {L"HTTPS://login.test/?next=http://elsewhere/", L"HTTPS://login.test/?next=http://elsewhere/"},
        {L"Http://a/?next=http://b/", L"Http://a/?next=http://b/"},
        {L"http://a/?next=http://b/", L"http://a/?next=http://b/"},
        // Schemes compare without case.
        {L"go:HTTP://game.test/", L"HTTP://game.test/"},
        {L"about:blank", L"about:blank"},
        {L"", L""},
    };
    for (const AddressCase& c : cases) {
        EXPECT_EQ(GameAddressFrom(c.address), c.gameAddress) << "from " << ::testing::PrintToString(std::wstring(c.address));
    }
}

}  // namespace
