#include "tools/LayoutBuildCheck.h"

#include <memory>

#include "ui/ControlUI.h"
#include "ui/DialogBuilder.h"

bool LayoutBuilds(const CMarkup& document) {
    CDialogBuilder builder;
    *builder.GetMarkup() = document;
    // No paint manager: the controls are made and given their attributes,
    // but no window takes them.
    const std::unique_ptr<CControlUI> root(builder.Create(static_cast<IDialogBuilderCallback*>(nullptr), nullptr));
    return root != nullptr;
}
