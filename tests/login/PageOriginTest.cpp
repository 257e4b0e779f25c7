// Which addresses share the login page's origin: the reading that decides
// whether a frame of the page may hand the player over.
#include "login/PageOrigin.h"

#include <gtest/gtest.h>

namespace {

TEST(PageOrigin, AddressesShareAnOriginOnlyWithSchemeHostAndPortAlike) {
    struct Case {
        const wchar_t* address;
        const wchar_t* reference;
        bool same;
    };
    const Case cases[] = {
        {L"http://login.test/play?client=pc", L"http://login.test/client/login", true},
        {L"HTTP://LOGIN.Test/x", L"http://login.test/", true},
        {L"http://login.test?x=1", L"http://login.test/", true},
        {L"http://login.test#top", L"http://login.test/", true},
        // Default ports, given or not; an empty port is the default.
        {L"http://login.test:80/", L"http://login.test/", true},
        {L"https://login.test:443/a", L"https://login.test", true},
        {L"http://login.test:/", L"http://login.test/", true},
        {L"http://login.test:0080/", L"http://login.test/", true},
        {L"http://login.test:8080/", L"http://login.test/", false},
        {L"https://login.test:8443/", L"https://login.test:8443/client", true},
        {L"https://login.test/", L"http://login.test/", false},
        {L"http://login.test:443/", L"https://login.test/", false},
        {L"ftp://login.test/", L"ftp://login.test:21/", false},
        // User information is no part of the host.
        {L"http://login.test@evil.test/?client=pc", L"http://login.test/", false},
        {L"http://login.test:80@evil.test/", L"http://login.test/", false},
        {L"http://user:secret@login.test/", L"http://login.test/", true},
        {L"http://a@b@login.test/", L"http://login.test/", true},
        // The host ends where the path, query or fragment begins.
        {L"http://evil.test/@login.test/", L"http://login.test/", false},
        {L"http://evil.test\\@login.test/", L"http://login.test/", false},
        {L"http://evil.test?@login.test/", L"http://login.test/", false},
        {L"http://evil.test#@login.test/", L"http://login.test/", false},
        {L"http://login.test.evil.test/", L"http://login.test/", false},
        {L"http://evil.test/login.test", L"http://login.test/", false},
        {L"http://login.test./", L"http://login.test/", false},
        {L"http://[::1]:8080/a", L"http://[::1]:8080/", true},
        {L"http://[::1]/", L"http://[::1]:80/", true},
        {L"http://[::1]:81/", L"http://[::1]/", false},
        // Addresses that do not read share nothing, not even with themselves.
        {L"about:blank", L"about:blank", false},
        {L"javascript:go('http://login.test/')", L"http://login.test/", false},
        {L"http:///client=pc", L"http:///", false},
        {L"http://login.test:99999/", L"http://login.test:99999/", false},
        {L"http://login.test:8o/", L"http://login.test:8o/", false},
        {L"http://login.test:80:80/", L"http://login.test/", false},
        {L"http://log in.test/", L"http://log in.test/", false},
        {L"http://login%2Etest/", L"http://login%2Etest/", false},
        {L"http://[::1/", L"http://[::1/", false},
        {L"http://[::1]x/", L"http://[::1]x/", false},
        {L"1http://login.test/", L"1http://login.test/", false},
        {L"http://login.test/", L"", false},
        {L"", L"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsSameOrigin(c.address, c.reference), c.same) << c.address << L" / " << c.reference;
    }
}

TEST(PageOrigin, ReadsSchemeHostAndPortInTheirCanonicalForm) {
    PageOrigin origin;
    ASSERT_TRUE(ReadPageOrigin(L"HtTpS://User@Login.Example.TEST:8443/Path?Q#F", origin));
    EXPECT_EQ(origin.scheme, L"https");
    EXPECT_EQ(origin.host, L"login.example.test");
    EXPECT_EQ(origin.port, 8443);

    ASSERT_TRUE(ReadPageOrigin(L"custom+x.y-z://host", origin));
    EXPECT_EQ(origin.scheme, L"custom+x.y-z");
    EXPECT_EQ(origin.port, -1) << "no default port for other schemes";

    PageOrigin untouched;
    untouched.host = L"kept";
    EXPECT_FALSE(ReadPageOrigin(L"http://", untouched));
    EXPECT_EQ(untouched.host, L"kept") << "a failed reading leaves the record as it was";
}

}  // namespace
