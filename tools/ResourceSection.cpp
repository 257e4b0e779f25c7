/*
 * Reads the resource section of a PE32 file into a tree of types, entries and languages, and
 * writes a changed tree back into a new file image. ReadLayout gathers the header fields that both
 * directions need. TreeReader walks the directories, PutResource and RemoveResource edit the tree
 * without disturbing its order, and SectionWriter lays it out again from sizes that Plan has
 * summed beforehand. ReplaceResourceSection joins the new section to the kept front of the file
 * and moves the relocations behind it. Reading and replacing report a failure by false and a
 * sentence in problem.
 */
#include "tools/ResourceSection.h"

#include <algorithm>

#include "tools/ByteView.h"
#include "tools/PeImage.h"

namespace {

// The PE headers' offsets are app/PeLayout.h's; these are the largest file
// alignment and the resource section's own tables.
constexpr std::uint32_t kLargestFileAlignment = 0x10000;

constexpr std::uint32_t kDirectoryHeaderSize = 16;
constexpr std::uint32_t kDirectoryEntrySize = 8;
constexpr std::uint32_t kDataEntrySize = 16;
// Has two uses in a directory entry: in the name field it marks an offset to text instead of a
// number, and in the target field it marks a subdirectory instead of a data entry. The other 31
// bits are then an offset from the section's start.
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::uint32_t kDataAlignment = 8;

// Rounds up to a multiple: 0x1201 at 0x200 gives 0x1400, and 0x1400 stays as it is. The alignment
// must not be zero; ReadLayout refuses such files before either alignment of theirs is used here.
std::uint32_t AlignUp(std::uint64_t value, std::uint32_t alignment) {
    return static_cast<std::uint32_t>((value + alignment - 1) / alignment * alignment);
}

// Neither this nor PutU32 checks the range, so the caller must have sized the buffer to hold the
// whole value.
void PutU16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
    bytes[offset] = static_cast<unsigned char>(value);
    bytes[offset + 1] = static_cast<unsigned char>(value >> 8);
}

void PutU32(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

// The caller gets no sign of a failed read, so this is for offsets already known to lie inside the
// file.
std::uint32_t U32At(const Bytes& bytes, std::uint64_t offset) {
    std::uint32_t value = 0;
    ByteView(bytes.data(), bytes.size()).ReadU32(offset, value);
    return value;
}

struct SectionHeader {
    // File offset of the header itself, kept so that ReplaceResourceSection can patch its fields
    // in place.
    std::uint32_t headerOffset = 0;
    std::uint32_t virtualSize = 0;
    std::uint32_t virtualAddress = 0;
    std::uint32_t sizeOfRawData = 0;
    std::uint32_t pointerToRawData = 0;
};

// What the resource rewrite needs of the headers; ParsePeImage has checked
// that the section table and every section's data lie inside the file.
struct ImageLayout {
    PeImageInfo info;
    std::uint32_t optionalHeader = 0;
    std::uint32_t sectionAlignment = 0;
    std::uint32_t fileAlignment = 0;
    std::uint32_t directoryCount = 0;
    std::uint32_t resourceAddress = 0;
    std::uint32_t resourceSize = 0;
    std::uint32_t relocationAddress = 0;
    std::uint32_t relocationSize = 0;
    std::vector<SectionHeader> sections;

    // File offset of a data directory's entry: its address is stored there and its size 4 bytes
    // further on.
    std::uint32_t DirectoryField(std::size_t index) const {
        return static_cast<std::uint32_t>(optionalHeader + kDataDirectoriesField + index * kDataDirectorySize);
    }
};

bool ReadLayout(const Bytes& file, ImageLayout& layout, std::string& problem) {
    const PeImageError error = ParsePeImage(file.data(), file.size(), layout.info);
    if (error != PeImageError::None) {
        problem = std::string("not a readable PE32 executable: ") + DescribePeImageError(error);
        return false;
    }
    layout.optionalHeader = layout.info.ntHeadersOffset + static_cast<std::uint32_t>(kOptionalHeaderOffset);
    layout.sectionAlignment = U32At(file, layout.optionalHeader + kSectionAlignmentField);
    layout.fileAlignment = U32At(file, layout.optionalHeader + kFileAlignmentField);
    layout.directoryCount = U32At(file, layout.optionalHeader + kNumberOfRvaAndSizesField);
    // The file alignment is at most 64 KiB (PE format, "Optional Header
    // Windows-Specific Fields"); a larger one would make every rewritten
    // section that large.
    const bool powersOfTwo = layout.fileAlignment != 0 && layout.fileAlignment <= kLargestFileAlignment &&
                             (layout.fileAlignment & (layout.fileAlignment - 1)) == 0 &&
                             layout.sectionAlignment >= layout.fileAlignment &&
                             (layout.sectionAlignment & (layout.sectionAlignment - 1)) == 0;
    // A power of two shares no bit with the number below it: 0x200 & 0x1FF is 0, while 0x300 &
    // 0x2FF is 0x200. As the section alignment is at least the file alignment, it cannot be zero
    // either.
    if (!powersOfTwo) {
        problem = "the section and file alignments are not the powers of two a PE image has";
        return false;
    }
    // The count must exceed the highest directory index used here. With fewer directories, the
    // entries read below would not be directories at all.
    if (layout.directoryCount <= kBaseRelocationDirectory) {
        problem = "the optional header has too few data directories";
        return false;
    }
    layout.resourceAddress = U32At(file, layout.DirectoryField(kResourceDirectory));
    layout.resourceSize = U32At(file, layout.DirectoryField(kResourceDirectory) + 4);
    layout.relocationAddress = U32At(file, layout.DirectoryField(kBaseRelocationDirectory));
    layout.relocationSize = U32At(file, layout.DirectoryField(kBaseRelocationDirectory) + 4);
    const std::uint32_t table = layout.info.ntHeadersOffset + static_cast<std::uint32_t>(kSectionTableOffset);
    for (std::uint16_t i = 0; i < layout.info.numberOfSections; ++i) {
        SectionHeader section;
        section.headerOffset = table + i * static_cast<std::uint32_t>(kSectionHeaderSize);
        section.virtualSize = U32At(file, section.headerOffset + kVirtualSizeField);
        section.virtualAddress = U32At(file, section.headerOffset + kVirtualAddressField);
        section.sizeOfRawData = U32At(file, section.headerOffset + kSizeOfRawDataField);
        section.pointerToRawData = U32At(file, section.headerOffset + kPointerToRawDataField);
        layout.sections.push_back(section);
    }
    return true;
}

// Finds the section that starts exactly at the address; an address in the middle of one does not
// match. Zero stands for an absent directory and gives -1, even if a section header holds address
// zero.
int SectionAt(const ImageLayout& layout, std::uint32_t address) {
    for (std::size_t i = 0; i < layout.sections.size(); ++i) {
        if (address != 0 && layout.sections[i].virtualAddress == address) return static_cast<int>(i);
    }
    return -1;
}

// Reads the three directory levels below the section's root. Every offset is
// checked against the section, and the data of all entries together may not
// exceed the section: a directory that names one datum many times over is
// refused rather than copied many times over.
class TreeReader {
public:
    TreeReader(const Bytes& file, const SectionHeader& section)
        : m_file(file.data(), file.size()), m_section(section) {}

    // Goes down exactly three levels, from the root directory at section offset 0, and adds a node
    // to its parent once its own children are complete. After a failure the tree may hold the
    // types read until then, so the caller must not use it.
    bool Read(ResourceTree& tree, std::string& problem) {
        std::vector<std::pair<ResourceName, std::uint32_t>> types;
        if (!ReadDirectory(0, true, types, problem)) return false;
        for (const auto& type : types) {
            ResourceType node;
            node.type = type.first;
            std::vector<std::pair<ResourceName, std::uint32_t>> entries;
            if (!ReadDirectory(type.second, true, entries, problem)) return false;
            for (const auto& entry : entries) {
                ResourceEntry leaf;
                leaf.name = entry.first;
                std::vector<std::pair<ResourceName, std::uint32_t>> languages;
                if (!ReadDirectory(entry.second, false, languages, problem)) return false;
                for (const auto& language : languages) {
                    ResourceLanguage datum;
                    // The id is valid here because ReadDirectory refuses a language given as text.
                    datum.language = language.first.id;
                    if (!ReadData(language.second, datum, problem)) return false;
                    leaf.languages.push_back(datum);
                }
                node.entries.push_back(leaf);
            }
            tree.types.push_back(node);
        }
        return true;
    }

private:
    bool Fail(std::string& problem, const std::string& what) {
        problem = "the resource directory is damaged: " + what;
        return false;
    }

    bool InSection(std::uint64_t offset, std::uint64_t length) const {
        // Compares with the space that is left instead of adding, so a huge length cannot wrap
        // around. In a section of 0x200 bytes, 16 bytes at 0x1F8 are refused because 8 are left.
        return offset <= m_section.sizeOfRawData && length <= m_section.sizeOfRawData - offset;
    }

    std::uint64_t FileOffset(std::uint64_t sectionOffset) const { return m_section.pointerToRawData + sectionOffset; }

    // Decodes the name field of an entry: 0x0000000E is the number 14, and 0x80000120 is text at
    // section offset 0x120. The text is a 16-bit count followed by that many 16-bit units, without
    // a terminating zero.
    bool ReadName(std::uint32_t field, ResourceName& name, std::string& problem) {
        if ((field & kHighBit) == 0) {
            if (field > 0xFFFF) return Fail(problem, "an entry number is larger than 16 bits");
            name.id = static_cast<std::uint16_t>(field);
            return true;
        }
        const std::uint32_t offset = field & ~kHighBit;
        std::uint16_t length = 0;
        if (!InSection(offset, 2)) return Fail(problem, "a name lies outside the section");
        m_file.ReadU16(FileOffset(offset), length);
        // The count is in units of two bytes, hence the doubling. The two bytes of the count
        // itself were checked above.
        if (!InSection(offset + 2u, 2u * length)) return Fail(problem, "a name runs past the section");
        name.isText = true;
        for (std::uint16_t i = 0; i < length; ++i) {
            std::uint16_t unit = 0;
            m_file.ReadU16(FileOffset(offset + 2u + 2u * i), unit);
            name.text.push_back(static_cast<char16_t>(unit));
        }
        return true;
    }

    // wantSubdirectories: the first two levels lead to directories, the last to data.
    bool ReadDirectory(std::uint32_t offset, bool wantSubdirectories,
                       std::vector<std::pair<ResourceName, std::uint32_t>>& children, std::string& problem) {
        if (!InSection(offset, kDirectoryHeaderSize)) return Fail(problem, "a directory lies outside the section");
        std::uint16_t named = 0;
        std::uint16_t numbered = 0;
        m_file.ReadU16(FileOffset(offset + 12u), named);
        m_file.ReadU16(FileOffset(offset + 14u), numbered);
        // The header counts named and numbered entries separately, but they form one array. The
        // sum needs 32 bits, since two 16-bit counts can add up to more than 65535.
        const std::uint32_t count = static_cast<std::uint32_t>(named) + numbered;
        if (!InSection(offset + kDirectoryHeaderSize, static_cast<std::uint64_t>(count) * kDirectoryEntrySize)) {
            return Fail(problem, "a directory's entries run past the section");
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint64_t entry = FileOffset(offset + kDirectoryHeaderSize + i * kDirectoryEntrySize);
            std::uint32_t nameField = 0;
            std::uint32_t target = 0;
            m_file.ReadU32(entry, nameField);
            m_file.ReadU32(entry + 4, target);
            ResourceName name;
            if (!ReadName(nameField, name, problem)) return false;
            // The high bit must suit the level. This keeps ReadData from taking a directory for a
            // data entry, and a data entry from being walked as a directory.
            if (((target & kHighBit) != 0) != wantSubdirectories) {
                return Fail(problem, "the directory does not have the three levels type, name, language");
            }
            if (!wantSubdirectories && name.isText) return Fail(problem, "a language is given by name");
            // The marker bit is removed, so the next level receives a plain section offset.
            children.emplace_back(name, target & ~kHighBit);
        }
        return true;
    }

    // A data entry gives its data by image address, unlike the directories, which use section
    // offsets. With the section at address 0x5000 and file offset 0x3000, an address of 0x5120
    // means section offset 0x120 and file offset 0x3120.
    bool ReadData(std::uint32_t offset, ResourceLanguage& datum, std::string& problem) {
        if (!InSection(offset, kDataEntrySize)) return Fail(problem, "a data entry lies outside the section");
        std::uint32_t address = 0;
        std::uint32_t size = 0;
        m_file.ReadU32(FileOffset(offset), address);
        m_file.ReadU32(FileOffset(offset + 4u), size);
        m_file.ReadU32(FileOffset(offset + 8u), datum.codePage);
        // The first comparison must come first: an address below the section would wrap around in
        // the subtraction.
        if (address < m_section.virtualAddress || !InSection(address - m_section.virtualAddress, size)) {
            return Fail(problem, "a resource's data lies outside the section");
        }
        // Summed over the whole tree, not per type. Data that do not overlap cannot add up to more
        // than the section that holds them.
        m_nDataTotal += size;
        if (m_nDataTotal > m_section.sizeOfRawData) return Fail(problem, "the resources' data overlap");
        const std::uint64_t start = FileOffset(address - m_section.virtualAddress);
        datum.data.assign(m_file.Data() + start, m_file.Data() + start + size);
        return true;
    }

    ByteView m_file;
    SectionHeader m_section;
    std::uint64_t m_nDataTotal = 0;
};

// The directory has to begin a section, because the rewrite replaces that section as a whole and
// the reader takes the section's start as offset zero.
bool FindResourceSection(const ImageLayout& layout, int& index, std::string& problem) {
    index = SectionAt(layout, layout.resourceAddress);
    if (index < 0) {
        problem = layout.resourceAddress == 0 ? "the file has no resources"
                                              : "the resource directory does not start a section of its own";
        return false;
    }
    return true;
}

// Sorted the way the system searches a directory: names first, then numbers.
struct DirectoryPlan {
    std::uint32_t directoriesSize = 0;
    // A count, while the other two fields are bytes; SectionWriter multiplies it by the size of a
    // data entry.
    std::uint32_t dataEntries = 0;
    std::uint32_t namesSize = 0;
};

// Two bytes for the count and two for each unit, so a name of four letters takes 10 bytes. Numbers
// are stored in the entry itself and take no room here.
void AddName(const ResourceName& name, DirectoryPlan& plan) {
    if (name.isText) plan.namesSize += 2 + 2 * static_cast<std::uint32_t>(name.text.size());
}

// Must count exactly what SectionWriter::Write puts out, or the regions would run into each other.
// A tree of one type, one entry and one language needs three directories of 16 + 8 bytes, 72 in
// all, and one data entry.
DirectoryPlan Plan(const ResourceTree& tree) {
    DirectoryPlan plan;
    plan.directoriesSize = kDirectoryHeaderSize + kDirectoryEntrySize * static_cast<std::uint32_t>(tree.types.size());
    for (const ResourceType& type : tree.types) {
        AddName(type.type, plan);
        plan.directoriesSize += kDirectoryHeaderSize + kDirectoryEntrySize * static_cast<std::uint32_t>(type.entries.size());
        for (const ResourceEntry& entry : type.entries) {
            AddName(entry.name, plan);
            const std::uint32_t languages = static_cast<std::uint32_t>(entry.languages.size());
            plan.directoriesSize += kDirectoryHeaderSize + kDirectoryEntrySize * languages;
            plan.dataEntries += languages;
        }
    }
    return plan;
}

// Fills one buffer that has four regions in this order: directories, data entries, names, data. A
// cursor per region moves forward as pieces are placed, so offsets are known before later regions
// are filled. Since the cursors are not reset, Write is meant to be called once.
class SectionWriter {
public:
    SectionWriter(const ResourceTree& tree, std::uint32_t sectionAddress) : m_tree(tree), m_nAddress(sectionAddress) {
        const DirectoryPlan plan = Plan(tree);
        m_nNextDirectory = 0;
        // For a tree with one numbered resource of 5 bytes, the data entry starts at 72, names and
        // data both at 88, and the buffer ends at 96.
        m_nNextDataEntry = plan.directoriesSize;
        m_nNextName = m_nNextDataEntry + plan.dataEntries * kDataEntrySize;
        m_nNextData = AlignUp(m_nNextName + plan.namesSize, kDataAlignment);
        std::uint64_t end = m_nNextData;
        for (const ResourceType& type : tree.types) {
            for (const ResourceEntry& entry : type.entries) {
                // Repeats the steps by which PutData moves its cursor, rounding after every datum;
                // a change to one needs the same change in the other.
                for (const ResourceLanguage& language : entry.languages) end = AlignUp(end + language.data.size(), kDataAlignment);
            }
        }
        // The zeros also serve as content: TakeDirectory, PutEntry and PutData write just the
        // fields they need, and the remaining header fields and the padding stay zero.
        m_bytes.assign(static_cast<std::size_t>(end), 0);
    }

    // Writes the nodes in the order the tree has them and does not sort. Named entries must
    // already stand before numbered ones, because a directory stores just how many there are of
    // each.
    Bytes Write() {
        // Reserves the header together with its entries, so the entries can be filled in one by
        // one while child directories are placed behind them.
        const std::uint32_t root = TakeDirectory(static_cast<std::uint32_t>(m_tree.types.size()), CountNamed(m_tree.types));
        std::uint32_t index = 0;
        for (const ResourceType& type : m_tree.types) {
            const std::uint32_t entries = TakeDirectory(static_cast<std::uint32_t>(type.entries.size()), CountNamed(type.entries));
            PutEntry(root, index++, type.type, entries | kHighBit);
            std::uint32_t entryIndex = 0;
            for (const ResourceEntry& entry : type.entries) {
                const std::uint32_t languages = TakeDirectory(static_cast<std::uint32_t>(entry.languages.size()), 0);
                PutEntry(entries, entryIndex++, entry.name, languages | kHighBit);
                std::uint32_t languageIndex = 0;
                for (const ResourceLanguage& language : entry.languages) {
                    ResourceName number;
                    number.id = language.language;
                    // PutData's offset goes in without the high bit, which marks it as a data
                    // entry. The two levels above set that bit on their targets.
                    PutEntry(languages, languageIndex++, number, PutData(language));
                }
            }
        }
        return m_bytes;
    }

private:
    static std::uint16_t CountNamed(const std::vector<ResourceType>& types) {
        std::uint16_t count = 0;
        for (const ResourceType& type : types) count = static_cast<std::uint16_t>(count + (type.type.isText ? 1 : 0));
        return count;
    }
    static std::uint16_t CountNamed(const std::vector<ResourceEntry>& entries) {
        std::uint16_t count = 0;
        for (const ResourceEntry& entry : entries) count = static_cast<std::uint16_t>(count + (entry.name.isText ? 1 : 0));
        return count;
    }

    // Claims room for one directory and returns its section offset. named must not exceed count,
    // as the difference is stored as the number of numbered entries.
    std::uint32_t TakeDirectory(std::uint32_t count, std::uint16_t named) {
        const std::uint32_t offset = m_nNextDirectory;
        PutU16(m_bytes, offset + 12, named);
        PutU16(m_bytes, offset + 14, static_cast<std::uint16_t>(count - named));
        m_nNextDirectory += kDirectoryHeaderSize + kDirectoryEntrySize * count;
        return offset;
    }

    void PutEntry(std::uint32_t directory, std::uint32_t index, const ResourceName& name, std::uint32_t target) {
        const std::uint32_t entry = directory + kDirectoryHeaderSize + index * kDirectoryEntrySize;
        // Text goes to the names region and leaves its marked offset here; a number is stored
        // directly.
        PutU32(m_bytes, entry, name.isText ? PutName(name) | kHighBit : name.id);
        PutU32(m_bytes, entry + 4, target);
    }

    std::uint32_t PutName(const ResourceName& name) {
        const std::uint32_t offset = m_nNextName;
        PutU16(m_bytes, offset, static_cast<std::uint16_t>(name.text.size()));
        for (std::size_t i = 0; i < name.text.size(); ++i) {
            PutU16(m_bytes, offset + 2 + 2 * i, static_cast<std::uint16_t>(name.text[i]));
        }
        m_nNextName += 2 + 2 * static_cast<std::uint32_t>(name.text.size());
        return offset;
    }

    std::uint32_t PutData(const ResourceLanguage& language) {
        const std::uint32_t entry = m_nNextDataEntry;
        // An image address, not a section offset: with the section at 0x5000, data at offset 88
        // are recorded as 0x5058. A section built for one address is therefore wrong at any other.
        PutU32(m_bytes, entry, m_nAddress + m_nNextData);
        PutU32(m_bytes, entry + 4, static_cast<std::uint32_t>(language.data.size()));
        PutU32(m_bytes, entry + 8, language.codePage);
        std::copy(language.data.begin(), language.data.end(), m_bytes.begin() + m_nNextData);
        m_nNextData = AlignUp(static_cast<std::uint64_t>(m_nNextData) + language.data.size(), kDataAlignment);
        m_nNextDataEntry += kDataEntrySize;
        return entry;
    }

    // Held by reference, so the tree must outlive the writer and must not change between
    // construction and Write, as the buffer was sized from it.
    const ResourceTree& m_tree;
    std::uint32_t m_nAddress;
    std::uint32_t m_nNextDirectory = 0;
    std::uint32_t m_nNextDataEntry = 0;
    std::uint32_t m_nNextName = 0;
    std::uint32_t m_nNextData = 0;
    Bytes m_bytes;
};

// Base relocations patch pages of the image; none may lie in the two
// sections that move or change.
bool RelocationsAvoid(const Bytes& file, const SectionHeader& relocations, std::uint32_t directorySize,
                      std::uint32_t from, std::string& problem) {
    const ByteView view(file.data(), file.size());
    std::uint64_t offset = 0;
    // A block starts with its page address and its size, 8 bytes that the size includes. Both the
    // directory's size and the section's raw data limit the walk, so a block header is not read
    // from beyond either.
    while (offset + 8 <= directorySize && offset + 8 <= relocations.sizeOfRawData) {
        std::uint32_t page = 0;
        std::uint32_t blockSize = 0;
        view.ReadU32(static_cast<std::uint64_t>(relocations.pointerToRawData) + offset, page);
        view.ReadU32(static_cast<std::uint64_t>(relocations.pointerToRawData) + offset + 4, blockSize);
        // A block size of zero ends the list; going on would leave offset where it is and loop for
        // ever.
        if (blockSize == 0) break;
        if (blockSize < 8) {
            problem = "the base relocations are damaged";
            return false;
        }
        // The caller has checked that earlier sections end at or before from, so a page from there
        // on belongs to the resources or to what follows them.
        if (page >= from) {
            problem = "base relocations patch the resource section, so it cannot be rewritten";
            return false;
        }
        offset += blockSize;
    }
    return true;
}

}  // namespace

// Compares the whole name without regard to ASCII case: a stored "Icon" matches "ICON" but not
// "ICONS" or "ICO". A numbered name does not match, even if name spells its digits.
bool ResourceName::Is(const char* name) const {
    if (!isText) return false;
    std::size_t i = 0;
    for (; name[i] != 0; ++i) {
        if (i >= text.size()) return false;
        char16_t a = text[i];
        // Through unsigned char, so that a byte above 0x7F does not turn negative and widen to a
        // different unit.
        char16_t b = static_cast<unsigned char>(name[i]);
        if (a >= u'a' && a <= u'z') a = static_cast<char16_t>(a - u'a' + u'A');
        if (b >= u'a' && b <= u'z') b = static_cast<char16_t>(b - u'a' + u'A');
        if (a != b) return false;
    }
    return i == text.size();
}

// Text for messages: a number as its digits, a name in quotes with a question mark for every unit
// outside ASCII.
std::string ResourceName::Describe() const {
    if (!isText) return std::to_string(id);
    std::string ascii = "\"";
    for (char16_t unit : text) ascii += unit < 0x80 ? static_cast<char>(unit) : '?';
    return ascii + "\"";
}

ResourceName NumberedType(std::uint16_t id) {
    ResourceName name;
    name.id = id;
    return name;
}

namespace {

char16_t UpperAscii(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// The order of a resource directory's entries.
bool ComesBefore(const ResourceName& a, const ResourceName& b) {
    // With both rules, the names "b" and "C" come first in that order, then the numbers 3 and 14.
    // The case of ASCII letters does not count.
    if (a.isText != b.isText) return a.isText;
    if (!a.isText) return a.id < b.id;
    return std::lexicographical_compare(a.text.begin(), a.text.end(), b.text.begin(), b.text.end(),
                                        [](char16_t x, char16_t y) { return UpperAscii(x) < UpperAscii(y); });
}

// Derived from ComesBefore, so that the place PutResource finds and the match it tests there
// cannot disagree. Names that differ just in ASCII case are the same.
bool SameName(const ResourceName& a, const ResourceName& b) {
    return !ComesBefore(a, b) && !ComesBefore(b, a);
}

}  // namespace

void PutResource(ResourceTree& tree, const ResourceName& type, std::uint16_t id, std::uint16_t language,
                 const Bytes& data) {
    // At each level the walk stops at the first node that does not come before the wanted one; it
    // is either the match or the place to insert. This relies on the level being in order already.
    auto typeAt = tree.types.begin();
    while (typeAt != tree.types.end() && ComesBefore(typeAt->type, type)) ++typeAt;
    if (typeAt == tree.types.end() || !SameName(typeAt->type, type)) {
        ResourceType added;
        added.type = type;
        // The iterator is taken from insert because the insertion may move the vector's storage
        // and invalidate the old one.
        typeAt = tree.types.insert(typeAt, added);
    }
    ResourceName name;
    name.id = id;
    auto entryAt = typeAt->entries.begin();
    while (entryAt != typeAt->entries.end() && ComesBefore(entryAt->name, name)) ++entryAt;
    if (entryAt == typeAt->entries.end() || !SameName(entryAt->name, name)) {
        ResourceEntry added;
        added.name = name;
        entryAt = typeAt->entries.insert(entryAt, added);
    }
    auto languageAt = entryAt->languages.begin();
    while (languageAt != entryAt->languages.end() && languageAt->language < language) ++languageAt;
    if (languageAt == entryAt->languages.end() || languageAt->language != language) {
        ResourceLanguage added;
        added.language = language;
        languageAt = entryAt->languages.insert(languageAt, added);
    }
    // Replaces the data of this language alone. Other languages of the entry stay, and a language
    // that was already there keeps its code page.
    languageAt->data = data;
}

// Removes the entry with all its languages; a type or number that is not there changes nothing.
void RemoveResource(ResourceTree& tree, const ResourceName& type, std::uint16_t id) {
    for (auto typeAt = tree.types.begin(); typeAt != tree.types.end(); ++typeAt) {
        if (!SameName(typeAt->type, type)) continue;
        auto& entries = typeAt->entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [id](const ResourceEntry& entry) { return entry.name.Is(id); }),
                      entries.end());
        // Drops the emptied type so that no directory without entries is written. This ends the
        // use of typeAt and entries, and the return below keeps the loop from stepping on.
        if (entries.empty()) tree.types.erase(typeAt);
        return;
    }
}

ResourceName NamedType(const char* asciiName) {
    ResourceName name;
    name.isText = true;
    for (const char* p = asciiName; *p != 0; ++p) name.text.push_back(static_cast<char16_t>(*p));
    return name;
}

// Returns the first match, or null. A text type is narrowed to char to use the comparison of Is,
// so it should be an ASCII name, such as one NamedType makes from ASCII. The pointer holds until
// the tree's vectors change.
const ResourceEntry* ResourceTree::Find(const ResourceName& type, std::uint16_t id) const {
    for (const ResourceType& node : types) {
        const bool sameType = type.isText ? node.type.Is(std::string(type.text.begin(), type.text.end()).c_str())
                                          : node.type.Is(type.id);
        if (!sameType) continue;
        for (const ResourceEntry& entry : node.entries) {
            if (entry.name.Is(id)) return &entry;
        }
    }
    return nullptr;
}

ResourceEntry* ResourceTree::Find(const ResourceName& type, std::uint16_t id) {
    // The cast to const picks the other overload; without it this would call itself. Removing
    // const afterwards is allowed because this object is not const here.
    return const_cast<ResourceEntry*>(static_cast<const ResourceTree*>(this)->Find(type, id));
}

// The tree is emptied before anything is checked, so its former content is lost even when the file
// is refused.
bool ReadResourceTree(const Bytes& file, ResourceTree& tree, std::string& problem) {
    tree.types.clear();
    ImageLayout layout;
    if (!ReadLayout(file, layout, problem)) return false;
    int index = -1;
    if (!FindResourceSection(layout, index, problem)) return false;
    TreeReader reader(file, layout.sections[static_cast<std::size_t>(index)]);
    return reader.Read(tree, problem);
}

// sectionAddress is the image address the section will have, since data entries record it. The
// result is not yet padded to the file alignment.
Bytes BuildResourceSection(const ResourceTree& tree, std::uint32_t sectionAddress) {
    return SectionWriter(tree, sectionAddress).Write();
}

// Checks everything first and touches out after the last possible refusal, so out keeps its
// content on failure. file is still read while out is being filled, so the two must be different
// objects. Bytes behind the rebuilt sections are not copied, and the CheckSum field is carried
// over as it was.
bool ReplaceResourceSection(const Bytes& file, const ResourceTree& tree, Bytes& out, std::string& problem) {
    ImageLayout layout;
    if (!ReadLayout(file, layout, problem)) return false;
    int index = -1;
    if (!FindResourceSection(layout, index, problem)) return false;
    const std::size_t count = layout.sections.size();
    const std::size_t resourceIndex = static_cast<std::size_t>(index);
    // True when exactly one section follows the resources and the relocation directory starts it.
    // That section can move, because its place is recorded in its own header and in the directory
    // entry, and both are rewritten below.
    const bool relocationsFollow = resourceIndex + 2 == count && layout.relocationSize != 0 &&
                                   SectionAt(layout, layout.relocationAddress) == static_cast<int>(count - 1);
    if (resourceIndex + 1 != count && !relocationsFollow) {
        problem = "the resource section is followed by other sections than the base relocations; only a "
                  "client whose resources come last (before the relocations) can be rebuilt";
        return false;
    }
    const SectionHeader& resources = layout.sections[resourceIndex];
    // The front of the file up to this offset is kept and its headers are patched there with
    // PutU32, so the whole section table has to lie inside it.
    if (resources.pointerToRawData < layout.info.sectionTableEnd) {
        problem = "the resource section's data lies in the headers";
        return false;
    }
    for (std::size_t i = 0; i < resourceIndex; ++i) {
        const SectionHeader& earlier = layout.sections[i];
        // An empty section counts too: its pointer must still lie inside
        // the part of the file that is kept.
        const bool dataBefore =
            static_cast<std::uint64_t>(earlier.pointerToRawData) + earlier.sizeOfRawData <= resources.pointerToRawData;
        // Growth of the resources goes upwards in the image as well as in the file, so nothing
        // that stays in place may lie above them in either.
        const bool addressBefore = static_cast<std::uint64_t>(earlier.virtualAddress) + earlier.virtualSize <= resources.virtualAddress;
        if (!dataBefore || !addressBefore) {
            problem = "an earlier section lies behind the resource section";
            return false;
        }
    }
    if (relocationsFollow && !RelocationsAvoid(file, layout.sections[count - 1], layout.relocationSize,
                                                 resources.virtualAddress, problem)) {
        return false;
    }

    const Bytes section = BuildResourceSection(tree, resources.virtualAddress);
    // File size and image size differ: 0x1234 bytes of resources at a file alignment of 0x200 take
    // 0x1400 bytes in the file, while VirtualSize stays 0x1234.
    const std::uint32_t rawSize = AlignUp(section.size(), layout.fileAlignment);
    std::uint64_t end = static_cast<std::uint64_t>(resources.pointerToRawData) + rawSize;
    std::uint64_t imageEnd = static_cast<std::uint64_t>(resources.virtualAddress) + section.size();
    if (relocationsFollow) {
        const SectionHeader& relocations = layout.sections[count - 1];
        end += relocations.sizeOfRawData;
        // The relocations start on the next section boundary. Resources at 0x5000 with 0x1234
        // bytes end at 0x6234; at an alignment of 0x1000 the relocations move to 0x7000, and with
        // a virtual size of 0x300 the image ends at 0x7300.
        imageEnd = AlignUp(imageEnd, layout.sectionAlignment) + static_cast<std::uint64_t>(relocations.virtualSize);
    }
    if (end > 0x7FFFFFFFu || imageEnd > 0x7FFFFFFFu) {
        problem = "the rebuilt image would be larger than 2 GiB";
        return false;
    }

    out.assign(file.begin(), file.begin() + resources.pointerToRawData);
    out.insert(out.end(), section.begin(), section.end());
    out.resize(static_cast<std::size_t>(resources.pointerToRawData) + rawSize, 0);
    PutU32(out, resources.headerOffset + kVirtualSizeField, static_cast<std::uint32_t>(section.size()));
    PutU32(out, resources.headerOffset + kSizeOfRawDataField, rawSize);
    PutU32(out, layout.DirectoryField(kResourceDirectory), resources.virtualAddress);
    PutU32(out, layout.DirectoryField(kResourceDirectory) + 4, static_cast<std::uint32_t>(section.size()));
    std::uint32_t initializedData = U32At(file, layout.optionalHeader + kSizeOfInitializedDataField);
    // The difference may wrap below zero when the section shrinks, yet the unsigned sum comes out
    // right: 0x3000 + (0x1000 - 0x1400) is 0x2C00. The relocations keep their raw size and need no
    // correction.
    initializedData += rawSize - resources.sizeOfRawData;
    if (relocationsFollow) {
        const SectionHeader& relocations = layout.sections[count - 1];
        const std::uint32_t movedTo = AlignUp(static_cast<std::uint64_t>(resources.virtualAddress) + section.size(),
                                              layout.sectionAlignment);
        // Taken before the insertion, while the end of out is still the place where the
        // relocations will start.
        const std::uint32_t movedData = static_cast<std::uint32_t>(out.size());
        // The blocks are copied unchanged: they name pages below the resource section, and those
        // have not moved.
        out.insert(out.end(), file.begin() + relocations.pointerToRawData,
                   file.begin() + relocations.pointerToRawData + relocations.sizeOfRawData);
        PutU32(out, relocations.headerOffset + kVirtualAddressField, movedTo);
        PutU32(out, relocations.headerOffset + kPointerToRawDataField, movedData);
        PutU32(out, layout.DirectoryField(kBaseRelocationDirectory), movedTo + (layout.relocationAddress - relocations.virtualAddress));
    }
    PutU32(out, layout.optionalHeader + kSizeOfInitializedDataField, initializedData);
    // The image size is a multiple of the section alignment: an end at 0x7300 is recorded as
    // 0x8000 when the alignment is 0x1000.
    PutU32(out, layout.optionalHeader + kSizeOfImageField, AlignUp(imageEnd, layout.sectionAlignment));
    return true;
}
