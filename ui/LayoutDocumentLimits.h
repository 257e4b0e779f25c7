// Size bounds for a layout document taken from the skin package, checked on
// its uncompressed size before any decoding: an empty document is refused,
// and so is one larger than 4 MiB, which no window layout needs.
#pragma once

#include <cstddef>

constexpr std::size_t kMaxLayoutDocumentSize = 4u * 1024u * 1024u;

inline bool IsAcceptableLayoutSize(std::size_t size) {
    return size >= 1 && size <= kMaxLayoutDocumentSize;
}
