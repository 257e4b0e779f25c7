// Picture decoding on any bytes, with the skin's magenta mask. Where the
// general decoder reads the same bytes too, it is the reference for what
// came out: the skin's own pictures are unfiltered without it.
#include "ui/readers/PngReader.h"

#include <stb_image.h>

#include "tests/fuzz/FuzzSupport.h"

namespace {

void RequireSameAsGeneralDecoder(const std::uint8_t* data, std::size_t size, std::uint32_t mask,
                                 const DecodedPicture& picture) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    if (rgba == nullptr) return;  // it refuses more than the own unfiltering does (chunk checks)
    Require(width == picture.width && height == picture.height, "the general decoder sees the same size");
    bool hasAlpha = false;
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const stbi_uc* p = rgba + 4 * i;
        if (ConvertPixel(p[0], p[1], p[2], p[3], mask, hasAlpha) != picture.pixels[i]) {
            stbi_image_free(rgba);
            Require(false, "the general decoder sees the same pixels");
        }
    }
    stbi_image_free(rgba);
    Require(hasAlpha == picture.hasAlpha, "the general decoder sees the same need to blend");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint32_t magentaMask = 0xFFFF00FF;
    DecodedPicture picture;
    if (DecodePicture(data, size, magentaMask, false, picture)) {
        const std::uint64_t pixels = static_cast<std::uint64_t>(picture.width) * static_cast<std::uint64_t>(picture.height);
        Require(picture.width > 0 && picture.height > 0 && pixels <= kMaxPicturePixels,
                "a decoded picture has a size within the limit");
        Require(picture.pixels.size() == pixels, "a decoded picture has one value per pixel");
        RequireSameAsGeneralDecoder(data, size, magentaMask, picture);
    } else {
        Require(picture.pixels.empty() && picture.width == 0 && picture.height == 0,
                "a refused picture leaves nothing");
    }
    return 0;
}
