// Holds one reference to a COM interface and gives it back when it goes out
// of scope, so no early return can leak a reference or release one that was
// never added.
#pragma once

#include <unknwn.h>

#include <cstddef>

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
