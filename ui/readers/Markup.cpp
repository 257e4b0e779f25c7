#include "ui/readers/Markup.h"

#include "ui/DuiString.h"

#include <algorithm>
#include <climits>
#include <cwchar>

namespace {

const wchar_t kReplacementCharacter = static_cast<wchar_t>(0xFFFD);

void AppendCodePoint(unsigned long codePoint, std::wstring& out) {
    // Always UTF-16 units, also where wchar_t is 32 bits wide, so that texts
    // are the same on every platform the readers run on.
    if (codePoint >= 0x10000) {
        // U+1F600 leaves 0xF600: its upper bits 0x3D give the unit 0xD83D and its lower ten bits
        // 0x200 give 0xDE00.
        codePoint -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (codePoint >> 10));
        out += static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF));
    } else {
        out += static_cast<wchar_t>(codePoint);
    }
}

// Malformed input becomes one U+FFFD per maximal ill-formed subsequence:
// overlong forms, encoded surrogates and values above U+10FFFF are
// rejected by narrowing the range allowed for the second byte.
void DecodeUtf8(const unsigned char* bytes, std::size_t size, std::wstring& out) {
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            out += static_cast<wchar_t>(lead);
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned long codePoint = 0;
        unsigned char secondLow = 0x80;
        unsigned char secondHigh = 0xBF;
        // 0xC0 and 0xC1 could only begin overlong forms and fall to the last branch, as do stray
        // continuation bytes and leads above 0xF4.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            codePoint = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            codePoint = lead & 0x0Fu;
            if (lead == 0xE0) secondLow = 0xA0;
            if (lead == 0xED) secondHigh = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            codePoint = lead & 0x07u;
            if (lead == 0xF0) secondLow = 0x90;
            if (lead == 0xF4) secondHigh = 0x8F;
        } else {
            out += kReplacementCharacter;
            ++i;
            continue;
        }
        std::size_t taken = 1;
        while (taken < length && i + taken < size) {
            const unsigned char next = bytes[i + taken];
            const unsigned char low = taken == 1 ? secondLow : 0x80;
            const unsigned char high = taken == 1 ? secondHigh : 0xBF;
            if (next < low || next > high) break;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC, the
            // euro sign.
            codePoint = (codePoint << 6) | (next & 0x3Fu);
            ++taken;
        }
        // Reached both for a byte out of range and for input that ends inside a sequence.
        if (taken < length) {
            out += kReplacementCharacter;
        } else {
            AppendCodePoint(codePoint, out);
        }
        // The byte that broke a sequence is not counted in taken, so it is read again as a lead.
        // E0 80 80 thus gives three replacement characters: the second byte is below 0xA0, and
        // each 80 then stands alone. As taken is at least 1, the loop always moves on.
        i += taken;
    }
}

void DecodeUtf16LittleEndian(const unsigned char* bytes, std::size_t size, std::wstring& out) {
    std::size_t i = 0;
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) i = 2;
    for (; i + 1 < size; i += 2) {
        // The low byte comes first: 41 00 is the letter A. Surrogate units are passed through
        // without being checked for pairs.
        out += static_cast<wchar_t>(bytes[i] | (bytes[i + 1] << 8));
    }
    if (i < size) out += kReplacementCharacter;  // an odd byte at the end
}

void DecodeLatin1(const unsigned char* bytes, std::size_t size, std::wstring& out) {
    // Latin-1 byte values equal their code points, so no table is needed.
    for (std::size_t i = 0; i < size; ++i) out += static_cast<wchar_t>(bytes[i]);
}

bool IsBlank(wchar_t ch) { return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n'; }

// No hyphen or dot belongs to a name, so data-x as an attribute name fails at the hyphen. A digit
// may come first, and everything from 0x80 on is accepted.
bool IsNameCharacter(wchar_t ch) {
    return (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') ||
           (ch >= L'0' && ch <= L'9') || ch == L'_' || ch == L':' || ch >= 0x80;
}

// The length covers the ampersand and the semicolon, so it is also the number of characters to
// pass over after a match.
struct Entity {
    const wchar_t* text;
    std::size_t length;
    wchar_t character;
};

const Entity kEntities[] = {
    {L"&amp;", 5, L'&'}, {L"&lt;", 4, L'<'}, {L"&gt;", 4, L'>'},
    {L"&quot;", 6, L'"'}, {L"&apos;", 6, L'\''},
};

// Appends [begin, end) with the five predefined entities decoded; any other
// ampersand is ordinary text.
void AppendDecoded(const wchar_t* begin, const wchar_t* end, std::wstring& out) {
    const wchar_t* p = begin;
    while (p < end) {
        const wchar_t* ampersand = std::find(p, end, L'&');
        out.append(p, static_cast<std::size_t>(ampersand - p));
        if (ampersand == end) return;
        p = ampersand;
        const std::size_t remaining = static_cast<std::size_t>(end - p);
        const Entity* match = nullptr;
        for (const Entity& entity : kEntities) {
            // The length is tested first because the range may end in the middle of an entity, and
            // the comparison must not read beyond it.
            if (remaining >= entity.length && std::wmemcmp(p, entity.text, entity.length) == 0) {
                match = &entity;
                break;
            }
        }
        if (match != nullptr) {
            out += match->character;
            // The decoded character is not looked at again, so "&amp;lt;" becomes the text "&lt;".
            // Numeric references such as "&#65;" match nothing and stay as they are.
            p += match->length;
        } else {
            out += L'&';
            ++p;
        }
    }
}

}  // namespace

// Reads the text in one pass without recursion: open elements are tracked
// by the element table's parent links, so nesting depth costs no stack.
class MarkupParser {
public:
    MarkupParser(CMarkup& document, const wchar_t* begin, const wchar_t* end)
        : m_document(document), m_begin(begin), m_p(begin), m_end(end) {}

    bool Run();
    const std::wstring& Error() const { return m_sError; }

private:
    bool Fail(const wchar_t* what);
    bool AtEnd() const { return m_p >= m_end; }
    bool LookingAt(const wchar_t* literal) const;
    void SkipBlanks();
    bool SkipPast(const wchar_t* opening, const wchar_t* closing, const wchar_t* unterminated);
    bool SkipOutsideRoot();
    bool ParseElements();
    bool ParseStartTag(bool& selfClosed);
    bool ParseAttribute(int element);
    bool ParseEndTag();
    bool SkipMarkupInContent(bool& skipped);
    void CollectText();
    std::size_t ScanName();
    int CreateElement(const wchar_t* name, std::size_t length);
    bool NameMatches(const CMarkup::Element& element, const wchar_t* name, std::size_t length) const;
    std::size_t StoreText(const wchar_t* text, std::size_t length);

    CMarkup& m_document;
    // Needed only to turn the current position into the offset that Fail reports.
    const wchar_t* const m_begin;
    const wchar_t* m_p;
    const wchar_t* const m_end;
    // -1 while no element is open, which is how ParseElements knows that the root has been closed.
    int m_iCurrent = -1;  // innermost open element
    // The number of open elements; the innermost one collects its text in
    // m_aPendingValues[m_nDepth - 1].
    std::size_t m_nDepth = 0;
    std::vector<std::wstring> m_aPendingValues;  // per open depth, reused
    std::wstring m_sError;
};

bool MarkupParser::Run() {
    // Stored strings with their nulls take no more room than their markup: a="b" is five
    // characters and stores four. The extra one is for the shared empty text at offset 0.
    m_document.m_sText.reserve(static_cast<std::size_t>(m_end - m_begin) + 1);
    if (!SkipOutsideRoot()) return false;
    if (AtEnd()) return Fail(L"no root element");
    if (*m_p != L'<') return Fail(L"text before the root element");
    // A document type declaration passes the test for '<' but fails in ParseStartTag, since '!'
    // cannot begin a name.
    if (!ParseElements()) return false;
    if (!SkipOutsideRoot()) return false;
    if (!AtEnd()) {
        return Fail(*m_p == L'<' ? L"markup after the root element" : L"text after the root element");
    }
    return true;
}

// Returns false so that callers can fail in one statement. The position is that of m_p at the time
// of the call, counted in decoded characters from 0, so callers leave m_p where the message should
// point.
bool MarkupParser::Fail(const wchar_t* what) {
    m_sError = what;
    m_sError += L" at character ";
    AppendDecimal(static_cast<std::size_t>(m_p - m_begin), m_sError);
    return false;
}

bool MarkupParser::LookingAt(const wchar_t* literal) const {
    const std::size_t length = std::wcslen(literal);
    return static_cast<std::size_t>(m_end - m_p) >= length && std::wmemcmp(m_p, literal, length) == 0;
}

void MarkupParser::SkipBlanks() {
    while (!AtEnd() && IsBlank(*m_p)) ++m_p;
}

bool MarkupParser::SkipPast(const wchar_t* opening, const wchar_t* closing,
                            const wchar_t* unterminated) {
    // The caller has already matched the opening, so this stays within the text. Searching behind
    // it keeps "<!-->" from being closed by its own dashes.
    const wchar_t* searchFrom = m_p + std::wcslen(opening);
    const wchar_t* closingEnd = closing + std::wcslen(closing);
    const wchar_t* found = std::search(searchFrom, m_end, closing, closingEnd);
    // m_p still stands at the opening, so the error names where the unclosed part began.
    if (found == m_end) return Fail(unterminated);
    m_p = found + (closingEnd - closing);
    return true;
}

// Before and after the root only blanks, declarations and comments may stand.
bool MarkupParser::SkipOutsideRoot() {
    for (;;) {
        SkipBlanks();
        bool skipped = false;
        if (!SkipMarkupInContent(skipped)) return false;
        // A round that skipped nothing has already passed the blanks, so m_p is at the end or at
        // the first character that is neither blank, comment nor declaration.
        if (!skipped) return true;
    }
}

// The return value reports failure and skipped reports whether m_p moved. With nothing to skip,
// the result is true and m_p is unchanged.
bool MarkupParser::SkipMarkupInContent(bool& skipped) {
    skipped = true;
    if (LookingAt(L"<!--")) return SkipPast(L"<!--", L"-->", L"unterminated comment");
    if (LookingAt(L"<?")) return SkipPast(L"<?", L"?>", L"unterminated declaration");
    skipped = false;
    return true;
}

// Each outer round reads one start tag; the inner loop reads content until the next start tag or
// the root's end. For <a><b/>t</a>, a opens, b leaves a current, "t" is added to a, and the end
// tag sets m_iCurrent back to -1. The caller must have checked that m_p is at a '<'.
bool MarkupParser::ParseElements() {
    for (;;) {
        bool selfClosed = false;
        if (!ParseStartTag(selfClosed)) return false;
        if (selfClosed && m_iCurrent < 0) return true;  // the root itself was empty
        for (;;) {
            CollectText();
            if (AtEnd()) return Fail(L"unterminated element");
            bool skipped = false;
            if (!SkipMarkupInContent(skipped)) return false;
            // The pending text is kept across the skip, so "x<!--n-->y" yields "xy".
            if (skipped) continue;
            if (LookingAt(L"</")) {
                if (!ParseEndTag()) return false;
                if (m_iCurrent < 0) return true;
                continue;
            }
            // Comments were handled above, so what remains here includes CDATA sections and
            // document type declarations.
            if (LookingAt(L"<!")) return Fail(L"unsupported markup");
            break;  // a child's start tag
        }
    }
}

bool MarkupParser::ParseStartTag(bool& selfClosed) {
    ++m_p;  // '<'
    const wchar_t* name = m_p;
    const std::size_t nameLength = ScanName();
    if (nameLength == 0) return Fail(L"missing element name");
    // Created before its attributes are read, so that firstAttribute marks where they will begin
    // in the attribute table.
    const int element = CreateElement(name, nameLength);
    if (element < 0) return Fail(L"too many elements");
    for (;;) {
        const wchar_t* beforeBlanks = m_p;
        SkipBlanks();
        if (AtEnd()) return Fail(L"unterminated start tag");
        if (*m_p == L'>') {
            ++m_p;
            m_iCurrent = element;
            // Depth grows by one at a time, so a single new slot is enough. Clearing a slot left
            // by an earlier element at this depth drops that element's text.
            if (m_aPendingValues.size() <= m_nDepth) m_aPendingValues.emplace_back();
            m_aPendingValues[m_nDepth].clear();
            ++m_nDepth;
            selfClosed = false;
            return true;
        }
        if (*m_p == L'/') {
            ++m_p;
            if (AtEnd()) return Fail(L"unterminated start tag");
            if (*m_p != L'>') return Fail(L"expected '>' after '/'");
            ++m_p;
            // m_iCurrent and m_nDepth stay as they are: a self-closed element is never open, and
            // content that follows belongs to its parent.
            selfClosed = true;
            return true;
        }
        // Two attributes need a blank between them: a="1"b="2" stops at the b.
        if (m_p == beforeBlanks) return Fail(L"expected a blank before the attribute");
        if (!ParseAttribute(element)) return false;
    }
}

bool MarkupParser::ParseAttribute(int element) {
    const wchar_t* name = m_p;
    const std::size_t nameLength = ScanName();
    if (nameLength == 0) return Fail(L"invalid character in start tag");
    SkipBlanks();
    if (AtEnd()) return Fail(L"unterminated start tag");
    if (*m_p != L'=') return Fail(L"expected '=' after the attribute name");
    ++m_p;
    SkipBlanks();
    if (AtEnd()) return Fail(L"unterminated start tag");
    if (*m_p == L'\'') return Fail(L"attribute value in single quotes");
    if (*m_p != L'"') return Fail(L"attribute value without quotes");
    const wchar_t* valueBegin = m_p + 1;
    // Only the next double quote ends the value, so '<', '>' and line breaks may stand in it and
    // are kept.
    const wchar_t* valueEnd = std::find(valueBegin, m_end, L'"');
    if (valueEnd == m_end) return Fail(L"unterminated attribute value");
    m_p = valueEnd + 1;

    CMarkup::Element& owner = m_document.m_aElements[static_cast<std::size_t>(element)];
    // Tested only after the whole attribute was read, so one beyond the limit must still be well
    // formed.
    if (owner.attributeCount >= CMarkup::kMaxAttributes) return true;  // parsed, not kept
    ++owner.attributeCount;
    CMarkup::Attribute attribute;
    attribute.name = StoreText(name, nameLength);
    std::wstring& text = m_document.m_sText;
    // Taken after the name was stored, since both go into the same buffer. The value is decoded
    // straight into its final place.
    const std::size_t valueOffset = text.size();
    AppendDecoded(valueBegin, valueEnd, text);
    // An empty value stores nothing, not even a null, and attribute.value keeps its initial
    // offset.
    if (text.size() != valueOffset) {
        text += L'\0';
        attribute.value = valueOffset;
    }
    // An element's attributes are all read before any child begins, so they lie side by side and
    // an index from firstAttribute reaches each of them.
    m_document.m_aAttributes.push_back(attribute);
    return true;
}

bool MarkupParser::ParseEndTag() {
    m_p += 2;  // "</"
    const wchar_t* name = m_p;
    const std::size_t nameLength = ScanName();
    if (nameLength == 0) return Fail(L"missing end tag name");
    // ParseElements calls this only while an element is open, so m_iCurrent is a valid index.
    CMarkup::Element& element = m_document.m_aElements[static_cast<std::size_t>(m_iCurrent)];
    if (!NameMatches(element, name, nameLength)) return Fail(L"end tag does not match start tag");
    SkipBlanks();
    if (AtEnd()) return Fail(L"unterminated end tag");
    if (*m_p != L'>') return Fail(L"expected '>' in end tag");
    ++m_p;
    --m_nDepth;
    // After the decrement m_nDepth is the slot of the element being closed, the one CollectText
    // filled.
    const std::wstring& value = m_aPendingValues[m_nDepth];
    // Stored only at the end tag because children put their own strings into the buffer in
    // between: <a>x<b/>y</a> gives a the single value "xy".
    const std::size_t valueOffset = StoreText(value.data(), value.size());
    CMarkup::Element& closed = m_document.m_aElements[static_cast<std::size_t>(m_iCurrent)];
    closed.value = valueOffset;
    m_iCurrent = closed.parent;
    return true;
}

void MarkupParser::CollectText() {
    const wchar_t* textEnd = std::find(m_p, m_end, L'<');
    // Text is added with its blanks and line breaks, so indentation between children becomes part
    // of the parent's value.
    AppendDecoded(m_p, textEnd, m_aPendingValues[m_nDepth - 1]);
    m_p = textEnd;
}

std::size_t MarkupParser::ScanName() {
    const wchar_t* start = m_p;
    while (!AtEnd() && IsNameCharacter(*m_p)) ++m_p;
    return static_cast<std::size_t>(m_p - start);
}

int MarkupParser::CreateElement(const wchar_t* name, std::size_t length) {
    std::vector<CMarkup::Element>& elements = m_document.m_aElements;
    // Links between elements are ints with -1 for none, so an index must fit an int.
    if (elements.size() >= static_cast<std::size_t>(INT_MAX)) return -1;
    const int index = static_cast<int>(elements.size());
    CMarkup::Element element;
    element.name = StoreText(name, length);
    element.parent = m_iCurrent;
    element.firstAttribute = static_cast<int>(m_document.m_aAttributes.size());
    elements.push_back(element);
    if (m_iCurrent >= 0) {
        // Taken only after push_back, which may move the table and would leave an earlier
        // reference dangling.
        CMarkup::Element& parent = elements[static_cast<std::size_t>(m_iCurrent)];
        if (parent.lastChild < 0) {
            parent.firstChild = index;
        } else {
            // lastChild lets a new child be linked without walking the siblings, so a wide element
            // costs no more per child than a narrow one.
            elements[static_cast<std::size_t>(parent.lastChild)].nextSibling = index;
        }
        parent.lastChild = index;
    }
    return index;
}

bool MarkupParser::NameMatches(const CMarkup::Element& element, const wchar_t* name,
                               std::size_t length) const {
    // The stored name ends in a null, which no name character equals, so the
    // loop stops at its end.
    const wchar_t* stored = m_document.m_sText.c_str() + element.name;
    for (std::size_t i = 0; i < length; ++i) {
        if (stored[i] != name[i]) return false;
    }
    // Without this test an end tag could match by a prefix: "ab" agrees with the first two
    // characters of "abc", but the third is not the null.
    return stored[length] == L'\0';
}

std::size_t MarkupParser::StoreText(const wchar_t* text, std::size_t length) {
    if (length == 0) return 0;  // the shared empty text
    std::wstring& buffer = m_document.m_sText;
    const std::size_t offset = buffer.size();
    buffer.append(text, length);
    buffer += L'\0';
    // An offset stays right when the growing buffer moves, which a pointer would not.
    return offset;
}

bool CMarkup::LoadFromMem(const unsigned char* bytes, std::size_t size, int encoding) {
    Release();
    // Null with size 0 is let through and then fails in the parser as a text without a root
    // element.
    if (bytes == nullptr && size != 0) return Reject(L"no bytes");
    std::wstring text;
    // No decoder yields more characters than it is given bytes, so this is enough for all three
    // encodings.
    text.reserve(size);
    switch (encoding) {
    case XMLFILE_ENCODING_UTF8:
        if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) {
            bytes += 3;
            size -= 3;
        }
        DecodeUtf8(bytes, size, text);
        break;
    case XMLFILE_ENCODING_UNICODE:
        DecodeUtf16LittleEndian(bytes, size, text);
        break;
    case XMLFILE_ENCODING_ASNI:
        DecodeLatin1(bytes, size, text);
        break;
    default:
        return Reject(L"unknown encoding");
    }
    // The text ends at its first null. Stored strings are null-terminated, so one inside a name or
    // value would cut it short.
    const std::size_t nullAt = text.find(L'\0');
    const std::size_t length = nullAt == std::wstring::npos ? text.size() : nullAt;
    // Parsed from a copy of exactly the text's length: a read past its end
    // leaves the allocation, where the sanitizer build sees it, instead of
    // landing in the string's terminator or spare room.
    const std::vector<wchar_t> exact(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
    // The decoded text is given back before parsing, so it does not take up memory beside the copy
    // and the tables.
    text.clear();
    text.shrink_to_fit();
    return Parse(exact.data(), exact.data() + exact.size());
}

bool CMarkup::Load(const wchar_t* text) {
    Release();
    if (text == nullptr) return Reject(L"no text");
    return Parse(text, text + std::wcslen(text));
}

void CMarkup::Release() {
    // Swapped with empty ones: clear() would keep the storage.
    std::wstring().swap(m_sText);
    std::vector<Element>().swap(m_aElements);
    std::vector<Attribute>().swap(m_aAttributes);
    std::wstring().swap(m_sLastError);
}

bool CMarkup::Parse(const wchar_t* begin, const wchar_t* end) {
    // Puts the shared empty string at offset 0 before anything is stored; StoreText answers 0 for
    // every empty text.
    m_sText.assign(1, L'\0');
    MarkupParser parser(*this, begin, end);
    if (!parser.Run()) return Reject(parser.Error());
    return true;
}

// Unlike Release this keeps a message. The tables are emptied, so whatever was read before the
// failure cannot be reached through a node.
bool CMarkup::Reject(const std::wstring& message) {
    m_sText.clear();
    m_aElements.clear();
    m_aAttributes.clear();
    m_sLastError = message;
    return false;
}

CMarkupNode CMarkup::GetRoot() const {
    // The root is the first element the parser creates, hence index 0.
    return IsValid() ? CMarkupNode(this, 0) : CMarkupNode();
}

// Every access comes through here and checks the index against the current table, so a node kept
// after Release turns invalid. After another load the same index may name a different element.
const CMarkup::Element* CMarkupNode::GetElement() const {
    if (m_pOwner == nullptr || m_iElement < 0) return nullptr;
    if (static_cast<std::size_t>(m_iElement) >= m_pOwner->m_aElements.size()) return nullptr;
    return &m_pOwner->m_aElements[static_cast<std::size_t>(m_iElement)];
}

// Callers get their offset from an element or attribute of the owner, so m_pOwner is not null
// here. The pointer holds until the document is released or loaded again.
const wchar_t* CMarkupNode::TextAt(std::size_t offset) const {
    const std::wstring& text = m_pOwner->m_sText;
    return offset < text.size() ? text.c_str() + offset : L"";
}

CMarkupNode CMarkupNode::At(int element) const {
    // A link of -1 becomes an invalid node, so the parent of the root and the sibling of a last
    // child end a walk.
    return element < 0 ? CMarkupNode() : CMarkupNode(m_pOwner, element);
}

bool CMarkupNode::IsValid() const { return GetElement() != nullptr; }

CMarkupNode CMarkupNode::GetParent() const {
    const CMarkup::Element* element = GetElement();
    return element == nullptr ? CMarkupNode() : At(element->parent);
}

CMarkupNode CMarkupNode::GetSibling() const {
    const CMarkup::Element* element = GetElement();
    return element == nullptr ? CMarkupNode() : At(element->nextSibling);
}

CMarkupNode CMarkupNode::GetChild() const {
    const CMarkup::Element* element = GetElement();
    return element == nullptr ? CMarkupNode() : At(element->firstChild);
}

CMarkupNode CMarkupNode::GetChild(const wchar_t* name) const {
    if (name == nullptr) return CMarkupNode();
    for (CMarkupNode child = GetChild(); child.IsValid(); child = child.GetSibling()) {
        // Compares direct children only, case included, and the first match in document order
        // wins.
        if (std::wcscmp(child.GetName(), name) == 0) return child;
    }
    return CMarkupNode();
}

bool CMarkupNode::HasChildren() const { return GetChild().IsValid(); }

const wchar_t* CMarkupNode::GetName() const {
    const CMarkup::Element* element = GetElement();
    return element == nullptr ? L"" : TextAt(element->name);
}

const wchar_t* CMarkupNode::GetValue() const {
    const CMarkup::Element* element = GetElement();
    return element == nullptr ? L"" : TextAt(element->value);
}

bool CMarkupNode::HasAttributes() const { return GetAttributeCount() > 0; }

int CMarkupNode::GetAttributeCount() const {
    const CMarkup::Element* element = GetElement();
    return element == nullptr ? 0 : element->attributeCount;
}

const wchar_t* CMarkupNode::GetAttributeName(int index) const {
    if (index < 0 || index >= GetAttributeCount()) return L"";
    // A count above 0 means that the element exists, so GetElement is not null here.
    const std::size_t at = static_cast<std::size_t>(GetElement()->firstAttribute + index);
    return TextAt(m_pOwner->m_aAttributes[at].name);
}

const wchar_t* CMarkupNode::GetAttributeValue(int index) const {
    if (index < 0 || index >= GetAttributeCount()) return L"";
    const std::size_t at = static_cast<std::size_t>(GetElement()->firstAttribute + index);
    return TextAt(m_pOwner->m_aAttributes[at].value);
}

int CMarkupNode::FindAttribute(const wchar_t* name) const {
    if (name == nullptr) return -1;
    const int count = GetAttributeCount();
    for (int index = 0; index < count; ++index) {
        // Duplicate names are all kept in the table; the first one is found.
        if (std::wcscmp(GetAttributeName(index), name) == 0) return index;
    }
    return -1;
}

const wchar_t* CMarkupNode::GetAttributeValue(const wchar_t* name) const {
    // A missing name gives index -1, which the overload by index answers with an empty text.
    return GetAttributeValue(FindAttribute(name));
}

bool CMarkupNode::GetAttributeValue(const wchar_t* name, wchar_t* out, std::size_t capacity) const {
    const int index = FindAttribute(name);
    if (out != nullptr && capacity > 0) {
        const wchar_t* value = GetAttributeValue(index);
        // Room is kept for the null: with a capacity of 4, "hello" is copied as "hel".
        const std::size_t length = std::min(std::wcslen(value), capacity - 1);
        std::wmemcpy(out, value, length);
        out[length] = L'\0';
    }
    // Tells whether the attribute exists, not whether its value fitted. For a missing one the
    // buffer has been set to an empty string, and a null buffer makes this a mere test of
    // presence.
    return index >= 0;
}

bool CMarkupNode::HasAttribute(const wchar_t* name) const { return FindAttribute(name) >= 0; }
