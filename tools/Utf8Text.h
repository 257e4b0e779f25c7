// UTF-8 as the tools take it from the files and arguments an operator gives
// them, and as they print it back: the one reading of a byte sequence, the
// characters that reorder or break a line on a terminal, and the escaping
// that keeps every printed line unambiguous whatever a file holds. Pure
// string work, for both builds of the tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The length of the UTF-8 sequence at text[at], or 0 when none starts
// there: overlong forms, encoded surrogates and values past U+10FFFF are
// not UTF-8 (RFC 3629).
std::size_t Utf8SequenceLength(const std::string& text, std::size_t at);

// Whether every byte of the text belongs to a UTF-8 sequence.
bool IsUtf8Text(const std::string& text);

// The character of the sequence of that length at text[at].
std::uint32_t Utf8Character(const std::string& text, std::size_t at, std::size_t length);

// U+202A-U+202E and U+2066-U+2069: they reorder the text around them, so
// that what a terminal or an editor shows is not what the bytes say.
bool IsBidirectionalControl(std::uint32_t character);

// The text as one line that says exactly what its bytes are: a backslash
// becomes "\\"; the C0 controls "\n", "\r", "\t" and "\xNN"; DEL "\x7f";
// the C1 controls, U+2028, U+2029 and the bidirectional controls "\uNNNN";
// a byte that starts no UTF-8 sequence "\xNN". Every other character stays
// as it is. Applied to everything a tool prints that came from a file.
std::string PrintableText(const std::string& text);

// Where the raw bytes of a text file (config.xml, version.ini) first stop
// being text the guide allows: a byte that starts no UTF-8 sequence, or a
// bidirectional control. line counts from 1; problem says what and where in
// the line, with the character or byte.
struct TextFileFault {
    std::size_t line = 0;
    std::string problem;
};
bool FindTextFileFault(const std::vector<unsigned char>& bytes, TextFileFault& fault);
