// The integer syntax of configuration values: "1323,735", "1239,144,1276,180".
// The layouts' number reader, with the configuration's rule for a value
// that ends early.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ui/readers/AttributeValues.h"

// Reads `count` integers, passing over exactly one character between two of
// them. Integers missing because the text ended read as 0.
inline void ParseConfigIntegers(const wchar_t* text, int32_t* values, std::size_t count) {
    ReadIntegerList(text, values, count, ShortList::kMissingReadAsZero);
}
