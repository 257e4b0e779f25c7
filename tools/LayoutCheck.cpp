#include "tools/LayoutCheck.h"

#include <cwchar>

#include "tools/BrandFolder.h"
#include "tools/Utf8Text.h"
#include "ui/readers/AttributeValues.h"
#include "ui/readers/LayoutDocumentReader.h"
#include "ui/readers/Markup.h"
#include "ui/readers/PngReader.h"
#include "ui/readers/ZipArchive.h"

namespace {

// The control elements that the layout builder makes (ui/DialogBuilder.cpp),
// and which of them hold children.
struct ControlElement {
    const wchar_t* name;
    bool isContainer;
};
constexpr ControlElement kControlElements[] = {
    {L"Container", true}, {L"VerticalLayout", true}, {L"HorizontalLayout", true},
    {L"Label", false},    {L"Button", false},        {L"WebBrowser", false},
};

// The controls each layout must hold are the program's table's
// (kNeededControls, app/LayoutNames.h).

bool Same(const wchar_t* a, const wchar_t* b) { return std::wcscmp(a, b) == 0; }

// Null means an element the builder does not make, and callers then skip it with its children. The
// comparison is case-sensitive, so an element written as button does not match Button.
const ControlElement* ControlOf(const CMarkupNode& node) {
    for (const ControlElement& element : kControlElements) {
        if (Same(node.GetName(), element.name)) return &element;
    }
    return nullptr;
}

// The root control the builder makes of the document: the first control
// element among the root's children. Invalid when there is none.
CMarkupNode RootControl(const CMarkup& document) {
    // A document nested too deeply is treated as having no control, which keeps the recursion in
    // CollectControls bounded.
    if (!IsAcceptableLayoutDepth(document)) return CMarkupNode();
    for (CMarkupNode node = document.GetRoot().GetChild(); node.IsValid(); node = node.GetSibling()) {
        if (ControlOf(node) != nullptr) return node;
    }
    return CMarkupNode();
}

// Every control of the built tree, in document order. The depth is bounded
// by IsAcceptableLayoutDepth before this runs.
void CollectControls(const CMarkupNode& control, std::vector<CMarkupNode>& controls) {
    controls.push_back(control);
    // ControlOf cannot give null here, since the callers pass in control elements alone. What
    // stands inside a Label, Button or WebBrowser is not collected.
    if (!ControlOf(control)->isContainer) return;
    for (CMarkupNode child = control.GetChild(); child.IsValid(); child = child.GetSibling()) {
        if (ControlOf(child) != nullptr) CollectControls(child, controls);
    }
}

std::vector<CMarkupNode> BuiltControls(const CMarkup& document) {
    std::vector<CMarkupNode> controls;
    const CMarkupNode root = RootControl(document);
    if (root.IsValid()) CollectControls(root, controls);
    return controls;
}

bool IsFloating(const CMarkupNode& control) { return ParseBoolean(control.GetAttributeValue(L"float")); }

bool FillsItsParent(const CMarkupNode& control) {
    // Presence alone counts: a width attribute of any value keeps the control from counting as one
    // that fills its parent.
    return !IsFloating(control) && !control.HasAttribute(L"width") && !control.HasAttribute(L"height") &&
           !control.HasAttribute(L"pos");
}

// The controls that cover the whole window: the root, and in a covering
// container its one child in the flow when that child fills it.
std::vector<CMarkupNode> CoveringControls(const CMarkup& document) {
    std::vector<CMarkupNode> covering;
    CMarkupNode control = RootControl(document);
    // Goes down one level per turn. A VerticalLayout with one unsized Label and one floating
    // Button yields the layout and the Label; with two Labels in the flow it yields the layout
    // alone.
    while (control.IsValid()) {
        covering.push_back(control);
        if (!ControlOf(control)->isContainer) break;
        CMarkupNode only;
        int inFlow = 0;
        for (CMarkupNode child = control.GetChild(); child.IsValid(); child = child.GetSibling()) {
            if (ControlOf(child) == nullptr || IsFloating(child)) continue;
            ++inFlow;
            only = child;
        }
        // With inFlow at 1, only is that one child. With 0 it is still an empty node, and the
        // count is tested first so that its attributes are not asked for.
        control = inFlow == 1 && FillsItsParent(only) ? only : CMarkupNode();
    }
    return covering;
}

}  // namespace

std::vector<std::string> CheckLayoutControls(const CMarkup& document, const std::string& layout,
                                             const std::string& where) {
    const std::vector<CMarkupNode> controls = BuiltControls(document);
    if (controls.empty()) {
        return {where + ": " + layout + " builds no control (the first control element is the window's root)"};
    }
    std::vector<std::string> faults;
    for (const NeededControl& needed : kNeededControls) {
        if (layout != Utf8FromWide(needed.layout)) continue;
        bool found = false;
        for (const CMarkupNode& control : controls) {
            found = found || (Same(control.GetAttributeValue(L"name"), needed.name) && Same(control.GetName(), needed.element));
        }
        if (!found) {
            faults.push_back(where + ": " + layout + " has no " + Utf8FromWide(needed.element) + " named \"" +
                             Utf8FromWide(needed.name) + "\" in the controls it builds (" + needed.role + ")");
        }
    }
    return faults;
}

std::vector<LayoutText> PlayerTextsOfLayout(const CMarkup& document) {
    std::vector<LayoutText> texts;
    for (const CMarkupNode& control : BuiltControls(document)) {
        for (const wchar_t* attribute : kPlayerTextAttributes) {
            const wchar_t* text = control.GetAttributeValue(attribute);
            if (*text == L'\0') continue;
            texts.push_back({control.GetName(), control.GetAttributeValue(L"name"), attribute, text});
        }
    }
    return texts;
}

std::vector<std::string> CheckShippedLayoutTexts(const CMarkup& document, const std::string& file) {
    std::vector<std::string> warnings;
    for (const LayoutText& found : PlayerTextsOfLayout(document)) {
        bool shipped = false;
        for (const ShippedLayoutText& text : kShippedLayoutTexts) shipped = shipped || found.text == text.text;
        if (!shipped) continue;
        const std::string control = found.control.empty()
                                        ? "an unnamed " + Utf8FromWide(found.element.c_str())
                                        : "the " + Utf8FromWide(found.element.c_str()) + " \"" +
                                              PrintableText(Utf8FromWide(found.control.c_str())) + "\"";
        warnings.push_back(file + ": " + control + " still has the shipped " + Utf8FromWide(found.attribute.c_str()) +
                           " \"" + Utf8FromWide(found.text.c_str()) +
                           "\"; players see it there, and screen readers say it (give it one in the players' language)");
    }
    return warnings;
}

std::vector<std::string> CheckLoginBackground(const ZipArchive& package, int frameWidth, int frameHeight,
                                              const std::string& where) {
    CMarkup document;
    if (frameWidth <= 0 || !ReadLayoutDocument(package, Utf8FromWide(kLoginLayoutFile), document)) return {};
    std::vector<std::string> warnings;
    for (const CMarkupNode& control : CoveringControls(document)) {
        const ImageDescription background = ParseImageDescription(control.GetAttributeValue(L"bkimage"));
        if (background.file.empty() || !background.corner.IsZero() || !background.source.IsZero()) continue;
        const std::string name = Utf8FromWide(background.file.c_str());
        Bytes bytes;
        DecodedPicture picture;
        if (!package.FindEntry(name, bytes) || !DecodePicture(bytes.data(), bytes.size(), 0, false, picture)) continue;
        if (picture.width < frameWidth || picture.height < frameHeight) {
            warnings.push_back(where + ": " + name + " (named by " + Utf8FromWide(kLoginLayoutFile) + ") is " +
                               std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                               ", smaller than the login window (" + std::to_string(frameWidth) + " x " +
                               std::to_string(frameHeight) + ", loginFrameSize): the rest of the window stays bare");
        }
    }
    return warnings;
}
