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

class ZipArchive {
public:
    // Names this long or longer are never found.
    static constexpr std::size_t kMaxNameLength = 256;
    // A larger declared size is taken for a damaged header, so a few flipped
    // bits cannot make us allocate gigabytes.
    static constexpr std::uint32_t kMaxEntrySize = 64u * 1024u * 1024u;

    static bool NameTooLong(std::size_t wideLength) { return wideLength >= kMaxNameLength; }

    // Locates the end-of-central-directory record (the last one whose
    // comment reaches exactly to the end of the buffer) and checks that the
    // whole central directory lies inside the buffer and is well formed. On
    // failure the archive behaves as one in which nothing is found.
    bool Open(const unsigned char* data, std::size_t size);
    bool IsOpen() const { return m_bOpen; }

    // The first entry, in directory order, whose stored name equals the name
    // (backslashes taken as slashes, ASCII letters compared without case),
    // decompressed into out. A damaged, encrypted or otherwise unreadable
    // entry counts as not found: false, and out is empty. Nothing is
    // allocated for a declared size that the entry's compressed bytes,
    // which must lie inside the archive, could not inflate to.
    bool FindEntry(const std::string& narrowName, std::vector<unsigned char>& out) const;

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
    const DirectoryEntry* FindDirectoryEntry(const std::string& narrowName) const;
    bool NameMatches(const DirectoryEntry& entry, const std::string& wanted) const;
    bool LocateData(const DirectoryEntry& entry, std::size_t& dataOffset) const;
    bool ExtractEntry(const DirectoryEntry& entry, std::vector<unsigned char>& out) const;

    const unsigned char* m_pData = nullptr;
    std::size_t m_nSize = 0;
    bool m_bOpen = false;
    std::vector<DirectoryEntry> m_entries;
};
