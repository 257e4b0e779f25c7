// Builds a window's control tree from its layout document.
#pragma once

#include "ui/readers/Markup.h"
#include "ui/UIDefines.h"

class CControlUI;
class CPaintManagerUI;

class CDialogBuilder {
public:
    // Reads the named document from the skin package, applies its Font and
    // Window settings to the manager, and builds the control tree. Returns
    // the root control, or null when the document cannot be read or parsed,
    // nests deeper than kMaxLayoutDocumentDepth, or holds no control. The
    // tree is built detached: its controls get their manager when the root
    // is attached.
    CControlUI* Create(const wchar_t* xml, const wchar_t* type = nullptr,
                       IDialogBuilderCallback* pCallback = nullptr, CPaintManagerUI* pManager = nullptr);
    // The same from an already loaded document (tests use it).
    CControlUI* Create(IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager);

    CMarkup* GetMarkup() { return &m_xml; }

private:
    CControlUI* BuildChildren(CMarkupNode* pRoot, CControlUI* pParent, CPaintManagerUI* pManager);

    CMarkup m_xml;
    IDialogBuilderCallback* m_pCallback = nullptr;
};
