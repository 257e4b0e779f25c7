// The PNG reader: walks a picture's chunks, inflates and unfilters its
// image data and turns it into the bitmap form that windows draw: 32 bits
// per pixel, top-down rows, each pixel a uint32_t 0xAARRGGBB (bytes B, G,
// R, A in memory), colours premultiplied by alpha.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct DecodedPicture {
    std::vector<std::uint32_t> pixels;
    int width = 0;
    int height = 0;
    // Set when the picture must be blended rather than copied: it has a
    // pixel that is not fully opaque, a pixel hit by the mask, or the window
    // asks for it (forceAlpha).
    bool hasAlpha = false;
};

// Larger pictures are refused before decoding: 8 Mi pixels cover a 3840 x
// 2160 screen, while the biggest skin picture is about a million pixels.
// Decoding one takes several times its 32 MiB, which a 32-bit process
// should not be asked for by a damaged header. No side may be longer than
// kMaxPictureSide either, whatever the other one is.
constexpr std::uint64_t kMaxPicturePixels = 8u * 1024u * 1024u;
constexpr int kMaxPictureSide = 16384;

// One colour channel scaled by its pixel's alpha, as the system's blend
// expects its source.
inline unsigned char Premultiply(unsigned char channel, unsigned char alpha) {
    return static_cast<unsigned char>(static_cast<unsigned>(channel) * alpha / 255u);
}

// Decodes a PNG; bytes that do not start with the PNG signature are refused
// without being looked at further. The image data must inflate to exactly
// the size that the header's width, height, bit depth, colour type and
// interlacing call for: a stream that would inflate to more is refused as
// soon as it passes that size, so neither time nor memory follows what a
// damaged or hostile stream claims. 8-bit RGB and RGBA pictures without
// interlacing or a transparent colour (what skins are made of) are inflated
// once, into a buffer of that size, and unfiltered here; any other PNG is
// first inflated into a small scratch buffer to check its size, then handed
// to the general decoder. A pixel whose converted value equals mask becomes
// 0 (fully transparent). Returns false, with out emptied, when the bytes are
// no PNG, do not decode or the picture is too big.
bool DecodePicture(const unsigned char* bytes, std::size_t size, std::uint32_t mask, bool forceAlpha,
                   DecodedPicture& out);

// Where DecodePictureTo puts the pixels: a buffer of width x height pixels
// in DecodedPicture's form, asked for once the picture is known to decode
// (null refuses the picture). What it holds after a failure is not a
// picture.
class PictureTarget {
public:
    virtual std::uint32_t* Pixels(int width, int height) = 0;

protected:
    ~PictureTarget() = default;
};

// DecodePicture into the caller's own buffer (a bitmap's, say), so that
// the pixels are written once.
bool DecodePictureTo(const unsigned char* bytes, std::size_t size, std::uint32_t mask, bool forceAlpha,
                     PictureTarget& target, bool& hasAlpha);

// The per-pixel step of DecodePicture, for one RGBA pixel. Sets hasAlpha
// when the pixel needs blending.
std::uint32_t ConvertPixel(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha,
                           std::uint32_t mask, bool& hasAlpha);
