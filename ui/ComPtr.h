// What COM hands out and the caller owns, each held by a small owner that
// gives it back when it goes out of scope: an interface reference (ComPtr),
// a string (ScopedBstr), a VARIANT (ScopedVariant).
#pragma once

#include <oleauto.h>
#include <unknwn.h>

#include <cstddef>

// Holds one reference to a COM interface, so no early return can leak a
// reference or release one that was never added.
template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}  // NOLINT: lets a null stand for an empty pointer
    // Adds its own reference: the caller keeps the one it had.
    explicit ComPtr(Interface* pointer) : m_pPointer(pointer) {
        if (m_pPointer != nullptr) m_pPointer->AddRef();
    }
    ComPtr(const ComPtr& other) : ComPtr(other.m_pPointer) {}
    ComPtr(ComPtr&& other) noexcept : m_pPointer(other.Detach()) {}
    ~ComPtr() { Reset(); }

    ComPtr& operator=(const ComPtr& other) {
        if (this != &other) ComPtr(other).Swap(*this);
        return *this;
    }
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) Attach(other.Detach());
        return *this;
    }

    Interface* Get() const { return m_pPointer; }
    Interface* operator->() const { return m_pPointer; }
    explicit operator bool() const { return m_pPointer != nullptr; }

    // For out-parameters: drops what is held and takes the reference the
    // callee hands out.
    Interface** Receive() {
        Reset();
        return &m_pPointer;
    }
    void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }

    // Takes over a reference the caller owns, without adding one.
    void Attach(Interface* pointer) {
        Reset();
        m_pPointer = pointer;
    }
    // Hands the reference over to the caller.
    Interface* Detach() {
        Interface* pointer = m_pPointer;
        m_pPointer = nullptr;
        return pointer;
    }
    void Reset() {
        Interface* pointer = m_pPointer;
        m_pPointer = nullptr;
        if (pointer != nullptr) pointer->Release();
    }
    void Swap(ComPtr& other) {
        Interface* pointer = m_pPointer;
        m_pPointer = other.m_pPointer;
        other.m_pPointer = pointer;
    }

    // The same object as another interface; empty when it has none.
    template <class Other>
    ComPtr<Other> As(REFIID iid) const {
        ComPtr<Other> result;
        if (m_pPointer != nullptr) m_pPointer->QueryInterface(iid, result.ReceiveVoid());
        return result;
    }

private:
    Interface* m_pPointer = nullptr;
};

// Owns one BSTR and frees it.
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

// Owns one VARIANT and clears it, releasing whatever string or interface it
// holds.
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

// COM identity: the same object answers IUnknown with the same pointer,
// whichever of its interfaces is asked.
inline bool IsSameObject(IUnknown* first, IUnknown* second) {
    if (first == nullptr || second == nullptr) return false;
    ComPtr<IUnknown> firstIdentity;
    ComPtr<IUnknown> secondIdentity;
    if (FAILED(first->QueryInterface(IID_IUnknown, firstIdentity.ReceiveVoid())) ||
        FAILED(second->QueryInterface(IID_IUnknown, secondIdentity.ReceiveVoid()))) {
        return false;
    }
    return firstIdentity.Get() == secondIdentity.Get();
}
