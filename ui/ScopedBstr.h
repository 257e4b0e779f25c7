// Owns one BSTR and frees it when it goes out of scope.
#pragma once

#include <oleauto.h>

class ScopedBstr {
public:
    ScopedBstr() = default;
    // A copy of the text; a null text stays a null BSTR (an empty string to COM).
    explicit ScopedBstr(const wchar_t* text) : m_bstr(text != nullptr ? SysAllocString(text) : nullptr) {}
    ~ScopedBstr() { SysFreeString(m_bstr); }

    ScopedBstr(const ScopedBstr&) = delete;
    ScopedBstr& operator=(const ScopedBstr&) = delete;

    BSTR Get() const { return m_bstr; }
    // For out-parameters: frees what is held and takes the callee's string.
    BSTR* Receive() {
        SysFreeString(m_bstr);
        m_bstr = nullptr;
        return &m_bstr;
    }
    // The text, never null.
    const wchar_t* Text() const { return m_bstr != nullptr ? m_bstr : L""; }

private:
    BSTR m_bstr = nullptr;
};
