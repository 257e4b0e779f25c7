// The XML reader on any bytes, in each of its encodings, and on the same
// bytes as a wide text of the caller's; an accepted document is walked
// through every accessor.
#include "ui/readers/Markup.h"

#include "tests/fuzz/FuzzSupport.h"

namespace {

void VisitAttributes(const CMarkupNode& node) {
    const int count = node.GetAttributeCount();
    Require(count >= 0 && count <= CMarkup::kMaxAttributes, "attribute count within its limit");
    for (int index = 0; index < count; ++index) {
        const wchar_t* name = node.GetAttributeName(index);
        Require(*name != L'\0', "a kept attribute has a name");
        Require(node.HasAttribute(name), "an attribute is found by its own name");
        wchar_t copy[4];
        node.GetAttributeValue(name, copy, 4);
        node.GetAttributeValue(index);
    }
}

// Depth first without recursion; every element stands on a '<' of its own,
// so a walk longer than the input has lost its way.
void WalkDocument(const CMarkup& document, std::size_t inputSize) {
    std::size_t visited = 0;
    CMarkupNode node = document.GetRoot();
    while (node.IsValid()) {
        Require(++visited <= inputSize, "the walk ends");
        Require(*node.GetName() != L'\0', "every element has a name");
        node.GetValue();
        VisitAttributes(node);
        if (node.HasChildren()) {
            node = node.GetChild();
            continue;
        }
        while (node.IsValid() && !node.GetSibling().IsValid()) node = node.GetParent();
        if (node.IsValid()) node = node.GetSibling();
    }
}

// Pairs of bytes as UTF-16 code units, terminated, in a block of exactly
// that size. Load parses the caller's text in place, so unlike the byte
// entry points (which decode into a text of the document's own, with room
// to spare) a read past this text's end leaves the block.
std::vector<wchar_t> WideTextOfUnits(const std::uint8_t* data, std::size_t size) {
    std::vector<wchar_t> text(size / 2 + 1, L'\0');
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        text[i / 2] = static_cast<wchar_t>(data[i] | (data[i + 1] << 8));
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const int encodings[] = {XMLFILE_ENCODING_UTF8, XMLFILE_ENCODING_UNICODE, XMLFILE_ENCODING_ASNI};
    CMarkup document;
    for (int encoding : encodings) {
        const bool loaded = document.LoadFromMem(data, size, encoding);
        Require(loaded == document.IsValid(), "the result says whether there is a document");
        if (loaded) WalkDocument(document, size);
    }
    const std::vector<wchar_t> text = WideTextOfUnits(data, size);
    const bool loaded = document.Load(text.data());
    Require(loaded == document.IsValid(), "the result says whether there is a document");
    if (loaded) WalkDocument(document, size);
    return 0;
}
