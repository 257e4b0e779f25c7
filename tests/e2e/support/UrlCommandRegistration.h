// The command that opens addresses of one scheme ("http", "https"), put in
// place for a while and restored afterwards, so that a case can see what the
// client hands to the user's web browser without starting one.
#pragma once

#include <windows.h>

#include <string>

namespace e2e {

class UrlCommandRegistration {
public:
    // Makes command the scheme's open command; IsSet tells whether it took.
    UrlCommandRegistration(std::wstring scheme, const std::wstring& command);
    // Puts back what was there before, or removes what this object created.
    ~UrlCommandRegistration();

    UrlCommandRegistration(const UrlCommandRegistration&) = delete;
    UrlCommandRegistration& operator=(const UrlCommandRegistration&) = delete;

    bool IsSet() const { return m_bSet; }

private:
    std::wstring CommandKeyPath() const;

    std::wstring m_sScheme;
    bool m_bSet = false;
    bool m_bSchemeExisted = false;
    bool m_bHadValue = false;
    DWORD m_nPreviousType = REG_SZ;
    std::wstring m_sPreviousValue;
};

}  // namespace e2e
