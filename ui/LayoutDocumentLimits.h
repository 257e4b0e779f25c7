// Bounds for a layout document taken from the skin package. The size is
// checked on the uncompressed size before any decoding: an empty document
// is refused, and so is one larger than 4 MiB, which no window layout needs.
// The nesting depth is checked before anything is built: building, layout,
// painting and hit-testing all descend the control tree on the stack, so an
// unbounded depth would let a document overflow it.
#pragma once

#include <cstddef>

class CMarkup;

constexpr std::size_t kMaxLayoutDocumentSize = 4u * 1024u * 1024u;

// Element levels, the root element being level 1; far beyond any real skin.
constexpr int kMaxLayoutDocumentDepth = 256;

inline bool IsAcceptableLayoutSize(std::size_t size) {
    return size >= 1 && size <= kMaxLayoutDocumentSize;
}

// False for an empty document or one with an element nested deeper than
// kMaxLayoutDocumentDepth. Walks the document without recursion.
bool IsAcceptableLayoutDepth(const CMarkup& document);
