// Reproducible mutation run over picture decoding and conversion: small PNGs
// of each colour type, and files of the other formats a general decoder
// reads, are mutated and decoded. Under AddressSanitizer and
// UndefinedBehaviorSanitizer the verdict is the absence of a sanitizer
// report; the assertions are the invariants of any decoded picture, and that
// nothing but a PNG ever decodes.
#include "ui/readers/PngReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

#include "tests/ui/readers/ForeignPictureFixtures.h"
#include "tests/ui/readers/PngFixtureWriter.h"

namespace {

const int kMutatedPictures = 100000;
const std::uint32_t kRandomSeed = 0x9E3779B9;
const std::uint32_t kMagentaMask = 0xFFFF00FF;

std::vector<unsigned char> Samples(std::mt19937& random, int width, int height, PngColourType type) {
    std::vector<unsigned char> samples(static_cast<std::size_t>(width * height * PngChannelCount(type)));
    for (unsigned char& sample : samples) {
        // Mostly the extremes, so that opaque, transparent and magenta
        // pixels all occur.
        const std::uint32_t pick = random() % 4;
        sample = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<unsigned char>(random());
    }
    return samples;
}

std::vector<std::vector<unsigned char>> PngSeeds() {
    std::mt19937 random(11);
    return {
        EncodePng(8, 8, PngColourType::Rgba, Samples(random, 8, 8, PngColourType::Rgba)),
        EncodePng(27, 3, PngColourType::Rgba, Samples(random, 27, 3, PngColourType::Rgba), 40),
        EncodePng(5, 3, PngColourType::Rgb, Samples(random, 5, 3, PngColourType::Rgb)),
        EncodePng(4, 4, PngColourType::GreyAlpha, Samples(random, 4, 4, PngColourType::GreyAlpha)),
        EncodePng(3, 7, PngColourType::Grey, Samples(random, 3, 7, PngColourType::Grey)),
        EncodePng(1, 1, PngColourType::Rgba, {255, 0, 255, 255}),
    };
}

std::vector<std::vector<unsigned char>> ForeignSeeds() {
    using namespace foreign_pictures;
    return {Pgm16(), Pgm8(), Ppm(), JpegWithOversizedHuffmanTable(), Bmp(), Gif(), Tga(), RadianceHdr(), Psd()};
}

bool StartsWithPngSignature(const std::vector<unsigned char>& bytes) {
    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() < sizeof(signature)) return false;
    for (std::size_t i = 0; i < sizeof(signature); ++i) {
        if (bytes[i] != signature[i]) return false;
    }
    return true;
}

std::uint32_t InterestingValue(std::mt19937& random) {
    const std::uint32_t values[] = {0, 1, 2, 3, 4, 6, 7, 8, 16, 0xFF, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF, 0x01000000};
    return values[random() % (sizeof(values) / sizeof(values[0]))];
}

void PutBigEndian(std::vector<unsigned char>& bytes, std::size_t pos, std::uint32_t value) {
    for (int i = 0; i < 4 && pos + static_cast<std::size_t>(i) < bytes.size(); ++i) {
        bytes[pos + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
    }
}

// Bytes 8 to 33 are the IHDR chunk: a quarter of the edits land there,
// where sizes, depth and colour type steer the decoder.
std::size_t EditPosition(std::mt19937& random, std::size_t size) {
    if (random() % 4 == 0 && size > 33) return 8 + random() % 26;
    return random() % size;
}

std::vector<unsigned char> Mutate(const std::vector<unsigned char>& seed, std::mt19937& random) {
    std::vector<unsigned char> bytes(seed);
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < edits; ++i) {
        const std::size_t pos = EditPosition(random, bytes.size());
        switch (random() % 3) {
        case 0: bytes[pos] = static_cast<unsigned char>(random()); break;
        case 1: bytes[pos] ^= static_cast<unsigned char>(1u << (random() % 8)); break;
        default: PutBigEndian(bytes, pos, InterestingValue(random)); break;
        }
    }
    if (random() % 8 == 0) bytes.resize(random() % bytes.size());
    // A fresh copy of exactly the mutated length: reads past the end leave
    // the allocation.
    return std::vector<unsigned char>(bytes.begin(), bytes.end());
}

void CheckPicture(const DecodedPicture& picture) {
    ASSERT_GT(picture.width, 0);
    ASSERT_GT(picture.height, 0);
    ASSERT_EQ(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height),
              picture.pixels.size());
    for (std::uint32_t pixel : picture.pixels) {
        const std::uint32_t alpha = pixel >> 24;
        if (alpha == 255) continue;
        // Premultiplied: no colour channel exceeds alpha.
        ASSERT_LE((pixel >> 16) & 0xFF, alpha);
        ASSERT_LE((pixel >> 8) & 0xFF, alpha);
        ASSERT_LE(pixel & 0xFF, alpha);
        ASSERT_TRUE(picture.hasAlpha);
    }
}

TEST(PictureMutationTest, MutatedPicturesNeverBreakTheDecoder) {
    std::vector<std::vector<unsigned char>> seeds = PngSeeds();
    const std::size_t pngSeedCount = seeds.size();
    const std::vector<std::vector<unsigned char>> foreign = ForeignSeeds();
    seeds.insert(seeds.end(), foreign.begin(), foreign.end());
    std::mt19937 random(kRandomSeed);
    int pngRuns = 0;
    int decoded = 0;
    for (int run = 0; run < kMutatedPictures; ++run) {
        const std::size_t seedIndex = static_cast<std::size_t>(run) % seeds.size();
        const std::vector<unsigned char> bytes = Mutate(seeds[seedIndex], random);
        if (seedIndex < pngSeedCount) ++pngRuns;
        DecodedPicture picture;
        const bool forceAlpha = (run & 1) != 0;
        if (DecodePicture(bytes.empty() ? nullptr : bytes.data(), bytes.size(), kMagentaMask, forceAlpha, picture)) {
            ++decoded;
            ASSERT_TRUE(StartsWithPngSignature(bytes));
            CheckPicture(picture);
            if (forceAlpha) {
                ASSERT_TRUE(picture.hasAlpha);
            }
        } else {
            ASSERT_TRUE(picture.pixels.empty());
        }
        if (HasFatalFailure()) FAIL() << "mutated picture number " << run << " from seed " << seedIndex;
    }
    // Enough mutated PNGs must still decode to exercise the conversion. The
    // image data's checksum is verified, so most edits inside it refuse the
    // picture.
    EXPECT_GT(decoded, pngRuns / 50);
    std::printf("mutated pictures: %d (%d of them PNGs), decoded: %d\n", kMutatedPictures, pngRuns, decoded);
}

}  // namespace
