/*
 * Finds a resource in the bytes of a PE file and reports its type name and its data as file
 * ranges. ParsePeImage supplies the header facts, the section table then tells which section holds
 * the resource directory, and from the directory's root three levels are walked: type by name,
 * entry by number, language. Each level hands the next an offset counted from the root, while the
 * data entry at the end holds an address relative to the image. Reads here are checked against the
 * file's size, so a directory cut short gives false.
 */
#include "tests/e2e/support/PeResources.h"

#include <cctype>

#include "tools/PeImage.h"

namespace e2e {

namespace {

// Optional header of a PE32 image: its data directories start 96 bytes in,
// and the resource directory is their third entry.
constexpr std::size_t kOptionalHeaderOffset = kFileHeaderOffset + kFileHeaderSize;
constexpr std::size_t kResourceDirectoryEntry = kOptionalHeaderOffset + 96 + 2 * 8;
constexpr std::size_t kDirectoryHeaderSize = 16;
constexpr std::size_t kDirectoryEntrySize = 8;
constexpr std::uint32_t kHighBit = 0x80000000u;

class Bytes {
public:
    explicit Bytes(const std::vector<unsigned char>& file) : m_file(file) {}

    // Subtracting from the file size instead of adding to the offset keeps the check from
    // wrapping: in a file of 10 bytes, offset 8 takes size 2 but not 3.
    bool Fits(std::size_t offset, std::size_t size) const {
        return offset <= m_file.size() && size <= m_file.size() - offset;
    }
    bool U16(std::size_t offset, std::uint16_t& value) const {
        if (!Fits(offset, 2)) return false;
        value = static_cast<std::uint16_t>(m_file[offset] | (m_file[offset + 1] << 8));
        return true;
    }
    bool U32(std::size_t offset, std::uint32_t& value) const {
        if (!Fits(offset, 4)) return false;
        value = 0;
        // The lowest byte comes first in the file, so the loop starts at the last one: 78 56 34 12
        // reads as 0x12345678.
        for (int i = 3; i >= 0; --i) value = (value << 8) | m_file[offset + i];
        return true;
    }

private:
    // Held by reference, so the vector must outlive this object.
    const std::vector<unsigned char>& m_file;
};

// Where the resource directory lies in the file, and how its addresses
// (relative to the image) map to file offsets.
struct ResourceSection {
    std::uint32_t directoryRva = 0;
    std::uint32_t sectionRva = 0;
    std::uint32_t sectionFileOffset = 0;
    std::uint32_t sectionFileSize = 0;

    // Meant for addresses inside the section, as the subtraction is unsigned. With sectionRva
    // 0x5000 and sectionFileOffset 0x2000, address 0x5120 gives 0x2120.
    std::size_t FileOffsetOf(std::uint32_t rva) const { return rva - sectionRva + sectionFileOffset; }
    // The first comparison guards the subtractions after it, which would wrap for an address below
    // the section.
    bool Holds(std::uint32_t rva, std::uint32_t size) const {
        return rva >= sectionRva && rva - sectionRva <= sectionFileSize &&
               size <= sectionFileSize - (rva - sectionRva);
    }
    std::size_t DirectoryFileOffset() const { return FileOffsetOf(directoryRva); }
};

bool LocateResourceSection(const Bytes& bytes, const PeImageInfo& info, ResourceSection& section) {
    if (!bytes.U32(info.ntHeadersOffset + kResourceDirectoryEntry, section.directoryRva) ||
        section.directoryRva == 0) {
        return false;
    }
    const std::size_t table = info.ntHeadersOffset + kSectionTableOffset;
    for (std::uint16_t i = 0; i < info.numberOfSections; ++i) {
        const std::size_t header = table + i * kSectionHeaderSize;
        std::uint32_t virtualSize = 0, rva = 0, rawSize = 0, rawOffset = 0;
        if (!bytes.U32(header + 8, virtualSize) || !bytes.U32(header + 12, rva) ||
            !bytes.U32(header + 16, rawSize) || !bytes.U32(header + 20, rawOffset)) {
            return false;
        }
        // Compared with the section's size in the file, not in memory, so that the directory's
        // start has file bytes behind it.
        if (section.directoryRva >= rva && section.directoryRva - rva < rawSize) {
            section.sectionRva = rva;
            section.sectionFileOffset = rawOffset;
            section.sectionFileSize = rawSize;
            // The whole section must lie in the file, because Holds later checks the data against
            // the section alone.
            return bytes.Fits(rawOffset, rawSize);
        }
    }
    return false;
}

bool NameEquals(const std::vector<unsigned char>& file, const Bytes& bytes, std::size_t stringOffset,
                const std::string& wanted, FileRange& characters) {
    std::uint16_t length = 0;
    // The stored length counts UTF-16 characters, not bytes, hence the doubling for the bounds
    // check.
    if (!bytes.U16(stringOffset, length) || length != wanted.size() ||
        !bytes.Fits(stringOffset + 2, std::size_t(length) * 2)) {
        return false;
    }
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const unsigned char low = file[stringOffset + 2 + 2 * i];
        const unsigned char high = file[stringOffset + 3 + 2 * i];
        // A character with a nonzero high byte never matches, since each wanted character is a
        // single byte.
        if (high != 0 || std::toupper(low) != std::toupper(static_cast<unsigned char>(wanted[i]))) {
            return false;
        }
    }
    // The range leaves out the length field: a name of three characters stored at 0x300 gives
    // offset 0x302 and size 6.
    characters.offset = stringOffset + 2;
    characters.size = std::size_t(length) * 2;
    return true;
}

// Walks one directory level: calls match(name field, offset field) per entry
// until it answers true.
template <typename Match>
bool FindEntry(const Bytes& bytes, std::size_t directory, Match match) {
    std::uint16_t named = 0, numbered = 0;
    if (!bytes.U16(directory + 12, named) || !bytes.U16(directory + 14, numbered)) return false;
    // Named and numbered entries form one array, so the counts are added; entry 1 starts at
    // directory + 24.
    for (std::size_t i = 0; i < std::size_t(named) + numbered; ++i) {
        const std::size_t entry = directory + kDirectoryHeaderSize + i * kDirectoryEntrySize;
        std::uint32_t name = 0, target = 0;
        if (!bytes.U32(entry, name) || !bytes.U32(entry + 4, target)) return false;
        if (match(name, target)) return true;
    }
    return false;
}

}  // namespace

bool FindNamedTypeResource(const std::vector<unsigned char>& file, const std::string& typeName,
                           std::uint16_t id, NamedTypeResource& found) {
    PeImageInfo info;
    if (ParsePeImage(file.data(), file.size(), info) != PeImageError::None) return false;
    const Bytes bytes(file);
    ResourceSection section;
    if (!LocateResourceSection(bytes, info, section)) return false;
    const std::size_t root = section.DirectoryFileOffset();

    std::uint32_t typeDirectory = 0;
    const bool typeFound = FindEntry(bytes, root, [&](std::uint32_t name, std::uint32_t target) {
        if (!(name & kHighBit) || !(target & kHighBit)) return false;
        // The low 31 bits are the name's offset from the root: 0x80000120 means root + 0x120. A
        // match fills typeNameCharacters at once, so found is complete only when the whole lookup
        // returns true.
        if (!NameEquals(file, bytes, root + (name & ~kHighBit), typeName, found.typeNameCharacters)) {
            return false;
        }
        typeDirectory = target & ~kHighBit;
        return true;
    });
    if (!typeFound) return false;

    std::uint32_t languageDirectory = 0;
    const bool idFound =
        FindEntry(bytes, root + typeDirectory, [&](std::uint32_t name, std::uint32_t target) {
            // A clear high bit in the name marks a number; a set one in the target marks another
            // directory below.
            if ((name & kHighBit) || name != id || !(target & kHighBit)) return false;
            languageDirectory = target & ~kHighBit;
            return true;
        });
    if (!idFound) return false;

    std::uint32_t dataEntry = 0;
    const bool languageFound =
        FindEntry(bytes, root + languageDirectory, [&](std::uint32_t, std::uint32_t target) {
            // Here the target must be a data entry, so its high bit is clear; the first such entry
            // wins, whatever its language.
            if (target & kHighBit) return false;
            dataEntry = target;
            return true;
        });
    if (!languageFound) return false;

    std::uint32_t dataRva = 0, dataSize = 0;
    // The entry's address is relative to the image, so it goes through the section mapping instead
    // of being added to root.
    if (!bytes.U32(root + dataEntry, dataRva) || !bytes.U32(root + dataEntry + 4, dataSize) ||
        !section.Holds(dataRva, dataSize)) {
        return false;
    }
    found.data.offset = section.FileOffsetOf(dataRva);
    found.data.size = dataSize;
    return true;
}

}  // namespace e2e
