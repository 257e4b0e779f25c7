// Which children of the configuration document are settings: every child
// of the root whose first attribute is "value", in document order. Free of
// Windows types, so the operator's tools read a document exactly as the
// program does.
#pragma once

#include <cstddef>
#include <functional>

class CMarkup;

// The six settings, as the document spells them (names compare with case).
constexpr const wchar_t* kConfigSettingNames[] = {
    L"loginFrameSize", L"loginWebRect", L"miniRect", L"closeRect", L"playGamekeyWord", L"clientName",
};
constexpr std::size_t kConfigSettingCount = sizeof(kConfigSettingNames) / sizeof(kConfigSettingNames[0]);

// Calls visit with each setting's element name and value. False when the
// document holds nothing (not loaded, or rejected by the reader).
bool VisitConfigSettings(const CMarkup& document, const std::function<void(const wchar_t*, const wchar_t*)>& visit);
