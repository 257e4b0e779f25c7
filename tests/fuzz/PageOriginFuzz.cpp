// The origin of an address a page asks for, on any text: the first line is
// the address, the rest the login address it is compared with.
#include "login/PageOrigin.h"

#include "tests/fuzz/FuzzSupport.h"

#include <string>

namespace {

bool IsLowerAscii(const std::wstring& text) {
    for (wchar_t c : text) {
        if (c >= L'A' && c <= L'Z') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<wchar_t> characters = WideCharacters(data, size);
    const std::wstring text(characters.begin(), characters.end());
    const std::size_t newline = text.find(L'\n');
    const std::wstring address = text.substr(0, newline);
    const std::wstring reference = newline == std::wstring::npos ? std::wstring() : text.substr(newline + 1);

    PageOrigin origin;
    const bool read = ReadPageOrigin(address, origin);
    if (read) {
        Require(!origin.scheme.empty() && !origin.host.empty(), "an origin has a scheme and a host");
        Require(IsLowerAscii(origin.scheme) && IsLowerAscii(origin.host), "scheme and host are in lower case");
        Require(origin.port >= -1 && origin.port <= 65535, "the port is a port or none");
    }
    Require(IsSameOrigin(address, address) == read, "an address that reads shares its own origin");
    Require(IsSameOrigin(address, reference) == IsSameOrigin(reference, address), "sharing an origin is symmetric");
    return 0;
}
