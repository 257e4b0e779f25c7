// The toolkit's wide-character string. Texts are UTF-16 code units held in
// wchar_t, which is 16 bits on Windows; the byte-level readers also build on
// the host (32-bit wchar_t) where each element still holds one UTF-16 unit.
#pragma once

#include <cstddef>
#include <string>

class CDuiString {
public:
    CDuiString() = default;
    CDuiString(const wchar_t* text);  // NOLINT: implicit, like the texts it stands for
    CDuiString(const wchar_t* text, int length);
    CDuiString(const std::wstring& text) : m_sText(text) {}  // NOLINT

    const wchar_t* GetData() const { return m_sText.c_str(); }
    operator const wchar_t*() const { return m_sText.c_str(); }  // NOLINT
    const std::wstring& Str() const { return m_sText; }

    int GetLength() const { return static_cast<int>(m_sText.size()); }
    bool IsEmpty() const { return m_sText.empty(); }
    void Empty() { m_sText.clear(); }

    void Assign(const wchar_t* text, int length = -1);
    void Append(const wchar_t* text);
    CDuiString& operator=(const wchar_t* text);
    CDuiString& operator+=(const wchar_t* text);
    CDuiString& operator+=(wchar_t ch);
    CDuiString& operator+=(const CDuiString& other);

    // Position of the first occurrence at or after start, or -1.
    int Find(const wchar_t* text, int start = 0) const;
    CDuiString Mid(int start, int length = -1) const;
    int Replace(const wchar_t* from, const wchar_t* to);

    int Compare(const wchar_t* text) const;
    int CompareNoCase(const wchar_t* text) const;

private:
    std::wstring m_sText;
};

bool operator==(const CDuiString& a, const wchar_t* b);
bool operator==(const CDuiString& a, const CDuiString& b);
bool operator!=(const CDuiString& a, const wchar_t* b);
bool operator!=(const CDuiString& a, const CDuiString& b);
CDuiString operator+(const CDuiString& a, const wchar_t* b);

// The decimal digits of value appended to out. The C library's formatting
// (swprintf, std::to_wstring) would bring its whole printf engine, some
// 28 KB, into the client for a number.
void AppendDecimal(std::size_t value, std::wstring& out);
