// Builds event arguments the way the browser passes them: VARIANTs by
// reference, the cancel flag as a reference to a VARIANT_BOOL. The values
// live here as long as the arguments are used.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

class EventArgumentBuilder {
public:
    EventArgumentBuilder() = default;
    ~EventArgumentBuilder() {
        for (VARIANT& value : m_values) VariantClear(&value);
    }
    EventArgumentBuilder(const EventArgumentBuilder&) = delete;
    EventArgumentBuilder& operator=(const EventArgumentBuilder&) = delete;

    EventArgumentBuilder& Dispatch(IDispatch* pDispatch) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_DISPATCH;
        v.pdispVal = pDispatch;  // borrowed, as the browser lends it
        m_arguments.push_back(v);
        return *this;
    }
    EventArgumentBuilder& TextByReference(const wchar_t* text) {
        VARIANT& value = NewValue();
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(text);
        return ByReference(value);
    }
    EventArgumentBuilder& LongByReference(long number) {
        VARIANT& value = NewValue();
        value.vt = VT_I4;
        value.lVal = number;
        return ByReference(value);
    }
    EventArgumentBuilder& EmptyByReference() { return ByReference(NewValue()); }
    // A form's body as the browser passes it: a SAFEARRAY of bytes, by reference.
    EventArgumentBuilder& BytesByReference(const std::string& bytes) {
        VARIANT& value = NewValue();
        value.vt = VT_ARRAY | VT_UI1;
        value.parray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
        void* data = nullptr;
        if (value.parray != nullptr && SUCCEEDED(SafeArrayAccessData(value.parray, &data))) {
            if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
            SafeArrayUnaccessData(value.parray);
        }
        return ByReference(value);
    }
    EventArgumentBuilder& Cancel() {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BYREF | VT_BOOL;
        v.pboolVal = &m_cancel;
        m_arguments.push_back(v);
        return *this;
    }
    EventArgumentBuilder& DispatchPlace() {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BYREF | VT_DISPATCH;
        v.ppdispVal = &m_pPlacedDispatch;
        m_arguments.push_back(v);
        return *this;
    }
    EventArgumentBuilder& Long(long number, VARTYPE type = VT_I4) {
        VARIANT v;
        VariantInit(&v);
        v.vt = type;
        v.lVal = number;
        m_arguments.push_back(v);
        return *this;
    }
    EventArgumentBuilder& Bool(VARIANT_BOOL flag) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BOOL;
        v.boolVal = flag;
        m_arguments.push_back(v);
        return *this;
    }
    EventArgumentBuilder& Text(const wchar_t* text) {
        VARIANT& value = NewValue();
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(text);
        m_arguments.push_back(value);  // a shallow copy; the string stays owned here
        return *this;
    }

    const std::vector<VARIANT>& Arguments() const { return m_arguments; }
    VARIANT_BOOL CancelValue() const { return m_cancel; }
    // What the handler put into DispatchPlace's place, with the reference
    // it came with (the caller releases it); null when it put nothing.
    IDispatch* PlacedDispatch() const { return m_pPlacedDispatch; }

private:
    VARIANT& NewValue() {
        m_values.emplace_back();
        VariantInit(&m_values.back());
        return m_values.back();
    }
    EventArgumentBuilder& ByReference(VARIANT& value) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_BYREF | VT_VARIANT;
        v.pvarVal = &value;
        m_arguments.push_back(v);
        return *this;
    }

    // A deque keeps the addresses of earlier values as more are added.
    std::deque<VARIANT> m_values;
    std::vector<VARIANT> m_arguments;
    VARIANT_BOOL m_cancel = VARIANT_FALSE;
    IDispatch* m_pPlacedDispatch = nullptr;
};
