// Small files in the picture formats other than PNG that a general decoder
// would take, each one well formed unless its name says otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace foreign_pictures {

using Bytes = std::vector<unsigned char>;

inline Bytes FromText(const std::string& text) { return Bytes(text.begin(), text.end()); }

inline void PutLe16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

inline void PutLe32(Bytes& out, std::uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

// 7 x 5 grey samples of 16 bits: 83 bytes.
inline Bytes Pgm16() {
    Bytes bytes = FromText("P5 7 5 65535\n");
    for (int i = 0; i < 7 * 5 * 2; ++i) bytes.push_back(static_cast<unsigned char>(i * 29));
    return bytes;
}

inline Bytes Pgm8() { return FromText(std::string("P5 2 2 255\n") + "\x10\x20\x30\x40"); }

inline Bytes Ppm() { return FromText(std::string("P6 1 1 255\n") + "\x10\x20\x30"); }

// A start-of-image marker and one Huffman table that lists 272 codes; a
// table holds at most 256.
inline Bytes JpegWithOversizedHuffmanTable() {
    Bytes bytes = {0xFF, 0xD8, 0xFF, 0xC4};
    const std::uint32_t codes = 16 * 17;
    const std::uint32_t length = 2 + 1 + 16 + codes;
    bytes.push_back(static_cast<unsigned char>(length >> 8));
    bytes.push_back(static_cast<unsigned char>(length & 0xFF));
    bytes.push_back(0x00);  // DC table 0
    for (int i = 0; i < 16; ++i) bytes.push_back(17);
    for (std::uint32_t i = 0; i < codes; ++i) bytes.push_back(static_cast<unsigned char>(i));
    bytes.push_back(0xFF);
    bytes.push_back(0xD9);
    return bytes;
}

// 1 x 1, 24 bits, bottom-up.
inline Bytes Bmp() {
    Bytes bytes = {'B', 'M'};
    PutLe32(bytes, 14 + 40 + 4);
    PutLe32(bytes, 0);
    PutLe32(bytes, 14 + 40);
    PutLe32(bytes, 40);
    PutLe32(bytes, 1);   // width
    PutLe32(bytes, 1);   // height
    PutLe16(bytes, 1);   // planes
    PutLe16(bytes, 24);  // bits per pixel
    for (int i = 0; i < 6; ++i) PutLe32(bytes, 0);
    const unsigned char pixel[4] = {0x30, 0x20, 0x10, 0x00};
    bytes.insert(bytes.end(), pixel, pixel + 4);
    return bytes;
}

// 1 x 1, one transparent pixel.
inline Bytes Gif() {
    const unsigned char gif[] = {'G',  'I',  'F',  '8',  '9',  'a',  0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xFF, 0xFF,
                                 0xFF, 0x00, 0x00, 0x00, '!',  0xF9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, ',',  0x00, 0x00,
                                 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 'D',  0x01, 0x00, ';'};
    return Bytes(gif, gif + sizeof(gif));
}

// 1 x 1, uncompressed true colour.
inline Bytes Tga() {
    Bytes bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    PutLe16(bytes, 1);
    PutLe16(bytes, 1);
    bytes.push_back(24);
    bytes.push_back(0);
    const unsigned char pixel[3] = {0x30, 0x20, 0x10};
    bytes.insert(bytes.end(), pixel, pixel + 3);
    return bytes;
}

inline Bytes RadianceHdr() {
    return FromText(std::string("#?RADIANCE\nFORMAT=32-bit_rle_rgbe\n\n-Y 1 +X 1\n") + "\x80\x80\x80\x80");
}

// A PSD header for 1 x 1 RGB, 8 bits, raw, with empty sections.
inline Bytes Psd() {
    Bytes bytes = FromText("8BPS");
    const unsigned char header[] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0, 3};
    bytes.insert(bytes.end(), header, header + sizeof(header));
    for (int i = 0; i < 3; ++i) bytes.insert(bytes.end(), 4, 0);  // colour mode, resources, layers
    bytes.insert(bytes.end(), 2, 0);                              // raw
    const unsigned char samples[3] = {0x10, 0x20, 0x30};
    bytes.insert(bytes.end(), samples, samples + 3);
    return bytes;
}

}  // namespace foreign_pictures
