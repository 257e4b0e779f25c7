// The rules an address pair must meet before any tool stamps it into a
// client's trailer: the one check that `stamp-trailer write` and `brand`
// both apply, so that neither writes what the program would not open.
#pragma once

#include <string>
#include <vector>

// The faults of a login and a service address, one sentence each naming
// the address; empty when "login|service" may be stamped. Each must be an
// http:// or https:// address (the scheme in any case) in UTF-8, with no
// "|" (which separates the two), no zero byte (which ends the text) and no
// control character; both with the bar fit the trailer's 255 characters.
std::vector<std::string> AddressPairFaults(const std::string& login, const std::string& service);
