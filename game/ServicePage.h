// The customer service page: the trailer's second address, opened in the
// user's default web browser. The trailer is read anew at every request,
// so a freshly stamped executable is honoured without a restart.
#pragma once


#include "ui/DuiString.h"

// Where the trailer is read from: the running executable by default.
typedef void (*TrailerPathSource)(CDuiString& path);
// How an address is handed over: ShellExecuteW "open" by default.
typedef void (*AddressOpener)(const wchar_t* address);

// Null restores the default. Each answers the one that was in place.
TrailerPathSource SetServiceTrailerPathSource(TrailerPathSource source);
AddressOpener SetServiceAddressOpener(AddressOpener opener);

// Reads the trailer and opens its service address when it is an http or
// https address; otherwise nothing opens. An unreadable file is reported by the trailer reader.
void OpenServicePage();
