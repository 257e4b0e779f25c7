// Reads a window's layout document out of the skin package, within the
// bounds a layout document must keep. The size is checked on the
// uncompressed size before any decoding: an empty document is refused, and
// so is one larger than 4 MiB, which no window layout needs. The nesting
// depth is checked before anything is built: building, layout, painting and
// hit-testing all descend the control tree on the stack, so an unbounded
// depth would let a document overflow it; and so is the element count.
#pragma once

#include <cstddef>
#include <string>

class CMarkup;
class ZipArchive;

constexpr std::size_t kMaxLayoutDocumentSize = 4u * 1024u * 1024u;

// Element levels, the root element being level 1; far beyond any real skin.
constexpr int kMaxLayoutDocumentDepth = 256;

inline bool IsAcceptableLayoutSize(std::size_t size) {
    return size >= 1 && size <= kMaxLayoutDocumentSize;
}

// Elements in one document, the root included: more than any skin needs.
// Building, laying out and painting cost about a quarter millisecond per
// control, so a document of tens of thousands would stall the start.
constexpr std::size_t kMaxLayoutDocumentElements = 4096;

// False for an empty document or one of more than kMaxLayoutDocumentElements
// elements.
bool IsAcceptableLayoutElementCount(const CMarkup& document);

// False for an empty document or one with an element nested deeper than
// kMaxLayoutDocumentDepth. Walks the document without recursion.
bool IsAcceptableLayoutDepth(const CMarkup& document);

// The entry must exist, be 1 to 4 MiB uncompressed (the size is checked
// before anything is inflated) and parse; a leading byte-order mark is
// dropped. On failure the document is left empty.
bool ReadLayoutDocument(const ZipArchive& archive, const std::string& narrowName, CMarkup& document);
