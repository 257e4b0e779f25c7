#include "tools/Utf8Text.h"

#include <cstdio>

namespace {

std::string Hex(const char* format, unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

bool IsC1Control(std::uint32_t character) { return character >= 0x80 && character <= 0x9F; }

bool IsLineOrParagraphSeparator(std::uint32_t character) { return character == 0x2028 || character == 0x2029; }

void AppendEscapedControl(std::string& out, unsigned char c) {
    switch (c) {
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default: out += Hex("\\x%02x", c); break;
    }
}

}  // namespace

std::size_t Utf8SequenceLength(const std::string& text, std::size_t at) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - at < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return 0;
    }
    return length;
}

bool IsUtf8Text(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::uint32_t Utf8Character(const std::string& text, std::size_t at, std::size_t length) {
    static const unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    std::uint32_t character = static_cast<unsigned char>(text[at]) & kLeadMask[length];
    for (std::size_t i = 1; i < length; ++i) {
        character = (character << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    }
    return character;
}

bool IsBidirectionalControl(std::uint32_t character) {
    return (character >= 0x202A && character <= 0x202E) || (character >= 0x2066 && character <= 0x2069);
}

std::string PrintableText(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) {
            out += Hex("\\x%02x", c);
            ++at;
            continue;
        }
        const std::uint32_t character = Utf8Character(text, at, length);
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            AppendEscapedControl(out, c);
        } else if (IsC1Control(character) || IsLineOrParagraphSeparator(character) ||
                   IsBidirectionalControl(character)) {
            out += Hex("\\u%04x", character);
        } else {
            out.append(text, at, length);
        }
        at += length;
    }
    return out;
}

bool FindTextFileFault(const std::vector<unsigned char>& bytes, TextFileFault& fault) {
    const std::string text(bytes.begin(), bytes.end());
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t at = 0; at < text.size(); ++column) {
        const std::size_t length = Utf8SequenceLength(text, at);
        if (length == 0) {
            fault.line = line;
            fault.problem = "is not UTF-8 text (byte " + Hex("0x%02X", static_cast<unsigned char>(text[at])) +
                            " at character " + std::to_string(column) + ")";
            return true;
        }
        const std::uint32_t character = Utf8Character(text, at, length);
        if (IsBidirectionalControl(character)) {
            fault.line = line;
            fault.problem = "holds the bidirectional control " + Hex("U+%04X", character) + " at character " +
                            std::to_string(column) + ", which makes the text show otherwise than it reads";
            return true;
        }
        if (character == '\n') {
            ++line;
            column = 0;
        }
        at += length;
    }
    return false;
}
