/*
 * Turns an encoded picture held in memory into 32-bit pixels laid out as 0xAARRGGBB with
 * premultiplied colour. DecodePicture empties the result, runs the cheap checks on the PNG chunks
 * and the header's dimensions, and only then lets stb_image decode the whole picture. Each decoded
 * pixel passes through ConvertPixel, which also applies the mask colour and raises the shared
 * alpha flag. The result is filled only after the last check, so a refused picture leaves it
 * empty.
 */
#include "PictureConvert.h"

#include <climits>

#include <stb_image.h>

namespace {

const int kRgbaChannels = 4;

// Rounds down: channel 200 at alpha 128 gives 25600 / 255 = 100. Alpha 255 keeps the channel, and
// the result never exceeds alpha.
unsigned char Premultiply(unsigned char channel, unsigned char alpha) {
    return static_cast<unsigned char>(static_cast<unsigned>(channel) * alpha / 255u);
}

void ClearPicture(DecodedPicture& out) {
    out.pixels.clear();
    out.width = 0;
    out.height = 0;
    out.hasAlpha = false;
}

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// The casts come before the shifts because a byte of 0x80 or more, promoted to int, would reach
// the sign bit when shifted by 24.
std::uint32_t ReadBe32(const unsigned char* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

bool IsPng(const unsigned char* bytes, std::size_t size) {
    if (size < sizeof(kPngSignature)) return false;
    for (std::size_t i = 0; i < sizeof(kPngSignature); ++i) {
        if (bytes[i] != kPngSignature[i]) return false;
    }
    return true;
}

// The decoder reserves room for an image-data chunk by its declared length
// before it finds that the bytes are not there, so a damaged length could
// cost a huge allocation. A chunk that runs past the end of the file up to
// the end chunk fails decoding anyway; refuse it first.
bool PngChunksFitInBuffer(const unsigned char* bytes, std::size_t size) {
    const std::size_t chunkOverhead = 12;  // length, type, CRC
    // 64 bits wide, so adding a declared length near 4 GB cannot wrap round and pass the check
    // below.
    std::uint64_t pos = sizeof(kPngSignature);
    while (pos + chunkOverhead <= size) {
        const std::uint64_t length = ReadBe32(bytes + pos);
        const unsigned char* type = bytes + pos + 4;
        // With size 100, pos 33 and length 60, the chunk would end at 105 and is refused.
        if (pos + chunkOverhead + length > size) return false;
        // Bytes after the end chunk are not looked at.
        if (type[0] == 'I' && type[1] == 'E' && type[2] == 'N' && type[3] == 'D') return true;
        pos += chunkOverhead + length;
    }
    return false;
}

// Asks for the dimensions first so that a damaged header claiming a huge
// picture is refused before the decoder allocates for it.
bool HasAcceptableDimensions(const unsigned char* bytes, int size) {
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(bytes, size, &width, &height, &channels) == 0) return false;
    if (width <= 0 || height <= 0) return false;
    // Multiplied in 64 bits, since 65536 by 65536 already overflows 32.
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= kMaxPicturePixels;
}

}  // namespace

std::uint32_t ConvertPixel(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha,
                           std::uint32_t mask, bool& hasAlpha) {
    if (alpha != 255) {
        red = Premultiply(red, alpha);
        green = Premultiply(green, alpha);
        blue = Premultiply(blue, alpha);
        // Only ever raised, so one flag can gather the answer over a whole picture.
        hasAlpha = true;
    }
    const std::uint32_t value = (static_cast<std::uint32_t>(alpha) << 24) |
                                (static_cast<std::uint32_t>(red) << 16) |
                                (static_cast<std::uint32_t>(green) << 8) | static_cast<std::uint32_t>(blue);
    // Compared after premultiplying and with alpha included: mask 0xFFFF00FF removes only opaque
    // magenta. Mask 0 changes nothing, as it matches only pixels that are already 0.
    if (value == mask) {
        hasAlpha = true;
        return 0;
    }
    return value;
}

bool DecodePicture(const unsigned char* bytes, std::size_t size, std::uint32_t mask, bool forceAlpha,
                   DecodedPicture& out) {
    ClearPicture(out);
    // stb_image takes the length as an int, hence the upper limit.
    if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
    const int length = static_cast<int>(size);
    if (IsPng(bytes, size) && !PngChunksFitInBuffer(bytes, size)) return false;
    if (!HasAcceptableDimensions(bytes, length)) return false;

    int width = 0;
    int height = 0;
    int channelsInFile = 0;
    // Four channels are requested whatever the file holds, which the fixed step through the pixels
    // below relies on.
    stbi_uc* rgba = stbi_load_from_memory(bytes, length, &width, &height, &channelsInFile, kRgbaChannels);
    if (rgba == nullptr) return false;
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    if (width <= 0 || height <= 0 || pixelCount > kMaxPicturePixels) {
        stbi_image_free(rgba);
        return false;
    }

    out.pixels.resize(static_cast<std::size_t>(pixelCount));
    bool hasAlpha = forceAlpha;
    const stbi_uc* source = rgba;
    for (std::uint32_t& pixel : out.pixels) {
        pixel = ConvertPixel(source[0], source[1], source[2], source[3], mask, hasAlpha);
        source += kRgbaChannels;
    }
    stbi_image_free(rgba);
    out.width = width;
    out.height = height;
    out.hasAlpha = hasAlpha;
    return true;
}
