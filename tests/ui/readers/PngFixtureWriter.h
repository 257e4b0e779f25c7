// A minimal PNG encoder for test pictures: 8 bits per channel, no
// interlacing, filter 0 on every row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <zlib.h>

// The values are the colour type codes of the PNG header, and EncodePng writes them there by a
// plain cast, so they must not be renumbered. Palette pictures, type 3, have no entry.
enum class PngColourType : unsigned char { Grey = 0, Rgb = 2, GreyAlpha = 4, Rgba = 6 };

inline int PngChannelCount(PngColourType type) {
    switch (type) {
    case PngColourType::Grey: return 1;
    case PngColourType::Rgb: return 3;
    case PngColourType::GreyAlpha: return 2;
    case PngColourType::Rgba: return 4;
    }
    // Reached only by a value cast from outside the enumerators, which a scoped enum can still
    // hold.
    return 4;
}

// PNG stores its integers with the highest byte first, so 637, which is 0x27D, becomes 00 00 02
// 7D.
inline void PutBe32(std::vector<unsigned char>& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value >> 24));
    out.push_back(static_cast<unsigned char>((value >> 16) & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
    out.push_back(static_cast<unsigned char>(value & 0xFF));
}

// Appends length, type, data and checksum. The length counts the data alone, while the checksum
// covers the type and the data but not the length. The type must have at least four characters.
inline void PutPngChunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data,
                        std::size_t size) {
    PutBe32(out, static_cast<std::uint32_t>(size));
    // Kept as an index because the inserts below may move the vector's storage and leave a pointer
    // dangling.
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    // IEND passes null with a size of 0, which must not reach the pointer arithmetic.
    if (size > 0) out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + typeStart, static_cast<uInt>(size + 4));
    PutBe32(out, static_cast<std::uint32_t>(crc));
}

// A PNG of the given header around an already compressed zlib stream, the
// stream split into IDAT chunks of at most idatChunkSize bytes.
inline std::vector<unsigned char> AssemblePng(std::uint32_t width, std::uint32_t height, unsigned char bitDepth,
                                              unsigned char colourType, unsigned char interlace,
                                              const std::vector<unsigned char>& compressed,
                                              std::size_t idatChunkSize = 1 << 20) {
    // The eight-byte signature every PNG starts with.
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The header values are written as given and not compared with the stream, so a caller can
    // also build a picture whose header and data disagree.
    std::vector<unsigned char> header;
    PutBe32(header, width);
    PutBe32(header, height);
    header.push_back(bitDepth);
    header.push_back(colourType);
    // Compression method and filter method, for which PNG defines only 0.
    header.push_back(0);
    header.push_back(0);
    header.push_back(interlace);
    PutPngChunk(png, "IHDR", header.data(), header.size());
    // The chunk size must be above 0 or the loop would not advance. A stream of 2500 bytes with a
    // chunk size of 1000 gives chunks of 1000, 1000 and 500, and an empty stream gives no IDAT at
    // all.
    for (std::size_t pos = 0; pos < compressed.size(); pos += idatChunkSize) {
        const std::size_t size = compressed.size() - pos < idatChunkSize ? compressed.size() - pos : idatChunkSize;
        PutPngChunk(png, "IDAT", compressed.data() + pos, size);
    }
    PutPngChunk(png, "IEND", nullptr, 0);
    return png;
}

inline std::vector<unsigned char> ZlibCompress(const std::vector<unsigned char>& data) {
    // Goes in as the room available, an upper bound for this input, and comes back from compress
    // as the length really used, to which the vector is then cut.
    uLongf compressedSize = compressBound(static_cast<uLong>(data.size()));
    std::vector<unsigned char> compressed(compressedSize);
    if (compress(compressed.data(), &compressedSize, data.data(), static_cast<uLong>(data.size())) != Z_OK) {
        throw std::runtime_error("compress failed");
    }
    compressed.resize(compressedSize);
    return compressed;
}

// A zlib stream of count zero bytes, compressed piece by piece so that the
// zeros never exist in memory at once.
inline std::vector<unsigned char> ZlibStreamOfZeros(std::uint64_t count) {
    // Zeroed fields make zlib use its own allocation functions.
    z_stream stream = {};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit failed");
    static const unsigned char zeros[1 << 16] = {};
    std::vector<unsigned char> out;
    unsigned char buffer[1 << 14];
    int flush = Z_NO_FLUSH;
    do {
        const std::uint64_t piece = count < sizeof(zeros) ? count : sizeof(zeros);
        count -= piece;
        // Decided after the piece is taken off, so the last piece carries the finish flag. A count
        // of 100000 goes in as 65536 without it and 34464 with it. A count of 0 still makes one
        // pass and gives a complete, empty stream.
        flush = count == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = const_cast<unsigned char*>(zeros);
        stream.avail_in = static_cast<uInt>(piece);
        // A full output buffer means zlib may hold more, so it is called again until some room is
        // left over. Only then has this piece been consumed.
        do {
            stream.next_out = buffer;
            stream.avail_out = sizeof(buffer);
            deflate(&stream, flush);
            out.insert(out.end(), buffer, buffer + (sizeof(buffer) - stream.avail_out));
        } while (stream.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&stream);
    return out;
}

// samples: height rows of width * channels bytes, top row first. The image
// data is split into IDAT chunks of at most idatChunkSize bytes.
inline std::vector<unsigned char> EncodePng(int width, int height, PngColourType type,
                                            const std::vector<unsigned char>& samples,
                                            std::size_t idatChunkSize = 1 << 20) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * PngChannelCount(type);
    // The row loop below trusts this size and would otherwise read past the end. A 2 by 2 Rgb
    // picture has rows of 6 bytes and needs 12 samples.
    if (samples.size() != rowBytes * static_cast<std::size_t>(height)) {
        throw std::invalid_argument("sample count does not match the picture size");
    }
    std::vector<unsigned char> filtered;
    for (int y = 0; y < height; ++y) {
        // Every row starts with its filter number, so those 12 samples become 14 bytes before
        // compression.
        filtered.push_back(0);
        const unsigned char* row = samples.data() + rowBytes * static_cast<std::size_t>(y);
        filtered.insert(filtered.end(), row, row + rowBytes);
    }
    return AssemblePng(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 8,
                       static_cast<unsigned char>(type), 0, ZlibCompress(filtered), idatChunkSize);
}

// The PNG filters, applied the encoder's way: each byte less what its
// filter predicts from the unfiltered bytes to the left, above and above
// left (zeros outside the picture). filterOfRow(y) gives each row's filter.
inline unsigned char PngPaeth(int left, int above, int upperLeft) {
    // Runs from -255 to 510, hence int. With left 50, above 60 and upper left 40 the estimate is
    // 70, the distances are 20, 10 and 30, and above is chosen. Ties go to left first and then to
    // above, an order a decoder must share to undo the filter.
    const int estimate = left + above - upperLeft;
    const int toLeft = estimate > left ? estimate - left : left - estimate;
    const int toAbove = estimate > above ? estimate - above : above - estimate;
    const int toUpperLeft = estimate > upperLeft ? estimate - upperLeft : upperLeft - estimate;
    if (toLeft <= toAbove && toLeft <= toUpperLeft) return static_cast<unsigned char>(left);
    return static_cast<unsigned char>(toAbove <= toUpperLeft ? above : upperLeft);
}

template <typename FilterOfRow>
std::vector<unsigned char> FilterPngRows(const std::vector<unsigned char>& samples, std::size_t rowBytes,
                                         std::size_t pixelBytes, FilterOfRow filterOfRow) {
    std::vector<unsigned char> filtered;
    // A row size of 0 gives no rows instead of a division by zero, and samples that do not fill a
    // last row are left out.
    const std::size_t rows = rowBytes == 0 ? 0 : samples.size() / rowBytes;
    for (std::size_t y = 0; y < rows; ++y) {
        const unsigned filter = filterOfRow(y);
        filtered.push_back(static_cast<unsigned char>(filter));
        const unsigned char* row = samples.data() + rowBytes * y;
        const unsigned char* above = y > 0 ? row - rowBytes : nullptr;
        for (std::size_t i = 0; i < rowBytes; ++i) {
            // The left neighbour is the same channel of the pixel before, pixelBytes back, so the
            // first pixel of a row has none.
            const int left = i >= pixelBytes ? row[i - pixelBytes] : 0;
            const int up = above != nullptr ? above[i] : 0;
            const int upperLeft = above != nullptr && i >= pixelBytes ? above[i - pixelBytes] : 0;
            // Stays 0 for filter 0 and for numbers above 4, so such rows keep their bytes while
            // the number is still written in front of them.
            int predicted = 0;
            if (filter == 1) predicted = left;
            if (filter == 2) predicted = up;
            if (filter == 3) predicted = (left + up) / 2;
            if (filter == 4) predicted = PngPaeth(left, up, upperLeft);
            // The difference wraps to a byte: 5 less a prediction of 10 is stored as 251, and
            // adding 10 again modulo 256 gives 5.
            filtered.push_back(static_cast<unsigned char>(row[i] - predicted));
        }
    }
    return filtered;
}

struct Rgba {
    unsigned char red, green, blue, alpha;
};

// Pixels go row by row from the top. Their number is checked in EncodePng, which throws if it is
// not width * height.
inline std::vector<unsigned char> EncodeRgbaPng(int width, int height, const std::vector<Rgba>& pixels) {
    std::vector<unsigned char> samples;
    for (const Rgba& pixel : pixels) {
        samples.push_back(pixel.red);
        samples.push_back(pixel.green);
        samples.push_back(pixel.blue);
        samples.push_back(pixel.alpha);
    }
    return EncodePng(width, height, PngColourType::Rgba, samples);
}
