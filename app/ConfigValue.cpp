#include "app/ConfigValue.h"

#include <cwchar>

namespace {

bool IsBlank(wchar_t ch) {
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == L'\v' || ch == L'\f';
}

bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

}  // namespace

int32_t ReadConfigInteger(const wchar_t* text, std::size_t length, std::size_t& pos) {
    std::size_t at = pos;
    while (at < length && IsBlank(text[at])) ++at;
    bool negative = false;
    if (at < length && (text[at] == L'+' || text[at] == L'-')) {
        negative = text[at] == L'-';
        ++at;
    }
    if (at >= length || !IsDigit(text[at])) return 0;

    // Accumulate the magnitude in 64 bits and stop growing it once it is
    // beyond the range, so arbitrarily long digit runs cannot overflow.
    const int64_t limit = negative ? INT64_C(2147483648) : INT64_C(2147483647);
    int64_t magnitude = 0;
    while (at < length && IsDigit(text[at])) {
        if (magnitude <= limit) magnitude = magnitude * 10 + (text[at] - L'0');
        ++at;
    }
    pos = at;
    if (magnitude > limit) magnitude = limit;
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

void ParseConfigIntegers(const wchar_t* text, int32_t* values, std::size_t count) {
    const std::size_t length = text != nullptr ? std::wcslen(text) : 0;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0 && pos < length) ++pos;  // the one separator character
        values[i] = ReadConfigInteger(text, length, pos);
    }
}
