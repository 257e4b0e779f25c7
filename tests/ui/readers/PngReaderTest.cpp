/*
 * Feeds PNG bytes to DecodePicture and DecodePictureTo and checks the premultiplied 0xAARRGGBB
 * pixels, the alpha flag and the refusals. The byte streams come mainly from the fixture writer,
 * which lets a test set the header, the row filters and the length of the image data independently
 * of one another. Pictures that should decode go through MustDecode, and inputs that should not
 * are parameters of PictureBadInputTest, which several lists further down extend. Where expected
 * values are impractical to write by hand, DecodeWithReference decodes the same bytes with
 * stb_image and ExpectSamePicture compares the two results.
 */
#include "ui/readers/PngReader.h"

#include <gtest/gtest.h>

#include <stb_image.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/ui/readers/AllocationWatch.h"
#include "tests/ui/readers/ForeignPictureFixtures.h"
#include "tests/ui/readers/PngFixtureWriter.h"

namespace {

// Compared with the premultiplied pixel, so its alpha byte FF limits it to fully opaque magenta.
const std::uint32_t kMagentaMask = 0xFFFF00FF;
// No pixel can equal this value: premultiplying keeps a colour channel at or below alpha, and here
// red 0x34 exceeds alpha 0x12. Tests use it to take masking out of play.
const std::uint32_t kNoMatchingMask = 0x12345678;

// A failed decode is recorded but does not stop the test, and whatever the picture holds is
// returned. Callers that index into pixels therefore assert the size first.
DecodedPicture MustDecode(const std::vector<unsigned char>& png, std::uint32_t mask, bool forceAlpha) {
    DecodedPicture picture;
    EXPECT_TRUE(DecodePicture(png.data(), png.size(), mask, forceAlpha, picture));
    return picture;
}

// setsAlpha is the flag expected when forceAlpha is false, so it depends on the pixel alone.
struct PixelCase {
    Rgba in;
    std::uint32_t expected;  // 0xAARRGGBB
    bool setsAlpha;
};

class PicturePixelTest : public ::testing::TestWithParam<PixelCase> {};

// The conversion is colour * alpha / 255, rounded down. For {200, 100, 50, 128}: 200 * 128 / 255 =
// 100.39, giving 0x64; 100 gives 50.2, so 0x32; 50 gives 25.1, so 0x19. With alpha 0x80 on top the
// pixel is 0x80643219.
TEST_P(PicturePixelTest, PremultipliesWithIntegerDivision) {
    const PixelCase& c = GetParam();
    const DecodedPicture picture = MustDecode(EncodeRgbaPng(1, 1, {c.in}), kNoMatchingMask, false);
    // Fatal, because the lines below read element 0 and its bytes.
    ASSERT_EQ(1u, picture.pixels.size());
    EXPECT_EQ(c.expected, picture.pixels[0]) << std::hex << picture.pixels[0];
    EXPECT_EQ(c.setsAlpha, picture.hasAlpha);
    // In memory the pixel reads B, G, R, A.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(picture.pixels.data());
    // Blue is the low byte of the value, so it comes first in memory on a little-endian machine;
    // alpha, the high byte, comes last.
    EXPECT_EQ(c.expected & 0xFF, bytes[0]);
    EXPECT_EQ(c.expected >> 24, bytes[3]);
}

// The ends of the alpha range are covered on purpose: alpha 0 gives 0 whatever the colour was,
// while alpha 255 leaves the colour unchanged and the flag clear.
INSTANTIATE_TEST_SUITE_P(
    Pixels, PicturePixelTest,
    ::testing::Values(PixelCase{{200, 100, 50, 128}, 0x80643219, true},  // 100, 50, 25 exact halves
                      PixelCase{{255, 255, 255, 1}, 0x01010101, true},
                      PixelCase{{254, 3, 128, 254}, 0xFEFD027F, true},  // 253.0, 2.98 -> 2, 127.5 -> 127
                      PixelCase{{10, 20, 30, 0}, 0x00000000, true},
                      PixelCase{{255, 255, 255, 0}, 0x00000000, true},
                      PixelCase{{200, 100, 50, 255}, 0xFFC86432, false},
                      PixelCase{{0, 0, 0, 255}, 0xFF000000, false}));

struct MaskCase {
    const char* description;
    Rgba in;
    std::uint32_t mask;
    std::uint32_t expected;
    bool setsAlpha;
};

class PictureMaskTest : public ::testing::TestWithParam<MaskCase> {};

// A hit is written as 0, which is itself a transparent pixel, so it must raise hasAlpha even when
// the source pixel was opaque.
TEST_P(PictureMaskTest, MaskedPixelBecomesTransparent) {
    const MaskCase& c = GetParam();
    const DecodedPicture picture = MustDecode(EncodeRgbaPng(1, 1, {c.in}), c.mask, false);
    ASSERT_EQ(1u, picture.pixels.size());
    EXPECT_EQ(c.expected, picture.pixels[0]) << c.description;
    EXPECT_EQ(c.setsAlpha, picture.hasAlpha) << c.description;
}

// In the premultiplied case 255 * 128 / 255 = 128, so {255, 0, 255, 128} becomes 0x80800080 and
// equals its mask. With alpha 254 the pixel becomes 0xFEFE00FE, which differs from 0xFFFF00FF and
// is kept.
INSTANTIATE_TEST_SUITE_P(
    Masks, PictureMaskTest,
    ::testing::Values(MaskCase{"opaque magenta hit", {255, 0, 255, 255}, kMagentaMask, 0, true},
                      MaskCase{"opaque near-magenta kept", {255, 1, 255, 255}, kMagentaMask, 0xFFFF01FF, false},
                      // The comparison uses the premultiplied value, alpha included.
                      MaskCase{"translucent magenta kept", {255, 0, 255, 254}, kMagentaMask, 0xFEFE00FE, true},
                      MaskCase{"mask in premultiplied form", {255, 0, 255, 128}, 0x80800080, 0, true},
                      MaskCase{"mask naming another colour", {255, 0, 255, 255}, 0xFF00FF00, 0xFFFF00FF, false}));

// Hits at positions 0 and 2 alternate with other colours, so a cut that spread to a neighbour
// would show. One hit is enough to raise the flag for the whole picture.
TEST(PngReaderTest, OnlyMagentaPixelsOfAnOpaquePictureAreCut) {
    const std::vector<Rgba> pixels = {{255, 0, 255, 255}, {1, 2, 3, 255}, {255, 0, 255, 255}, {9, 8, 7, 255}};
    const DecodedPicture masked = MustDecode(EncodeRgbaPng(2, 2, pixels), kMagentaMask, false);
    EXPECT_EQ((std::vector<std::uint32_t>{0, 0xFF010203, 0, 0xFF090807}), masked.pixels);
    EXPECT_TRUE(masked.hasAlpha);

    // The same mask without a hit must leave the flag clear: asking for a mask does not make a
    // picture translucent.
    const std::vector<Rgba> opaque = {{1, 2, 3, 255}, {9, 8, 7, 255}};
    const DecodedPicture plain = MustDecode(EncodeRgbaPng(2, 1, opaque), kMagentaMask, false);
    EXPECT_FALSE(plain.hasAlpha);
}

// Both pixels are opaque and neither matches the mask, so the raised flag can come from forceAlpha
// alone.
TEST(PngReaderTest, ForceAlphaSetsTheFlagAndKeepsThePixels) {
    const std::vector<Rgba> opaque = {{1, 2, 3, 255}, {9, 8, 7, 255}};
    const DecodedPicture picture = MustDecode(EncodeRgbaPng(2, 1, opaque), kMagentaMask, true);
    EXPECT_TRUE(picture.hasAlpha);
    EXPECT_EQ((std::vector<std::uint32_t>{0xFF010203, 0xFF090807}), picture.pixels);
}

TEST(PngReaderTest, RowsAreTopDownAndPixelsLeftToRight) {
    // 3 x 2: every pixel distinct, so any flip or transposition shows.
    const std::vector<Rgba> pixels = {{10, 0, 0, 255}, {20, 0, 0, 255}, {30, 0, 0, 255},
                                      {0, 40, 0, 255}, {0, 50, 0, 255}, {0, 60, 0, 255}};
    // Sample 10 becomes 0x0A in the red byte and 40 becomes 0x28 in the green byte, so the first
    // row is told by red and the second by green.
    const DecodedPicture picture = MustDecode(EncodeRgbaPng(3, 2, pixels), kMagentaMask, false);
    EXPECT_EQ(3, picture.width);
    EXPECT_EQ(2, picture.height);
    EXPECT_EQ((std::vector<std::uint32_t>{0xFF0A0000, 0xFF140000, 0xFF1E0000, 0xFF002800, 0xFF003200, 0xFF003C00}),
              picture.pixels);
}

// A missing alpha channel counts as 255. That is why the RGB pixel 255, 0, 255 still matches the
// opaque magenta mask and is cut, and why a grey sample of 0x40 becomes 0xFF404040 with its value
// in three channels.
TEST(PngReaderTest, PicturesWithoutAlphaChannelDecodeOpaque) {
    const std::vector<unsigned char> rgb = {255, 0, 255, 7, 8, 9};
    const DecodedPicture colour = MustDecode(EncodePng(2, 1, PngColourType::Rgb, rgb), kMagentaMask, false);
    EXPECT_EQ((std::vector<std::uint32_t>{0, 0xFF070809}), colour.pixels);
    const std::vector<unsigned char> grey = {0x40};
    const DecodedPicture plain = MustDecode(EncodePng(1, 1, PngColourType::Grey, grey), kMagentaMask, false);
    EXPECT_EQ((std::vector<std::uint32_t>{0xFF404040}), plain.pixels);
    EXPECT_FALSE(plain.hasAlpha);
}

TEST(PngReaderTest, EmptyImageDataChunkBeforeTheDataIsAllowed) {
    std::vector<unsigned char> png = EncodeRgbaPng(1, 1, {{1, 2, 3, 255}});
    std::vector<unsigned char> empty;
    // A chunk with no payload still has its length, type and CRC fields, so the reader has to step
    // over it and go on collecting data from the next IDAT.
    PutPngChunk(empty, "IDAT", nullptr, 0);
    // The IHDR chunk takes 25 bytes: 4 for the length, 4 for the type, 13 of payload and 4 of CRC.
    // Inserting here puts the empty chunk directly before the real IDAT.
    const std::size_t afterHeader = 8 + 25;  // signature, IHDR chunk
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(afterHeader), empty.begin(), empty.end());
    const DecodedPicture picture = MustDecode(png, kMagentaMask, false);
    EXPECT_EQ((std::vector<std::uint32_t>{0xFF010203}), picture.pixels);
}

struct BadInputCase {
    const char* description;
    std::vector<unsigned char> bytes;
};

std::vector<unsigned char> TruncatedPng() {
    std::vector<Rgba> pixels;
    // Samples that differ from pixel to pixel, wrapped to a byte by the casts, give the compressed
    // data enough length for a cut at half the file to fall inside it.
    for (int i = 0; i < 64 * 64; ++i) {
        pixels.push_back({static_cast<unsigned char>(i * 7), static_cast<unsigned char>(i >> 4),
                          static_cast<unsigned char>(i * 13), static_cast<unsigned char>(i)});
    }
    std::vector<unsigned char> png = EncodeRgbaPng(64, 64, pixels);
    png.resize(png.size() / 2);  // inside the image data
    return png;
}

// The claimed sides are 0x00004000, or 16384, in big-endian order. A side of that length is
// accepted elsewhere in these tests, so the refusal has to come from the image data, which holds a
// single pixel.
std::vector<unsigned char> PngClaimingHugeSize() {
    std::vector<unsigned char> png = EncodeRgbaPng(1, 1, {{1, 2, 3, 4}});
    // IHDR width and height sit at bytes 16 and 20; the decoder ignores CRCs.
    const unsigned char huge[8] = {0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0x40, 0x00};
    for (int i = 0; i < 8; ++i) png[16 + i] = huge[i];
    return png;
}

std::vector<unsigned char> PngWithChunkLongerThanTheFile() {
    std::vector<unsigned char> png = EncodeRgbaPng(1, 1, {{1, 2, 3, 4}});
    // Offset 33 is the first byte of the IDAT length, which is big-endian. Setting its top bytes
    // to 7F FF claims more than two billion bytes while the value stays positive as a signed
    // 32-bit number.
    const std::size_t idatLength = 8 + 25;
    png[idatLength] = 0x7F;
    png[idatLength + 1] = 0xFF;
    return png;
}

class PictureBadInputTest : public ::testing::TestWithParam<BadInputCase> {};

// GoogleTest accepts only letters, digits and underscores in a parameter name, and names must be
// unique within a list. "claims 16384 x 16384" becomes "claims_16384_x_16384", so two descriptions
// that differ in punctuation alone would clash.
std::string BadInputName(const ::testing::TestParamInfo<BadInputCase>& info) {
    std::string name;
    for (const char* p = info.param.description; *p != '\0'; ++p) {
        // isalnum is undefined for negative values, which a plain char may hold, hence the cast.
        name += (std::isalnum(static_cast<unsigned char>(*p)) != 0) ? *p : '_';
    }
    return name;
}

TEST_P(PictureBadInputTest, GivesNoPicture) {
    // The picture starts with leftovers from an imagined earlier decode. A refusal must clear
    // them, otherwise a caller that ignored the result would see stale pixels.
    DecodedPicture picture;
    picture.width = 5;
    picture.pixels.assign(3, 1u);
    const std::vector<unsigned char>& bytes = GetParam().bytes;
    // An empty input is passed as a null pointer with size 0, since data() of an empty vector need
    // not be null. forceAlpha is on, which must not turn a refusal into a picture.
    EXPECT_FALSE(DecodePicture(bytes.empty() ? nullptr : bytes.data(), bytes.size(), kMagentaMask, true, picture));
    EXPECT_TRUE(picture.pixels.empty());
    EXPECT_EQ(0, picture.width);
    EXPECT_EQ(0, picture.height);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, PictureBadInputTest,
    ::testing::Values(BadInputCase{"empty", {}},
                      BadInputCase{"garbage", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'}},
                      BadInputCase{"signature only", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}},
                      BadInputCase{"truncated", TruncatedPng()},
                      BadInputCase{"claims 16384 x 16384", PngClaimingHugeSize()},
                      BadInputCase{"chunk longer than the file", PngWithChunkLongerThanTheFile()}),
    BadInputName);

// A 1 x 1 RGBA picture needs a filter byte and four samples.
std::vector<unsigned char> OnePixelPngWithImageData(const std::vector<unsigned char>& filtered) {
    // The arguments after the size are bit depth 8, colour type 6 for RGBA and 0 for no
    // interlacing. The filtered bytes go in as given, so a caller can make them too long or too
    // short for the header.
    return AssemblePng(1, 1, 8, 6, 0, ZlibCompress(filtered));
}

// Zeros are valid content for this header, filter type 0 followed by samples of 0, so the length
// is the one thing that can be wrong.
std::vector<unsigned char> OnePixelPngInflatingTo(std::uint64_t count) {
    return AssemblePng(1, 1, 8, 6, 0, ZlibStreamOfZeros(count));
}

std::vector<unsigned char> GreyPng(std::uint32_t width, std::uint32_t height) {
    // A row is one filter byte plus one byte per grey pixel. With zeros throughout, every row is
    // unfiltered and black, and the data has exactly the size the header calls for.
    const std::size_t rowBytes = 1 + width;
    return AssemblePng(width, height, 8, 0, 0, ZlibStreamOfZeros(rowBytes * height));
}

// The 1 x 1 header calls for 5 bytes, so 6 and 4 are the nearest wrong lengths. The 16385-pixel
// picture carries its full 16386 bytes, which leaves the side limit as the reason for refusing it.
INSTANTIATE_TEST_SUITE_P(
    ImageDataSize, PictureBadInputTest,
    ::testing::Values(BadInputCase{"one byte more than the header calls for",
                                   OnePixelPngWithImageData({0, 1, 2, 3, 4, 5})},
                      BadInputCase{"one byte less than the header calls for", OnePixelPngWithImageData({0, 1, 2, 3})},
                      BadInputCase{"64 MiB behind a 1 x 1 header", OnePixelPngInflatingTo(64u << 20)},
                      BadInputCase{"a side longer than 16384", GreyPng(16385, 1)}),
    BadInputName);

// A header may claim a picture of millions of pixels behind a few bytes of
// image data: no buffer of the claimed size is made for bytes that could
// never inflate to it.
TEST(PngReaderTest, ClaimedSizeBeyondWhatTheImageDataCanHoldAllocatesNothingOfIt) {
    // Five bytes in, a few more after compression. Deflate expands at most about 1032 times, so
    // the stream cannot come near the 2048 * 8193 = 16,779,264 bytes that the header implies.
    const std::vector<unsigned char> png = AssemblePng(2048, 2048, 8, 6, 0, ZlibCompress({0, 1, 2, 3, 4}));
    DecodedPicture picture;
    // Reset after the fixture is built, so that the allocations made for the PNG itself are not
    // counted.
    ResetLargestAllocation();
    EXPECT_FALSE(DecodePicture(png.data(), png.size(), kNoMatchingMask, false, picture));
    EXPECT_LT(LargestAllocation(), 1024u * 1024u) << "the claimed image data is 2048 x (2048 x 4 + 1) bytes";
}

// The accepting side of both limits: 5 bytes for one RGBA pixel, and 16384 as the longest side,
// one less than the refused case.
TEST(PngReaderTest, ImageDataOfExactlyTheDeclaredSizeDecodes) {
    const DecodedPicture exact = MustDecode(OnePixelPngWithImageData({0, 1, 2, 3, 255}), kNoMatchingMask, false);
    EXPECT_EQ((std::vector<std::uint32_t>{0xFF010203}), exact.pixels);
    const DecodedPicture longest = MustDecode(GreyPng(16384, 1), kNoMatchingMask, false);
    EXPECT_EQ(16384u, longest.pixels.size());
}

// Pixels of less than a byte: 9 one-bit samples fill two bytes a row.
TEST(PngReaderTest, PackedSamplesCountWholeBytesPerRow) {
    // Samples are taken from the high bit down: 0xA5 is 1,0,1,0,0,1,0,1 and the top bit of 0x80 is
    // the ninth sample, 1. The seven bits left over are padding. A row thus has 3 bytes with its
    // filter byte, and the two rows have 6.
    const std::vector<unsigned char> filtered = {0, 0xA5, 0x80, 0, 0x00, 0x00};
    const DecodedPicture picture = MustDecode(AssemblePng(9, 2, 1, 0, 0, ZlibCompress(filtered)), kNoMatchingMask, false);
    ASSERT_EQ(18u, picture.pixels.size());
    const std::uint32_t white = 0xFFFFFFFF;
    const std::uint32_t black = 0xFF000000;
    EXPECT_EQ((std::vector<std::uint32_t>{white, black, white, black, black, white, black, white, white}),
              std::vector<std::uint32_t>(picture.pixels.begin(), picture.pixels.begin() + 9));
}

// The seven passes of an interlaced picture, each its own rows with a filter
// byte, from grey samples in row order.
std::vector<unsigned char> InterlacedGreyData(int width, int height, const std::vector<unsigned char>& samples) {
    // Each pass is first column, first row, column step, row step.
    const int passes[7][4] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                              {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::vector<unsigned char> data;
    for (const auto& pass : passes) {
        // A pass without pixels has no rows and so no filter bytes. Without this skip a picture of
        // 4 columns or fewer would get a stray filter byte for the second pass, because the row
        // loop would still run.
        if (pass[0] >= width || pass[1] >= height) continue;
        for (int y = pass[1]; y < height; y += pass[3]) {
            data.push_back(0);
            for (int x = pass[0]; x < width; x += pass[2]) data.push_back(samples[static_cast<std::size_t>(y * width + x)]);
        }
    }
    return data;
}

TEST(PngReaderTest, InterlacedPictureDecodesLikeItsPlainForm) {
    // For 11 x 6 the passes hold 3, 2, 4, 8, 7, 18 and 36 bytes, 78 in total: 66 samples and 12
    // filter bytes. The plain form needs 72, so the expected size has to be added up pass by pass.
    const int width = 11;
    const int height = 6;
    std::vector<unsigned char> samples;
    for (int i = 0; i < width * height; ++i) samples.push_back(static_cast<unsigned char>(i * 3));
    const DecodedPicture plain = MustDecode(EncodePng(width, height, PngColourType::Grey, samples), kNoMatchingMask, false);
    const std::vector<unsigned char> interlacedData = InterlacedGreyData(width, height, samples);
    const DecodedPicture interlaced =
        MustDecode(AssemblePng(width, height, 8, 0, 1, ZlibCompress(interlacedData)), kNoMatchingMask, false);
    EXPECT_EQ(plain.pixels, interlaced.pixels);

    // One byte more, 79 instead of 78, must be refused: the exact-size rule holds for interlaced
    // data too.
    std::vector<unsigned char> longer = interlacedData;
    longer.push_back(0);
    const std::vector<unsigned char> png = AssemblePng(width, height, 8, 0, 1, ZlibCompress(longer));
    DecodedPicture refused;
    EXPECT_FALSE(DecodePicture(png.data(), png.size(), kNoMatchingMask, false, refused));
}

// Other formats are refused by their first bytes, before any decoder sees
// them: the general decoder's readers for some of them leave their buffers.
INSTANTIATE_TEST_SUITE_P(
    OtherFormats, PictureBadInputTest,
    ::testing::Values(BadInputCase{"16-bit PGM", foreign_pictures::Pgm16()},
                      BadInputCase{"JPEG with 272 Huffman codes", foreign_pictures::JpegWithOversizedHuffmanTable()},
                      BadInputCase{"8-bit PGM", foreign_pictures::Pgm8()},
                      BadInputCase{"PPM", foreign_pictures::Ppm()},
                      BadInputCase{"BMP", foreign_pictures::Bmp()},
                      BadInputCase{"GIF", foreign_pictures::Gif()},
                      BadInputCase{"TGA", foreign_pictures::Tga()},
                      BadInputCase{"Radiance HDR", foreign_pictures::RadianceHdr()},
                      BadInputCase{"PSD", foreign_pictures::Psd()}),
    BadInputName);

// The second line of defence: the decoder itself knows no other format, so
// a well-formed file of one is not even measured.
TEST(PngReaderTest, DecoderReadsNoFormatButPng) {
    // The JPEG fixture is not in this list, as its oversized Huffman table keeps it from being a
    // well-formed file.
    const std::vector<std::vector<unsigned char>> wellFormed = {
        foreign_pictures::Pgm16(), foreign_pictures::Pgm8(), foreign_pictures::Ppm(),
        foreign_pictures::Bmp(),   foreign_pictures::Gif(),  foreign_pictures::Tga(),
        foreign_pictures::RadianceHdr(), foreign_pictures::Psd()};
    for (const std::vector<unsigned char>& bytes : wellFormed) {
        int width = 0;
        int height = 0;
        int channels = 0;
        // stbi_info_from_memory returns 1 when it recognises a picture and 0 when no reader
        // accepts it. The sizes start at 0 and are printed to show what was measured if one does.
        EXPECT_EQ(0, stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels))
            << "a " << width << " x " << height << " picture of format " << bytes[0] << bytes[1];
    }
    // The counter-check: a PNG is still recognised, so the zeros above do not come from a decoder
    // that rejects everything.
    const std::vector<unsigned char> png = EncodeRgbaPng(1, 1, {{1, 2, 3, 4}});
    int width = 0;
    int height = 0;
    int channels = 0;
    EXPECT_EQ(1, stbi_info_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels));
}

// What the general decoder makes of a PNG, converted pixel by pixel: the
// reference for the pictures that DecodePicture unfilters itself.
DecodedPicture DecodeWithReference(const std::vector<unsigned char>& png, std::uint32_t mask) {
    DecodedPicture reference;
    int channels = 0;
    // The final 4 asks for RGBA output whatever the file stores, which is why the loop can step 4
    // bytes per pixel and channels goes unused.
    stbi_uc* rgba = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &reference.width,
                                          &reference.height, &channels, 4);
    // Pixels are still empty here. Callers must not take that for a match with another failed
    // decode.
    if (rgba == nullptr) return reference;
    const std::size_t count = static_cast<std::size_t>(reference.width) * static_cast<std::size_t>(reference.height);
    for (std::size_t i = 0; i < count; ++i) {
        const stbi_uc* p = rgba + 4 * i;
        // The same hasAlpha is handed to each conversion, so it gathers the result for the whole
        // picture.
        reference.pixels.push_back(ConvertPixel(p[0], p[1], p[2], p[3], mask, reference.hasAlpha));
    }
    stbi_image_free(rgba);
    return reference;
}

// The sizes are asserted before the loop so that it cannot index past the shorter vector. A fatal
// failure ends this helper but not the test that called it, and it limits the output to the first
// differing pixel.
void ExpectSamePicture(const DecodedPicture& expected, const DecodedPicture& actual) {
    EXPECT_EQ(expected.width, actual.width);
    EXPECT_EQ(expected.height, actual.height);
    EXPECT_EQ(expected.hasAlpha, actual.hasAlpha);
    ASSERT_EQ(expected.pixels.size(), actual.pixels.size());
    for (std::size_t i = 0; i < expected.pixels.size(); ++i) {
        ASSERT_EQ(expected.pixels[i], actual.pixels[i]) << "pixel " << i;
    }
}

// filterOfRow picks the filter type written at the start of a row, given the row's index from 0.
struct FilterCase {
    const char* description;
    PngColourType type;
    int width;
    int height;
    unsigned (*filterOfRow)(std::size_t row);
};

// Lets GoogleTest print the description instead of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const FilterCase& c) { return out << c.description; }

// The numbers returned by these functions are the filter types of the PNG standard, 0 to 4.
// EachInTurn starts again at 0 on row 5, so ten rows use each type twice.
unsigned AlwaysNone(std::size_t) { return 0; }
unsigned AlwaysSub(std::size_t) { return 1; }
unsigned AlwaysUp(std::size_t) { return 2; }
unsigned AlwaysAverage(std::size_t) { return 3; }
unsigned AlwaysPaeth(std::size_t) { return 4; }
unsigned EachInTurn(std::size_t row) { return static_cast<unsigned>(row % 5); }

class PictureFilterTest : public ::testing::TestWithParam<FilterCase> {};

// Bytes that carry every way a filter can go wrong: wrapping sums, alpha
// from 0 to 255, and, from a handful of values, the ties between Paeth's
// three candidates.
std::vector<unsigned char> MixedSamples(std::size_t count) {
    const unsigned char few[6] = {0, 1, 2, 3, 254, 255};
    std::vector<unsigned char> samples(count);
    // A fixed seed makes the samples the same on every run, so a failing pixel can be reproduced.
    std::uint32_t state = 12345;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        // The upper half is used because the low bits of such a generator repeat after very short
        // periods.
        const unsigned value = state >> 16;
        // Runs of five alternate between the small set and the full byte range. Five is a multiple
        // of neither 3 nor 4, so the runs shift against the pixel boundaries and reach different
        // channels.
        samples[i] = (i / 5) % 2 == 0 ? few[value % 6] : static_cast<unsigned char>(value);
    }
    return samples;
}

TEST_P(PictureFilterTest, UnfiltersLikeTheGeneralDecoder) {
    const FilterCase& c = GetParam();
    // Filters predict a byte from the one a whole pixel to its left, so this distance is needed as
    // well as the row length.
    const std::size_t pixelBytes = static_cast<std::size_t>(PngChannelCount(c.type));
    const std::size_t rowBytes = pixelBytes * static_cast<std::size_t>(c.width);
    std::vector<unsigned char> samples = MixedSamples(rowBytes * static_cast<std::size_t>(c.height));
    // Random samples would hardly ever produce opaque magenta, so the second pixel is set to it
    // before filtering. That makes the mask take part in the comparison.
    if (c.type == PngColourType::Rgba && samples.size() >= 8) {
        const unsigned char magenta[4] = {255, 0, 255, 255};
        std::copy(magenta, magenta + 4, samples.begin() + 4);
    }
    const std::vector<unsigned char> png =
        AssemblePng(static_cast<std::uint32_t>(c.width), static_cast<std::uint32_t>(c.height), 8,
                    static_cast<unsigned char>(c.type), 0,
                    ZlibCompress(FilterPngRows(samples, rowBytes, pixelBytes, c.filterOfRow)), 97);
    const DecodedPicture reference = DecodeWithReference(png, kMagentaMask);
    // Without this check two failed decodes would compare as equal, empty pictures.
    ASSERT_FALSE(reference.pixels.empty());
    ExpectSamePicture(reference, MustDecode(png, kMagentaMask, false));
}

// The narrow shapes test the edges, where missing neighbours count as 0. With one column there is
// never a left pixel; with one row there is nothing above, and Paeth then predicts from the left
// pixel alone.
INSTANTIATE_TEST_SUITE_P(
    Filters, PictureFilterTest,
    ::testing::Values(FilterCase{"rgba none", PngColourType::Rgba, 13, 9, AlwaysNone},
                      FilterCase{"rgba sub", PngColourType::Rgba, 13, 9, AlwaysSub},
                      FilterCase{"rgba up", PngColourType::Rgba, 13, 9, AlwaysUp},
                      FilterCase{"rgba average", PngColourType::Rgba, 13, 9, AlwaysAverage},
                      FilterCase{"rgba paeth", PngColourType::Rgba, 13, 9, AlwaysPaeth},
                      FilterCase{"rgb each in turn", PngColourType::Rgb, 17, 11, EachInTurn},
                      FilterCase{"rgb paeth", PngColourType::Rgb, 17, 11, AlwaysPaeth},
                      FilterCase{"rgba one column", PngColourType::Rgba, 1, 10, EachInTurn},
                      FilterCase{"rgb one row", PngColourType::Rgb, 40, 1, AlwaysPaeth}),
    [](const ::testing::TestParamInfo<FilterCase>& info) {
        std::string name;
        for (const char* p = info.param.description; *p != '\0'; ++p) name += std::isalnum(*p) != 0 ? *p : '_';
        return name;
    });

// The first row has the valid type 0 and the second has type 5, so the refusal may come after a
// row has been read. No pixels may be left behind even then.
TEST(PngReaderTest, FilterTypeBeyondPaethIsRefused) {
    const std::vector<unsigned char> samples = MixedSamples(3 * 4 * 2);
    const std::vector<unsigned char> png = AssemblePng(
        3, 2, 8, 6, 0, ZlibCompress(FilterPngRows(samples, 12, 4, [](std::size_t row) { return row == 1 ? 5u : 0u; })));
    DecodedPicture picture;
    EXPECT_FALSE(DecodePicture(png.data(), png.size(), kMagentaMask, false, picture));
    EXPECT_TRUE(picture.pixels.empty());
}

// A transparent colour needs the general decoder: the own unfiltering knows
// no transparency chunk, and would show the keyed pixel opaque.
TEST(PngReaderTest, TransparentColourOfAnRgbPictureIsCut) {
    std::vector<unsigned char> png = EncodePng(2, 1, PngColourType::Rgb, {10, 20, 30, 40, 50, 60});
    // The key has two big-endian bytes per channel, even for 8-bit samples: 0, 10 stands for red
    // 10. It therefore names the first pixel, {10, 20, 30}.
    const unsigned char key[6] = {0, 10, 0, 20, 0, 30};
    std::vector<unsigned char> transparency;
    PutPngChunk(transparency, "tRNS", key, sizeof(key));
    // The transparency chunk has to come before the image data, so it goes directly behind IHDR.
    const std::size_t afterHeader = 8 + 25;
    png.insert(png.begin() + static_cast<std::ptrdiff_t>(afterHeader), transparency.begin(), transparency.end());
    // The mask cannot match, so the transparent first pixel is the key's doing.
    const DecodedPicture picture = MustDecode(png, kNoMatchingMask, false);
    EXPECT_EQ((std::vector<std::uint32_t>{0x00000000, 0xFF28323C}), picture.pixels);
    EXPECT_TRUE(picture.hasAlpha);
}

// The skin's own pictures, whatever filters their encoder chose.
TEST(PngReaderTest, SkinPicturesDecodeLikeTheGeneralDecoder) {
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SKIN_DIR)) {
        if (entry.path().extension() != ".png") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        // The extra parentheses round the first argument keep this from being parsed as a function
        // declaration.
        const std::vector<unsigned char> png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        SCOPED_TRACE(entry.path().filename().string());
        ExpectSamePicture(DecodeWithReference(png, kMagentaMask), MustDecode(png, kMagentaMask, false));
        ++checked;
    }
    // Guards against a wrong or nearly empty folder, where the loop would compare little or
    // nothing and the test would still pass.
    EXPECT_GE(checked, 10);
}

// The caller's buffer is asked for once, with the picture's size, and only
// for a picture that decodes; a buffer refused is a picture refused.
class CountingTarget : public PictureTarget {
public:
    explicit CountingTarget(bool refuse) : m_refuse(refuse) {}
    std::uint32_t* Pixels(int width, int height) override {
        ++calls;
        askedWidth = width;
        askedHeight = height;
        // The filler makes pixels that the decoder never wrote stand out. The pointer returned
        // below stays valid as long as the vector is not assigned again, another reason to expect
        // a single call.
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xDEADBEEF);
        return m_refuse ? nullptr : pixels.data();
    }
    int calls = 0;
    int askedWidth = 0;
    int askedHeight = 0;
    std::vector<std::uint32_t> pixels;

private:
    bool m_refuse;
};

TEST(PngReaderTest, CallersBufferIsAskedForOnceAndOnlyForAPictureThatDecodes) {
    const std::vector<unsigned char> rgba = EncodeRgbaPng(3, 2, std::vector<Rgba>(6, Rgba{1, 2, 3, 255}));
    const std::vector<unsigned char> grey = EncodePng(3, 2, PngColourType::Grey, {9, 9, 9, 9, 9, 9});
    // The two good pictures are 3 x 2 and of one colour, so the checks below can share one
    // expected size and one pixel value. Each bad one carries a byte beyond what its header calls
    // for.
    const struct {
        const char* label;
        std::vector<unsigned char> png;
        bool decodes;
        std::uint32_t firstPixel;
    } cases[] = {
        {"rgba", rgba, true, 0xFF010203},
        {"grey, through the general decoder", grey, true, 0xFF090909},
        {"rgba with a byte too many", OnePixelPngWithImageData({0, 1, 2, 3, 4, 5}), false, 0},
        {"grey with a byte too many", AssemblePng(1, 1, 8, 0, 0, ZlibCompress({0, 1, 2})), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        CountingTarget target(false);
        // Starts as true so that an opaque picture has to clear it actively.
        bool hasAlpha = true;
        EXPECT_EQ(c.decodes, DecodePictureTo(c.png.data(), c.png.size(), kMagentaMask, false, target, hasAlpha));
        // For a refused picture the count must be 0, which means the length of the image data is
        // checked before the caller is asked for memory.
        EXPECT_EQ(c.decodes ? 1 : 0, target.calls);
        if (!c.decodes) continue;
        EXPECT_EQ(3, target.askedWidth);
        EXPECT_EQ(2, target.askedHeight);
        EXPECT_EQ(c.firstPixel, target.pixels[0]);
        // The last pixel shows that the buffer was filled to its end.
        EXPECT_EQ(c.firstPixel, target.pixels.back());
        EXPECT_FALSE(hasAlpha);

        // The same valid bytes with a target that returns null: the decode must fail after one
        // request and not ask again.
        CountingTarget refusing(true);
        EXPECT_FALSE(DecodePictureTo(c.png.data(), c.png.size(), kMagentaMask, false, refusing, hasAlpha));
        EXPECT_EQ(1, refusing.calls);
    }
}

}  // namespace
