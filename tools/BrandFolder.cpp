#include "tools/BrandFolder.h"

#include <algorithm>
#include <cwchar>

#include "app/ConfigSettings.h"
#include "tools/AddressRules.h"
#include "tools/ConfigDocument.h"
#include "tools/ExclusiveFile.h"
#include "tools/FileAccess.h"
#include "tools/FileNameRule.h"
#include "tools/LayoutCheck.h"
#include "tools/Utf8Text.h"
#include "ui/readers/AttributeValues.h"
#include "ui/readers/LayoutDocumentReader.h"
#include "ui/readers/Markup.h"
#include "ui/readers/PngReader.h"
#include "ui/readers/ZipArchive.h"

#ifdef _WIN32
#include "tools/LayoutBuildCheck.h"
#endif

namespace {

constexpr char kConfigFile[] = "config.xml";
constexpr char kIconFile[] = "app.ico";
constexpr char kAddressesFile[] = "addresses.txt";

// What the folder's other files may hold at most: an icon of every size an
// icon editor writes, PNG-compressed large image included, two addresses
// with room for blanks and a byte-order mark, and the version file.
constexpr std::size_t kMaxIconFileSize = 4u * 1024u * 1024u;
constexpr std::size_t kMaxAddressesFileSize = 64u * 1024u;
// Nine keys of at most 255 characters each, with comments around them.
constexpr std::size_t kMaxVersionFileSize = 64u * 1024u;

// An empty folder leaves the name relative as it stands. A folder that already ends in either kind
// of slash gets no second one: "skin/" and "app.ico" give "skin/app.ico", the same as "skin" does.
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

// Folds only A to Z, so the result does not depend on the locale and bytes outside ASCII must
// match exactly. The size test comes first because the loop indexes both strings by the length of
// a.
bool SameNameNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The ordering that goes with SameNameNoCase: names equal there are neither less nor greater here.
// Both characters are folded the same way, which keeps this a strict weak ordering, as std::sort
// requires.
bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        return x < y;
    });
}

bool EndsWith(const wchar_t* text, const wchar_t* suffix) {
    const std::size_t length = std::wcslen(text);
    const std::size_t suffixLength = std::wcslen(suffix);
    // The length test has to stand first, or the pointer would start before the text. For
    // "bkimage" and "image" the comparison starts at 7 - 5 = 2. It is case-sensitive, and a text
    // equal to the suffix matches.
    return length >= suffixLength && std::wcscmp(text + length - suffixLength, suffix) == 0;
}

// The pictures a layout names: the file of every image attribute (bkimage,
// normalimage, hotimage, pushedimage ...), read as the controls read it.
void CollectPictureNames(const CMarkupNode& node, std::vector<std::wstring>& names) {
    for (int i = 0; i < node.GetAttributeCount(); ++i) {
        if (!EndsWith(node.GetAttributeName(i), L"image")) continue;
        // The attribute value can hold more than a file name, so the parsed file part is taken; a
        // description without a file adds nothing.
        const std::wstring file = ParseImageDescription(node.GetAttributeValue(i)).file;
        if (!file.empty()) names.push_back(file);
    }
    // Goes one call deeper for each level of nesting, which is why ReadSkinPackageEntries tests
    // the depth of a document before its pictures are collected. Names are kept in document order,
    // repeats included.
    for (CMarkupNode child = node.GetChild(); child.IsValid(); child = child.GetSibling()) {
        CollectPictureNames(child, names);
    }
}

std::string ParseFault(const CMarkup& document) {
    // Worded to follow "path: " in a fault line, so it starts with the verb.
    return "is not a document the program can read (" + Utf8FromWide(document.GetLastErrorMessage()) + ")";
}

// The pictures a layout names, as names the folder rule allows, or faults.
std::vector<std::string> PicturesOfLayout(const CMarkup& document, const std::string& layout,
                                          std::vector<std::string>& pictures) {
    std::vector<std::string> faults;
    std::vector<std::wstring> names;
    CollectPictureNames(document.GetRoot(), names);
    for (const std::wstring& name : names) {
        const std::string narrow = Utf8FromWide(name.c_str());
        const std::string fault = FolderFileNameFault(narrow);
        if (!fault.empty()) {
            faults.push_back(layout + ": the picture name \"" + PrintableText(narrow) + "\" " + fault);
        } else {
            pictures.push_back(narrow);
        }
    }
    return faults;
}

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

void AddEntryOnce(std::vector<ZipSource>& entries, const std::string& name, const Bytes& bytes) {
    for (const ZipSource& entry : entries) {
        // The first spelling and bytes stay and later ones are dropped, so two layouts may share a
        // picture. Names differing only in case count as one entry.
        if (SameNameNoCase(entry.name, name)) return;
    }
    entries.push_back(ZipSource{name, bytes});
}

// Reads one file of the folder, of at most bound bytes; false, with the
// fault line added, when it is missing, not a regular file or too large.
bool ReadFolderFile(const std::string& path, std::size_t bound, const std::string& role, Bytes& bytes,
                    std::vector<std::string>& faults) {
    const FileRead read = ReadRegularFile(path, bound, bytes);
    if (read.IsRead()) return true;
    if (read.outcome == FileReadOutcome::Missing) {
        faults.push_back(path + ": missing or unreadable (" + role + ")");
    } else {
        faults.push_back(path + ": " + read.problem + " (" + role + ")");
    }
    return false;
}

// Blanks around an address are no part of it.
std::string WithoutBlanks(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    // The first search found a non-blank, so the second cannot fail. For "  ab " first is 2 and
    // last is 3, giving a length of 3 - 2 + 1 = 2.
    return line.substr(first, line.find_last_not_of(" \t") - first + 1);
}

// The addresses of addresses.txt as Notepad writes it too: a UTF-8
// byte-order mark, CR LF line ends, blanks around the addresses and blank
// lines are not read as part of them. Both are empty when the file does not
// hold exactly two addresses.
void ReadAddressLines(const Bytes& bytes, std::string& login, std::string& service) {
    static const unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};
    std::size_t start = 0;
    // The size is tested before std::equal, which would otherwise read past the end of a file
    // shorter than three bytes.
    if (bytes.size() >= 3 && std::equal(kByteOrderMark, kByteOrderMark + 3, bytes.begin())) start = 3;
    // Starts with one empty line so that back() is valid from the first byte. A line end at the
    // end of the file leaves an empty last line, which is dropped below.
    std::vector<std::string> lines(1);
    for (std::size_t i = start; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(static_cast<char>(bytes[i]));
        }
    }
    std::vector<std::string> addresses;
    for (std::string& line : lines) {
        // The CR has to go before the blanks are trimmed, since WithoutBlanks strips only spaces
        // and tabs and would stop at it.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string address = WithoutBlanks(line);
        if (!address.empty()) addresses.push_back(address);
    }
    login.clear();
    service.clear();
    // A third address is refused just as a lone one is. The results are therefore both empty or
    // both filled, and the caller needs to test only one of them.
    if (addresses.size() != 2) return;
    login = addresses[0];
    service = addresses[1];
}

}  // namespace

// The text must be null-terminated and the pointer not null.
std::string Utf8FromWide(const wchar_t* text) {
    std::string out;
    for (const wchar_t* p = text; *p != 0; ++p) {
        // Keeps the low 16 bits, one UTF-16 unit, whatever the width or sign of wchar_t. Reading
        // p[1] is within bounds because *p is not the terminator; at the last unit it yields 0,
        // which matches no low surrogate.
        std::uint32_t unit = static_cast<std::uint32_t>(*p) & 0xFFFF;
        const std::uint32_t next = static_cast<std::uint32_t>(p[1]) & 0xFFFF;
        if (unit >= 0xD800 && unit < 0xDC00 && next >= 0xDC00 && next < 0xE000) {
            // Each half carries ten bits above 0x10000. D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600, written as F0 9F 98 80.
            const std::uint32_t code = 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
            out.push_back(static_cast<char>(0xF0 | (code >> 18)));
            out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
            // Steps over the low half, which is already used; the loop's own increment steps over
            // the high one.
            ++p;
            continue;
        }
        // Becomes the replacement character, written as the three bytes EF BF BD, so the output
        // stays valid UTF-8.
        if (unit >= 0xD800 && unit < 0xE000) unit = 0xFFFD;  // a lone surrogate half
        if (unit < 0x80) {
            out.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            // Units from 0x800 up take three bytes: 0x20AC gives E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return out;
}

std::vector<std::string> CheckAddresses(const std::string& login, const std::string& service, const std::string& source) {
    std::vector<std::string> faults;
    // AddressPairFaults does not get the source, so it is put in front here: a file path or the
    // words for the arguments.
    for (const std::string& fault : AddressPairFaults(login, service)) faults.push_back(source + ": " + fault);
    return faults;
}

std::vector<std::string> CheckSkinPackage(const Bytes& package, const std::string& where) {
    ZipArchive archive;
    if (!archive.Open(package.data(), package.size())) {
        return {where + ": the packed skin package does not open: " + DescribeZipOpenFault(archive.OpenFault())};
    }
    std::vector<std::string> faults;
    for (const LayoutDocumentFile& file : kLayoutDocuments) {
        const std::string layout = Utf8FromWide(file.name);
        std::uint32_t declaredSize = 0;
        if (file.optional && !archive.FindDeclaredSize(layout, declaredSize)) continue;
        CMarkup document;
        if (!ReadLayoutDocument(archive, layout, document)) {
            faults.push_back(where + ": " + layout + " cannot be read from the package");
            continue;
        }
        const std::vector<std::string> controlFaults = CheckLayoutControls(document, layout, where);
        Append(faults, controlFaults);
#ifdef _WIN32
        // The toolkit's own builder, behind the checks that both builds run.
        if (controlFaults.empty() && !LayoutBuilds(document)) {
            faults.push_back(where + ": " + layout + " builds no control (the first control element is the window's root)");
        }
#endif
        std::vector<std::string> pictures;
        Append(faults, PicturesOfLayout(document, where + ": " + layout, pictures));
        for (const std::string& picture : pictures) {
            Bytes bytes;
            DecodedPicture decoded;
            if (!archive.FindEntry(picture, bytes)) {
                faults.push_back(where + ": " + picture + " (named by " + layout + ") is not in the package");
            } else if (!DecodePicture(bytes.data(), bytes.size(), 0, false, decoded)) {
                faults.push_back(where + ": " + picture + " (named by " + layout + ") does not decode as a picture");
            }
        }
    }
    return faults;
}

std::vector<std::string> ReadSkinPackageEntries(const std::string& folder, std::vector<ZipSource>& entries) {
    std::vector<std::string> faults;
    for (const LayoutDocumentFile& file : kLayoutDocuments) {
        const std::string layout = Utf8FromWide(file.name);
        Bytes bytes;
        if (file.optional && ReadRegularFile(Join(folder, layout), kMaxLayoutDocumentSize, bytes).outcome ==
                                 FileReadOutcome::Missing) {
            continue;
        }
        if (!ReadFolderFile(Join(folder, layout), kMaxLayoutDocumentSize, "a layout document the windows load", bytes,
                            faults)) {
            continue;
        }
        if (!IsAcceptableLayoutSize(bytes.size())) {
            faults.push_back(Join(folder, layout) + ": has " + std::to_string(bytes.size()) +
                             " bytes; a layout document has 1 to " + std::to_string(kMaxLayoutDocumentSize));
            continue;
        }
        CMarkup document;
        if (!document.LoadFromMem(bytes.data(), bytes.size(), XMLFILE_ENCODING_UTF8)) {
            faults.push_back(Join(folder, layout) + ": " + ParseFault(document));
            continue;
        }
        if (!IsAcceptableLayoutElementCount(document)) {
            faults.push_back(Join(folder, layout) + ": has " + std::to_string(document.GetElementCount()) +
                             " elements; a layout document has at most " +
                             std::to_string(kMaxLayoutDocumentElements));
            continue;
        }
        if (!IsAcceptableLayoutDepth(document)) {
            faults.push_back(Join(folder, layout) + ": nests its elements more than " +
                             std::to_string(kMaxLayoutDocumentDepth) + " levels deep");
            continue;
        }
        AddEntryOnce(entries, layout, bytes);
        std::vector<std::string> pictures;
        Append(faults, PicturesOfLayout(document, Join(folder, layout), pictures));
        for (const std::string& picture : pictures) {
            Bytes pictureBytes;
            if (!ReadFolderFile(Join(folder, picture), ZipArchive::kMaxEntrySize, std::string("named by ") + layout,
                                pictureBytes, faults)) {
                continue;
            }
            AddEntryOnce(entries, picture, pictureBytes);
        }
    }
    std::sort(entries.begin(), entries.end(),
              [](const ZipSource& a, const ZipSource& b) { return LessNoCase(a.name, b.name); });
    return faults;
}

std::vector<std::string> PackSkinFolder(const std::string& folder, std::vector<ZipSource>& entries, Bytes& package) {
    std::vector<std::string> faults = ReadSkinPackageEntries(folder, entries);
    // Nothing is packed from an incomplete set, so package is left as the caller passed it.
    if (!faults.empty()) return faults;
    if (!WriteZipArchive(entries, package)) return {folder + ": the skin package could not be packed"};
    return CheckSkinPackage(package, folder);
}

std::vector<std::string> ReadBrandFolder(const std::string& folder, const std::string& login,
                                         const std::string& service, BrandContent& content) {
    std::vector<std::string> faults;
    ConfigCheck config;
    const std::string configPath = Join(folder, kConfigFile);
    TextFileFault textFault;
    const bool configRead =
        ReadFolderFile(configPath, kMaxConfigDocumentSize, "the configuration document", content.config, faults);
    if (configRead && FindTextFileFault(content.config, textFault)) {
        // The program's reader would take such bytes for something else.
        faults.push_back(configPath + ": line " + std::to_string(textFault.line) + ": " + textFault.problem);
    } else if (configRead) {
        config = CheckConfigDocument(content.config, configPath);
        Append(faults, config.faults);
        Append(content.warnings, config.warnings);
        content.windowTitle = config.windowTitle;
    }

    const std::string iconPath = Join(folder, kIconFile);
    Bytes icon;
    if (ReadFolderFile(iconPath, kMaxIconFileSize, "the program icon", icon, faults)) {
        Append(faults, ReadIconFile(icon, iconPath, content.iconImages));
    }

    const std::string addressesPath = Join(folder, kAddressesFile);
    Bytes addresses;
    if (!login.empty() || !service.empty()) {
        content.loginAddress = login;
        content.serviceAddress = service;
        Append(faults, CheckAddresses(login, service, "the address arguments"));
    } else {
        const FileRead read = ReadRegularFile(addressesPath, kMaxAddressesFileSize, addresses);
        if (read.outcome == FileReadOutcome::Missing) {
            content.keepClientTrailer = true;
        } else if (!read.IsRead()) {
            faults.push_back(addressesPath + ": " + read.problem + " (the login and the service address)");
        } else {
            ReadAddressLines(addresses, content.loginAddress, content.serviceAddress);
            if (content.loginAddress.empty()) {
                faults.push_back(addressesPath + ": must hold two lines, the login address and the service address");
            } else {
                Append(faults, CheckAddresses(content.loginAddress, content.serviceAddress, addressesPath));
            }
        }
    }

    const std::vector<std::string> packageFaults = PackSkinFolder(folder, content.packageEntries, content.package);
    if (packageFaults.empty()) {
        ZipArchive archive;
        if (archive.Open(content.package.data(), content.package.size())) {
            Append(content.warnings, CheckLoginBackground(archive, config.frameWidth, config.frameHeight, folder));
            for (const LayoutDocumentFile& file : kLayoutDocuments) {
                const std::string layout = Utf8FromWide(file.name);
                CMarkup document;
                if (!ReadLayoutDocument(archive, layout, document)) continue;
                Append(content.warnings, CheckShippedLayoutTexts(document, Join(folder, layout)));
            }
        }
    }
    Append(faults, packageFaults);
    return faults;
}

std::string PathInFolder(const std::string& folder, const std::string& name) { return Join(folder, name); }

std::vector<std::string> ReadBrandVersion(const std::string& folder, const std::string& outputFileName,
                                          BrandContent& content) {
    const std::string path = Join(folder, kVersionFile);
    Bytes file;
    // Having no version file is no fault: the list is empty and hasVersion keeps its value. A path
    // that is taken but cannot be read goes on to ReadFolderFile and becomes a fault.
    if (!PathIsTaken(path)) return {};
    std::vector<std::string> faults;
    if (!ReadFolderFile(path, kMaxVersionFileSize, "the version file", file, faults)) return faults;
    // Set before the file is parsed, so it says that the file was read, not that its fields are
    // good; the returned faults tell that.
    content.hasVersion = true;
    return ReadVersionFile(file, path, VersionDefaults{content.windowTitle, outputFileName}, content.version);
}
