// The program icon: a standard .ico file of one or more images, each a
// 32-bit bitmap with its AND mask or a PNG, and the same images as the
// resource table holds them (one RT_ICON each, named by the RT_GROUP_ICON
// directory). Windows-free: the .ico and the group directory are read
// within their bytes whatever they hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

struct IconImage {
    int width = 0;   // 1 to 256
    int height = 0;
    std::uint8_t colourCount = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 32;
    bool isPng = false;
    Bytes data;      // the image as the .ico and RT_ICON hold it
    std::uint16_t resourceId = 0;  // in a client: the RT_ICON that holds it
};

// Reads and checks an .ico file: a directory of 1 to kMaxIconImages images,
// each inside the file; a bitmap image has a 40-byte header that describes
// the directory's size at 32 bits, uncompressed, with the height counting
// colour and mask, and exactly the bytes that takes; a PNG image decodes
// with the program's decoder to the directory's size. Faults name the file
// and the image (by number, from 1, and size).
std::vector<std::string> ReadIconFile(const Bytes& file, const std::string& fileName, std::vector<IconImage>& images);

// The .ico file of those images, in their order.
Bytes WriteIconFile(const std::vector<IconImage>& images);

// The group directory for images whose resourceId is set.
Bytes BuildIconGroup(const std::vector<IconImage>& images);

// The entries of a group directory: size, colours, planes, bits, byte count
// and RT_ICON id of each; false when the bytes are not a directory.
bool ReadIconGroup(const Bytes& group, std::vector<IconImage>& images);

// Whether an icon image is meant as a PNG: it starts with the PNG
// signature's first four bytes (and is then checked as one).
bool IsPngImage(const Bytes& image);

constexpr std::size_t kMaxIconImages = 64;
