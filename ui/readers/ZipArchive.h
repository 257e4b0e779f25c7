// Read-only view of a zip archive that lies in memory, as the skin package
// does. The archive bytes belong to the caller and must outlive the object;
// nothing is copied and only the entry asked for is decompressed.
//
// Names are narrow strings already converted to the system's ANSI code page
// by the caller. The caller also refuses a wide name of 256 or more
// characters before converting it (NameTooLong), because one wide character
// may become two ANSI bytes; FindEntry refuses a narrow name of that length
// on its own as well.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Deflate's best case turns 2 bits into 258 bytes: no stream inflates to
// more than 1032 times its own length. Both the zip entries and a picture's
// image data are refused before any buffer is made when they claim more.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

// The zip format's record signatures and the two methods the skin uses,
// for this reader and for the tools' writer alike.
namespace zip_format {
constexpr std::uint32_t kLocalHeaderSignature = 0x04034b50;
constexpr std::uint32_t kDirectoryEntrySignature = 0x02014b50;
constexpr std::uint32_t kEndOfDirectorySignature = 0x06054b50;
constexpr std::uint16_t kMethodStored = 0;
constexpr std::uint16_t kMethodDeflated = 8;
}  // namespace zip_format

// Why an archive did not open.
enum class ZipOpenFault {
    None,
    NotAnArchive,  // no end record reaching the end, or a damaged directory
    // Two entries share bytes of the archive: sixty directory entries that
    // all name one large entry would inflate to sixty times its size.
    EntriesOverlap,
    DeclaredSizesTooLarge,  // the entries' sizes together pass kMaxDeclaredTotal
};

// Why an entry could not be read.
enum class ZipEntryFault {
    None,
    NotFound,
    NameTooLong,         // kMaxNameLength characters or more: never found
    Encrypted,
    TooLarge,            // declares more than kMaxEntrySize
    BeyondDeflateRatio,  // declares more than its compressed bytes can give
    OutsideArchive,      // its local header or data do not lie in the archive
    UnknownMethod,       // neither stored nor deflated
    DoesNotInflate,      // the data end early, run on, or are no deflate stream
    CrcMismatch,
};

// One sentence for an operator: "its data do not match their CRC".
const char* DescribeZipOpenFault(ZipOpenFault fault);
const char* DescribeZipEntryFault(ZipEntryFault fault);

class ZipArchive {
public:
    // Names this long or longer are never found.
    static constexpr std::size_t kMaxNameLength = 256;
    // A larger declared size is taken for a damaged header, so a few flipped
    // bits cannot make us allocate gigabytes.
    static constexpr std::uint32_t kMaxEntrySize = 64u * 1024u * 1024u;
    // What one package's entries may declare together: four of the largest.
    // A skin is a few layouts and pictures of some megabytes; the bound
    // keeps a package whose every entry is at the limit from costing the
    // client, or a tool that checks every entry, more than that.
    static constexpr std::uint64_t kMaxDeclaredTotal = 4ull * kMaxEntrySize;

    static bool NameTooLong(std::size_t wideLength) { return wideLength >= kMaxNameLength; }

    // Locates the end-of-central-directory record (the last one whose
    // comment reaches exactly to the end of the buffer) and checks that the
    // whole central directory lies inside the buffer and is well formed. On
    // failure the archive behaves as one in which nothing is found.
    // An archive whose entries overlap or declare more than
    // kMaxDeclaredTotal together does not open either.
    bool Open(const unsigned char* data, std::size_t size);
    bool IsOpen() const { return m_bOpen; }
    ZipOpenFault OpenFault() const { return m_openFault; }

    // The first entry, in directory order, whose stored name equals the name
    // (backslashes taken as slashes, ASCII letters compared without case),
    // decompressed into out. A damaged, encrypted or otherwise unreadable
    // entry counts as not found: false, and out is empty. Nothing is
    // allocated for a declared size that the entry's compressed bytes,
    // which must lie inside the archive, could not inflate to.
    bool FindEntry(const std::string& narrowName, std::vector<unsigned char>& out) const;

    // Reads the entry that FindEntry would choose into a small buffer that
    // is reused and thrown away, checking its length and CRC: what FindEntry
    // would find, without holding the entry. Not counted as a decompression.
    ZipEntryFault CheckEntry(const std::string& narrowName) const;

    // The uncompressed size that the directory declares for the entry that
    // FindEntry would choose; nothing is decompressed.
    bool FindDeclaredSize(const std::string& narrowName, std::uint32_t& size) const;

    // Stored names in directory order.
    std::vector<std::string> EntryNames() const;

    // How often FindEntry has decompressed each entry (found it and tried to
    // read it), in directory order: the measure of the rule that a package
    // entry is decompressed only when first needed.
    std::vector<std::uint32_t> ExtractionCounts() const;

private:
    struct DirectoryEntry {
        std::size_t nameOffset = 0;
        std::size_t nameLength = 0;
        std::uint16_t flags = 0;
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::uint32_t compressedSize = 0;
        std::uint32_t uncompressedSize = 0;
        std::uint32_t localHeaderOffset = 0;
        mutable std::uint32_t extractions = 0;
    };

    static bool FindEndRecord(const unsigned char* data, std::size_t size, std::size_t& record);

    bool ReadDirectory(std::uint64_t directoryOffset, std::uint64_t directorySize,
                       std::uint32_t entryCount);
    ZipOpenFault CheckEntriesTogether() const;
    const DirectoryEntry* FindDirectoryEntry(const std::string& narrowName) const;
    bool NameMatches(const DirectoryEntry& entry, const std::string& wanted) const;
    bool LocateData(const DirectoryEntry& entry, std::size_t& dataOffset) const;
    ZipEntryFault PrepareEntry(const DirectoryEntry& entry, std::size_t& dataOffset) const;
    bool ExtractEntry(const DirectoryEntry& entry, std::vector<unsigned char>& out) const;

    const unsigned char* m_pData = nullptr;
    std::size_t m_nSize = 0;
    bool m_bOpen = false;
    ZipOpenFault m_openFault = ZipOpenFault::NotAnArchive;
    std::vector<DirectoryEntry> m_entries;
};
