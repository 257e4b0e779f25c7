/*
 * Turns the bytes of a PNG file into premultiplied 0xAARRGGBB pixels, with one mask value made
 * transparent. DecodePicture first walks the file's chunks, bounds the declared dimensions, works
 * out how many bytes the image data must inflate to and test-inflates it with zlib. Only a file
 * that passes all of this reaches stb_image, whose RGBA output then goes through ConvertPixel
 * pixel by pixel. The checks must stay ahead of the decoder, which works from what the file
 * declares. No state is kept between calls.
 */
#include "ui/readers/PictureConvert.h"

#include <climits>

#include <stb_image.h>
#define ZLIB_CONST
#include <zlib.h>

namespace {

// Both the channel count requested from the decoder and the step between source pixels; the
// conversion loop reads four bytes per pixel.
const int kRgbaChannels = 4;

// The division truncates: channel 200 at alpha 128 is 25600 / 255, giving 100. The result never
// exceeds alpha.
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
const std::size_t kChunkOverhead = 12;  // length, type, CRC
const std::uint32_t kHeaderLength = 13;

// PNG stores integers most significant byte first. Each byte is widened before its shift, so a top
// byte of 0x80 or more cannot run into the sign bit of an int.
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

// Reads four bytes at type without a size, so the caller must have checked that they exist.
bool IsChunkType(const unsigned char* type, const char* name) {
    return type[0] == name[0] && type[1] == name[1] && type[2] == name[2] && type[3] == name[3];
}

// A chunk's data only, without length, type or CRC; offset counts from the start of the file
// buffer.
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
    std::vector<ChunkSpan> imageData;
};

// Walks the chunks from the header to the end chunk. Every chunk must lie
// inside the buffer: the decoder reserves room for an image-data chunk by
// its declared length before it finds that the bytes are not there.
bool ReadPngLayout(const unsigned char* bytes, std::size_t size, PngLayout& layout) {
    // 64 bits wide, so that adding a declared length near 4 GB cannot wrap around and pass the
    // bounds check.
    std::uint64_t pos = sizeof(kPngSignature);
    bool first = true;
    while (pos + kChunkOverhead <= size) {
        const std::uint32_t length = ReadBe32(bytes + pos);
        const unsigned char* type = bytes + pos + 4;
        const unsigned char* data = type + 4;
        // The length field covers the data alone. For the header at position 8 the sum is 8 + 12 +
        // 13 = 33, which is also where the next chunk starts.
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
        } else if (IsChunkType(type, "IEND")) {
            // Reaching the end chunk is the only way to succeed; bytes after it are not looked at.
            return true;
        }
        pos += kChunkOverhead + length;
    }
    return false;
}

bool HasAcceptableDimensions(const PngLayout& layout) {
    const std::uint32_t side = static_cast<std::uint32_t>(kMaxPictureSide);
    if (layout.width == 0 || layout.height == 0 || layout.width > side || layout.height > side) return false;
    // Widened before multiplying, since 65536 by 65536 would wrap to 0 in 32 bits.
    return static_cast<std::uint64_t>(layout.width) * layout.height <= kMaxPicturePixels;
}

// Bits per pixel for the combinations of colour type and bit depth that PNG
// allows; 0 for any other.
unsigned BitsPerPixel(unsigned colourType, unsigned bitDepth) {
    const bool anyDepth = bitDepth == 1 || bitDepth == 2 || bitDepth == 4 || bitDepth == 8 || bitDepth == 16;
    const bool wideDepth = bitDepth == 8 || bitDepth == 16;
    // The result is samples per pixel times bit depth, so 16-bit RGBA gives 64. A palette pixel is
    // a single index.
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
    // An empty interlace pass has no rows at all, so it must not be charged for filter bytes even
    // when its other side is not zero.
    if (width == 0 || height == 0) return 0;
    // Each row is padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes, and 3
    // with the filter byte.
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
        // Counts the columns at x0, x0 + dx and so on, rounding up. In the second pass a width of
        // 5 gives (5 - 4 + 7) / 8 = 1. A width of 4 or less gives 0 through the guard, without
        // which the unsigned subtraction could wrap.
        const std::uint64_t width = layout.width > pass.x0 ? (layout.width - pass.x0 + pass.dx - 1) / pass.dx : 0;
        const std::uint64_t height = layout.height > pass.y0 ? (layout.height - pass.y0 + pass.dy - 1) / pass.dy : 0;
        total += FilteredSize(width, height, bitsPerPixel);
    }
    return total;
}

// Ties inflateEnd to scope, so every early return during inflation releases zlib's state. Copying
// is disabled because two owners would end the same stream.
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
    // Zeroed before the constructor body runs, because inflateInit reads the allocator and input
    // fields; null allocators select zlib's defaults.
    z_stream m_stream = {};
    bool m_bReady = false;
};

// Inflates the image data chunk by chunk into a scratch buffer that is
// overwritten each time, stopping as soon as more comes out than expected.
bool ImageDataInflatesTo(const unsigned char* bytes, const std::vector<ChunkSpan>& chunks, std::uint64_t expected) {
    InflateStream inflater;
    if (!inflater.IsReady()) return false;
    z_stream& stream = inflater.Get();
    unsigned char scratch[16384];
    std::uint64_t produced = 0;
    // The image data chunks together form one zlib stream, which may be split anywhere, so the
    // same inflater carries on from chunk to chunk.
    for (const ChunkSpan& chunk : chunks) {
        stream.next_in = bytes + chunk.offset;
        stream.avail_in = chunk.length;
        for (;;) {
            stream.next_out = scratch;
            stream.avail_out = sizeof(scratch);
            const int result = inflate(&stream, Z_NO_FLUSH);
            produced += sizeof(scratch) - stream.avail_out;
            // Tested after every call, so output can pass the expected size by at most one scratch
            // buffer.
            if (produced > expected) return false;
            if (result == Z_STREAM_END) return produced == expected;
            // No progress was possible without more input. This happens with an empty chunk, or
            // when the previous call used up the input just as it filled the buffer.
            if (result == Z_BUF_ERROR && stream.avail_in == 0) break;  // wants the next chunk
            if (result != Z_OK) return false;
            // A full buffer may mean that output is still pending inside zlib, so the loop goes
            // round again even with no input left.
            if (stream.avail_in == 0 && stream.avail_out != 0) break;
        }
    }
    return false;  // the stream never ended
}

bool IsAcceptablePng(const unsigned char* bytes, std::size_t size) {
    PngLayout layout;
    if (!ReadPngLayout(bytes, size, layout) || !HasAcceptableDimensions(layout)) return false;
    const std::uint64_t expected = ExpectedImageDataSize(layout);
    // An expected size of 0 marks a header that PNG does not allow, so nothing is inflated for it.
    return expected != 0 && ImageDataInflatesTo(bytes, layout.imageData, expected);
}

}  // namespace

// The mask is compared after premultiplication and with alpha included, so it must be given in
// that form: red 200 at alpha 128 becomes 0x80640000. hasAlpha is only ever set here, never
// cleared, which lets one flag gather the result over a whole picture.
std::uint32_t ConvertPixel(unsigned char red, unsigned char green, unsigned char blue, unsigned char alpha,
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

bool DecodePicture(const unsigned char* bytes, std::size_t size, std::uint32_t mask, bool forceAlpha,
                   DecodedPicture& out) {
    // Cleared before any check, so each refusal below leaves an empty picture and not the previous
    // one.
    ClearPicture(out);
    // The upper limit keeps the cast to int in the decoder call from changing the size.
    if (bytes == nullptr || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
    if (!IsPng(bytes, size) || !IsAcceptablePng(bytes, size)) return false;

    int width = 0;
    int height = 0;
    int channelsInFile = 0;
    stbi_uc* rgba = stbi_load_from_memory(bytes, static_cast<int>(size), &width, &height, &channelsInFile, kRgbaChannels);
    if (rgba == nullptr) return false;
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    // The decoder's own dimensions are checked again, as they size the pixel vector; its buffer
    // has to be freed on this path too.
    if (width <= 0 || height <= 0 || pixelCount > kMaxPicturePixels) {
        stbi_image_free(rgba);
        return false;
    }

    out.pixels.resize(static_cast<std::size_t>(pixelCount));
    // Starting from forceAlpha reports alpha even for a fully opaque picture; otherwise a
    // translucent or masked pixel has to set it.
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
