// An English-language game's player-facing texts, as its brand folder's
// configuration document gives them, and as the player must then see them.
// Shared by the tests that show them in-process and the ones that brand the
// real client with them. Each text differs from every shipped one, holds
// characters beyond ASCII, one holds a percent sign that no format may eat,
// and one an ampersand that must not become a menu's access key.
#pragma once

namespace english_brand {

// The elements, to go inside the document's root (UTF-8).
constexpr char kTextElements[] =
    "\t<windowTitle value=\"Ember Coast \xE2\x80\x94 Online\"/>\n"
    "\t<exitQuestion value=\"Leave Ember Coast? 100% of your progress is saved.\"/>\n"
    "\t<exitCaption value=\"Ember Coast \xE2\x80\x94 Exit\"/>\n"
    "\t<trayShowCommand value=\"Show the game &amp; play\"/>\n"
    "\t<trayExitCommand value=\"Quit Ember Coast\"/>\n"
    "\t<layoutFailureText value=\"The game's layout could not be loaded.\"/>\n"
    "\t<layoutFailureCaption value=\"Ember Coast \xE2\x80\x94 Error\"/>\n"
    "\t<missingFileText value=\"Cannot open the game's file: \"/>\n"
    "\t<missingFileCaption value=\"Ember Coast \xE2\x80\x94 Missing file\"/>\n";

constexpr wchar_t kWindowTitle[] = L"Ember Coast \u2014 Online";
constexpr wchar_t kExitQuestion[] = L"Leave Ember Coast? 100% of your progress is saved.";
constexpr wchar_t kExitCaption[] = L"Ember Coast \u2014 Exit";
constexpr wchar_t kTrayShowCommand[] = L"Show the game & play";
constexpr wchar_t kTrayExitCommand[] = L"Quit Ember Coast";
constexpr wchar_t kLayoutFailureText[] = L"The game's layout could not be loaded.";
constexpr wchar_t kLayoutFailureCaption[] = L"Ember Coast \u2014 Error";
constexpr wchar_t kMissingFileText[] = L"Cannot open the game's file: ";
constexpr wchar_t kMissingFileCaption[] = L"Ember Coast \u2014 Missing file";

}  // namespace english_brand
