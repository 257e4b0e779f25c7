// The toolkit's XML reader: the small subset of XML that configuration and
// layout documents are written in. A document is parsed once into a flat
// element table, an attribute table and one text buffer; nodes are cheap
// handles (document + element index) into those tables.
//
// Accepted: an optional XML declaration and comments between elements, one
// root element, start+end or empty-element tags whose names are made of
// letters, digits, "_" and ":", attribute values in double quotes only, and
// the five predefined entities in values and text (any other "&" is kept).
// Names compare exactly, case included. Any other construct, and anything
// left unterminated, rejects the whole document.
//
// Non-ASCII code units count as letters in names, so names written in other
// scripts are accepted as they are; there is no Unicode classification.
//
// Texts returned by nodes live in the document and stay valid until the next
// Load, LoadFromMem or Release. A node must not outlive its document.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum XmlEncoding {
    XMLFILE_ENCODING_UTF8 = 0,
    XMLFILE_ENCODING_UNICODE = 1,  // UTF-16 little endian
    XMLFILE_ENCODING_ASNI = 2,     // one byte per character, taken as Latin-1
};

class CMarkupNode;

class CMarkup {
public:
    // Attributes after this many on one element are parsed but not kept.
    static constexpr int kMaxAttributes = 64;

    CMarkup() = default;

    // Parses bytes in the given encoding. UTF-8 may start with a byte-order
    // mark (dropped); malformed UTF-8 becomes U+FFFD. The text ends at the
    // first null character, as a wide text given to Load would. On failure
    // the document is empty and GetLastErrorMessage says why.
    bool LoadFromMem(const unsigned char* bytes, std::size_t size,
                     int encoding = XMLFILE_ENCODING_UTF8);
    bool Load(const wchar_t* text);
    void Release();

    bool IsValid() const { return !m_aElements.empty(); }
    // Every element of the document, the root included.
    std::size_t GetElementCount() const { return m_aElements.size(); }
    CMarkupNode GetRoot() const;
    // Short diagnostic for developers; empty after a successful load.
    const wchar_t* GetLastErrorMessage() const { return m_sLastError.c_str(); }

private:
    friend class CMarkupNode;
    friend class MarkupParser;

    struct Element {
        std::size_t name = 0;   // offsets into m_sText, each text null-terminated
        std::size_t value = 0;
        int parent = -1;
        int firstChild = -1;
        int lastChild = -1;
        int nextSibling = -1;
        int firstAttribute = 0;  // index into m_aAttributes
        int attributeCount = 0;
    };
    struct Attribute {
        std::size_t name = 0;
        std::size_t value = 0;
    };

    bool Parse(const wchar_t* begin, const wchar_t* end);
    bool Reject(const std::wstring& message);

    std::wstring m_sText;  // starts with a null: offset 0 is the empty text
    std::vector<Element> m_aElements;
    std::vector<Attribute> m_aAttributes;
    std::wstring m_sLastError;
};

class CMarkupNode {
public:
    CMarkupNode() = default;

    bool IsValid() const;

    CMarkupNode GetParent() const;
    CMarkupNode GetSibling() const;
    CMarkupNode GetChild() const;
    CMarkupNode GetChild(const wchar_t* name) const;
    bool HasChildren() const;

    const wchar_t* GetName() const;
    // The element's own character data, its pieces between child elements
    // joined, entities decoded, blanks kept as written.
    const wchar_t* GetValue() const;

    bool HasAttributes() const;
    int GetAttributeCount() const;
    // Both give "" for an index outside 0 .. GetAttributeCount() - 1.
    const wchar_t* GetAttributeName(int index) const;
    const wchar_t* GetAttributeValue(int index) const;
    // The first attribute of that name; "" when there is none.
    const wchar_t* GetAttributeValue(const wchar_t* name) const;
    // Copies the value, cut to capacity - 1 characters and always terminated
    // when capacity > 0 (empty when not found). Returns whether it was found.
    bool GetAttributeValue(const wchar_t* name, wchar_t* out, std::size_t capacity) const;
    bool HasAttribute(const wchar_t* name) const;

private:
    friend class CMarkup;
    CMarkupNode(const CMarkup* owner, int element) : m_pOwner(owner), m_iElement(element) {}

    const CMarkup::Element* GetElement() const;
    const wchar_t* TextAt(std::size_t offset) const;
    CMarkupNode At(int element) const;
    int FindAttribute(const wchar_t* name) const;

    const CMarkup* m_pOwner = nullptr;
    int m_iElement = -1;
};
