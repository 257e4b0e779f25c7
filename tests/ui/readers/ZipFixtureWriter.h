// A small zip writer for building test archives in memory. It records where
// each structure landed so that tests can damage exactly one field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <zlib.h>

// Builds zip bytes in three passes over one growing buffer: a local header and payload for each
// entry, then a central record for each entry in the same order, then the end record.
// BuildZipFixture saves an offset before it writes each structure, and a test adds a ZipField
// constant to that offset to find the field that PatchLe16 or PatchLe32 overwrites or GetLe32
// reads. Numbers are little-endian throughout. Names, methods and extra sizes are written as
// given, so duplicate names or unknown methods reach the archive unchanged.
struct ZipFixtureEntry {
    std::string name;
    std::string data;
    // A value other than 8 stores the data uncompressed but still goes into both headers, so 12
    // gives raw bytes labelled as method 12.
    std::uint16_t method = 8;  // 0 stored, 8 deflated
    // Sizes and CRC left zero in the local header and written in a data
    // descriptor after the data, with flag bit 3, as streaming writers do.
    bool dataDescriptor = false;
    // Counts of filler bytes after the name, at most 65535 because the length fields have 16 bits.
    // The two may differ, so the payload position follows from the local header alone: a 5-byte
    // name with 10 extra bytes puts it at 30 + 5 + 10 = 45.
    std::size_t localExtraSize = 0;
    std::size_t centralExtraSize = 0;
};

// The three vectors run parallel to the entries passed in. Offsets count from the start of bytes,
// so patching in place keeps them valid, while inserting or erasing bytes does not.
struct ZipFixture {
    std::vector<unsigned char> bytes;
    std::vector<std::size_t> localHeaderOffsets;
    std::vector<std::size_t> centralRecordOffsets;
    std::vector<std::size_t> compressedSizes;
    std::size_t centralDirectoryOffset = 0;
    std::size_t endRecordOffset = 0;
};

// Field offsets inside the zip structures, for tests that damage them.
namespace ZipField {
// Relative to the structure's signature: the CRC of central record i is at centralRecordOffsets[i]
// + 16.
const std::size_t kLocalFlags = 6;
const std::size_t kLocalMethod = 8;
const std::size_t kLocalNameLength = 26;
const std::size_t kCentralFlags = 8;
const std::size_t kCentralMethod = 10;
const std::size_t kCentralCrc = 16;
const std::size_t kCentralCompressedSize = 20;
const std::size_t kCentralUncompressedSize = 24;
const std::size_t kCentralNameLength = 28;
const std::size_t kCentralLocalOffset = 42;
const std::size_t kEndEntriesOnDisk = 8;
const std::size_t kEndEntriesTotal = 10;
const std::size_t kEndDirectorySize = 12;
const std::size_t kEndDirectoryOffset = 16;
}  // namespace ZipField

inline void PutLe16(std::vector<unsigned char>& out, std::uint32_t value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// Low half first, so 0x04034b50 becomes the bytes 50 4B 03 04.
inline void PutLe32(std::vector<unsigned char>& out, std::uint32_t value) {
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

// Overwrites without changing the size; at() throws std::out_of_range when the offset lies past
// the end.
inline void PatchLe16(std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value) {
    bytes.at(offset) = static_cast<unsigned char>(value & 0xFF);
    bytes.at(offset + 1) = static_cast<unsigned char>((value >> 8) & 0xFF);
}

inline void PatchLe32(std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value) {
    PatchLe16(bytes, offset, value & 0xFFFF);
    PatchLe16(bytes, offset + 2, value >> 16);
}

inline std::uint32_t GetLe32(const std::vector<unsigned char>& bytes, std::size_t offset) {
    // The casts come before the shifts because a byte would otherwise promote to signed int, and
    // 0x80 << 24 does not fit there.
    return static_cast<std::uint32_t>(bytes.at(offset)) | (static_cast<std::uint32_t>(bytes.at(offset + 1)) << 8) |
           (static_cast<std::uint32_t>(bytes.at(offset + 2)) << 16) |
           (static_cast<std::uint32_t>(bytes.at(offset + 3)) << 24);
}

inline std::vector<unsigned char> DeflateRaw(const std::string& data) {
    z_stream stream = {};
    // Negative window bits select raw deflate without the zlib header and checksum, which is the
    // form a zip entry holds.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // deflateBound needs the initialised stream; its worst-case size lets a single Z_FINISH call
    // complete.
    std::vector<unsigned char> out(deflateBound(&stream, static_cast<uLong>(data.size())) + 16);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    // Released before the result is checked, so the throw below leaves no zlib state allocated.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("deflate failed");
    out.resize(produced);
    return out;
}

inline std::uint32_t Crc32Of(const std::string& data) {
    return static_cast<std::uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// With no entries the result is just the 22-byte end record plus the comment. Sizes and offsets
// must fit 32 bits and the entry count 16 bits, since no zip64 records are written.
inline ZipFixture BuildZipFixture(const std::vector<ZipFixtureEntry>& entries, const std::string& comment = "") {
    ZipFixture zip;
    std::vector<unsigned char>& out = zip.bytes;
    for (const ZipFixtureEntry& entry : entries) {
        std::vector<unsigned char> payload;
        if (entry.method == 8) {
            payload = DeflateRaw(entry.data);
        } else {
            payload.assign(entry.data.begin(), entry.data.end());
        }
        // Taken over the uncompressed data, whatever the method.
        const std::uint32_t crc = Crc32Of(entry.data);
        const std::uint32_t flags = entry.dataDescriptor ? 0x0008 : 0;
        zip.localHeaderOffsets.push_back(out.size());
        zip.compressedSizes.push_back(payload.size());
        PutLe32(out, 0x04034b50);
        PutLe16(out, 20);
        PutLe16(out, flags);
        PutLe16(out, entry.method);
        PutLe16(out, 0);  // time
        PutLe16(out, 0x21);  // date: 1980-01-01
        PutLe32(out, entry.dataDescriptor ? 0 : crc);
        PutLe32(out, entry.dataDescriptor ? 0 : static_cast<std::uint32_t>(payload.size()));
        PutLe32(out, entry.dataDescriptor ? 0 : static_cast<std::uint32_t>(entry.data.size()));
        PutLe16(out, static_cast<std::uint32_t>(entry.name.size()));
        PutLe16(out, static_cast<std::uint32_t>(entry.localExtraSize));
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        out.insert(out.end(), entry.localExtraSize, static_cast<unsigned char>(0xA5));
        out.insert(out.end(), payload.begin(), payload.end());
        if (entry.dataDescriptor) {
            // The descriptor follows the payload directly and takes 16 bytes with its signature.
            PutLe32(out, 0x08074b50);
            PutLe32(out, crc);
            PutLe32(out, static_cast<std::uint32_t>(payload.size()));
            PutLe32(out, static_cast<std::uint32_t>(entry.data.size()));
        }
    }
    zip.centralDirectoryOffset = out.size();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ZipFixtureEntry& entry = entries[i];
        zip.centralRecordOffsets.push_back(out.size());
        PutLe32(out, 0x02014b50);
        PutLe16(out, 0x031E);  // made by: Unix, 3.0
        PutLe16(out, 20);
        PutLe16(out, entry.dataDescriptor ? 0x0008 : 0);
        PutLe16(out, entry.method);
        PutLe16(out, 0);
        PutLe16(out, 0x21);
        // The central record carries the real CRC and sizes even when the local header has zeros,
        // so the compressed size is known without scanning for the descriptor.
        PutLe32(out, Crc32Of(entry.data));
        PutLe32(out, static_cast<std::uint32_t>(zip.compressedSizes[i]));
        PutLe32(out, static_cast<std::uint32_t>(entry.data.size()));
        PutLe16(out, static_cast<std::uint32_t>(entry.name.size()));
        PutLe16(out, static_cast<std::uint32_t>(entry.centralExtraSize));
        PutLe16(out, 0);  // comment
        PutLe16(out, 0);  // disk
        PutLe16(out, 0);  // internal attributes
        PutLe32(out, 0);  // external attributes
        PutLe32(out, static_cast<std::uint32_t>(zip.localHeaderOffsets[i]));
        out.insert(out.end(), entry.name.begin(), entry.name.end());
        out.insert(out.end(), entry.centralExtraSize, static_cast<unsigned char>(0x5A));
    }
    // Measured before the end record is appended, which would otherwise be counted as part of the
    // directory.
    const std::size_t directorySize = out.size() - zip.centralDirectoryOffset;
    zip.endRecordOffset = out.size();
    PutLe32(out, 0x06054b50);
    PutLe16(out, 0);
    PutLe16(out, 0);
    // The count is written twice, for this disk and for the whole archive, and each can be patched
    // separately.
    PutLe16(out, static_cast<std::uint32_t>(entries.size()));
    PutLe16(out, static_cast<std::uint32_t>(entries.size()));
    PutLe32(out, static_cast<std::uint32_t>(directorySize));
    PutLe32(out, static_cast<std::uint32_t>(zip.centralDirectoryOffset));
    PutLe16(out, static_cast<std::uint32_t>(comment.size()));
    out.insert(out.end(), comment.begin(), comment.end());
    return zip;
}
