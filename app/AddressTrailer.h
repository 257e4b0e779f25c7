// The address trailer of the running executable: the login and the service
// address stamped behind its last section. Read anew at every use; the text
// gives its addresses only when it holds a "|".
#pragma once

#include "ui/DuiString.h"

#include <cstdint>
#include <string>

// The addresses the trailer gives; each is empty when the trailer has no
// such piece.
struct TrailerAddresses {
    CDuiString login;
    CDuiString service;
};

// Reads the trailer of the file that the path source names (the running
// executable by default) and takes its two addresses. An unopenable file is
// reported by ReadAddressTrailer and gives no addresses.
TrailerAddresses ReadTrailerAddresses();

// Where the trailer is read from: GetModulePath by default.
typedef void (*TrailerPathSource)(CDuiString& path);
// Null restores the default. Answers the source that was in place.
TrailerPathSource SetTrailerPathSource(TrailerPathSource source);

// The full path of the running executable file.
void GetModulePath(CDuiString& path);

// The file offset of the trailer: the end of the last section's raw data, as
// the executable's own headers in memory give it.
std::uint32_t GetTrailerOffset();

// Stores the trailer text of the file at path into text. When the file cannot
// be opened it says so in a message box and leaves text as it was.
void ReadAddressTrailer(const wchar_t* path, std::string& text);

// The login page's address: the first non-empty piece of the trailer text
// when the text holds a "|", else empty.
CDuiString LoginAddressFromTrailer(const std::string& trailer);
// The customer service page's address: the second non-empty piece of the
// trailer text when the text holds a "|" and has that many pieces, else empty.
CDuiString ServiceAddressFromTrailer(const std::string& trailer);
