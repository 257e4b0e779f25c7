/*
 * Turns a file's bytes into the offsets of a PE32 image, or into the first fault met on the way.
 * ParsePeImage runs ReadHeaders and then ReadSectionTable, which relies on the header offset and
 * section count that the first one stored in the shared PeImageInfo. Range checks come before the
 * reads they cover, so many read results are not tested. UpdatePeChecksum parses the file again to
 * find its field and has to run after the last change to the bytes.
 */
#include "tools/PeImage.h"

#include "tools/ByteView.h"

namespace {

// File offsets in a PE image are 32-bit; the trailer's offset must be one too.
constexpr std::uint64_t kLargestFileOffset = 0xFFFFFFFFu;

PeImageError ReadHeaders(const ByteView& file, PeImageInfo& info) {
    if (!file.Contains(0, kNtHeadersOffsetField + 4)) return PeImageError::FileTooSmall;
    if (!file.HasBytes(0, "MZ", 2)) return PeImageError::NoDosSignature;
    file.ReadU32(kNtHeadersOffsetField, info.ntHeadersOffset);

    const std::uint64_t nt = info.ntHeadersOffset;
    // Covers the signature and the whole file header, so the reads up to SizeOfOptionalHeader
    // cannot fail. The optional header is not covered yet, which is why the read of its magic
    // below is tested.
    if (!file.Contains(nt, kFileHeaderOffset + kFileHeaderSize)) return PeImageError::NtHeadersOutsideFile;
    if (!file.HasBytes(nt, "PE\0\0", 4)) return PeImageError::NoPeSignature;

    const std::uint64_t fileHeader = nt + kFileHeaderOffset;
    file.ReadU16(fileHeader + kNumberOfSectionsField, info.numberOfSections);
    file.ReadU32(fileHeader + kPointerToSymbolTableField, info.pointerToSymbolTable);
    file.ReadU32(fileHeader + kNumberOfSymbolsField, info.numberOfSymbols);
    file.ReadU16(fileHeader + kSizeOfOptionalHeaderField, info.sizeOfOptionalHeader);
    if (info.numberOfSections == 0) return PeImageError::NoSections;
    // The program takes its section table at a fixed 248 bytes into the NT
    // headers; any other optional-header size would send it elsewhere.
    if (info.sizeOfOptionalHeader != kPe32OptionalHeaderSize) return PeImageError::OptionalHeaderNotPe32;

    const std::uint64_t optionalHeader = nt + kOptionalHeaderOffset;
    if (!file.ReadU16(optionalHeader, info.optionalHeaderMagic)) return PeImageError::NtHeadersOutsideFile;
    if (info.optionalHeaderMagic != kPe32Magic) return PeImageError::NotPe32Magic;
    // The whole optional header lies before the section table, so when the
    // table fits, the certificate entry does too.
    return PeImageError::None;
}

PeImageError ReadSectionTable(const ByteView& file, PeImageInfo& info) {
    // Summed in 64 bits because the header offset may be any 32-bit value. With the NT headers at
    // 128 and three sections the table starts at 376 and ends at 496.
    const std::uint64_t table = static_cast<std::uint64_t>(info.ntHeadersOffset) + kSectionTableOffset;
    const std::uint64_t tableSize = static_cast<std::uint64_t>(info.numberOfSections) * kSectionHeaderSize;
    if (!file.Contains(table, tableSize) || table + tableSize > kLargestFileOffset) {
        return PeImageError::SectionTableOutsideFile;
    }
    info.sectionTableEnd = static_cast<std::uint32_t>(table + tableSize);

    const std::uint64_t certificateEntry = info.ntHeadersOffset + kCertificateEntryOffset;
    file.ReadU32(certificateEntry, info.certificateTableOffset);
    file.ReadU32(certificateEntry + 4, info.certificateTableSize);

    // The last table entry need not lie last in the file. Ends of 0x400, 0xA00 and 0x800 give a
    // lastSectionEnd of 0x800 and an endOfSectionData of 0xA00.
    std::uint64_t endOfData = 0;
    std::uint64_t lastEnd = 0;
    for (std::uint16_t index = 0; index < info.numberOfSections; ++index) {
        const std::uint64_t header = table + static_cast<std::uint64_t>(index) * kSectionHeaderSize;
        std::uint32_t sizeOfRawData = 0;
        std::uint32_t pointerToRawData = 0;
        file.ReadU32(header + kSizeOfRawDataField, sizeOfRawData);
        file.ReadU32(header + kPointerToRawDataField, pointerToRawData);
        // 64-bit sum: a wrap-around in 32 bits would point the trailer into
        // the headers.
        const std::uint64_t end = static_cast<std::uint64_t>(pointerToRawData) + sizeOfRawData;
        if (end > file.Size() || end > kLargestFileOffset) return PeImageError::SectionDataOutsideFile;
        if (end > endOfData) endOfData = end;
        lastEnd = end;
    }
    info.lastSectionEnd = static_cast<std::uint32_t>(lastEnd);
    info.endOfSectionData = static_cast<std::uint32_t>(endOfData);
    return PeImageError::None;
}

}  // namespace

PeImageError ParsePeImage(const unsigned char* data, std::size_t size, PeImageInfo& info) {
    info = PeImageInfo();
    if (data == nullptr) return PeImageError::FileTooSmall;
    const ByteView file(data, size);
    const PeImageError headerError = ReadHeaders(file, info);
    if (headerError != PeImageError::None) return headerError;
    return ReadSectionTable(file, info);
}

const char* DescribePeImageError(PeImageError error) {
    switch (error) {
    case PeImageError::None: return "a readable PE32 image";
    case PeImageError::FileTooSmall: return "the file is too small to hold a DOS header";
    case PeImageError::NoDosSignature: return "the file does not start with \"MZ\"";
    case PeImageError::NtHeadersOutsideFile: return "the NT headers (e_lfanew) lie outside the file";
    case PeImageError::NoPeSignature: return "there is no \"PE\\0\\0\" signature at e_lfanew";
    case PeImageError::NoSections: return "the image has no sections";
    case PeImageError::OptionalHeaderNotPe32:
        return "SizeOfOptionalHeader is not 224, so the section table is not where a plain PE32 has it";
    case PeImageError::NotPe32Magic: return "the optional header is not that of a 32-bit (PE32) image";
    case PeImageError::SectionTableOutsideFile: return "the section table reaches past the end of the file";
    case PeImageError::SectionDataOutsideFile: return "a section's raw data reaches past the end of the file";
    }
    // Reached by a value that is no enumerator. The switch has no default, so a compiler can warn
    // when a newly added error has no sentence.
    return "unknown PE image error";
}

void UpdatePeChecksum(std::vector<unsigned char>& file) {
    PeImageInfo info;
    if (ParsePeImage(file.data(), file.size(), info) != PeImageError::None) return;
    const std::size_t field = static_cast<std::size_t>(info.ntHeadersOffset) + kCheckSumOffset;
    if (field + 4 > file.size()) return;
    const auto byteAt = [&](std::size_t offset) -> std::uint32_t {
        // The checksum field counts as zero, so a second run gives the same result. A byte past
        // the end is zero too, which completes the last word of a file of odd length.
        if (offset >= file.size() || (offset >= field && offset < field + 4)) return 0;
        return file[offset];
    };
    std::uint64_t sum = 0;
    for (std::size_t offset = 0; offset < file.size(); offset += 2) {
        sum += byteAt(offset) | (byteAt(offset + 1) << 8);
        // Folding at once keeps the sum within 16 bits: 0xFFFF plus 0x0002 is 0x10001, which folds
        // to 0x0002.
        sum = (sum & 0xFFFF) + (sum >> 16);
    }
    sum = (sum & 0xFFFF) + (sum >> 16);
    // The length is added without folding, so the result can exceed 16 bits: a sum of 0xF000 and a
    // length of 0x5000 give 0x14000.
    const std::uint32_t checksum = static_cast<std::uint32_t>(sum + file.size());
    for (int i = 0; i < 4; ++i) file[field + i] = static_cast<unsigned char>(checksum >> (8 * i));
}
