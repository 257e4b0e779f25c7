// The address trailer's text: the bytes stamped behind the executable's last
// section, and how they are cut into the login and the service address.
// Pure byte and string work, so the same code serves the program, the
// stamping tool and the native tests.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The reader takes this many bytes from the trailer's offset; a text must end
// with its zero byte inside them, so it holds at most kTrailerFieldSize - 1
// characters.
constexpr std::size_t kTrailerFieldSize = 256;

// The non-empty pieces of text, cut at every character that occurs in
// separators, in the order in which they stand.
std::vector<std::string> SplitText(const std::string& text, const std::string& separators);

// The bytes of field up to its first zero byte; all size bytes when it holds
// none. Never reads beyond field + size.
std::string TrailerTextFromField(const unsigned char* field, std::size_t size);

// The piece at index of a trailer text as the program takes it: none (empty)
// when the text holds no "|", else the index-th of its non-empty pieces,
// empty when there are fewer. Raw bytes: the program takes a piece only
// when it is UTF-8.
std::string TrailerPiece(const std::string& text, std::size_t index);

// One field behind the last section, read once for the program and the
// tools alike: the text, the pieces the program takes from it, and whether
// it is in the stamping tool's form (its zero byte inside the field, two
// non-empty pieces joined by one "|"). What the program takes does not
// depend on that form: "|a|b" gives it the addresses a and b.
struct TrailerReading {
    std::string text;
    std::string loginPiece;
    std::string servicePiece;
    bool inToolsForm = false;
};
TrailerReading ReadTrailerField(const unsigned char* field, std::size_t size);
