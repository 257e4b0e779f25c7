// Picture decoding on any bytes, with the skin's magenta mask.
#include "ui/readers/PictureConvert.h"

#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint32_t magentaMask = 0xFFFF00FF;
    DecodedPicture picture;
    if (DecodePicture(data, size, magentaMask, false, picture)) {
        const std::uint64_t pixels = static_cast<std::uint64_t>(picture.width) * static_cast<std::uint64_t>(picture.height);
        Require(picture.width > 0 && picture.height > 0 && pixels <= kMaxPicturePixels,
                "a decoded picture has a size within the limit");
        Require(picture.pixels.size() == pixels, "a decoded picture has one value per pixel");
    } else {
        Require(picture.pixels.empty() && picture.width == 0 && picture.height == 0,
                "a refused picture leaves nothing");
    }
    return 0;
}
