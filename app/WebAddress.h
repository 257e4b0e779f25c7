// Whether an address is a web address: one that begins with "http://" or
// "https://", the scheme compared without case as address schemes are
// (RFC 3986, 3.1). The program, the game window's service page and the
// operator's tools all ask this one question the same way.
#pragma once

#include <cstddef>
#include <string>

// The length of the "http://" or "https://" that begins text, any case; 0
// when it begins with neither.
std::size_t WebSchemeLength(const std::wstring& text);
std::size_t WebSchemeLength(const std::string& text);

inline bool BeginsWithWebScheme(const std::wstring& text) { return WebSchemeLength(text) != 0; }
inline bool BeginsWithWebScheme(const std::string& text) { return WebSchemeLength(text) != 0; }

// Where "http://" first occurs in text at or after start, any case; npos when
// it does not.
std::size_t FindHttpNoCase(const std::wstring& text, std::size_t start = 0);

// The game address that a navigation holding the game's keyword hands over:
// a web address as it is; any other text from its first "http://" on (any
// case), or as it is without one. A web address is never cut: cutting it at
// a later "http://" would let a query parameter send an https hand-over to
// a plain-http page.
std::wstring GameAddressFrom(const std::wstring& address);
