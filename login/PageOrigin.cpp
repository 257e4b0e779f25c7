/*
 * Takes web addresses apart by hand and compares where they come from. ReadPageOrigin finds the
 * scheme, cuts out the authority, drops the user information, and passes the rest through
 * SplitHostAndPort and ReadPort. IsSameOrigin reads both of its addresses this way and compares
 * the results. Nothing is shared between calls.
 */
#include "login/PageOrigin.h"

namespace {

// Plain ASCII ranges keep the answer independent of the locale.
bool IsAsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

wchar_t LowerAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

std::wstring LowerAscii(const std::wstring& text) {
    std::wstring lower = text;
    for (wchar_t& c : lower) c = LowerAscii(c);
    return lower;
}

// RFC 3986: a letter, then letters, digits, "+", "-" and ".".
bool IsScheme(const std::wstring& text) {
    if (text.empty() || !IsAsciiLetter(text[0])) return false;
    for (wchar_t c : text) {
        if (!IsAsciiLetter(c) && !IsDigit(c) && c != L'+' && c != L'-' && c != L'.') return false;
    }
    return true;
}

// Browsers end the authority of web addresses at a backslash as well.
bool EndsAuthority(wchar_t c) { return c == L'/' || c == L'\\' || c == L'?' || c == L'#'; }

// The first comparison drops the space and all control characters below it; characters beyond
// ASCII pass.
bool IsHostCharacter(wchar_t c) { return c > L' ' && c != 0x7F && c != L'%' && c != L'@'; }

// Two addresses of another scheme, both without a port, agree at -1, which no written port can
// equal.
int DefaultPort(const std::wstring& scheme) {
    if (scheme == L"http") return 80;
    if (scheme == L"https") return 443;
    return -1;
}

// An empty port is the scheme's default, as browsers read "host:/".
bool ReadPort(const std::wstring& text, int defaultPort, int& port) {
    if (text.empty()) {
        port = defaultPort;
        return true;
    }
    long value = 0;
    for (wchar_t c : text) {
        if (!IsDigit(c)) return false;
        value = value * 10 + (c - L'0');
        // Checking after each digit keeps value at 655359 or less, so a long run of digits cannot
        // overflow; "65536" fails at its last digit.
        if (value > 65535) return false;
    }
    port = static_cast<int>(value);
    return true;
}

// "[::1]:8080" gives "[::1]" and "8080": the colons inside the brackets are passed over. Without
// brackets the first colon splits, so "a:1:2" leaves "1:2", which ReadPort refuses.
bool SplitHostAndPort(const std::wstring& hostAndPort, std::wstring& host, std::wstring& port) {
    std::size_t portStart = std::wstring::npos;
    if (!hostAndPort.empty() && hostAndPort[0] == L'[') {
        const std::size_t close = hostAndPort.find(L']');
        if (close == std::wstring::npos) return false;
        host = hostAndPort.substr(0, close + 1);
        if (close + 1 < hostAndPort.size()) {
            if (hostAndPort[close + 1] != L':') return false;
            portStart = close + 2;
        }
    } else {
        const std::size_t colon = hostAndPort.find(L':');
        host = hostAndPort.substr(0, colon);
        if (colon != std::wstring::npos) portStart = colon + 1;
    }
    // After a trailing colon portStart equals the length, where substr still gives an empty
    // string.
    port = portStart == std::wstring::npos ? std::wstring() : hostAndPort.substr(portStart);
    return true;
}

}  // namespace

bool ReadPageOrigin(const std::wstring& address, PageOrigin& origin) {
    const std::size_t schemeEnd = address.find(L"://");
    if (schemeEnd == std::wstring::npos || !IsScheme(address.substr(0, schemeEnd))) return false;
    const std::size_t authorityStart = schemeEnd + 3;
    std::size_t authorityEnd = authorityStart;
    while (authorityEnd < address.size() && !EndsAuthority(address[authorityEnd])) ++authorityEnd;
    std::wstring authority = address.substr(authorityStart, authorityEnd - authorityStart);
    const std::size_t at = authority.rfind(L'@');
    if (at != std::wstring::npos) authority.erase(0, at + 1);

    std::wstring host;
    std::wstring port;
    if (!SplitHostAndPort(authority, host, port) || host.empty()) return false;
    for (wchar_t c : host) {
        if (!IsHostCharacter(c)) return false;
    }
    const std::wstring scheme = LowerAscii(address.substr(0, schemeEnd));
    int portNumber = -1;
    if (!ReadPort(port, DefaultPort(scheme), portNumber)) return false;

    // Written only after every check, so a failed read leaves the caller's origin as it was.
    origin.scheme = scheme;
    origin.host = LowerAscii(host);
    origin.port = portNumber;
    return true;
}

bool IsSameOrigin(const std::wstring& address, const std::wstring& reference) {
    PageOrigin first;
    PageOrigin second;
    // An address that cannot be read matches nothing, not even itself.
    if (!ReadPageOrigin(address, first) || !ReadPageOrigin(reference, second)) return false;
    return first.scheme == second.scheme && first.host == second.host && first.port == second.port;
}
