#include "ui/DuiString.h"

#include <cwchar>

namespace {

// Only A to Z change, whatever the locale; accented letters keep their case.
wchar_t FoldAscii(wchar_t ch) {
    return (ch >= L'A' && ch <= L'Z') ? static_cast<wchar_t>(ch - L'A' + L'a') : ch;
}

}  // namespace

CDuiString::CDuiString(const wchar_t* text) {
    if (text != nullptr) m_sText = text;
}

CDuiString::CDuiString(const wchar_t* text, int length) { Assign(text, length); }

// A negative length copies up to the terminator; otherwise exactly length units are read, so the
// buffer must hold that many.
void CDuiString::Assign(const wchar_t* text, int length) {
    if (text == nullptr) {
        m_sText.clear();
        return;
    }
    if (length < 0) {
        m_sText = text;
    } else {
        m_sText.assign(text, static_cast<std::size_t>(length));
    }
}

void CDuiString::Append(const wchar_t* text) {
    if (text != nullptr) m_sText += text;
}

CDuiString& CDuiString::operator=(const wchar_t* text) {
    Assign(text);
    return *this;
}

CDuiString& CDuiString::operator+=(const wchar_t* text) {
    Append(text);
    return *this;
}

CDuiString& CDuiString::operator+=(wchar_t ch) {
    m_sText += ch;
    return *this;
}

CDuiString& CDuiString::operator+=(const CDuiString& other) {
    m_sText += other.m_sText;
    return *this;
}

int CDuiString::Find(const wchar_t* text, int start) const {
    // A start equal to the length is allowed: an empty text is found there, at the very end.
    if (text == nullptr || start < 0 || start > GetLength()) return -1;
    const std::size_t at = m_sText.find(text, static_cast<std::size_t>(start));
    return at == std::wstring::npos ? -1 : static_cast<int>(at);
}

CDuiString CDuiString::Mid(int start, int length) const {
    if (start < 0) start = 0;
    if (start >= GetLength()) return CDuiString();
    const std::size_t count = length < 0 ? std::wstring::npos : static_cast<std::size_t>(length);
    // substr cuts a count that runs past the end: Mid(4, 10) of "abcdef" gives "ef".
    return CDuiString(m_sText.substr(static_cast<std::size_t>(start), count));
}

int CDuiString::Replace(const wchar_t* from, const wchar_t* to) {
    if (from == nullptr || *from == L'\0') return 0;
    // Copies, since from and to may point into m_sText, which the loop changes.
    const std::wstring pattern(from);
    const std::wstring replacement(to != nullptr ? to : L"");
    int count = 0;
    std::size_t at = 0;
    while ((at = m_sText.find(pattern, at)) != std::wstring::npos) {
        m_sText.replace(at, pattern.size(), replacement);
        // Continues after the inserted text, so a replacement that contains the pattern cannot
        // loop for ever: "a" to "aa" turns "aba" into "aabaa" and returns 2.
        at += replacement.size();
        ++count;
    }
    return count;
}

int CDuiString::Compare(const wchar_t* text) const {
    return m_sText.compare(text != nullptr ? text : L"");
}

int CDuiString::CompareNoCase(const wchar_t* text) const {
    if (text == nullptr) text = L"";
    const wchar_t* mine = m_sText.c_str();
    for (;; ++mine, ++text) {
        const wchar_t a = FoldAscii(*mine);
        const wchar_t b = FoldAscii(*text);
        // Also ends the loop when one text is shorter: "ab" against "ABC" compares the terminator
        // with c and gives -1.
        if (a != b) return a < b ? -1 : 1;
        if (a == L'\0') return 0;
    }
}

bool operator==(const CDuiString& a, const wchar_t* b) { return a.Compare(b) == 0; }
bool operator==(const CDuiString& a, const CDuiString& b) { return a.Str() == b.Str(); }
bool operator!=(const CDuiString& a, const wchar_t* b) { return !(a == b); }
bool operator!=(const CDuiString& a, const CDuiString& b) { return !(a == b); }

CDuiString operator+(const CDuiString& a, const wchar_t* b) {
    CDuiString result(a);
    result += b;
    return result;
}

void AppendDecimal(std::size_t value, std::wstring& out) {
    wchar_t digits[24];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<wchar_t>(L'0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count != 0) out += digits[--count];
}
