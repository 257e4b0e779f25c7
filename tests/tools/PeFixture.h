// Minimal PE32 files built in memory for the tests of the PE reader: just the
// header fields that the reader looks at, and section data as filler.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pefixture {

struct Section {
    std::uint32_t pointerToRawData;
    std::uint32_t sizeOfRawData;
};

struct Layout {
    std::uint32_t ntHeadersOffset = 0x80;
    std::uint16_t sizeOfOptionalHeader = 224;
    std::uint16_t optionalHeaderMagic = 0x10B;
    std::uint32_t pointerToSymbolTable = 0;
    std::uint32_t certificateTableOffset = 0;
    std::uint32_t certificateTableSize = 0;
    std::vector<Section> sections;
};

// n sections of 0x200 bytes each, one after the other from 0x400 on.
inline std::vector<Section> ConsecutiveSections(std::size_t count) {
    std::vector<Section> sections;
    for (std::size_t i = 0; i < count; ++i) {
        sections.push_back({static_cast<std::uint32_t>(0x400 + i * 0x200), 0x200});
    }
    return sections;
}

inline void PutU16(std::vector<unsigned char>& file, std::size_t offset, std::uint16_t value) {
    file[offset] = static_cast<unsigned char>(value);
    file[offset + 1] = static_cast<unsigned char>(value >> 8);
}

inline void PutU32(std::vector<unsigned char>& file, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<unsigned char>(value >> (8 * i));
}

inline std::uint32_t GetU32(const std::vector<unsigned char>& file, std::size_t offset) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | file[offset + i];
    return value;
}

// The file ends with the furthest section data, or with the section table
// when there is none, so a well-formed layout has nothing behind its sections.
inline std::vector<unsigned char> Build(const Layout& layout) {
    const std::size_t nt = layout.ntHeadersOffset;
    const std::size_t table = nt + 248;
    std::size_t size = table + layout.sections.size() * 40;
    for (const Section& s : layout.sections) {
        const std::size_t end = static_cast<std::size_t>(s.pointerToRawData) + s.sizeOfRawData;
        if (end > size) size = end;
    }
    std::vector<unsigned char> file(size, 0xCC);
    for (std::size_t i = 0; i < table + layout.sections.size() * 40; ++i) file[i] = 0;
    file[0] = 'M';
    file[1] = 'Z';
    PutU32(file, 0x3C, layout.ntHeadersOffset);
    file[nt] = 'P';
    file[nt + 1] = 'E';
    PutU16(file, nt + 4, 0x14C);  // i386
    PutU16(file, nt + 6, static_cast<std::uint16_t>(layout.sections.size()));
    PutU32(file, nt + 12, layout.pointerToSymbolTable);
    PutU16(file, nt + 20, layout.sizeOfOptionalHeader);
    PutU16(file, nt + 22, 0x0102);  // executable, 32-bit machine
    PutU16(file, nt + 24, layout.optionalHeaderMagic);
    PutU32(file, nt + 24 + 92, 16);  // NumberOfRvaAndSizes
    PutU32(file, nt + 24 + 128, layout.certificateTableOffset);
    PutU32(file, nt + 24 + 132, layout.certificateTableSize);
    for (std::size_t i = 0; i < layout.sections.size(); ++i) {
        const std::size_t header = table + i * 40;
        file[header] = '.';
        file[header + 1] = static_cast<unsigned char>('a' + i % 26);
        PutU32(file, header + 16, layout.sections[i].sizeOfRawData);
        PutU32(file, header + 20, layout.sections[i].pointerToRawData);
    }
    return file;
}

}  // namespace pefixture
