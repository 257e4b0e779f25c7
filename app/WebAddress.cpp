#include "app/WebAddress.h"

namespace {

// ASCII only: a scheme is letters, digits and "+-.", never anything wider.
template <typename Char>
Char LowerAscii(Char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<Char>(c - 'A' + 'a') : c;
}

template <typename Char>
bool HasNoCaseAt(const std::basic_string<Char>& text, std::size_t at, const char* lowerPrefix) {
    for (std::size_t i = 0; lowerPrefix[i] != 0; ++i) {
        // The size check stands first, so a text that ends inside the prefix fails instead of
        // being read past its end.
        if (at + i >= text.size() || LowerAscii(text[at + i]) != static_cast<Char>(lowerPrefix[i])) return false;
    }
    return true;
}

template <typename Char>
std::size_t SchemeLength(const std::basic_string<Char>& text) {
    if (HasNoCaseAt(text, 0, "http://")) return 7;
    if (HasNoCaseAt(text, 0, "https://")) return 8;
    return 0;
}

}  // namespace

std::size_t WebSchemeLength(const std::wstring& text) { return SchemeLength(text); }

std::size_t WebSchemeLength(const std::string& text) { return SchemeLength(text); }

std::wstring GameAddressFrom(const std::wstring& address) {
    if (BeginsWithWebScheme(address)) return address;
    const std::size_t at = FindHttpNoCase(address);
    return at != std::wstring::npos ? address.substr(at) : address;
}

std::size_t FindHttpNoCase(const std::wstring& text, std::size_t start) {
    for (std::size_t at = start; at < text.size(); ++at) {
        if (HasNoCaseAt(text, at, "http://")) return at;
    }
    return std::wstring::npos;
}
