// Addresses, names and paths the end-to-end tests make are ASCII: between
// the narrow text of trailers and tool output and the wide text of Win32,
// each character stands for itself.
#pragma once

#include <string>

namespace e2e {

inline std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }
inline std::string Narrow(const std::wstring& ascii) { return std::string(ascii.begin(), ascii.end()); }

}  // namespace e2e
