// The value syntaxes of layout document attributes: integer lists,
// integers, booleans, colours and image descriptions. Pure functions over
// texts, so that they build and are tested on the host as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool IsZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

inline bool operator==(const IntRect& a, const IntRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Arithmetic on values read from documents is done in 64 bits, where a sum
// or difference of a few int values cannot overflow, and brought back into
// int range by this: a value beyond it becomes the nearer end.
int SaturateToInt(long long value);

// The one reader of a signed decimal number, for the layout documents and
// the configuration alike: at `pos` of text[0, length), blanks are skipped,
// an optional sign follows, then decimal digits up to the first non-digit.
// Without any digit the result is 0 and `pos` is left where it was, so a
// separator skip that follows lands on the character at the start; a value
// outside the 32-bit range gives the nearest end of the range.
std::int32_t ReadDecimalInteger(const wchar_t* text, std::size_t length, std::size_t& pos);

// A single number read as above from a terminated text. A null text reads as 0.
int ParseInteger(const wchar_t* text);

// What a list of numbers does when its text ends before the last one.
enum class ShortList {
    kMissingReadAsZero,  // the configuration: the numbers that are missing read 0
    kRefused,            // the layouts: the list is not taken at all
};

// `count` numbers (at most 16), each read by ReadDecimalInteger, with
// exactly one character (the separator, whatever it is) skipped between two
// numbers. False, with `values` untouched, when the list is refused.
bool ReadIntegerList(const wchar_t* text, std::int32_t* values, std::size_t count, ShortList shortList);

// The layouts' lists: refused when the text ends early, or is null.
bool ParseIntegerList(const wchar_t* text, int* values, int count);
bool ParseIntegerRect(const wchar_t* text, IntRect& rect);

// Only the exact lower-case word "true" is true.
bool ParseBoolean(const wchar_t* text);

// 0xAARRGGBB from an optional "#", an optional "0x"/"0X" and hexadecimal
// digits up to the first non-digit. No digits read as 0; more than eight
// digits saturate at 0xFFFFFFFF.
std::uint32_t ParseColor(const wchar_t* text);

// "a.png", or pairs key='value' separated by blanks: file, source, corner,
// mask. After a pair's closing quote a blank must follow for reading to go
// on; anything else ends the description, keeping the pairs read so far.
// A pair with an empty value changes nothing; unknown keys are ignored.
struct ImageDescription {
    std::wstring file;  // the whole text when no "file" pair overrides it
    IntRect source;     // all zero: the whole picture
    IntRect corner;     // all zero: no nine-grid
    std::uint32_t mask = 0;
};

ImageDescription ParseImageDescription(const wchar_t* text);
