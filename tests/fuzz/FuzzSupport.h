// What the fuzz targets share: the fuzzer's bytes as wide text, and the
// check that turns a broken promise of a reader into a finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

// One character per byte, in a block of exactly that many characters, so
// that AddressSanitizer sees a read past the last one.
inline std::vector<wchar_t> WideCharacters(const std::uint8_t* data, std::size_t size) {
    std::vector<wchar_t> characters(size);
    for (std::size_t i = 0; i < size; ++i) characters[i] = static_cast<wchar_t>(data[i]);
    return characters;
}

// The same characters followed by their terminator, for readers of
// null-terminated texts; the terminator is the block's last element.
inline std::vector<wchar_t> WideText(const std::uint8_t* data, std::size_t size) {
    std::vector<wchar_t> text(size + 1, L'\0');
    for (std::size_t i = 0; i < size; ++i) text[i] = static_cast<wchar_t>(data[i]);
    return text;
}

// Aborting makes libFuzzer keep the input as a crash, like a sanitizer report.
inline void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}
