// Where a page comes from: the scheme, host and port of its address, the way
// the browser keeps pages of different sites apart. Pure string work, so the
// reading can be tested and fuzzed on its own.
#pragma once

#include <string>

struct PageOrigin {
    std::wstring scheme;  // lower case
    std::wstring host;    // ASCII letters in lower case; an IPv6 host keeps its brackets
    int port = -1;        // the scheme's default when the address gives none; -1 if it has none
};

// Reads "scheme://[userinfo@]host[:port]..." up to the first "/", "\",
// "?" or "#" after the host. The user information ends at the last "@"
// before that point and is not part of the origin. False for an address of
// another form (about:blank, javascript:...), an empty host, a host with
// spaces, control characters or percent signs, and a port that is not a
// number from 0 to 65535.
bool ReadPageOrigin(const std::wstring& address, PageOrigin& origin);

// True when both addresses read and their scheme, host and port agree:
// scheme and host without regard to ASCII case, the port after defaults
// (http 80, https 443), so "http://Login.Test/" and "http://login.test:80/x"
// share one origin.
bool IsSameOrigin(const std::wstring& address, const std::wstring& reference);
