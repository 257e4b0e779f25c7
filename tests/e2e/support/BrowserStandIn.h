// A stand-in for the user's default web browser: while the object lives,
// http and https addresses opened through the shell start the recorder
// program, which notes each command line it gets in a log of this object's
// own. Processes started after construction find the log through their
// environment, so the client must be started while the object lives.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/support/UrlCommandRegistration.h"

namespace e2e {

class BrowserStandIn {
public:
    BrowserStandIn();
    ~BrowserStandIn();

    BrowserStandIn(const BrowserStandIn&) = delete;
    BrowserStandIn& operator=(const BrowserStandIn&) = delete;

    // Why the stand-in is not in place; empty when it is.
    const std::string& Failure() const { return m_sFailure; }

    // The arguments of every start so far, in order: for an address opened
    // through the shell, the address itself.
    std::vector<std::wstring> OpenedAddresses() const;

private:
    std::wstring m_sLogPath;
    std::wstring m_sPreviousLogVariable;
    bool m_bHadLogVariable = false;
    std::vector<std::unique_ptr<UrlCommandRegistration>> m_registrations;
    std::string m_sFailure;
};

// The recorder program, built beside the test program.
std::wstring RecorderPath();

}  // namespace e2e
