#include "ui/readers/PngReader.h"

#include <climits>
#include <cstdlib>

#include <stb_image.h>
#define ZLIB_CONST
#include <zlib.h>

#include "ui/readers/ZipArchive.h"

namespace {

const int kRgbaChannels = 4;

// One pixel to its premultiplied 0xAARRGGBB form, with the mask applied.
inline std::uint32_t ConvertOnePixel(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha,
                                     std::uint32_t mask, bool& hasAlpha) {
    if (alpha != 255) {
        red = Premultiply(red, alpha);
        green = Premultiply(green, alpha);
        blue = Premultiply(blue, alpha);
        hasAlpha = true;
    }
    const std::uint32_t value = (static_cast<std::uint32_t>(alpha) << 24) |
                                (static_cast<std::uint32_t>(red) << 16) |
                                (static_cast<std::uint32_t>(green) << 8) | static_cast<std::uint32_t>(blue);
    if (value == mask) {
        hasAlpha = true;
        return 0;
    }
    return value;
}

void ClearPicture(DecodedPicture& out) {
    out.pixels.clear();
    out.width = 0;
    out.height = 0;
    out.hasAlpha = false;
}

const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
const std::size_t kChunkOverhead = 12;  // length, type, CRC
const std::uint32_t kHeaderLength = 13;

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

bool IsChunkType(const unsigned char* type, const char* name) {
    return type[0] == name[0] && type[1] == name[1] && type[2] == name[2] && type[3] == name[3];
}

struct ChunkSpan {
    std::size_t offset = 0;
    std::uint32_t length = 0;
};

// What the header declares, and where the image data lies.
struct PngLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    unsigned bitDepth = 0;
    unsigned colourType = 0;
    unsigned interlace = 0;
    bool transparentColour = false;  // a tRNS chunk
    std::vector<ChunkSpan> imageData;
};

// Walks the chunks from the header to the end chunk. Every chunk must lie
// inside the buffer: the decoder reserves room for an image-data chunk by
// its declared length before it finds that the bytes are not there.
bool ReadPngLayout(const unsigned char* bytes, std::size_t size, PngLayout& layout) {
    std::uint64_t pos = sizeof(kPngSignature);
    bool first = true;
    while (pos + kChunkOverhead <= size) {
        const std::uint32_t length = ReadBe32(bytes + pos);
        const unsigned char* type = bytes + pos + 4;
        const unsigned char* data = type + 4;
        if (pos + kChunkOverhead + length > size) return false;
        if (first) {
            if (!IsChunkType(type, "IHDR") || length != kHeaderLength) return false;
            layout.width = ReadBe32(data);
            layout.height = ReadBe32(data + 4);
            layout.bitDepth = data[8];
            layout.colourType = data[9];
            if (data[10] != 0 || data[11] != 0) return false;  // compression and filter method
            layout.interlace = data[12];
            first = false;
        } else if (IsChunkType(type, "IDAT")) {
            ChunkSpan span;
            span.offset = static_cast<std::size_t>(pos + 8);
            span.length = length;
            layout.imageData.push_back(span);
        } else if (IsChunkType(type, "tRNS")) {
            layout.transparentColour = true;
        } else if (IsChunkType(type, "IEND")) {
            return true;
        }
        pos += kChunkOverhead + length;
    }
    return false;
}

bool HasAcceptableDimensions(const PngLayout& layout) {
    const std::uint32_t side = static_cast<std::uint32_t>(kMaxPictureSide);
    if (layout.width == 0 || layout.height == 0 || layout.width > side || layout.height > side) return false;
    return static_cast<std::uint64_t>(layout.width) * layout.height <= kMaxPicturePixels;
}

// Bits per pixel for the combinations of colour type and bit depth that PNG
// allows; 0 for any other.
unsigned BitsPerPixel(unsigned colourType, unsigned bitDepth) {
    const bool anyDepth = bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    const bool wideDepth = bitDepth == 8 || bitDepth == 16;
    switch (colourType) {
    case 0: return anyDepth ? bitDepth : 0;                          // grey
    case 2: return wideDepth ? 3 * bitDepth : 0;                     // RGB
    case 3: return anyDepth && bitDepth != 16 ? bitDepth : 0;        // palette
    case 4: return wideDepth ? 2 * bitDepth : 0;                     // grey and alpha
    case 6: return wideDepth ? 4 * bitDepth : 0;                     // RGBA
    default: return 0;
    }
}

// Rows of a (sub)image, each a filter byte and its packed pixels.
std::uint64_t FilteredSize(std::uint64_t width, std::uint64_t height, unsigned bitsPerPixel) {
    if (width == 0 || height == 0) return 0;
    return height * (1 + (width * bitsPerPixel + 7) / 8);
}

// The exact inflated size of the image data that the header calls for;
// 0 when the header is not one PNG allows.
std::uint64_t ExpectedImageDataSize(const PngLayout& layout) {
    const unsigned bitsPerPixel = BitsPerPixel(layout.colourType, layout.bitDepth);
    if (bitsPerPixel == 0) return 0;
    if (layout.interlace == 0) return FilteredSize(layout.width, layout.height, bitsPerPixel);
    if (layout.interlace != 1) return 0;
    // Adam7: seven passes, each a subimage of its own rows.
    struct Pass {
        unsigned x0, y0, dx, dy;
    };
    const Pass passes[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
    std::uint64_t total = 0;
    for (const Pass& pass : passes) {
        const std::uint64_t width = layout.width > pass.x0 ? (layout.width - pass.x0 + pass.dx - 1) / pass.dx : 0;
        const std::uint64_t height = layout.height > pass.y0 ? (layout.height - pass.y0 + pass.dy - 1) / pass.dy : 0;
        total += FilteredSize(width, height, bitsPerPixel);
    }
    return total;
}

class InflateStream {
public:
    InflateStream() { m_bReady = inflateInit(&m_stream) == Z_OK; }
    ~InflateStream() {
        if (m_bReady) inflateEnd(&m_stream);
    }
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    bool IsReady() const { return m_bReady; }
    z_stream& Get() { return m_stream; }

private:
    z_stream m_stream = {};
    bool m_bReady = false;
};

// Inflates the image data chunk by chunk into out, counting what comes out,
// and stops as soon as that passes expected. A buffer that fills is written
// over again: a scratch buffer checks a stream's size without holding its
// output, and a buffer of expected bytes and one more never fills without
// passing expected. True when the stream ends at exactly expected bytes.
bool InflateChunks(const unsigned char* bytes, const std::vector<ChunkSpan>& chunks, std::uint64_t expected,
                   unsigned char* out, std::size_t room) {
    InflateStream inflater;
    if (!inflater.IsReady()) return false;
    z_stream& stream = inflater.Get();
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(room);
    std::uint64_t produced = 0;
    for (const ChunkSpan& chunk : chunks) {
        stream.next_in = bytes + chunk.offset;
        stream.avail_in = chunk.length;
        for (;;) {
            const uInt roomBefore = stream.avail_out;
            const int result = inflate(&stream, Z_NO_FLUSH);
            produced += roomBefore - stream.avail_out;
            if (produced > expected) return false;
            if (result == Z_STREAM_END) return produced == expected;
            if (result != Z_OK && result != Z_BUF_ERROR) return false;
            if (stream.avail_out == 0) {
                stream.next_out = out;
                stream.avail_out = static_cast<uInt>(room);
                continue;
            }
            if (result == Z_BUF_ERROR || stream.avail_in == 0) break;  // wants the next chunk
        }
    }
    return false;  // the stream never ended
}

bool ImageDataInflatesTo(const unsigned char* bytes, const std::vector<ChunkSpan>& chunks, std::uint64_t expected) {
    unsigned char scratch[16384];
    return InflateChunks(bytes, chunks, expected, scratch, sizeof(scratch));
}

// The skin's own pictures: 8-bit RGB or RGBA, not interlaced, no
// transparent colour. These are inflated once, by zlib, straight into a
// buffer of the exact size and unfiltered here; the general decoder would
// inflate them a second time, after the size check, and more slowly.
bool IsPlainTrueColour(const PngLayout& layout) {
    return layout.bitDepth == 8 && layout.interlace == 0 && (layout.colourType == 2 || layout.colourType == 6) &&
           !layout.transparentColour;
}

// Inflates the image data into out, which must come to exactly expected
// bytes; one byte of room more tells a longer stream apart.
bool InflateImageData(const unsigned char* bytes, const std::vector<ChunkSpan>& chunks, std::uint64_t expected,
                      std::vector<unsigned char>& out) {
    std::uint64_t compressed = 0;
    for (const ChunkSpan& chunk : chunks) compressed += chunk.length;
    if (expected > kMaxDeflateRatio * compressed) return false;  // could never fill the buffer: not made
    out.resize(static_cast<std::size_t>(expected) + 1);
    if (!InflateChunks(bytes, chunks, expected, out.data(), out.size())) return false;
    out.resize(static_cast<std::size_t>(expected));
    return true;
}

// The byte to the left, above or above left, whichever is nearest to their
// linear estimate; ties go to the left, then to the one above.
inline unsigned char PaethPredictor(int left, int above, int upperLeft) {
    const int toLeft = std::abs(above - upperLeft);
    const int toAbove = std::abs(left - upperLeft);
    const int toUpperLeft = std::abs(left + above - 2 * upperLeft);
    const int aboveOrUpperLeft = toAbove <= toUpperLeft ? above : upperLeft;
    return static_cast<unsigned char>(toLeft <= toAbove && toLeft <= toUpperLeft ? left : aboveOrUpperLeft);
}

// Undoes one row's filter in place; above is the row before, already
// undone (zeros for the first row). One loop per filter keeps the choice out
// of the per-byte work.
bool UnfilterRow(unsigned filter, unsigned char* row, const unsigned char* above, std::size_t length,
                 std::size_t pixelBytes) {
    const std::size_t first = pixelBytes < length ? pixelBytes : length;
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (std::size_t i = first; i < length; ++i) row[i] = static_cast<unsigned char>(row[i] + row[i - pixelBytes]);
        return true;
    case 2:
        for (std::size_t i = 0; i < length; ++i) row[i] = static_cast<unsigned char>(row[i] + above[i]);
        return true;
    case 3:
        for (std::size_t i = 0; i < first; ++i) row[i] = static_cast<unsigned char>(row[i] + above[i] / 2);
        for (std::size_t i = first; i < length; ++i) {
            row[i] = static_cast<unsigned char>(row[i] + (row[i - pixelBytes] + above[i]) / 2);
        }
        return true;
    case 4:
        // With nothing to the left the predictor is the byte above.
        for (std::size_t i = 0; i < first; ++i) row[i] = static_cast<unsigned char>(row[i] + above[i]);
        for (std::size_t i = first; i < length; ++i) {
            row[i] = static_cast<unsigned char>(row[i] + PaethPredictor(row[i - pixelBytes], above[i],
                                                                         above[i - pixelBytes]));
        }
        return true;
    default:
        return false;
    }
}

template <std::size_t kPixelBytes>
std::uint32_t* ConvertRow(const unsigned char* sample, std::uint32_t width, std::uint32_t mask, bool& hasAlpha,
                          std::uint32_t* pixel) {
    bool rowHasAlpha = false;
    for (std::uint32_t x = 0; x < width; ++x, sample += kPixelBytes) {
        const unsigned char alpha = kPixelBytes == 4 ? sample[3] : 255;
        *pixel++ = ConvertOnePixel(sample[0], sample[1], sample[2], alpha, mask, rowHasAlpha);
    }
    hasAlpha = hasAlpha || rowHasAlpha;
    return pixel;
}

bool DecodePlainTrueColour(const unsigned char* bytes, const PngLayout& layout, std::uint64_t expected,
                           std::uint32_t mask, bool forceAlpha, PictureTarget& target, bool& hasAlpha) {
    const std::size_t pixelBytes = layout.colourType == 6 ? 4 : 3;
    const std::size_t rowLength = static_cast<std::size_t>(layout.width) * pixelBytes;
    std::vector<unsigned char> data;
    if (!InflateImageData(bytes, layout.imageData, expected, data)) return false;

    std::uint32_t* pixel = target.Pixels(static_cast<int>(layout.width), static_cast<int>(layout.height));
    if (pixel == nullptr) return false;
    hasAlpha = forceAlpha;
    const std::vector<unsigned char> zeros(rowLength, 0);
    const unsigned char* above = zeros.data();
    for (std::uint32_t y = 0; y < layout.height; ++y) {
        unsigned char* row = data.data() + static_cast<std::size_t>(y) * (rowLength + 1);
        if (!UnfilterRow(row[0], row + 1, above, rowLength, pixelBytes)) return false;
        above = row + 1;
        pixel = pixelBytes == 4 ? ConvertRow<4>(row + 1, layout.width, mask, hasAlpha, pixel)
                                : ConvertRow<3>(row + 1, layout.width, mask, hasAlpha, pixel);
    }
    return true;
}

bool DecodeWithGeneralDecoder(const unsigned char* bytes, std::size_t size, const PngLayout& layout,
                              std::uint64_t expected, std::uint32_t mask, bool forceAlpha, PictureTarget& target,
                              bool& hasAlpha) {
    if (!ImageDataInflatesTo(bytes, layout.imageData, expected)) return false;
    int width = 0;
    int height = 0;
    int channelsInFile = 0;
    stbi_uc* rgba = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channelsInFile, kRgbaChannels);
    if (rgba == nullptr) return false;
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    std::uint32_t* pixel = width > 0 && height > 0 && pixelCount <= kMaxPicturePixels ? target.Pixels(width, height)
                                                                                      : nullptr;
    if (pixel != nullptr) {
        hasAlpha = forceAlpha;
        const stbi_uc* source = rgba;
        for (std::uint64_t i = 0; i < pixelCount; ++i, source += kRgbaChannels) {
            *pixel++ = ConvertOnePixel(source[0], source[1], source[2], source[3], mask, hasAlpha);
        }
    }
    stbi_image_free(rgba);
    return pixel != nullptr;
}

// The pixels in a vector of the picture's own.
class VectorTarget : public PictureTarget {
public:
    explicit VectorTarget(DecodedPicture& picture) : m_picture(picture) {}
    std::uint32_t* Pixels(int width, int height) override {
        m_picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        m_picture.width = width;
        m_picture.height = height;
        return m_picture.pixels.data();
    }

private:
    DecodedPicture& m_picture;
};

}  // namespace

std::uint32_t ConvertPixel(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha,
                           std::uint32_t mask, bool& hasAlpha) {
    return ConvertOnePixel(red, green, blue, alpha, mask, hasAlpha);
}

bool DecodePictureTo(const unsigned char* bytes, std::size_t size, std::uint32_t mask, bool forceAlpha,
                     PictureTarget& target, bool& hasAlpha) {
    hasAlpha = false;
    if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
    PngLayout layout;
    if (!IsPng(bytes, size) || !ReadPngLayout(bytes, size, layout) || !HasAcceptableDimensions(layout)) return false;
    const std::uint64_t expected = ExpectedImageDataSize(layout);
    if (expected == 0) return false;
    return IsPlainTrueColour(layout)
               ? DecodePlainTrueColour(bytes, layout, expected, mask, forceAlpha, target, hasAlpha)
               : DecodeWithGeneralDecoder(bytes, size, layout, expected, mask, forceAlpha, target, hasAlpha);
}

bool DecodePicture(const unsigned char* bytes, std::size_t size, std::uint32_t mask, bool forceAlpha,
                   DecodedPicture& out) {
    ClearPicture(out);
    VectorTarget target(out);
    const bool decoded = DecodePictureTo(bytes, size, mask, forceAlpha, target, out.hasAlpha);
    if (!decoded) ClearPicture(out);
    return decoded;
}
