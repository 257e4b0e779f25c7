/*
 * Loads a layout document from an archive and checks a parsed one against the bounds on its size
 * and shape. ReadLayoutDocument applies only the size bound; the element count and depth checks
 * are separate calls on the parsed document.
 */
#include "ui/readers/LayoutDocumentReader.h"

#include <cstdint>
#include <vector>

#include "ui/readers/Markup.h"
#include "ui/readers/ZipArchive.h"

bool IsAcceptableLayoutElementCount(const CMarkup& document) {
    return document.IsValid() && document.GetElementCount() <= kMaxLayoutDocumentElements;
}

bool IsAcceptableLayoutDepth(const CMarkup& document) {
    CMarkupNode node = document.GetRoot();
    if (!node.IsValid()) return false;
    // Document order, one step at a time: down to the first child, else to
    // the next sibling of the nearest level that has one.
    int depth = 1;
    for (;;) {
        CMarkupNode child = node.GetChild();
        if (child.IsValid()) {
            // The root is level 1, so an element on level 256 passes and one on level 257 is
            // refused.
            if (++depth > kMaxLayoutDocumentDepth) return false;
            node = child;
            continue;
        }
        while (depth > 1 && !node.GetSibling().IsValid()) {
            node = node.GetParent();
            --depth;
        }
        // Back at the root, with every subtree walked.
        if (depth == 1) return true;
        node = node.GetSibling();
    }
}

bool ReadLayoutDocument(const ZipArchive& archive, const std::string& narrowName, CMarkup& document) {
    // Emptied first, so that the early returns below leave no earlier document behind.
    document.Release();
    std::uint32_t declared = 0;
    if (!archive.FindDeclaredSize(narrowName, declared) || !IsAcceptableLayoutSize(declared)) return false;
    std::vector<unsigned char> bytes;
    if (!archive.FindEntry(narrowName, bytes)) return false;
    return document.LoadFromMem(bytes.data(), bytes.size(), XMLFILE_ENCODING_UTF8);
}
