#include "ui/LayoutDocumentLimits.h"

#include "ui/Markup.h"

bool IsAcceptableLayoutDepth(const CMarkup& document) {
    CMarkupNode node = document.GetRoot();
    if (!node.IsValid()) return false;
    // Document order, one step at a time: down to the first child, else to
    // the next sibling of the nearest level that has one.
    int depth = 1;
    for (;;) {
        CMarkupNode child = node.GetChild();
        if (child.IsValid()) {
            if (++depth > kMaxLayoutDocumentDepth) return false;
            node = child;
            continue;
        }
        while (depth > 1 && !node.GetSibling().IsValid()) {
            node = node.GetParent();
            --depth;
        }
        if (depth == 1) return true;
        node = node.GetSibling();
    }
}
