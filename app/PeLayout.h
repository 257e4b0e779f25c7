// The fixed places of a plain 32-bit PE image: the running program finds
// its address trailer with them in its own headers, and the tools check,
// stamp and rewrite the resources of executables by them. Offsets are in
// bytes; the headers in memory are the file's, unchanged.
// https://learn.microsoft.com/windows/win32/debug/pe-format
#pragma once

#include <cstddef>
#include <cstdint>

// From the start of the file: where the DOS header keeps e_lfanew, the
// offset of the NT headers.
constexpr std::size_t kNtHeadersOffsetField = 0x3C;

// From the NT headers: the file header follows the "PE\0\0" signature, the
// optional header follows the file header, the section table follows that.
constexpr std::size_t kFileHeaderOffset = 4;
constexpr std::size_t kFileHeaderSize = 20;
constexpr std::size_t kOptionalHeaderOffset = kFileHeaderOffset + kFileHeaderSize;
constexpr std::size_t kPe32OptionalHeaderSize = 224;
constexpr std::size_t kSectionTableOffset = kOptionalHeaderOffset + kPe32OptionalHeaderSize;

// Within the file header.
constexpr std::size_t kNumberOfSectionsField = 2;
constexpr std::size_t kPointerToSymbolTableField = 8;
constexpr std::size_t kNumberOfSymbolsField = 12;
constexpr std::size_t kSizeOfOptionalHeaderField = 16;

// The optional header's magic of a PE32 image.
constexpr std::uint16_t kPe32Magic = 0x10B;

// Within a PE32 optional header.
constexpr std::size_t kSizeOfInitializedDataField = 8;
constexpr std::size_t kSectionAlignmentField = 32;
constexpr std::size_t kFileAlignmentField = 36;
constexpr std::size_t kSizeOfImageField = 56;
constexpr std::size_t kCheckSumField = 64;
constexpr std::size_t kNumberOfRvaAndSizesField = 92;
constexpr std::size_t kDataDirectoriesField = 96;

// The data directories: an address and a size each, by their fixed index.
constexpr std::size_t kDataDirectorySize = 8;
constexpr std::size_t kResourceDirectory = 2;
constexpr std::size_t kCertificateDirectory = 4;
constexpr std::size_t kBaseRelocationDirectory = 5;

// From the NT headers: the optional header's CheckSum field, and the
// certificate table's entry among its data directories.
constexpr std::size_t kCheckSumOffset = kOptionalHeaderOffset + kCheckSumField;
constexpr std::size_t kCertificateEntryOffset =
    kOptionalHeaderOffset + kDataDirectoriesField + kCertificateDirectory * kDataDirectorySize;

// One section header, and its fields.
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kVirtualSizeField = 8;
constexpr std::size_t kVirtualAddressField = 12;
constexpr std::size_t kSizeOfRawDataField = 16;
constexpr std::size_t kPointerToRawDataField = 20;
