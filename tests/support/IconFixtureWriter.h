// The tests' own icon writer: every .ico whose bytes or structure a test
// asserts on is made here, from images the test chooses, in the order it
// chooses, with directory entries that may lie. It is deliberately not the
// branding tool's writer (tools/IconFile), so that a fault there cannot
// cancel one in the reader it serves; and not an image tool's encoder, whose
// choice of form for a size changes with its version.
//
// Header only and Windows-free: the in-process tests, the end-to-end tests
// and the build machine's `make-icon` (tests/tools/MakeIconMain.cpp, for the
// shell scripts) all write through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tests/ui/readers/PngFixtureWriter.h"

namespace icon_fixture {

using Bytes = std::vector<unsigned char>;

inline void PutLe(Bytes& out, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// A 32-bit bitmap image as an icon holds it: its 40-byte header (the height
// counts colour and mask), the pixels bottom row first, every one argb, and
// an AND mask of zeros (every pixel shown), its rows padded to 32 bits.
inline Bytes BitmapImage(int width, int height, std::uint32_t argb) {
    Bytes image;
    PutLe(image, 40, 4);
    PutLe(image, static_cast<std::uint32_t>(width), 4);
    PutLe(image, static_cast<std::uint32_t>(2 * height), 4);
    PutLe(image, 1, 2);   // planes
    PutLe(image, 32, 2);  // bits per pixel
    for (int i = 0; i < 6; ++i) PutLe(image, 0, 4);  // no compression, sizes and colours unset
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    image.reserve(image.size() + pixels * 4);
    for (std::size_t i = 0; i < pixels; ++i) PutLe(image, argb, 4);
    image.insert(image.end(), static_cast<std::size_t>((width + 31) / 32 * 4) * static_cast<std::size_t>(height), 0);
    return image;
}

// A PNG image of one colour, 8 bits a channel with alpha.
inline Bytes PngImage(int width, int height, std::uint32_t argb) {
    Bytes samples;
    samples.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (int i = 0; i < width * height; ++i) {
        samples.push_back(static_cast<unsigned char>(argb >> 16));
        samples.push_back(static_cast<unsigned char>(argb >> 8));
        samples.push_back(static_cast<unsigned char>(argb));
        samples.push_back(static_cast<unsigned char>(argb >> 24));
    }
    return EncodePng(width, height, PngColourType::Rgba, samples);
}

// One directory entry and the bytes it points at. The entry's width,
// height and bit count are written as given, whatever the bytes hold, so
// that a test can make the directory lie.
struct Entry {
    int width;
    int height;
    std::uint16_t bitCount;
    Bytes data;
};

// The icon file: its header, the entries in order, then each entry's bytes
// in the same order, the first right after the directory (6 + 16 per entry).
// A side of 256 is written as 0, as the format has it.
inline Bytes IconFile(const std::vector<Entry>& entries) {
    Bytes file;
    PutLe(file, 0, 2);  // reserved
    PutLe(file, 1, 2);  // an icon, not a cursor
    PutLe(file, static_cast<std::uint32_t>(entries.size()), 2);
    std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * entries.size());
    for (const Entry& entry : entries) {
        file.push_back(static_cast<unsigned char>(entry.width & 0xFF));
        file.push_back(static_cast<unsigned char>(entry.height & 0xFF));
        file.push_back(0);  // colours
        file.push_back(0);  // reserved
        PutLe(file, 1, 2);  // planes
        PutLe(file, entry.bitCount, 2);
        PutLe(file, static_cast<std::uint32_t>(entry.data.size()), 4);
        PutLe(file, offset, 4);
        offset += static_cast<std::uint32_t>(entry.data.size());
    }
    for (const Entry& entry : entries) file.insert(file.end(), entry.data.begin(), entry.data.end());
    return file;
}

enum class Form { BitmapWithMask, Png };

// A square image of one opaque colour, in the chosen form; entrySide, when
// not 0, is the side its directory entry claims instead of its own.
struct SquareImage {
    int side;
    std::uint32_t rgb;
    Form form = Form::BitmapWithMask;
    int entrySide = 0;
};

inline Bytes SquareIcon(const std::vector<SquareImage>& images) {
    std::vector<Entry> entries;
    for (const SquareImage& image : images) {
        const std::uint32_t argb = 0xFF000000u | image.rgb;
        const int claimed = image.entrySide != 0 ? image.entrySide : image.side;
        entries.push_back({claimed, claimed, 32,
                           image.form == Form::Png ? PngImage(image.side, image.side, argb)
                                                   : BitmapImage(image.side, image.side, argb)});
    }
    return IconFile(entries);
}

}  // namespace icon_fixture
