// Which children of the configuration document are settings: every child
// of the root whose first attribute is "value", in document order. Free of
// Windows types, so the operator's tools read a document exactly as the
// program does.
#pragma once

#include <cstddef>
#include <cwchar>

#include "ui/readers/Markup.h"

// The six settings, as the document spells them (names compare with case).
constexpr const wchar_t* kConfigSettingNames[] = {
    L"loginFrameSize", L"loginWebRect", L"miniRect", L"closeRect", L"playGamekeyWord", L"clientName",
};
constexpr std::size_t kConfigSettingCount = sizeof(kConfigSettingNames) / sizeof(kConfigSettingNames[0]);

// Calls visit(name, value) with each setting's element name and value. False
// when the document holds nothing (not loaded, or rejected by the reader).
// A template rather than a std::function: the client is built without
// exceptions, and std::function's empty-call error would bring the run
// time's whole exception machinery back into it.
template <typename Visit>
bool VisitConfigSettings(const CMarkup& document, Visit visit) {
    if (!document.IsValid()) return false;
    const CMarkupNode root = document.GetRoot();
    for (CMarkupNode child = root.GetChild(); child.IsValid(); child = child.GetSibling()) {
        if (std::wcscmp(child.GetAttributeName(0), L"value") == 0) visit(child.GetName(), child.GetAttributeValue(0));
    }
    return true;
}
