// The client's version resource (VS_VERSIONINFO, RT_VERSION 1), which
// Explorer's Properties and Task Manager show, and the brand folder's
// version file that gives it:
//
//   ; comments start with a semicolon
//   [version]
//   Language = 1033
//   ProductName = Ember Coast
//   FileVersion = 1.2.0.0
//   ...
//
// UTF-8 (a byte-order mark allowed), CR LF or LF line ends, one [version]
// section, Key = Value lines (blanks around both trimmed). Windows-free:
// the resource is read within its bytes whatever they hold.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using Bytes = std::vector<unsigned char>;

// The string keys of the version file and the resource, in the order both
// are written.
constexpr const char* kVersionStringKeys[] = {
    "FileDescription", "ProductName",    "CompanyName",      "LegalCopyright",
    "FileVersion",     "ProductVersion", "OriginalFilename", "InternalName",
};
constexpr const char kVersionLanguageKey[] = "Language";
constexpr std::size_t kVersionTextBound = 255;
// The code page of every string table written here: Unicode.
constexpr std::uint16_t kVersionCodePage = 1200;

struct VersionInfo {
    std::uint16_t language = 0;
    std::uint16_t codePage = kVersionCodePage;
    std::uint16_t fileVersion[4] = {};
    std::uint16_t productVersion[4] = {};
    // Key and value (UTF-8) of the first string table, in its order.
    std::vector<std::pair<std::string, std::string>> strings;

    const std::string* Find(const std::string& key) const;
};

// What stands in for strings the version file leaves out.
struct VersionDefaults {
    std::string programName;     // windowTitle of the configuration, or empty
    std::string outputFileName;  // the branded file's name, "North.exe"
};

// Reads and checks the version file. Required: Language (a decimal language
// id, 0 to 65535), ProductName and FileVersion (four numbers from 0 to 65535,
// dot-separated). Defaults: ProductVersion is FileVersion, FileDescription
// the program's name (windowTitle) or else ProductName, OriginalFilename the
// output's file name, InternalName that name without its extension;
// CompanyName and LegalCopyright are left out. Every text has 1 to
// kVersionTextBound characters. Each fault is one line naming the file (and
// the line and key where there is one).
std::vector<std::string> ReadVersionFile(const Bytes& file, const std::string& fileName,
                                         const VersionDefaults& defaults, VersionInfo& info);

// The VS_VERSIONINFO resource: the fixed file information (an application
// for 32-bit Windows) with both versions, one string table in the info's
// language and code page, and the translation of that pair.
Bytes BuildVersionResource(const VersionInfo& info);

// Reads a VS_VERSIONINFO resource back: the fixed versions, the first string
// table's language, code page and strings. False when the bytes are not one.
bool ReadVersionResource(const Bytes& resource, VersionInfo& info);

// A version file that gives the info (UTF-8 with byte-order mark, CR LF).
Bytes WriteVersionFile(const VersionInfo& info);

// "1.2.3.4".
std::string VersionText(const std::uint16_t (&version)[4]);
