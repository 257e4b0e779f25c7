#include "tools/VersionResource.h"

#include "tools/Utf8Text.h"

#include "tools/ByteView.h"

namespace {

constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BDu;
constexpr std::uint32_t kFixedInfoVersion = 0x00010000u;
constexpr std::uint32_t kFixedInfoSize = 52;
constexpr std::uint32_t kFileFlagsMask = 0x3Fu;
constexpr std::uint32_t kFileOsNtWindows32 = 0x00040004u;  // VOS_NT_WINDOWS32
constexpr std::uint32_t kFileTypeApplication = 1;          // VFT_APP
constexpr std::uint16_t kTextValue = 1;
constexpr std::uint16_t kBinaryValue = 0;
constexpr std::size_t kNodeHeaderSize = 6;
// Four hex digits of language, then four of code page: 1033 and 1200 give 040904b0.
constexpr std::size_t kStringTableKeyLength = 8;
constexpr char kSectionLine[] = "[version]";
constexpr char kRootKey[] = "VS_VERSION_INFO";
constexpr char kStringFileInfoKey[] = "StringFileInfo";
constexpr char kVarFileInfoKey[] = "VarFileInfo";
constexpr char kTranslationKey[] = "Translation";

// ---- UTF-8 and UTF-16 ------------------------------------------------------

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool Utf16FromUtf8(const std::string& text, std::u16string& out) {
    // The lead byte gives the length and the top bits, and each further byte adds six: E2 82 AC
    // gives 2, then 0x82, then 0x20AC. On false, out keeps only what came before the bad
    // character.
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::uint32_t code = 0;
        std::size_t length = 0;
        if (lead < 0x80) {
            code = lead;
            length = 1;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            code = lead & 0x1F;
            length = 2;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            code = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            code = lead & 0x07;
            length = 4;
        } else {
            return false;
        }
        if (text.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code that needs each length, indexed by length: E0 80 80 decodes to 0 in
        // three bytes and is refused as overlong. Lead bytes C0, C1 and F5 upward were refused
        // above, as they start no valid character.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return false;
        if (code >= 0x10000) {
            // The code less 0x10000 fits 20 bits, split ten and ten over a surrogate pair: 0x1F600
            // leaves 0xF600 and becomes D83D DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
        i += length;
    }
    return true;
}

void AppendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// A lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(const std::u16string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint32_t unit = text[i];
        // A high surrogate counts only with a low one right behind it; the extra step then skips
        // that second half. D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is 0x1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, unit);
        }
    }
    return out;
}

std::u16string Ascii16(const char* text) {
    std::u16string out;
    for (const char* p = text; *p != 0; ++p) out.push_back(static_cast<char16_t>(*p));
    return out;
}

// ---- The version file ------------------------------------------------------

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && (text[begin] == ' ' || text[begin] == '\t')) ++begin;
    while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
    return text.substr(begin, end - begin);
}

// Takes decimal digits only, with no sign or blanks; leading zeros pass. At most ten digits keep
// the sum within 64 bits, so the limit is compared with the true number. On failure value is left
// alone.
bool ReadNumber(const std::string& text, std::uint32_t limit, std::uint32_t& value) {
    if (text.empty() || text.size() > 10) return false;
    std::uint64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (number > limit) return false;
    value = static_cast<std::uint32_t>(number);
    return true;
}

// The first three numbers end at a dot and the last takes the rest, so 1.2.3 fails for want of a
// dot and 1.2.3.4.5 because 4.5 is no number. On failure the numbers already read stay in version.
bool ReadVersion(const std::string& text, std::uint16_t (&version)[4]) {
    std::size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t dot = i < 3 ? text.find('.', start) : text.size();
        if (dot == std::string::npos) return false;
        std::uint32_t number = 0;
        if (!ReadNumber(text.substr(start, dot - start), 0xFFFF, number)) return false;
        version[i] = static_cast<std::uint16_t>(number);
        start = dot + 1;
    }
    return true;
}

bool IsStringKey(const std::string& key) {
    for (const char* known : kVersionStringKeys) {
        if (key == known) return true;
    }
    return false;
}

struct FileLine {
    int number;
    std::string key;
    std::string value;
};

// The file's Key = Value lines, or faults.
std::vector<std::string> ReadLines(const Bytes& file, const std::string& fileName, std::vector<FileLine>& lines) {
    std::string text(file.begin(), file.end());
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    std::vector<std::string> faults;
    bool inSection = false;
    bool sawSection = false;
    int number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string where = fileName + ": line " + std::to_string(number) + ": ";
        std::u16string wide;
        if (!Utf16FromUtf8(line, wide) || line.find('\0') != std::string::npos) {
            faults.push_back(where + "is not UTF-8 text");
            continue;
        }
        line = Trimmed(line);
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            if (line != kSectionLine || sawSection) {
                faults.push_back(where + PrintableText(line) + " is not " + kSectionLine +
                                 (sawSection ? " (the file has one section, [version])" : ""));
                inSection = false;
            } else {
                inSection = sawSection = true;
            }
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos) {
            faults.push_back(where + "\"" + PrintableText(line) + "\" is neither a comment, " + kSectionLine +
                             " nor Key = Value");
            continue;
        }
        const std::string key = Trimmed(line.substr(0, equals));
        if (!sawSection) {
            faults.push_back(where + PrintableText(key) + " stands before " + kSectionLine);
            continue;
        }
        if (!inSection) continue;
        lines.push_back(FileLine{number, key, Trimmed(line.substr(equals + 1))});
    }
    if (!sawSection && faults.empty()) faults.push_back(fileName + ": has no " + kSectionLine + " section");
    return faults;
}

// Cuts at the last dot, so a.b.exe gives a.b. A name whose only dot comes first, such as .exe,
// stays whole.
std::string FileNameWithoutExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// ---- The resource ----------------------------------------------------------

void PutU16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}
void PutU32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}
void SetU16(Bytes& out, std::size_t at, std::size_t value) {
    out[at] = static_cast<unsigned char>(value);
    out[at + 1] = static_cast<unsigned char>(value >> 8);
}
void PadTo32Bits(Bytes& out) {
    while (out.size() % 4 != 0) out.push_back(0);
}
void PutText(Bytes& out, const std::u16string& text) {
    for (char16_t unit : text) PutU16(out, unit);
    PutU16(out, 0);
}

// One node: its header, key and value; its children are appended by the
// caller before EndNode sets its length. Every node starts 32-bit aligned.
std::size_t BeginNode(Bytes& out, const std::u16string& key, std::uint16_t valueLength, std::uint16_t type) {
    // Padding in front of a node lies outside its own length but inside its parent's, which is
    // still open. In the root, 6 header bytes and 32 of key make 38, so the value starts at 40.
    // valueLength counts UTF-16 units, zero included, for text, and bytes for binary values.
    PadTo32Bits(out);
    const std::size_t start = out.size();
    PutU16(out, 0);
    PutU16(out, valueLength);
    PutU16(out, type);
    PutText(out, key);
    PadTo32Bits(out);
    return start;
}
// Measures up to the current end of the buffer, so a node must be ended after its last child and
// before its next sibling begins.
void EndNode(Bytes& out, std::size_t start) { SetU16(out, start, out.size() - start); }

std::uint32_t High(const std::uint16_t (&version)[4]) { return static_cast<std::uint32_t>(version[0]) << 16 | version[1]; }
std::uint32_t Low(const std::uint16_t (&version)[4]) { return static_cast<std::uint32_t>(version[2]) << 16 | version[3]; }

std::string Hex4(std::uint16_t value) {
    const char digits[] = "0123456789abcdef";
    std::string out;
    for (int shift = 12; shift >= 0; shift -= 4) out.push_back(digits[(value >> shift) & 0xF]);
    return out;
}

// A node read within [begin, end) of the resource.
struct Node {
    // Offsets count from the start of the resource, not of the node. children never exceeds end,
    // and equals it when nothing follows the value.
    std::size_t begin = 0;
    std::size_t end = 0;  // begin + wLength
    std::uint16_t valueLength = 0;
    std::uint16_t type = 0;
    std::u16string key;
    std::size_t value = 0;     // where the value starts
    std::size_t children = 0;  // where the children start
};

std::size_t AlignUp(std::size_t offset) { return (offset + 3) & ~static_cast<std::size_t>(3); }

bool ReadNode(const ByteView& view, std::size_t begin, std::size_t limit, Node& node) {
    std::uint16_t length = 0;
    // begin must not lie past limit, or the subtraction would wrap round. Refusing lengths below
    // the header size also keeps ForEachChild moving forward.
    if (!view.ReadU16(begin, length) || length < kNodeHeaderSize || length > limit - begin) return false;
    node.begin = begin;
    node.end = begin + length;
    view.ReadU16(begin + 2, node.valueLength);
    view.ReadU16(begin + 4, node.type);
    node.key.clear();
    std::size_t at = begin + kNodeHeaderSize;
    for (;;) {
        std::uint16_t unit = 0;
        // The key's zero must lie within the node, so an unended key fails instead of running into
        // the next node.
        if (at + 2 > node.end || !view.ReadU16(at, unit)) return false;
        at += 2;
        if (unit == 0) break;
        node.key.push_back(static_cast<char16_t>(unit));
    }
    node.value = AlignUp(at);
    const std::size_t valueBytes = node.type == kTextValue ? node.valueLength * 2u : node.valueLength;
    if (node.value > node.end || valueBytes > node.end - node.value) {
        // A text value some writers count in bytes, or not at all: the
        // text then runs to the node's end.
        if (node.type != kTextValue || node.value > node.end) return false;
        node.children = node.end;
        return true;
    }
    node.children = AlignUp(node.value + valueBytes);
    // The last value in a node need not be padded: one that ends with its node at 30 rounds up to
    // 32, and is pulled back to 30 so that no children are looked for.
    if (node.children > node.end) node.children = node.end;
    return true;
}

// Calls visit(node) for each child; false when one does not read.
template <typename Visit>
bool ForEachChild(const ByteView& view, const Node& parent, Visit visit) {
    // Fewer than six bytes at the end cannot hold a header and are passed over as padding.
    // Children visited before an unreadable one have already been handed to visit, and a false
    // result does not undo that.
    std::size_t at = parent.children;
    while (at + kNodeHeaderSize <= parent.end) {
        Node child;
        if (!ReadNode(view, at, parent.end, child)) return false;
        visit(child);
        at = AlignUp(child.end);
    }
    return true;
}

// Ends at the first zero or at end. ReadVersionResource passes the node's end, so a string's
// stated length does not limit its text.
std::u16string TextAt(const ByteView& view, std::size_t begin, std::size_t end) {
    std::u16string text;
    for (std::size_t at = begin; at + 2 <= end; at += 2) {
        std::uint16_t unit = 0;
        view.ReadU16(at, unit);
        if (unit == 0) break;
        text.push_back(static_cast<char16_t>(unit));
    }
    return text;
}

// Needs four characters from at onward, which the caller ensures by demanding a key of eight. Each
// digit shifts the value by four bits: 0409 gives 1033.
bool ReadHex(const std::u16string& text, std::size_t at, std::uint16_t& value) {
    value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char16_t c = text[i];
        const int digit = c >= u'0' && c <= u'9' ? c - u'0'
                          : c >= u'a' && c <= u'f' ? c - u'a' + 10
                          : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                                   : -1;
        if (digit < 0) return false;
        value = static_cast<std::uint16_t>(value << 4 | digit);
    }
    return true;
}

}  // namespace

const std::string* VersionInfo::Find(const std::string& key) const {
    for (const auto& entry : strings) {
        if (entry.first == key) return &entry.second;
    }
    return nullptr;
}

std::string VersionText(const std::uint16_t (&version)[4]) {
    return std::to_string(version[0]) + "." + std::to_string(version[1]) + "." + std::to_string(version[2]) + "." +
           std::to_string(version[3]);
}

std::vector<std::string> ReadVersionFile(const Bytes& file, const std::string& fileName,
                                         const VersionDefaults& defaults, VersionInfo& info) {
    info = VersionInfo();
    // The raw bytes first: a byte that is not UTF-8 would otherwise be read
    // as something, and a bidirectional control shows a text otherwise than
    // it reads.
    TextFileFault textFault;
    if (FindTextFileFault(file, textFault)) {
        return {fileName + ": line " + std::to_string(textFault.line) + ": " + textFault.problem};
    }
    std::vector<FileLine> lines;
    std::vector<std::string> faults = ReadLines(file, fileName, lines);
    std::vector<std::pair<std::string, std::string>> given;
    bool hasLanguage = false;
    for (const FileLine& line : lines) {
        const std::string where = fileName + ": line " + std::to_string(line.number) + ": " + PrintableText(line.key);
        bool repeated = false;
        for (const auto& earlier : given) repeated = repeated || earlier.first == line.key;
        if (line.key != kVersionLanguageKey && !IsStringKey(line.key)) {
            faults.push_back(where + " is not a key of the version file");
        } else if (repeated || (line.key == kVersionLanguageKey && hasLanguage)) {
            faults.push_back(where + " is given twice");
        } else if (line.value.empty()) {
            faults.push_back(where + " is empty");
        } else if (line.key == kVersionLanguageKey) {
            std::uint32_t language = 0;
            hasLanguage = true;
            if (!ReadNumber(line.value, 0xFFFF, language)) {
                faults.push_back(where + " \"" + PrintableText(line.value) +
                                 "\" is not a decimal language id (1033, 2052, ...)");
            }
            info.language = static_cast<std::uint16_t>(language);
        } else {
            std::u16string wide;
            Utf16FromUtf8(line.value, wide);
            std::uint16_t version[4] = {};
            const bool isVersion = line.key == "FileVersion" || line.key == "ProductVersion";
            if (wide.size() > kVersionTextBound) {
                faults.push_back(where + " has " + std::to_string(wide.size()) +
                                 " characters; a version text has at most " + std::to_string(kVersionTextBound));
            } else if (isVersion && !ReadVersion(line.value, version)) {
                faults.push_back(where + " \"" + PrintableText(line.value) +
                                 "\" is not four numbers from 0 to 65535 (1.2.0.0)");
            }
            given.push_back({line.key, isVersion ? VersionText(version) : line.value});
        }
    }
    auto find = [&given](const char* key) -> const std::string* {
        for (const auto& entry : given) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    };
    const char* required[] = {kVersionLanguageKey, "ProductName", "FileVersion"};
    for (const char* key : required) {
        if (std::string(key) == kVersionLanguageKey ? !hasLanguage : find(key) == nullptr) {
            faults.push_back(fileName + ": gives no " + key);
        }
    }
    if (!faults.empty()) return faults;

    std::vector<std::pair<std::string, std::string>> defaulted = {
        {"ProductVersion", *find("FileVersion")},
        {"FileDescription", defaults.programName.empty() ? *find("ProductName") : defaults.programName},
        {"OriginalFilename", defaults.outputFileName},
        {"InternalName", FileNameWithoutExtension(find("OriginalFilename") != nullptr ? *find("OriginalFilename")
                                                                                      : defaults.outputFileName)},
    };
    for (const char* key : kVersionStringKeys) {
        const std::string* value = find(key);
        if (value != nullptr) {
            info.strings.push_back({key, *value});
            continue;
        }
        for (const auto& fallback : defaulted) {
            if (fallback.first == key && !fallback.second.empty()) info.strings.push_back(fallback);
        }
    }
    ReadVersion(*info.Find("FileVersion"), info.fileVersion);
    ReadVersion(*info.Find("ProductVersion"), info.productVersion);
    return faults;
}

Bytes BuildVersionResource(const VersionInfo& info) {
    Bytes out;
    // The order of BeginNode and EndNode calls makes the nesting, so the root stays open until the
    // end. Its value is the 13 words that follow, 52 bytes at offsets 40 to 91; adding or dropping
    // one means changing kFixedInfoSize.
    const std::size_t root = BeginNode(out, Ascii16(kRootKey), kFixedInfoSize, kBinaryValue);
    PutU32(out, kFixedInfoSignature);
    PutU32(out, kFixedInfoVersion);
    PutU32(out, High(info.fileVersion));
    PutU32(out, Low(info.fileVersion));
    PutU32(out, High(info.productVersion));
    PutU32(out, Low(info.productVersion));
    PutU32(out, kFileFlagsMask);
    PutU32(out, 0);  // flags: a release build
    PutU32(out, kFileOsNtWindows32);
    PutU32(out, kFileTypeApplication);
    PutU32(out, 0);  // subtype
    PutU32(out, 0);  // date, high and low
    PutU32(out, 0);

    const std::size_t stringInfo = BeginNode(out, Ascii16(kStringFileInfoKey), 0, kTextValue);
    const std::size_t table = BeginNode(out, Ascii16((Hex4(info.language) + Hex4(info.codePage)).c_str()), 0, kTextValue);
    for (const auto& entry : info.strings) {
        std::u16string value;
        Utf16FromUtf8(entry.second, value);
        // For ProductName = Ember Coast, header and key take 6 + 24 bytes, padded to 32; the value
        // has 12 units with its zero, so the node is 56 bytes long.
        const std::size_t node =
            BeginNode(out, Ascii16(entry.first.c_str()), static_cast<std::uint16_t>(value.size() + 1), kTextValue);
        PutText(out, value);
        EndNode(out, node);
    }
    EndNode(out, table);
    EndNode(out, stringInfo);

    const std::size_t varInfo = BeginNode(out, Ascii16(kVarFileInfoKey), 0, kTextValue);
    const std::size_t translation = BeginNode(out, Ascii16(kTranslationKey), 4, kBinaryValue);
    // Must name the same pair as the string table's key, since programs commonly build that key
    // from this entry.
    PutU16(out, info.language);
    PutU16(out, info.codePage);
    EndNode(out, translation);
    EndNode(out, varInfo);
    EndNode(out, root);
    return out;
}

bool ReadVersionResource(const Bytes& resource, VersionInfo& info) {
    info = VersionInfo();
    const ByteView view(resource.data(), resource.size());
    Node root;
    // ReadNode lets a text value claim more than its node holds, so a root marked as text could
    // pass with too few bytes; Contains covers that case before the fields are read.
    if (!ReadNode(view, 0, resource.size(), root) || root.key != Ascii16(kRootKey) ||
        root.valueLength < kFixedInfoSize || !view.Contains(root.value, kFixedInfoSize)) {
        return false;
    }
    std::uint32_t fields[6] = {};
    for (int i = 0; i < 6; ++i) view.ReadU32(root.value + 4 * i, fields[i]);
    if (fields[0] != kFixedInfoSignature) return false;
    const std::uint32_t versions[4] = {fields[2], fields[3], fields[4], fields[5]};
    // Undoes High and Low: 0x00010002 gives 1 and 2. The first two words are the file version, the
    // last two the product version.
    for (int i = 0; i < 2; ++i) {
        info.fileVersion[2 * i] = static_cast<std::uint16_t>(versions[i] >> 16);
        info.fileVersion[2 * i + 1] = static_cast<std::uint16_t>(versions[i]);
        info.productVersion[2 * i] = static_cast<std::uint16_t>(versions[2 + i] >> 16);
        info.productVersion[2 * i + 1] = static_cast<std::uint16_t>(versions[2 + i]);
    }
    bool haveTable = false;
    // The first string table whose key is eight hex digits is taken; later tables and other
    // blocks, such as VarFileInfo, are passed over. The result is that of the walk over the root's
    // children alone, so a resource without a string table still reads.
    bool readable = ForEachChild(view, root, [&](const Node& block) {
        if (block.key != Ascii16(kStringFileInfoKey) || haveTable) return;
        ForEachChild(view, block, [&](const Node& table) {
            if (haveTable || table.key.size() != kStringTableKeyLength || !ReadHex(table.key, 0, info.language) ||
                !ReadHex(table.key, 4, info.codePage)) {
                return;
            }
            haveTable = true;
            ForEachChild(view, table, [&](const Node& entry) {
                info.strings.push_back({Utf8FromUtf16(entry.key), Utf8FromUtf16(TextAt(view, entry.value, entry.end))});
            });
        });
    });
    return readable;
}

Bytes WriteVersionFile(const VersionInfo& info) {
    // The byte-order mark must stay in front of the comment, as ReadLines strips it only at the
    // very start.
    std::string text = "\xEF\xBB\xBF; What Explorer's Properties and Task Manager show of the program.\r\n";
    text += std::string(kSectionLine) + "\r\n";
    text += std::string(kVersionLanguageKey) + " = " + std::to_string(info.language) + "\r\n";
    for (const char* key : kVersionStringKeys) {
        const std::string key8 = key;
        // Versions come from the numbers, because the string in a resource may be any text while
        // ReadVersionFile takes only four numbers. Both lines are written even when the strings
        // are absent.
        if (key8 == "FileVersion") {
            text += key8 + " = " + VersionText(info.fileVersion) + "\r\n";
        } else if (key8 == "ProductVersion") {
            text += key8 + " = " + VersionText(info.productVersion) + "\r\n";
        } else if (info.Find(key8) != nullptr && !info.Find(key8)->empty()) {
            // Empty strings are left out, as ReadVersionFile refuses a key without a value.
            text += key8 + " = " + *info.Find(key8) + "\r\n";
        }
    }
    return Bytes(text.begin(), text.end());
}
