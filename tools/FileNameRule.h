// Which names may be files of a brand folder: package entries that extract
// writes out, and the picture names of the layouts that brand packs. One
// rule for both, on both builds, so that brand never makes a client that
// extract cannot write out, and extract never writes a partial folder or
// a file under another name than the entry's on Windows.
#pragma once

#include <cstddef>
#include <string>

// What extract puts behind a name while it writes the file: this suffix,
// a dash and sixteen hexadecimal digits (tools/ExclusiveFile).
constexpr char kExtractTemporarySuffix[] = ".extracting";
constexpr std::size_t kTemporaryNameExtra = sizeof(kExtractTemporarySuffix) - 1 + 1 + 16;
// Windows holds at most 255 characters in one name component.
constexpr std::size_t kMaxNameComponentLength = 255;
constexpr std::size_t kMaxFolderFileNameLength = kMaxNameComponentLength - kTemporaryNameExtra;

// Empty when the UTF-8 name may be a file of the folder, else the cause as
// the end of a sentence ("is a device name on Windows (NUL)"). Refused:
// an empty name, "." and ".."; a slash or backslash (no folders); device
// names in any case, also with an extension or with blanks or dots before
// it (CON, PRN, AUX, NUL, COM0-COM9, LPT0-LPT9, COM and LPT with a
// superscript digit, CONIN$, CONOUT$); the characters <>:"|?* and control
// characters; any other character outside printable ASCII; a trailing dot
// or space (Windows drops them); more than kMaxFolderFileNameLength
// characters. Whether two names are twins is the caller's to see.
std::string FolderFileNameFault(const std::string& name);
