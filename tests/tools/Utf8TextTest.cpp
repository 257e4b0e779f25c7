// What the tools print of a file's text, and which raw bytes they refuse in
// the operator's text files.
#include "tools/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PrintCase {
    const char* why;
    std::string text;
    std::string printed;
};

TEST(PrintableText, EscapesWhatCouldForgeALineOrDriveATerminal) {
    const PrintCase cases[] = {
        {"plain text and other scripts stay", "login \xE7\x99\xBB\xE5\xBD\x95 caf\xC3\xA9 %s %n",
         "login \xE7\x99\xBB\xE5\xBD\x95 caf\xC3\xA9 %s %n"},
        {"a backslash, so that an escape in the file cannot pass for one of ours", "a\\x1b\\", "a\\\\x1b\\\\"},
        {"a line that would forge the next", "x\nsigned yes", "x\\nsigned yes"},
        {"carriage return and tab", "a\rb\tc", "a\\rb\\tc"},
        {"escape and bell", "\x1b[2J\a", "\\x1b[2J\\x07"},
        {"DEL", "a\x7f", "a\\x7f"},
        {"C1 controls, the CSI among them", "\xC2\x80\xC2\x9B" "1m\xC2\x9F", "\\u0080\\u009b1m\\u009f"},
        {"the line and paragraph separators", "a\xE2\x80\xA8" "b\xE2\x80\xA9", "a\\u2028b\\u2029"},
        {"every bidirectional control", "\xE2\x80\xAA\xE2\x80\xAE\xE2\x81\xA6\xE2\x81\xA9",
         "\\u202a\\u202e\\u2066\\u2069"},
        {"bytes that are not UTF-8, one by one", "caf\xE9 \xC0\xAF \xED\xA0\x80", "caf\\xe9 \\xc0\\xaf \\xed\\xa0\\x80"},
        {"a sequence cut by the end", "ab\xE7\x99", "ab\\xe7\\x99"},
        {"a zero byte", std::string("a\0b", 3), "a\\x00b"},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(PrintableText(c.text), c.printed);
    }
}

struct FileCase {
    const char* why;
    std::string bytes;
    std::size_t line;  // 0: no fault
    const char* problem;
};

TEST(TextFileFault, NamesTheLineOfTheFirstByteThatIsNotUtf8OrAReorderingControl) {
    const FileCase cases[] = {
        {"UTF-8 with a byte-order mark and CR LF", "\xEF\xBB\xBF[version]\r\nName = \xE7\x99\xBB\r\n", 0, ""},
        {"a Latin-1 byte on the third line", "a\nb\ncaf\xE9\n", 3, "is not UTF-8 text (byte 0xE9 at character 4)"},
        {"an overlong slash", "<a value=\"\xC0\xAF\"/>", 1, "is not UTF-8 text (byte 0xC0 at character 11)"},
        {"an encoded surrogate", "x\n\xED\xA0\x80", 2, "is not UTF-8 text (byte 0xED at character 1)"},
        {"a right-to-left override", "ok\nexe.\xE2\x80\xAEgpj", 2,
         "holds the bidirectional control U+202E at character 5, which makes the text show otherwise than it reads"},
        {"a first-strong isolate", "\xE2\x81\xA8", 1,
         "holds the bidirectional control U+2068 at character 1, which makes the text show otherwise than it reads"},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.why);
        TextFileFault fault;
        const bool found = FindTextFileFault(std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()), fault);
        EXPECT_EQ(found, c.line != 0);
        if (!found) continue;
        EXPECT_EQ(fault.line, c.line);
        EXPECT_EQ(fault.problem, c.problem);
    }
}

}  // namespace
