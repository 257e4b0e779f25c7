// What the panel makes of an address: the game address it hands over.
#include <gtest/gtest.h>

#include <string>

#include "login/MircroClientWebFrame.h"

namespace {

struct AddressCase {
    const wchar_t* address;
    const wchar_t* gameAddress;
};

TEST(GameAddressFrom, KeepsOrCutsTheAddressAtItsFirstHttp) {
    const AddressCase cases[] = {
        {L"http://game.test/play?client=pc", L"http://game.test/play?client=pc"},
        {L"/jump?to=http://game.test/play?client=pc", L"http://game.test/play?client=pc"},
        {L"xhttp://a/?b=http://c/", L"http://a/?b=http://c/"},
        // The s stands between, so an https address has no http:// at its start.
        {L"https://game.test/play?client=pc", L"https://game.test/play?client=pc"},
        {L"https://login.test/?back=http://game.test/", L"http://game.test/"},
        {L"http://a/?next=http://b/", L"http://a/?next=http://b/"},
        // Case-sensitive: only "http://" counts.
        {L"go:HTTP://game.test/", L"go:HTTP://game.test/"},
        {L"about:blank", L"about:blank"},
        {L"", L""},
    };
    for (const AddressCase& c : cases) {
        EXPECT_EQ(GameAddressFrom(c.address).Str(), c.gameAddress) << "from " << ::testing::PrintToString(std::wstring(c.address));
    }
}

}  // namespace
