// The integer syntax of configuration values: "1323,735", "1239,144,1276,180".
// Kept free of Windows types so it can be checked natively under sanitizers.
#pragma once

#include <cstddef>
#include <cstdint>

// Reads one integer starting at `pos` of text[0, length): blanks are skipped,
// an optional sign follows, then decimal digits up to the first non-digit.
// Without any digit the result is 0 and `pos` is left where it was; a value
// outside the 32-bit range gives the nearest end of the range.
int32_t ReadConfigInteger(const wchar_t* text, std::size_t length, std::size_t& pos);

// Reads `count` integers, passing over exactly one character between two of
// them. Integers missing because the text ended read as 0.
void ParseConfigIntegers(const wchar_t* text, int32_t* values, std::size_t count);
