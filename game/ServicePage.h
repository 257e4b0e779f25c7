// The customer service page: the trailer's second address, opened in the
// user's default web browser. The trailer is read anew at every request,
// so a freshly stamped executable is honoured without a restart. The one
// way the program hands an address to that browser.
#pragma once


#include "ui/DuiString.h"

// How an address is handed over: ShellExecuteW "open" by default.
typedef void (*AddressOpener)(const wchar_t* address);

// Null restores the default. Answers the one that was in place.
AddressOpener SetServiceAddressOpener(AddressOpener opener);

// Reads the trailer and opens its service address when it is an http or
// https address; otherwise nothing opens. An unreadable file is reported by the trailer reader.
void OpenServicePage();

// Opens an http or https address in the user's default browser, through the
// same opener; any other address (a script, a file, a mail link) opens
// nothing. A page's new window goes this way too.
void OpenInDefaultBrowser(const wchar_t* address);
