/*
 * Walks the root's direct children, calling visit during the walk; an element with another
 * attribute before "value" is skipped, and a root without children still gives true.
 */
#include "app/ConfigSettings.h"

#include <cwchar>

#include "ui/Markup.h"

bool VisitConfigSettings(const CMarkup& document, const std::function<void(const wchar_t*, const wchar_t*)>& visit) {
    if (!document.IsValid()) return false;
    const CMarkupNode root = document.GetRoot();
    for (CMarkupNode child = root.GetChild(); child.IsValid(); child = child.GetSibling()) {
        if (std::wcscmp(child.GetAttributeName(0), L"value") == 0) visit(child.GetName(), child.GetAttributeValue(0));
    }
    return true;
}
