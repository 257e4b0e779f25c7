#include "ui/readers/AttributeValues.h"

#include <climits>
#include <cstring>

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

// Reads one number the way the C library's wcstol does for base 10: when
// no digit follows the blanks and sign, nothing is consumed at all, so the
// separator skip that follows lands on the character at the start.
const wchar_t* ReadInteger(const wchar_t* text, int& value) {
    const wchar_t* p = text;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-') {
        negative = *p == L'-';
        ++p;
    }
    if (!IsDigit(*p)) {
        value = 0;
        return text;
    }
    long long magnitude = 0;
    const long long limit = static_cast<long long>(INT_MAX) + 1;
    for (; IsDigit(*p); ++p) {
        if (magnitude <= limit) magnitude = magnitude * 10 + (*p - L'0');
    }
    value = SaturateToInt(negative ? -magnitude : magnitude);
    return p;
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
    if (*p != L'=') return nullptr;
    p = SkipBlanks(p + 1);
    if (*p != L'\'') return nullptr;
    const wchar_t* valueStart = ++p;
    while (*p != L'\0' && *p != L'\'') ++p;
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

int ParseInteger(const wchar_t* text) {
    int value = 0;
    if (text != nullptr) ReadInteger(text, value);
    return value;
}

bool ParseIntegerList(const wchar_t* text, int* values, int count) {
    if (text == nullptr || values == nullptr || count <= 0) return false;
    int read[16];
    if (count > 16) return false;
    const wchar_t* p = text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            // The separator is skipped blindly; a list that ends here lacks numbers.
            if (*p == L'\0') return false;
            ++p;
        }
        p = ReadInteger(p, read[i]);
    }
    for (int i = 0; i < count; ++i) values[i] = read[i];
    return true;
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
        if (*p != L' ') break;
    }
    return out;
}
