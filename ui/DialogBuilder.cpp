/*
 * Turns a layout document into a tree of controls. The Create that takes a document name loads it
 * into m_xml and hands over to the other Create, which checks the limits, passes fonts and window
 * attributes to the manager and starts BuildChildren at the root element. BuildChildren calls
 * itself for container elements that have children, so a subtree is complete before its top
 * control gets its attributes. The finished root control is returned to the caller.
 */
#include "ui/DialogBuilder.h"

#include <cwchar>

#include "ui/readers/AttributeValues.h"
#include "ui/ButtonUI.h"
#include "ui/ContainerUI.h"
#include "ui/LabelUI.h"
#include "ui/readers/LayoutDocumentReader.h"
#include "ui/PaintManagerUI.h"
#include "ui/SkinPackage.h"
#include "ui/WebBrowserUI.h"

namespace {

const int kDefaultFontSize = 12;

bool IsNamed(const CMarkupNode& node, const wchar_t* name) { return std::wcscmp(node.GetName(), name) == 0; }

// The element names the builder knows, compared with case.
CControlUI* CreateKnownControl(const wchar_t* name) {
    if (std::wcscmp(name, L"Container") == 0) return new CContainerUI;
    if (std::wcscmp(name, L"VerticalLayout") == 0) return new CVerticalLayoutUI;
    if (std::wcscmp(name, L"HorizontalLayout") == 0) return new CHorizontalLayoutUI;
    if (std::wcscmp(name, L"Label") == 0) return new CLabelUI;
    if (std::wcscmp(name, L"Button") == 0) return new CButtonUI;
    if (std::wcscmp(name, L"WebBrowser") == 0) return new CWebBrowserUI;
    return nullptr;
}

// Absent attributes keep the defaults below, so a Font element with only a name and bold gives a
// bold font 12 pixels high. Other attribute names are ignored.
void AddFont(const CMarkupNode& font, CPaintManagerUI* pManager) {
    const wchar_t* face = L"";
    int size = kDefaultFontSize;
    bool bold = false;
    bool underline = false;
    bool italic = false;
    bool isDefault = false;
    for (int i = 0; i < font.GetAttributeCount(); ++i) {
        const wchar_t* name = font.GetAttributeName(i);
        const wchar_t* value = font.GetAttributeValue(i);
        if (std::wcscmp(name, L"name") == 0) {
            face = value;
        } else if (std::wcscmp(name, L"size") == 0) {
            size = ParseInteger(value);
        } else if (std::wcscmp(name, L"bold") == 0) {
            bold = ParseBoolean(value);
        } else if (std::wcscmp(name, L"underline") == 0) {
            underline = ParseBoolean(value);
        } else if (std::wcscmp(name, L"italic") == 0) {
            italic = ParseBoolean(value);
        } else if (std::wcscmp(name, L"default") == 0) {
            isDefault = ParseBoolean(value);
        }
    }
    pManager->AddFont(face, size, bold, underline, italic, isDefault);
}

void ApplyAttributes(const CMarkupNode& node, CControlUI* pControl) {
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
        pControl->SetAttribute(node.GetAttributeName(i), node.GetAttributeValue(i));
    }
}

}  // namespace

CControlUI* CDialogBuilder::Create(const wchar_t* xml, const wchar_t*, IDialogBuilderCallback* pCallback,
                                   CPaintManagerUI* pManager) {
    // The type is not read: documents come from the skin package only.
    if (xml == nullptr || !LoadLayoutDocument(xml, m_xml)) {
        // Leaves nothing of a failed load, or of an earlier document, for GetMarkup to show.
        m_xml.Release();
        return nullptr;
    }
    return Create(pCallback, pManager);
}

CControlUI* CDialogBuilder::Create(IDialogBuilderCallback* pCallback, CPaintManagerUI* pManager) {
    m_pCallback = pCallback;
    // Too deep or too large a document is refused before anything is
    // applied or built.
    if (!IsAcceptableLayoutDepth(m_xml) || !IsAcceptableLayoutElementCount(m_xml)) return nullptr;
    CMarkupNode root = m_xml.GetRoot();
    if (!root.IsValid()) return nullptr;

    // Without a manager, or under a root of another name, these settings are skipped, but the
    // controls are still built.
    if (pManager != nullptr && IsNamed(root, L"Window")) {
        // Fonts first: they are declarations the rest may refer to.
        for (CMarkupNode node = root.GetChild(); node.IsValid(); node = node.GetSibling()) {
            // Document order counts: the manager appends each font it creates to its table, and a
            // label's font attribute is an index into that table.
            if (IsNamed(node, L"Font")) AddFont(node, pManager);
        }
        for (int i = 0; i < root.GetAttributeCount(); ++i) {
            pManager->SetWindowAttribute(root.GetAttributeName(i), root.GetAttributeValue(i));
        }
    }
    return BuildChildren(&root, nullptr, pManager);
}

CControlUI* CDialogBuilder::BuildChildren(CMarkupNode* pRoot, CControlUI* pParent, CPaintManagerUI* pManager) {
    // GetInterface returns a void pointer, so this cast is valid only because the name asked for
    // matches the type cast to.
    CContainerUI* pContainer =
        pParent != nullptr ? static_cast<CContainerUI*>(pParent->GetInterface(L"Container")) : nullptr;
    for (CMarkupNode node = pRoot->GetChild(); node.IsValid(); node = node.GetSibling()) {
        // A top-level Font is a declaration, not a control, so the callback is never asked to
        // create one for it.
        if (pParent == nullptr && IsNamed(node, L"Font")) continue;
        CControlUI* pControl = CreateKnownControl(node.GetName());
        if (pControl == nullptr && m_pCallback != nullptr) pControl = m_pCallback->CreateControl(node.GetName());
        if (pControl == nullptr) continue;  // unknown: the element and its subtree are skipped

        // Children first, so that attributes see a complete subtree.
        if (node.HasChildren() && pControl->GetInterface(L"Container") != nullptr) {
            // The result can be ignored: with a parent given, the call adds the controls to that
            // parent and returns null.
            BuildChildren(&node, pControl, pManager);
        }
        if (pParent == nullptr) {
            ApplyAttributes(node, pControl);
            // Elements after this one are not built.
            return pControl;  // the first control element is the root
        }
        if (pContainer == nullptr || !pContainer->Add(pControl)) {
            // The container did not take the control, so it still belongs to this function and
            // would leak if it were not deleted.
            delete pControl;
            continue;
        }
        ApplyAttributes(node, pControl);
    }
    return nullptr;
}
