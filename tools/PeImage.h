// The few facts of a 32-bit PE file that the address trailer depends on, read
// from the file's bytes with every access checked against the buffer, so any
// bytes at all give either these facts or a defined error.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/PeLayout.h"

// The tools read no executable larger than this: a client with its skin
// package is a few MiB.
constexpr std::size_t kMaxExecutableFileSize = 256u * 1024u * 1024u;

enum class PeImageError {
    None,
    FileTooSmall,             // not even a DOS header
    NoDosSignature,           // does not start with "MZ"
    NtHeadersOutsideFile,     // e_lfanew points past the end, or the headers are cut off
    NoPeSignature,            // no "PE\0\0" at e_lfanew
    NoSections,               // NumberOfSections is 0
    OptionalHeaderNotPe32,    // SizeOfOptionalHeader is not 224: the section table is elsewhere
    NotPe32Magic,             // optional-header magic is not 0x10B
    SectionTableOutsideFile,  // the section table does not fit in the file
    SectionDataOutsideFile,   // a section's raw data reaches past the end of the file
};

// Where the program looks for its trailer and what stamping must respect.
// All offsets are file offsets.
struct PeImageInfo {
    std::uint32_t ntHeadersOffset = 0;      // e_lfanew
    std::uint16_t numberOfSections = 0;
    std::uint16_t sizeOfOptionalHeader = 0;
    std::uint16_t optionalHeaderMagic = 0;
    std::uint32_t pointerToSymbolTable = 0;  // COFF symbols of an unstripped image
    std::uint32_t numberOfSymbols = 0;
    std::uint32_t certificateTableOffset = 0;  // security directory, entry 4
    std::uint32_t certificateTableSize = 0;
    std::uint32_t sectionTableEnd = 0;      // first byte behind the last section header
    std::uint32_t lastSectionEnd = 0;       // PointerToRawData + SizeOfRawData of the last entry
    std::uint32_t endOfSectionData = 0;     // the largest such end over all entries

    bool HasCertificateTable() const {
        return certificateTableOffset != 0 || certificateTableSize != 0;
    }
};

// Reads data[0, size) and nothing else. On error, info holds the fields read
// before the fault was found and zeros for the rest.
PeImageError ParsePeImage(const unsigned char* data, std::size_t size, PeImageInfo& info);

// A sentence for an operator, naming what is wrong with the file.
const char* DescribePeImageError(PeImageError error);

// Writes the optional header's CheckSum as the system's image help computes
// it (CheckSumMappedFile), whatever the field held before, zero included:
// the sum of the file's 16-bit little-endian words with the carries folded
// back in, the field itself counted as zero, plus the file's length.
// Nothing changes in a file that ParsePeImage does not read.
void UpdatePeChecksum(std::vector<unsigned char>& file);
