// The one rule for the names of a brand folder's files, for package entries
// and picture names alike.
#include "tools/FileNameRule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The name is a std::string and not a C string because one case holds a zero byte in its middle.
struct NameCase {
    std::string name;
    const char* fault;  // empty: allowed
};

// Allowed names sit close to refused ones: CONSOLE, COM10 and LPT pass while con, com0 and LPT9 do
// not. The device name is what stands before the first dot, less trailing spaces, in either case.
// A name with several faults reports one: "a*b?.png" names only the star. COM with a superscript
// digit is reported as a device and not as non-ASCII, so the order of the checks matters too.
TEST(FolderFileName, RefusesWhatWindowsCannotHoldAsThatFile) {
    // The longest name allowed; one more character is the last case. 227 characters, the 12 of
    // ".extracting-" and 16 more make exactly 255.
    const std::string longest(kMaxFolderFileNameLength, 'n');
    const NameCase cases[] = {
        {"loginBg.png", ""},
        {"kefu btn.v2.png", ""},
        {"CONSOLE.png", ""},
        {"COM10.png", ""},
        {"LPT.png", ""},
        {longest, ""},
        {"", "is not a flat name in the folder"},
        {"..", "is not a flat name in the folder"},
        {"../x.png", "is not a flat name in the folder"},
        {"art\\x.png", "is not a flat name in the folder"},
        {"/etc/passwd", "is not a flat name in the folder"},
        {"NUL.png", "is a device name on Windows (NUL)"},
        {"con", "is a device name on Windows (con)"},
        {"Aux.tar.gz", "is a device name on Windows (Aux)"},
        {"prn  .png", "is a device name on Windows (prn)"},
        {"com0.png", "is a device name on Windows (com0)"},
        {"LPT9", "is a device name on Windows (LPT9)"},
        {"COM\xC2\xB9.png", "is a device name on Windows (COM\xC2\xB9)"},
        {"lpt\xC2\xB3", "is a device name on Windows (lpt\xC2\xB3)"},
        {"CONIN$.png", "is a device name on Windows (CONIN$)"},
        {"conout$", "is a device name on Windows (conout$)"},
        {"C:x.png", "holds \":\", which Windows does not allow in a file name"},
        {"a*b?.png", "holds \"*\", which Windows does not allow in a file name"},
        {"a<b>.png", "holds \"<\", which Windows does not allow in a file name"},
        {"say\"hi\".png", "holds \"\"\", which Windows does not allow in a file name"},
        {"a|b.png", "holds \"|\", which Windows does not allow in a file name"},
        {std::string("a\0b.png", 7), "holds a control character (0x00)"},
        {"a\x1b.png", "holds a control character (0x1B)"},
        {"a\x7f.png", "holds a control character (0x7F)"},
        {"caf\xC3\xA9.png", "is not plain ASCII"},
        {"addresses.txt.", "ends with a dot or a space, which Windows drops from a file name"},
        {"loginBg.png ", "ends with a dot or a space, which Windows drops from a file name"},
        {longest + "n", "has 228 characters; a name has at most 227, so that it fits Windows' 255 while extract "
                        "writes it (with \".extracting-\" and 16 more)"},
    };
    for (const NameCase& c : cases) {
        // Names the case in a failure message; EXPECT_EQ lets the remaining cases run after one
        // fails.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FolderFileNameFault(c.name), c.fault);
    }
}

}  // namespace
