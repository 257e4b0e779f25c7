/*
 * Turns attribute texts into numbers, colours and image descriptions. The integer readers are
 * layered: ReadDecimalInteger moves a position through the text, ReadIntegerList calls it for each
 * number in turn, and ParseIntegerRect maps four of them to edges. ParseImageDescription loops
 * over ReadImagePair and ApplyImagePair, which hands values on to the rectangle and colour
 * parsers. Nothing is kept between calls.
 */
#include "ui/readers/AttributeValues.h"

#include <climits>
#include <cstring>
#include <cwchar>
#include <type_traits>

namespace {

bool IsBlank(wchar_t ch) {
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == L'\v' || ch == L'\f';
}

bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

int HexDigitValue(wchar_t ch) {
    if (ch >= L'0' && ch <= L'9') return ch - L'0';
    if (ch >= L'a' && ch <= L'f') return ch - L'a' + 10;
    if (ch >= L'A' && ch <= L'F') return ch - L'A' + 10;
    return -1;
}

const wchar_t* SkipBlanks(const wchar_t* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

void ApplyImagePair(const std::wstring& key, const std::wstring& value, ImageDescription& out) {
    if (value.empty()) return;
    if (key == L"file") {
        out.file = value;
    } else if (key == L"source") {
        // A refused list leaves the rectangle as it was, so a bad pair does not undo an earlier
        // good one.
        ParseIntegerRect(value.c_str(), out.source);
    } else if (key == L"corner") {
        ParseIntegerRect(value.c_str(), out.corner);
    } else if (key == L"mask") {
        out.mask = ParseColor(value.c_str());
    }
}

// Reads key='value' at p; null when the text does not continue as a pair.
const wchar_t* ReadImagePair(const wchar_t* p, std::wstring& key, std::wstring& value) {
    p = SkipBlanks(p);
    const wchar_t* keyStart = p;
    while (*p != L'\0' && *p != L'=' && !IsBlank(*p)) ++p;
    key.assign(keyStart, p);
    p = SkipBlanks(p);
    // A bare file name such as a.png runs to the terminator without an equals sign and gives null
    // here; the caller then keeps the whole text as the file.
    if (*p != L'=') return nullptr;
    p = SkipBlanks(p + 1);
    if (*p != L'\'') return nullptr;
    const wchar_t* valueStart = ++p;
    while (*p != L'\0' && *p != L'\'') ++p;
    // The loop also stops at the terminator, so a value without its closing quote is dropped
    // whole.
    if (*p != L'\'') return nullptr;
    value.assign(valueStart, p);
    return p + 1;
}

}  // namespace

int SaturateToInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

std::int32_t ReadDecimalInteger(const wchar_t* text, std::size_t length, std::size_t& pos) {
    std::size_t at = pos;
    while (at < length && IsBlank(text[at])) ++at;
    bool negative = false;
    if (at < length && (text[at] == L'+' || text[at] == L'-')) {
        negative = text[at] == L'-';
        ++at;
    }
    // pos is written only once a digit was seen, so a lone sign or leading blanks are not
    // consumed.
    if (at >= length || !IsDigit(text[at])) return 0;

    // The magnitude grows in 64 bits and stops growing once it is beyond
    // the range, so arbitrarily long digit runs cannot overflow.
    const long long limit = negative ? 2147483648LL : 2147483647LL;
    long long magnitude = 0;
    while (at < length && IsDigit(text[at])) {
        // The last step taken gives at most ten times the limit plus 9, far inside 64 bits. Later
        // digits are only passed over, so pos still ends behind the whole number.
        if (magnitude <= limit) magnitude = magnitude * 10 + (text[at] - L'0');
        ++at;
    }
    pos = at;
    if (magnitude > limit) magnitude = limit;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

int ParseInteger(const wchar_t* text) {
    if (text == nullptr) return 0;
    std::size_t pos = 0;
    return ReadDecimalInteger(text, std::wcslen(text), pos);
}

bool ReadIntegerList(const wchar_t* text, std::int32_t* values, std::size_t count, ShortList shortList) {
    constexpr std::size_t kMostNumbers = 16;
    if (values == nullptr || count == 0 || count > kMostNumbers) return false;
    if (text == nullptr && shortList == ShortList::kRefused) return false;
    const std::size_t length = text != nullptr ? std::wcslen(text) : 0;
    std::int32_t read[kMostNumbers];
    std::size_t pos = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            // The separator is passed over blindly, whatever it is.
            if (pos < length) {
                ++pos;
            } else if (shortList == ShortList::kRefused) {
                return false;
            }
        }
        // With "1,,2" the second read finds a comma, gives 0 and stays put; the next separator
        // skip takes that comma, and the list is 1, 0, 2.
        read[i] = ReadDecimalInteger(text, length, pos);
    }
    // Copied only now, so that a refusal halfway leaves the caller's values alone.
    for (std::size_t i = 0; i < count; ++i) values[i] = read[i];
    return true;
}

bool ParseIntegerList(const wchar_t* text, int* values, int count) {
    static_assert(std::is_same_v<int, std::int32_t>, "the layouts' numbers are the 32-bit ones");
    return count > 0 && ReadIntegerList(text, values, static_cast<std::size_t>(count), ShortList::kRefused);
}

bool ParseIntegerRect(const wchar_t* text, IntRect& rect) {
    int values[4];
    if (!ParseIntegerList(text, values, 4)) return false;
    rect.left = values[0];
    rect.top = values[1];
    rect.right = values[2];
    rect.bottom = values[3];
    return true;
}

bool ParseBoolean(const wchar_t* text) { return text != nullptr && std::wcscmp(text, L"true") == 0; }

std::uint32_t ParseColor(const wchar_t* text) {
    if (text == nullptr) return 0;
    const wchar_t* p = text;
    if (*p == L'#') ++p;
    // The prefix counts only with a digit after it: "0xg" reads its 0 and stops at the x. The
    // tests run left to right, so p[2] is not read beyond the terminator.
    if (p[0] == L'0' && (p[1] == L'x' || p[1] == L'X') && HexDigitValue(p[2]) >= 0) p += 2;
    std::uint64_t value = 0;
    for (int digit = HexDigitValue(*p); digit >= 0; digit = HexDigitValue(*++p)) {
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > 0xFFFFFFFFull) value = 0x100000000ull;  // keeps saturating without overflow
    }
    return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

ImageDescription ParseImageDescription(const wchar_t* text) {
    ImageDescription out;
    if (text == nullptr) return out;
    out.file = text;
    const wchar_t* p = text;
    std::wstring key;
    std::wstring value;
    while (*p != L'\0') {
        p = ReadImagePair(p, key, value);
        if (p == nullptr) break;
        ApplyImagePair(key, value, out);
        // Only a plain space leads to another pair; a tab ends the description here.
        if (*p != L' ') break;
    }
    return out;
}
