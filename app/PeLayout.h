// The fixed places of a plain 32-bit PE image that the address trailer
// depends on: the running program finds its trailer with them in its own
// headers, and the tools check and stamp executables by them. Offsets are
// in bytes; the headers in memory are the file's, unchanged.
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
constexpr std::size_t kPe32OptionalHeaderSize = 224;
constexpr std::size_t kSectionTableOffset = kFileHeaderOffset + kFileHeaderSize + kPe32OptionalHeaderSize;
// The optional header's CheckSum field.
constexpr std::size_t kCheckSumOffset = kFileHeaderOffset + kFileHeaderSize + 64;
// The certificate table's entry among the optional header's data directories.
constexpr std::size_t kCertificateEntryOffset = kFileHeaderOffset + kFileHeaderSize + 128;

// Within the file header.
constexpr std::size_t kNumberOfSectionsField = 2;
constexpr std::size_t kPointerToSymbolTableField = 8;
constexpr std::size_t kNumberOfSymbolsField = 12;
constexpr std::size_t kSizeOfOptionalHeaderField = 16;

// The optional header's magic of a PE32 image.
constexpr std::uint16_t kPe32Magic = 0x10B;

// One section header, and its fields.
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kSizeOfRawDataField = 16;
constexpr std::size_t kPointerToRawDataField = 20;
