// Owns one VARIANT and clears it when it goes out of scope, releasing
// whatever string or interface it holds.
#pragma once

#include <oleauto.h>

class ScopedVariant {
public:
    ScopedVariant() { VariantInit(&m_variant); }
    explicit ScopedVariant(const wchar_t* text) : ScopedVariant() {
        m_variant.vt = VT_BSTR;
        m_variant.bstrVal = SysAllocString(text != nullptr ? text : L"");
    }
    explicit ScopedVariant(long value) : ScopedVariant() {
        m_variant.vt = VT_I4;
        m_variant.lVal = value;
    }
    ~ScopedVariant() { VariantClear(&m_variant); }

    ScopedVariant(const ScopedVariant&) = delete;
    ScopedVariant& operator=(const ScopedVariant&) = delete;

    VARIANT* Get() { return &m_variant; }
    const VARIANT& Value() const { return m_variant; }
    // For out-parameters: clears what is held first.
    VARIANT* Receive() {
        VariantClear(&m_variant);
        return &m_variant;
    }

private:
    VARIANT m_variant;
};
