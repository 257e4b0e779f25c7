// A bounds-checked little-endian view of a file's bytes, for the PE readers.
#pragma once

#include <cstddef>
#include <cstdint>

// A bounds-checked little-endian view of the file: every read states its
// offset and fails rather than reaching past the end.
class ByteView {
public:
    ByteView(const unsigned char* data, std::size_t size) : m_pData(data), m_nSize(size) {}

    bool Contains(std::uint64_t offset, std::uint64_t length) const {
        return offset <= m_nSize && length <= m_nSize - offset;
    }

    bool ReadU16(std::uint64_t offset, std::uint16_t& value) const {
        if (!Contains(offset, 2)) return false;
        const unsigned char* p = m_pData + offset;
        value = static_cast<std::uint16_t>(p[0] | (p[1] << 8));
        return true;
    }

    bool ReadU32(std::uint64_t offset, std::uint32_t& value) const {
        if (!Contains(offset, 4)) return false;
        const unsigned char* p = m_pData + offset;
        value = static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
                (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
        return true;
    }

    bool HasBytes(std::uint64_t offset, const char* bytes, std::size_t length) const {
        if (!Contains(offset, length)) return false;
        for (std::size_t i = 0; i < length; ++i) {
            if (m_pData[offset + i] != static_cast<unsigned char>(bytes[i])) return false;
        }
        return true;
    }

    std::uint64_t Size() const { return m_nSize; }
    const unsigned char* Data() const { return m_pData; }

private:
    const unsigned char* m_pData;
    std::size_t m_nSize;
};
