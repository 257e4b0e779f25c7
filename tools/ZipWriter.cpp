/*
 * Builds a zip archive in memory in two passes over the same entries. The first compresses each
 * entry and appends its local header, name and data, keeping the CRC, sizes and offset in a
 * Written record. The second reads those records back by index to append the central directory,
 * and the end record closes the archive. Numbers go out byte by byte, low byte first, so the
 * layout does not depend on the host's byte order or on struct padding.
 */
#include "tools/ZipWriter.h"

#include <cstdint>

#include <zlib.h>

#include "ui/readers/ZipArchive.h"

namespace {

using Bytes = std::vector<unsigned char>;

using zip_format::kDirectoryEntrySignature;
using zip_format::kEndOfDirectorySignature;
using zip_format::kLocalHeaderSignature;
using zip_format::kMethodDeflated;
constexpr std::uint16_t kVersionNeeded = 20;  // deflate

// Keeps the low 16 bits, low byte first: 0x1234 goes out as 34 12.
void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}

void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Raw deflate, as zip stores it: no zlib header or trailer.
bool Deflate(const Bytes& input, Bytes& output) {
    z_stream stream = {};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
    // The bound is the worst case for this input and these settings, so one deflate call with
    // Z_FINISH can complete the stream and no loop has to grow the buffer.
    output.resize(deflateBound(&stream, static_cast<uLong>(input.size())));
    stream.next_in = const_cast<Bytef*>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    const int result = deflate(&stream, Z_FINISH);
    // Cuts the worst-case buffer down to the bytes written, since the caller takes its size as the
    // compressed size.
    output.resize(stream.total_out);
    deflateEnd(&stream);
    return result == Z_STREAM_END;
}

struct Written {
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t size = 0;
    std::uint32_t offset = 0;
};

// The run of fields that a local header and a directory entry share, in the same order. Writing
// both through one routine keeps the two copies equal.
void PutCommonFields(Bytes& out, const Written& entry, std::size_t nameLength) {
    Put16(out, 0);  // flags
    Put16(out, kMethodDeflated);
    Put16(out, kPackageDosTime);
    Put16(out, kPackageDosDate);
    Put32(out, entry.crc);
    Put32(out, entry.compressedSize);
    Put32(out, entry.size);
    Put16(out, static_cast<std::uint32_t>(nameLength));
    Put16(out, 0);  // extra field length
}

}  // namespace

bool WriteZipArchive(const std::vector<ZipSource>& entries, Bytes& archive) {
    archive.clear();
    std::vector<Written> written;
    for (const ZipSource& source : entries) {
        Bytes compressed;
        if (!Deflate(source.bytes, compressed)) return false;
        Written entry;
        entry.crc = static_cast<std::uint32_t>(crc32(0L, source.bytes.data(), static_cast<uInt>(source.bytes.size())));
        entry.compressedSize = static_cast<std::uint32_t>(compressed.size());
        entry.size = static_cast<std::uint32_t>(source.bytes.size());
        // Taken before the header is appended, so it points at the signature. The first entry gets
        // 0; if that has a 5-byte name and 10 compressed bytes, the second gets 30 + 5 + 10 = 45.
        entry.offset = static_cast<std::uint32_t>(archive.size());
        Put32(archive, kLocalHeaderSignature);
        Put16(archive, kVersionNeeded);
        PutCommonFields(archive, entry, source.name.size());
        archive.insert(archive.end(), source.name.begin(), source.name.end());
        archive.insert(archive.end(), compressed.begin(), compressed.end());
        written.push_back(entry);
    }
    const std::uint32_t directoryOffset = static_cast<std::uint32_t>(archive.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Put32(archive, kDirectoryEntrySignature);
        Put16(archive, kVersionNeeded);  // made by: MS-DOS, version 2.0
        Put16(archive, kVersionNeeded);
        PutCommonFields(archive, written[i], entries[i].name.size());
        Put16(archive, 0);  // comment length
        Put16(archive, 0);  // disk number
        Put16(archive, 0);  // internal attributes
        Put32(archive, 0);  // external attributes
        Put32(archive, written[i].offset);
        archive.insert(archive.end(), entries[i].name.begin(), entries[i].name.end());
    }
    // Has to be worked out before the end record is appended, or that record would count as part
    // of the directory.
    const std::uint32_t directorySize = static_cast<std::uint32_t>(archive.size()) - directoryOffset;
    Put32(archive, kEndOfDirectorySignature);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, static_cast<std::uint32_t>(entries.size()));
    Put16(archive, static_cast<std::uint32_t>(entries.size()));
    Put32(archive, directorySize);
    Put32(archive, directoryOffset);
    Put16(archive, 0);  // comment length
    return true;
}
