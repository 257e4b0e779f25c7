/*
 * Replaces the default value of a scheme's shell\open\command key for the lifetime of an object.
 * The constructor records whether the scheme and a command value were there and only then writes;
 * the destructor uses that record to choose between removing the scheme, writing the old value
 * back and deleting just the value.
 */
#include "tests/e2e/support/UrlCommandRegistration.h"

#include <utility>
#include <vector>

namespace e2e {

namespace {

// Wine's shell looks a scheme's command up in HKEY_CLASSES_ROOT alone: a
// per-user entry under HKEY_CURRENT_USER\Software\Classes is not seen there,
// so the registration goes where the shell reads it.
const HKEY kClassesRoot = HKEY_CLASSES_ROOT;

class ScopedKey {
public:
    ScopedKey() = default;
    ~ScopedKey() {
        if (m_hKey != nullptr) ::RegCloseKey(m_hKey);
    }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;
    // For an empty object only: a key already held would be overwritten without being closed.
    HKEY* Receive() { return &m_hKey; }
    HKEY Get() const { return m_hKey; }

private:
    HKEY m_hKey = nullptr;
};

bool KeyExists(const std::wstring& path) {
    ScopedKey key;
    return ::RegOpenKeyExW(kClassesRoot, path.c_str(), 0, KEY_READ, key.Receive()) == ERROR_SUCCESS;
}

bool WriteDefaultValue(const std::wstring& path, DWORD type, const std::wstring& value) {
    ScopedKey key;
    if (::RegCreateKeyExW(kClassesRoot, path.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(),
                          nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // The registry counts bytes and the terminator belongs to the value: "abc" takes 8.
    const DWORD bytes = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key.Get(), nullptr, 0, type, reinterpret_cast<const BYTE*>(value.c_str()), bytes) ==
           ERROR_SUCCESS;
}

}  // namespace

UrlCommandRegistration::UrlCommandRegistration(std::wstring scheme, const std::wstring& command)
    : m_sScheme(std::move(scheme)) {
    // Has to come before WriteDefaultValue, which creates missing keys and would make every scheme
    // look as if it had existed.
    m_bSchemeExisted = KeyExists(m_sScheme);
    ScopedKey existing;
    if (::RegOpenKeyExW(kClassesRoot, CommandKeyPath().c_str(), 0, KEY_READ, existing.Receive()) ==
        ERROR_SUCCESS) {
        DWORD type = 0;
        DWORD bytes = 0;
        if (::RegQueryValueExW(existing.Get(), nullptr, nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS) {
            // Registry strings may lack a terminator, so one extra zero character is kept: 10
            // bytes get a buffer of 6 characters.
            std::vector<wchar_t> buffer(bytes / sizeof(wchar_t) + 1, L'\0');
            if (::RegQueryValueExW(existing.Get(), nullptr, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                                   &bytes) == ERROR_SUCCESS) {
                m_bHadValue = true;
                // The type is kept as well, so that a REG_EXPAND_SZ command does not come back as
                // REG_SZ.
                m_nPreviousType = type;
                m_sPreviousValue = buffer.data();
            }
        }
    }
    m_bSet = WriteDefaultValue(CommandKeyPath(), REG_SZ, command);
}

UrlCommandRegistration::~UrlCommandRegistration() {
    if (!m_bSchemeExisted) {
        ::RegDeleteTreeW(kClassesRoot, m_sScheme.c_str());
        ::RegDeleteKeyW(kClassesRoot, m_sScheme.c_str());
    } else if (m_bHadValue) {
        WriteDefaultValue(CommandKeyPath(), m_nPreviousType, m_sPreviousValue);
    } else {
        // The scheme existed without a command value, so its other entries stay.
        ScopedKey key;
        if (::RegOpenKeyExW(kClassesRoot, CommandKeyPath().c_str(), 0, KEY_SET_VALUE, key.Receive()) ==
            ERROR_SUCCESS) {
            ::RegDeleteValueW(key.Get(), nullptr);
        }
    }
}

std::wstring UrlCommandRegistration::CommandKeyPath() const { return m_sScheme + L"\\shell\\open\\command"; }

}  // namespace e2e
