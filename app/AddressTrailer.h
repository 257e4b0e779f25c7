// The address trailer of the running executable: the login and the service
// address stamped behind its last section. Read anew at every use; cut the
// text with SplitText (app/TrailerText.h) at "|".
#pragma once

#include "ui/DuiString.h"

#include <cstdint>
#include <string>

// The full path of the running executable file.
void GetModulePath(CDuiString& path);

// The file offset of the trailer: the end of the last section's raw data, as
// the executable's own headers in memory give it.
std::uint32_t GetTrailerOffset();

// Stores the trailer text of the file at path into text. When the file cannot
// be opened it says so in a message box and leaves text as it was.
void ReadAddressTrailer(const wchar_t* path, std::string& text);

// The trailer's piece at index (0 the login address, 1 the service address)
// as wide text, or empty when the text holds no "|" or fewer pieces. The
// buffer is sized by a UTF-8 reading and the piece converted with the ANSI
// code page: for the plain ASCII that addresses are, both agree.
CDuiString TrailerAddressPiece(const std::string& trailer, std::size_t index);
