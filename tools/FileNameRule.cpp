#include "tools/FileNameRule.h"

#include <cstdio>

namespace {

std::string UpperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The names Windows keeps for devices in every folder. The superscript
// digits one, two and three are in UTF-8.
// learn.microsoft.com/windows/win32/fileio/naming-a-file
bool IsDeviceName(const std::string& upper) {
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    for (const char* device : kDevices) {
        if (upper == device) return true;
    }
    if (upper.size() < 4 || (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0)) return false;
    const std::string digit = upper.substr(3);
    return (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') || digit == "\xC2\xB9" || digit == "\xC2\xB2" ||
           digit == "\xC2\xB3";
}

// The part before the first dot, without the blanks that Windows drops
// before it: "nul .png" and "CON..txt" name the devices too.
std::string DeviceStem(const std::string& name) {
    std::string stem = name.substr(0, name.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    return stem;
}

std::string CharacterFault(unsigned char c) {
    char text[64];
    if (c < 0x20 || c == 0x7F) {
        std::snprintf(text, sizeof text, "holds a control character (0x%02X)", static_cast<unsigned>(c));
    } else {
        std::snprintf(text, sizeof text, "holds \"%c\", which Windows does not allow in a file name", c);
    }
    return text;
}

}  // namespace

std::string FolderFileNameFault(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) {
        return "is not a flat name in the folder";
    }
    const std::string stem = DeviceStem(name);
    if (IsDeviceName(UpperAscii(stem))) return "is a device name on Windows (" + stem + ")";
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F || std::string("<>:\"|?*").find(static_cast<char>(c)) != std::string::npos) {
            return CharacterFault(c);
        }
    }
    for (unsigned char c : name) {
        if (c >= 0x80) return "is not plain ASCII";
    }
    if (name.back() == '.' || name.back() == ' ') {
        return "ends with a dot or a space, which Windows drops from a file name";
    }
    if (name.size() > kMaxFolderFileNameLength) {
        return "has " + std::to_string(name.size()) + " characters; a name has at most " +
               std::to_string(kMaxFolderFileNameLength) + ", so that it fits Windows' " +
               std::to_string(kMaxNameComponentLength) + " while extract writes it (with \"" +
               kExtractTemporarySuffix + "-\" and 16 more)";
    }
    return std::string();
}
