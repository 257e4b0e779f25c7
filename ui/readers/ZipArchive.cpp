/*
 * Parses a zip archive's directory in place and reads single entries from it on request, by way of
 * zlib. Open must succeed first: it finds the end record, turns the directory into m_entries and
 * checks the entries against one another. After that a lookup goes from name to directory entry,
 * then through PrepareEntry, which settles the limits and the data offset, and last to
 * decompression and the CRC. Entries hold offsets into the caller's buffer, so names and data are
 * read from there at each call. A failed Open leaves no entries, and the later methods rely on
 * that instead of testing the pointer.
 */
#include "ui/readers/ZipArchive.h"

#include <algorithm>

#define ZLIB_CONST
#include <zlib.h>

namespace {

using zip_format::kDirectoryEntrySignature;
using zip_format::kEndOfDirectorySignature;
using zip_format::kLocalHeaderSignature;
using zip_format::kMethodDeflated;
using zip_format::kMethodStored;

// The fixed parts of the three records. Names, extra fields and comments follow them with lengths
// of their own, so a reader checks the fixed part first and the full length after it.
const std::size_t kEndOfDirectorySize = 22;
const std::size_t kDirectoryEntrySize = 46;
const std::size_t kLocalHeaderSize = 30;
// The end record may be followed by a comment of up to 65,535 bytes.
const std::size_t kEndOfDirectorySearchSpan = kEndOfDirectorySize + 65535;

// Bit 0 of an entry's flags; the other bits are not looked at.
const std::uint16_t kFlagEncrypted = 0x0001;

// Callers check that offset + 2 (or + 4) lies inside the buffer.
std::uint16_t ReadLe16(const unsigned char* p) {
    // Low byte first: the bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Each byte is widened before its shift, since a top byte of 0x80 or more, shifted by 24 as an
// int, would run into the sign bit. The bytes 50 4B 01 02 give 0x02014b50, the directory entry
// signature.
std::uint32_t ReadLe32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Folds A to Z only and does not depend on the locale. Bytes above 0x7F pass unchanged, so
// accented ANSI letters match only in the same case.
unsigned char FoldAscii(unsigned char ch) {
    return (ch >= 'A' && ch <= 'Z') ? static_cast<unsigned char>(ch - 'A' + 'a') : ch;
}

// Applied to the name asked for, not to stored names: a stored name that contains a backslash
// therefore matches no request. The length stays the same, which NameMatches compares first.
std::string WithForwardSlashes(const std::string& name) {
    std::string result = name;
    for (char& ch : result) {
        if (ch == '\\') ch = '/';
    }
    return result;
}

// Inflates the whole entry in one call. The caller must have bounded expectedSize, as PrepareEntry
// does, because one is added to it in 32 bits. On failure out may hold leftover bytes, which
// FindEntry clears.
bool InflateRaw(const unsigned char* input, std::uint32_t inputSize, std::uint32_t expectedSize,
                std::vector<unsigned char>& out) {
    z_stream stream = {};
    // Negative window bits select raw deflate, the form zip entries use, without zlib's header and
    // checksum. Damage that still inflates to the right length is thus caught only by the caller's
    // CRC check.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    // One spare byte lets a stream that would produce more than declared
    // show itself instead of stopping exactly at the declared size.
    out.resize(static_cast<std::size_t>(expectedSize) + 1);
    stream.next_in = input;
    stream.avail_in = inputSize;
    stream.next_out = out.data();
    stream.avail_out = expectedSize + 1;
    const int result = inflate(&stream, Z_FINISH);
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    // Both tests are needed. With 10 bytes declared the buffer has 11: a stream of 11 bytes ends
    // properly but fails on the count, while one of 12 bytes fills the buffer without reaching its
    // end.
    if (result != Z_STREAM_END || produced != expectedSize) return false;
    out.resize(expectedSize);
    return true;
}

// Inflates into one small buffer again and again: the length and the CRC of
// what comes out, never more than expectedSize + 1 bytes of it.
bool InflateRawIntoDiscard(const unsigned char* input, std::uint32_t inputSize, std::uint32_t expectedSize,
                           std::uint32_t& crc) {
    z_stream stream = {};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    unsigned char sink[64 * 1024];
    stream.next_in = input;
    stream.avail_in = inputSize;
    uLong runningCrc = crc32(0L, Z_NULL, 0);
    int result = Z_OK;
    // The test is <= because a stream may have given all its bytes before zlib has read its end
    // mark. With 65,536 bytes declared, the first round can fill the sink exactly and return Z_OK;
    // a further round, producing nothing, then reports Z_STREAM_END.
    while (result == Z_OK && stream.total_out <= expectedSize) {
        stream.next_out = sink;
        stream.avail_out = sizeof sink;
        result = inflate(&stream, Z_NO_FLUSH);
        const uInt produced = static_cast<uInt>(sizeof sink - stream.avail_out);
        runningCrc = crc32(runningCrc, sink, produced);
        // No progress with input left means the stream is cut short.
        if (result == Z_BUF_ERROR || (result == Z_OK && produced == 0 && stream.avail_in == 0)) break;
    }
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    crc = static_cast<std::uint32_t>(runningCrc);
    return result == Z_STREAM_END && produced == expectedSize;
}

}  // namespace

// The texts are literals that a caller need not free, worded to follow a subject. The switch has
// no default, so the last return serves values outside the enumeration.
const char* DescribeZipOpenFault(ZipOpenFault fault) {
    switch (fault) {
    case ZipOpenFault::None: return "it opens";
    case ZipOpenFault::NotAnArchive: return "it is no zip archive, or its directory is damaged";
    case ZipOpenFault::EntriesOverlap: return "two of its entries share bytes of the archive";
    case ZipOpenFault::DeclaredSizesTooLarge: return "its entries declare more bytes together than a package may hold";
    }
    return "it does not open";
}

const char* DescribeZipEntryFault(ZipEntryFault fault) {
    switch (fault) {
    case ZipEntryFault::None: return "it reads";
    case ZipEntryFault::NotFound: return "it is not in the package";
    case ZipEntryFault::NameTooLong: return "its name has 256 characters or more, and such a name is never found";
    case ZipEntryFault::Encrypted: return "it is encrypted";
    case ZipEntryFault::TooLarge: return "it declares more bytes than an entry may have";
    case ZipEntryFault::BeyondDeflateRatio: return "it declares more bytes than its compressed data can give";
    case ZipEntryFault::OutsideArchive: return "its header or data lie outside the archive";
    case ZipEntryFault::UnknownMethod: return "it is neither stored nor deflated";
    case ZipEntryFault::DoesNotInflate: return "its data do not inflate to the size it declares";
    case ZipEntryFault::CrcMismatch: return "its data do not match their CRC";
    }
    return "it does not read";
}

// Can be called again for another archive: the old entries and their extraction counts go first,
// even if the new bytes are refused.
bool ZipArchive::Open(const unsigned char* data, std::size_t size) {
    m_pData = nullptr;
    m_nSize = 0;
    m_bOpen = false;
    // Set up front so that each early return already carries its reason; only CheckEntriesTogether
    // replaces it.
    m_openFault = ZipOpenFault::NotAnArchive;
    m_entries.clear();
    if (data == nullptr || size < kEndOfDirectorySize) return false;
    m_pData = data;
    m_nSize = size;

    // The record is the last signature whose comment length reaches exactly
    // to the end of the archive; a look-alike inside the comment does not.
    // Only that one is tried: trying every look-alike against the directory
    // would let a comment full of them cost seconds.
    std::size_t record = 0;
    if (!FindEndRecord(data, size, record)) {
        m_pData = nullptr;
        m_nSize = 0;
        return false;
    }
    const unsigned char* end = data + record;
    const std::uint32_t entryCount = ReadLe16(end + 10);
    const std::uint64_t directorySize = ReadLe32(end + 12);
    const std::uint64_t directoryOffset = ReadLe32(end + 16);
    // The bounds test must come first, as ReadDirectory trusts the range it is given. The
    // directory has to end at or before the end record, and the 64-bit sum of two 32-bit fields
    // cannot wrap.
    if (directoryOffset + directorySize <= record && ReadDirectory(directoryOffset, directorySize, entryCount)) {
        m_openFault = CheckEntriesTogether();
        m_bOpen = m_openFault == ZipOpenFault::None;
        if (m_bOpen) return true;
        m_entries.clear();
    }
    m_pData = nullptr;
    m_nSize = 0;
    return false;
}

// Needs size to be at least kEndOfDirectorySize, which Open has checked; otherwise the first
// subtraction would wrap.
bool ZipArchive::FindEndRecord(const unsigned char* data, std::size_t size, std::size_t& record) {
    const std::size_t last = size - kEndOfDirectorySize;
    const std::size_t first = size > kEndOfDirectorySearchSpan ? size - kEndOfDirectorySearchSpan : 0;
    // Walks backwards from the last place where a record fits. The decrement inside the test lets
    // the body see pos equal to first, even when first is 0, without an unsigned counter going
    // below zero there.
    for (std::size_t pos = last + 1; pos-- > first;) {
        const unsigned char* candidate = data + pos;
        if (candidate[0] != 'P' || ReadLe32(candidate) != kEndOfDirectorySignature) continue;
        // In an archive of 1,000 bytes, a record at 968 must state a comment of 10 bytes, since
        // 968 + 22 + 10 = 1000.
        if (pos + kEndOfDirectorySize + ReadLe16(candidate + 20) != size) continue;
        record = pos;
        return true;
    }
    return false;
}

// Reads entryCount records one after another. A record that does not fit or lacks its signature
// ends the loop early, and the count test at the end then refuses the whole directory, so no
// partial list is kept.
bool ZipArchive::ReadDirectory(std::uint64_t directoryOffset, std::uint64_t directorySize,
                               std::uint32_t entryCount) {
    m_entries.clear();
    const std::uint64_t end = directoryOffset + directorySize;
    std::uint64_t pos = directoryOffset;
    // The count is only a claim, so the reservation is also limited by the records that the
    // directory has room for: 65,535 claimed entries in 460 bytes reserve 10.
    m_entries.reserve(static_cast<std::size_t>(
        entryCount < directorySize / kDirectoryEntrySize ? entryCount : directorySize / kDirectoryEntrySize));
    for (std::uint32_t i = 0; i < entryCount; ++i) {
        if (pos + kDirectoryEntrySize > end) break;
        const unsigned char* record = m_pData + static_cast<std::size_t>(pos);
        if (ReadLe32(record) != kDirectoryEntrySignature) break;
        const std::uint64_t nameLength = ReadLe16(record + 28);
        const std::uint64_t extraLength = ReadLe16(record + 30);
        const std::uint64_t commentLength = ReadLe16(record + 32);
        const std::uint64_t recordSize = kDirectoryEntrySize + nameLength + extraLength + commentLength;
        // The fixed part was checked before its length fields were read; this covers the variable
        // parts, so nameOffset and nameLength can be used later without another bounds check.
        if (pos + recordSize > end) break;

        DirectoryEntry entry;
        entry.flags = ReadLe16(record + 8);
        entry.method = ReadLe16(record + 10);
        entry.crc = ReadLe32(record + 16);
        entry.compressedSize = ReadLe32(record + 20);
        entry.uncompressedSize = ReadLe32(record + 24);
        entry.localHeaderOffset = ReadLe32(record + 42);
        entry.nameOffset = static_cast<std::size_t>(pos + kDirectoryEntrySize);
        entry.nameLength = static_cast<std::size_t>(nameLength);
        m_entries.push_back(entry);
        pos += recordSize;
    }
    if (m_entries.size() != entryCount) {
        m_entries.clear();
        return false;
    }
    return true;
}

// Uses 64-bit sums, which 65,535 entries of 32-bit sizes cannot overflow. The total is tested
// before the overlaps, so an archive with both faults reports DeclaredSizesTooLarge.
ZipOpenFault ZipArchive::CheckEntriesTogether() const {
    std::uint64_t declared = 0;
    // Each entry's bytes run from its local header to the end of its data;
    // a header that cannot be read counts with its fixed part only.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> spans;
    spans.reserve(m_entries.size());
    for (const DirectoryEntry& entry : m_entries) {
        declared += entry.uncompressedSize;
        const std::uint64_t start = entry.localHeaderOffset;
        std::uint64_t headerSize = kLocalHeaderSize;
        if (start + kLocalHeaderSize <= m_nSize) {
            const unsigned char* header = m_pData + static_cast<std::size_t>(start);
            headerSize += static_cast<std::uint64_t>(ReadLe16(header + 26)) + ReadLe16(header + 28);
        }
        spans.push_back({start, start + headerSize + entry.compressedSize});
    }
    if (declared > kMaxDeclaredTotal) return ZipOpenFault::DeclaredSizesTooLarge;
    // Once sorted by start, comparing neighbours is enough. An entry at 0 with a 5-byte name and
    // 100 compressed bytes spans 0 to 135: the next may start at 135 but not at 134. Spans are at
    // least 30 bytes long, so two entries naming one header overlap even when empty.
    std::sort(spans.begin(), spans.end());
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].first < spans[i - 1].second) return ZipOpenFault::EntriesOverlap;
    }
    return ZipOpenFault::None;
}

bool ZipArchive::NameMatches(const DirectoryEntry& entry, const std::string& wanted) const {
    if (entry.nameLength != wanted.size()) return false;
    const unsigned char* stored = m_pData + entry.nameOffset;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (FoldAscii(stored[i]) != FoldAscii(static_cast<unsigned char>(wanted[i]))) return false;
    }
    return true;
}

// A linear search in which the first of several equal names wins. The pointer leads into m_entries
// and holds only until the next Open.
const ZipArchive::DirectoryEntry* ZipArchive::FindDirectoryEntry(const std::string& narrowName) const {
    if (!m_bOpen || narrowName.size() >= kMaxNameLength) return nullptr;
    const std::string wanted = WithForwardSlashes(narrowName);
    for (const DirectoryEntry& entry : m_entries) {
        if (NameMatches(entry, wanted)) return &entry;
    }
    return nullptr;
}

// Gives the offset of the entry's first data byte. A header at 100 with an 8-byte name and a
// 4-byte extra field puts it at 100 + 30 + 8 + 4 = 142. The sums are 64-bit, so large offsets
// cannot wrap past the size tests.
bool ZipArchive::LocateData(const DirectoryEntry& entry, std::size_t& dataOffset) const {
    // The local header's sizes may be zero (data descriptor follows) and its
    // extra field may differ from the directory's: only its name and extra
    // lengths are taken from it.
    const std::uint64_t headerOffset = entry.localHeaderOffset;
    if (headerOffset + kLocalHeaderSize > m_nSize) return false;
    const unsigned char* header = m_pData + static_cast<std::size_t>(headerOffset);
    if (ReadLe32(header) != kLocalHeaderSignature) return false;
    const std::uint64_t start = headerOffset + kLocalHeaderSize + ReadLe16(header + 26) + ReadLe16(header + 28);
    if (start + entry.compressedSize > m_nSize) return false;
    dataOffset = static_cast<std::size_t>(start);
    return true;
}

// The gate that both ExtractEntry and CheckEntry pass, so they refuse the same entries. dataOffset
// is for use only when the result is None.
ZipEntryFault ZipArchive::PrepareEntry(const DirectoryEntry& entry, std::size_t& dataOffset) const {
    if ((entry.flags & kFlagEncrypted) != 0) return ZipEntryFault::Encrypted;
    if (entry.uncompressedSize > kMaxEntrySize) return ZipEntryFault::TooLarge;
    // Checked before anything is allocated for the declared size: the
    // compressed bytes must lie in the archive and could not inflate to more.
    if (entry.method == kMethodDeflated &&
        entry.uncompressedSize > kMaxDeflateRatio * static_cast<std::uint64_t>(entry.compressedSize)) {
        return ZipEntryFault::BeyondDeflateRatio;
    }
    if (!LocateData(entry, dataOffset)) return ZipEntryFault::OutsideArchive;
    if (entry.method == kMethodStored) {
        // Stored data are copied as they are, so both sizes must agree; ExtractEntry and
        // CheckEntry read uncompressedSize bytes on the strength of this, though LocateData
        // bounded compressedSize.
        return entry.compressedSize == entry.uncompressedSize ? ZipEntryFault::None : ZipEntryFault::DoesNotInflate;
    }
    return entry.method == kMethodDeflated ? ZipEntryFault::None : ZipEntryFault::UnknownMethod;
}

bool ZipArchive::ExtractEntry(const DirectoryEntry& entry, std::vector<unsigned char>& out) const {
    std::size_t dataOffset = 0;
    if (PrepareEntry(entry, dataOffset) != ZipEntryFault::None) return false;
    const unsigned char* input = m_pData + dataOffset;

    if (entry.method == kMethodStored) {
        out.assign(input, input + entry.uncompressedSize);
    } else if (!InflateRaw(input, entry.compressedSize, entry.uncompressedSize, out)) {
        return false;
    }
    // An empty vector may have a null data pointer; passing Z_NULL makes zlib return its starting
    // value 0, which is also the CRC of no bytes.
    const uLong crc = crc32(0L, out.empty() ? Z_NULL : out.data(), static_cast<uInt>(out.size()));
    return static_cast<std::uint32_t>(crc) == entry.crc;
}

ZipEntryFault ZipArchive::CheckEntry(const std::string& narrowName) const {
    // Tested here as well because FindDirectoryEntry answers null both for a long name and for a
    // missing one. An archive that is not open gives NotFound for shorter names.
    if (narrowName.size() >= kMaxNameLength) return ZipEntryFault::NameTooLong;
    const DirectoryEntry* entry = FindDirectoryEntry(narrowName);
    if (entry == nullptr) return ZipEntryFault::NotFound;
    std::size_t dataOffset = 0;
    const ZipEntryFault fault = PrepareEntry(*entry, dataOffset);
    if (fault != ZipEntryFault::None) return fault;
    const unsigned char* input = m_pData + dataOffset;
    std::uint32_t crc = 0;
    if (entry->method == kMethodStored) {
        crc = static_cast<std::uint32_t>(crc32(0L, entry->uncompressedSize == 0 ? Z_NULL : input,
                                               static_cast<uInt>(entry->uncompressedSize)));
    } else if (!InflateRawIntoDiscard(input, entry->compressedSize, entry->uncompressedSize, crc)) {
        return ZipEntryFault::DoesNotInflate;
    }
    return crc == entry->crc ? ZipEntryFault::None : ZipEntryFault::CrcMismatch;
}

bool ZipArchive::FindEntry(const std::string& narrowName, std::vector<unsigned char>& out) const {
    out.clear();
    const DirectoryEntry* entry = FindDirectoryEntry(narrowName);
    if (entry == nullptr) return false;
    // Counted before the attempt, so a damaged entry adds one at each request. The field is
    // mutable, which lets this const method write it.
    ++entry->extractions;
    if (!ExtractEntry(*entry, out)) {
        out.clear();
        return false;
    }
    return true;
}

// Reports the directory's claim unchecked, even for an entry that FindEntry would refuse, such as
// one above kMaxEntrySize. When the name is not found, size is left as it was.
bool ZipArchive::FindDeclaredSize(const std::string& narrowName, std::uint32_t& size) const {
    const DirectoryEntry* entry = FindDirectoryEntry(narrowName);
    if (entry == nullptr) return false;
    size = entry->uncompressedSize;
    return true;
}

std::vector<std::string> ZipArchive::EntryNames() const {
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const DirectoryEntry& entry : m_entries) {
        const char* name = reinterpret_cast<const char*>(m_pData + entry.nameOffset);
        // Stored names have no terminating zero, so the length must be passed. They come back with
        // their own case and slashes, duplicates included.
        names.push_back(std::string(name, entry.nameLength));
    }
    return names;
}

// Index i here belongs to index i of EntryNames, since both walk m_entries in the same order.
std::vector<std::uint32_t> ZipArchive::ExtractionCounts() const {
    std::vector<std::uint32_t> counts;
    counts.reserve(m_entries.size());
    for (const DirectoryEntry& entry : m_entries) counts.push_back(entry.extractions);
    return counts;
}
