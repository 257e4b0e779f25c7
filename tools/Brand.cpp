// brand: makes a released client belong to another game, without a compiler.
//
//   brand <client.exe> <brand-folder> <out.exe> [<login-address> <service-address>]
//   brand inspect <client.exe>
//
// The first form writes a new executable: the brand folder's configuration
// document, skin package and icon take the places of the client's own (same
// types, ids and languages; the manifest, the menu and everything else kept),
// and the address trailer is stamped last, by the stamping tool's rules.
// Everything is checked before anything is written; each fault is one line
// naming the file, and then nothing is written at all. The output must not
// exist yet. Sign the result afterwards: a signed client is refused.
// Without addresses (no addresses.txt in the folder, no arguments) the
// client's own trailer is kept, and brand says so.
//
// Exit codes: 0 done; 1 the output could not be written; 2 refused (bad
// arguments, a fault in the client or the folder, an output that exists).

#include <iostream>
#include <string>
#include <vector>

#include "app/ConfigSettings.h"
#include "app/TrailerText.h"
#include "skin/resource.h"
#include "tools/AddressRules.h"
#include "tools/BrandFolder.h"
#include "tools/ExclusiveFile.h"
#include "tools/FileAccess.h"
#include "tools/PeImage.h"
#include "tools/ResourceSection.h"
#include "tools/TrailerStamp.h"
#include "ui/readers/Markup.h"
#include "ui/readers/ZipArchive.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitIoError = 1;
constexpr int kExitRefused = 2;

// Beside the output while it is written.
constexpr char kTemporarySuffix[] = ".branding";

// The client's resources that branding touches or keeps, besides those of
// skin/resource.h.
constexpr std::uint16_t kManifestResource = 1;
// These are the values of RT_ICON, RT_MENU, RT_GROUP_ICON and RT_MANIFEST in the Windows headers,
// which this file does not include itself.
constexpr std::uint16_t kRtIcon = 3;
constexpr std::uint16_t kRtMenu = 4;
constexpr std::uint16_t kRtGroupIcon = 14;
constexpr std::uint16_t kRtManifest = 24;
constexpr std::uint16_t kMachineI386 = 0x14C;
// The header is three 16-bit fields: reserved, type and count. An entry is four single bytes, two
// 16-bit fields, a 32-bit size and a 16-bit image id, 14 bytes in all.
constexpr std::size_t kIconGroupHeaderSize = 6;
constexpr std::size_t kIconGroupEntrySize = 14;

// The client as ReadClient fills it: info and tree are read from bytes. For branding, rely on it
// only when ReadClient returned no faults; iconId stays 0 until IconOfGroup has found it.
struct ClientImage {
    Bytes bytes;
    PeImageInfo info;
    ResourceTree tree;
    std::uint16_t iconId = 0;
};

int Usage() {
    std::cerr << "usage: brand <client.exe> <brand-folder> <out.exe> [<login-address> <service-address>]\n"
                 "       brand inspect <client.exe>\n";
    return kExitRefused;
}

int Refuse(const std::vector<std::string>& faults) {
    for (const std::string& fault : faults) std::cerr << "brand: " << fault << "\n";
    return kExitRefused;
}

// Reads a little-endian number of up to four bytes: 4C 01 gives 0x4C + 0x100 = 0x14C. It checks no
// bounds, so the caller must know that offset + width lies inside the bytes.
std::uint32_t Le(const Bytes& bytes, std::size_t offset, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

std::string IdText(std::uint16_t id) { return std::to_string(id); }

// Null when the resource is missing or held in more than one language. The pointer leads into the
// tree and is good only as long as that entry stays in place.
const ResourceLanguage* OnlyLanguage(const ResourceTree& tree, const ResourceName& type, std::uint16_t id) {
    const ResourceEntry* entry = tree.Find(type, id);
    return entry != nullptr && entry->languages.size() == 1 ? &entry->languages[0] : nullptr;
}

// The icon id that the program's icon group names, when it names exactly one
// image.
bool IconOfGroup(const ResourceTree& tree, std::uint16_t& iconId) {
    const ResourceLanguage* group = OnlyLanguage(tree, NumberedType(kRtGroupIcon), IDI_APP_ICON);
    // A group with one entry has exactly 6 + 14 = 20 bytes. This test also keeps the reads below
    // inside the data.
    if (group == nullptr || group->data.size() != kIconGroupHeaderSize + kIconGroupEntrySize) return false;
    // Type 1 means icons (2 would be cursors), and the count must be 1.
    if (Le(group->data, 2, 2) != 1 || Le(group->data, 4, 2) != 1) return false;
    // The image id is the entry's last field, at byte 18 of the group. It is stored before the
    // image is looked up, so iconId means something only when the answer is true.
    iconId = static_cast<std::uint16_t>(Le(group->data, kIconGroupHeaderSize + 12, 2));
    return OnlyLanguage(tree, NumberedType(kRtIcon), iconId) != nullptr;
}

// Reads the client and names everything that keeps it from being branded.
std::vector<std::string> ReadClient(const std::string& path, ClientImage& client, bool forBranding) {
    const FileRead read = ReadRegularFile(path, kMaxExecutableFileSize, client.bytes);
    if (!read.IsRead()) return {path + ": cannot be read: " + read.problem};
    const PeImageError error = ParsePeImage(client.bytes.data(), client.bytes.size(), client.info);
    if (error != PeImageError::None) {
        return {path + ": is not a readable PE32 executable: " + DescribePeImageError(error)};
    }
    // The machine is the file header's first field.
    if (Le(client.bytes, client.info.ntHeadersOffset + kFileHeaderOffset, 2) != kMachineI386) {
        return {path + ": is not a 32-bit x86 executable"};
    }
    std::vector<std::string> faults;
    // Inspecting skips this test, so that a client which cannot be stamped, such as a signed one,
    // can still be looked at.
    if (forBranding) {
        const std::string stampProblem = CheckStampable(client.bytes, client.info);
        if (!stampProblem.empty()) faults.push_back(path + ": " + stampProblem);
    }
    std::string problem;
    // Without a tree no resource can be looked up, so the checks below would only add false
    // faults.
    if (!ReadResourceTree(client.bytes, client.tree, problem)) {
        faults.push_back(path + ": " + problem);
        return faults;
    }
    struct Needed {
        ResourceName type;
        std::uint16_t id;
        std::string what;
    };
    // The menu and the manifest are required although branding leaves them alone: a file that
    // lacks them is not taken for a client.
    const Needed needed[] = {
        {NamedType("XML"), IDR_CONFIG_DOCUMENT, "configuration document (XML " + IdText(IDR_CONFIG_DOCUMENT) + ")"},
        {NamedType("ZIPRES"), IDR_SKIN_PACKAGE, "skin package (ZIPRES " + IdText(IDR_SKIN_PACKAGE) + ")"},
        {NumberedType(kRtGroupIcon), IDI_APP_ICON, "icon group " + IdText(IDI_APP_ICON)},
        {NumberedType(kRtMenu), IDR_TRAYMENU, "menu " + IdText(IDR_TRAYMENU)},
        {NumberedType(kRtManifest), kManifestResource, "manifest " + IdText(kManifestResource)},
    };
    for (const Needed& resource : needed) {
        if (OnlyLanguage(client.tree, resource.type, resource.id) == nullptr) {
            faults.push_back(path + ": has no " + resource.what + " in exactly one language; it is not a client of ours");
        }
    }
    // Asked only when the group is there, so that a missing group is not reported twice. The call
    // also fills client.iconId, which BuildBrandedImage needs.
    if (OnlyLanguage(client.tree, NumberedType(kRtGroupIcon), IDI_APP_ICON) != nullptr &&
        !IconOfGroup(client.tree, client.iconId)) {
        faults.push_back(path + ": icon group " + IdText(IDI_APP_ICON) +
                         " does not name exactly one icon image that the file holds");
    }
    return faults;
}

// The client's trailer as the program reads it: one field behind the last
// section, missing bytes counting as zero, cut at every bar.
std::vector<std::string> TrailerPieces(const ClientImage& client) {
    unsigned char field[kTrailerFieldSize] = {};
    const std::size_t end = client.info.lastSectionEnd;
    // The loop stops at the end of the file. If only 40 bytes follow the last section, field[40]
    // and the rest keep their zeros.
    for (std::size_t i = 0; i < kTrailerFieldSize && end + i < client.bytes.size(); ++i) field[i] = client.bytes[end + i];
    return SplitText(TrailerTextFromField(field, kTrailerFieldSize), "|");
}

// Without addresses the branded client keeps the client's own, which must
// pass the same rules as new ones.
std::vector<std::string> TakeClientTrailer(const ClientImage& client, const std::string& clientPath,
                                           BrandContent& content) {
    const std::vector<std::string> pieces = TrailerPieces(client);
    // Two pieces are needed, and any after the second are not carried over.
    if (pieces.size() < 2) {
        return {clientPath + ": carries no trailer with two addresses to keep; give the login and the service "
                             "address in addresses.txt, one a line, or as two arguments after the output file"};
    }
    content.loginAddress = pieces[0];
    content.serviceAddress = pieces[1];
    std::vector<std::string> faults;
    // The kept addresses are stamped anew like given ones, so a pair that breaks the rules stops
    // the branding here.
    for (const std::string& fault : AddressPairFaults(content.loginAddress, content.serviceAddress)) {
        faults.push_back(clientPath + ": its trailer, which would be kept: " + fault);
    }
    return faults;
}

// The resource must exist with a language to write to. Nothing is tested here: ReadClient has made
// sure of it for every resource that is replaced.
void ReplaceData(ResourceTree& tree, const ResourceName& type, std::uint16_t id, const Bytes& data) {
    tree.Find(type, id)->languages[0].data = data;
}

// Starts from a copy of the old group, so the header and the image id in the entry's last two
// bytes stay. The group therefore still names client.iconId, the image whose data is replaced next
// to it.
Bytes IconGroupFor(const Bytes& oldGroup, const BrandContent& content) {
    Bytes group = oldGroup;
    unsigned char* entry = group.data() + kIconGroupHeaderSize;
    // A zero in the width or height byte stands for 256, which does not fit in a byte; PrintIcon
    // reads it the same way.
    entry[0] = content.iconWidth;
    entry[1] = content.iconHeight;
    entry[2] = 0;  // colours
    entry[3] = 0;
    entry[4] = 1;  // planes
    entry[5] = 0;
    entry[6] = static_cast<unsigned char>(content.iconBitCount);
    entry[7] = static_cast<unsigned char>(content.iconBitCount >> 8);
    const std::uint32_t size = static_cast<std::uint32_t>(content.iconImage.size());
    // Lowest byte first: a size of 4264, which is 0x10A8, is stored as A8 10 00 00.
    for (int i = 0; i < 4; ++i) entry[8 + i] = static_cast<unsigned char>(size >> (8 * i));
    return group;
}

// Puts the brand's parts into the tree, rebuilds the resource section into out, then stamps the
// trailer and sets the checksum, all in memory. It changes client.tree even when it fails, so a
// ClientImage serves for one build only.
bool BuildBrandedImage(ClientImage& client, const BrandContent& content, Bytes& out, std::string& problem) {
    ResourceTree& tree = client.tree;
    ReplaceData(tree, NamedType("XML"), IDR_CONFIG_DOCUMENT, content.config);
    ReplaceData(tree, NamedType("ZIPRES"), IDR_SKIN_PACKAGE, content.package);
    const Bytes oldGroup = OnlyLanguage(tree, NumberedType(kRtGroupIcon), IDI_APP_ICON)->data;
    ReplaceData(tree, NumberedType(kRtGroupIcon), IDI_APP_ICON, IconGroupFor(oldGroup, content));
    ReplaceData(tree, NumberedType(kRtIcon), client.iconId, content.iconImage);
    if (!ReplaceResourceSection(client.bytes, tree, out, problem)) return false;
    // The new resources can change where the last section ends, and the trailer goes behind it.
    // client.info still describes the old bytes, so the result is parsed afresh.
    PeImageInfo info;
    if (ParsePeImage(out.data(), out.size(), info) != PeImageError::None) {
        problem = "the rebuilt image does not read back";
        return false;
    }
    StampTrailer(out, info, content.loginAddress, content.serviceAddress);
    // Must come last, because the checksum covers the whole file, the trailer included.
    UpdatePeChecksum(out);
    return true;
}

int Brand(const std::string& clientPath, const std::string& folder, const std::string& outPath,
          const std::string& login, const std::string& service) {
    // Faults of the output path, the client and the folder are gathered together, so one run shows
    // them all.
    std::vector<std::string> faults;
    if (PathIsTaken(outPath)) faults.push_back(outPath + ": already exists (or is a link); brand writes a new file only");
    ClientImage client;
    const std::vector<std::string> clientFaults = ReadClient(clientPath, client, true);
    faults.insert(faults.end(), clientFaults.begin(), clientFaults.end());
    BrandContent content;
    const std::vector<std::string> folderFaults = ReadBrandFolder(folder, login, service, content);
    faults.insert(faults.end(), folderFaults.begin(), folderFaults.end());
    // Reading the trailer needs the end of the last section, which is known only for a client that
    // was read without faults. Any fault found here still stops the run before the first write.
    if (content.keepClientTrailer && clientFaults.empty()) {
        const std::vector<std::string> trailerFaults = TakeClientTrailer(client, clientPath, content);
        faults.insert(faults.end(), trailerFaults.begin(), trailerFaults.end());
    }
    if (!faults.empty()) return Refuse(faults);
    // Said only once nothing stands in the way, and on standard output, as it is no fault.
    if (content.keepClientTrailer) {
        std::cout << "brand: no addresses.txt and no address arguments: keeping the client's trailer "
                  << content.loginAddress << kTrailerSeparator << content.serviceAddress << "\n";
    }

    Bytes image;
    std::string problem;
    if (!BuildBrandedImage(client, content, image, problem)) return Refuse({clientPath + ": " + problem});
    // Only reported: brand does not remove such a file itself.
    for (const std::string& leftover : LeftoverTemporaries(outPath, kTemporarySuffix)) {
        std::cerr << "brand: warning: " << leftover << " is left over from an interrupted brand of this output; "
                  << "remove it\n";
    }
    // The rule that the output must not exist is given to the write too, because a file may have
    // appeared there since the check at the start.
    if (!WriteThroughExclusiveTemporary(outPath, kTemporarySuffix, image, TargetRule::MustNotExist, clientPath,
                                        problem)) {
        std::cerr << "brand: " << outPath << ": " << problem << "\n";
        // Tells the two failures apart: if something is now at the output path the answer is a
        // refusal (2), otherwise a failed write (1).
        return PathIsTaken(outPath) ? kExitRefused : kExitIoError;
    }
    std::cout << "branded " << outPath << ": " << content.packageEntries.size() << " package entries ("
              << content.package.size() << " bytes), configuration " << content.config.size() << " bytes, icon "
              << content.iconImage.size() << " bytes, trailer " << content.loginAddress << kTrailerSeparator
              << content.serviceAddress << "\n";
    return kExitOk;
}

void PrintConfig(const ClientImage& client) {
    const ResourceLanguage* config = OnlyLanguage(client.tree, NamedType("XML"), IDR_CONFIG_DOCUMENT);
    CMarkup document;
    // The document is loaded as UTF-8. One that does not load is reported in a line, and the rest
    // of the inspection goes on.
    if (config == nullptr || !document.LoadFromMem(config->data.data(), config->data.size(), XMLFILE_ENCODING_UTF8)) {
        std::cout << "configuration: none the program can read\n";
        return;
    }
    VisitConfigSettings(document, [](const wchar_t* name, const wchar_t* value) {
        std::cout << "config " << Utf8FromWide(name) << " = " << Utf8FromWide(value) << "\n";
    });
}

void PrintPackage(const ClientImage& client) {
    const ResourceLanguage* package = OnlyLanguage(client.tree, NamedType("ZIPRES"), IDR_SKIN_PACKAGE);
    ZipArchive archive;
    if (package == nullptr || !archive.Open(package->data.data(), package->data.size())) {
        std::cout << "package: none the program can open\n";
        return;
    }
    std::cout << "package " << package->data.size() << " bytes\n";
    for (const std::string& name : archive.EntryNames()) {
        std::uint32_t size = 0;
        // The size is the one the archive declares; nothing is unpacked for it. It stays 0 if the
        // lookup does not set it.
        archive.FindDeclaredSize(name, size);
        std::cout << "entry " << name << " " << size << " bytes\n";
    }
}

void PrintIcon(const ClientImage& client) {
    std::uint16_t iconId = 0;
    // Success here also means that the group has its 20 bytes and that the image exists, so the
    // lookups below need no test of their own.
    if (!IconOfGroup(client.tree, iconId)) {
        std::cout << "icon: group " << IDI_APP_ICON << " names no single image\n";
        return;
    }
    const Bytes& group = OnlyLanguage(client.tree, NumberedType(kRtGroupIcon), IDI_APP_ICON)->data;
    const Bytes& image = OnlyLanguage(client.tree, NumberedType(kRtIcon), iconId)->data;
    // A PNG file begins with 89 and then the letters PNG. A bitmap image in an icon begins with
    // its header's size, normally 40 (0x28), so two bytes tell them apart.
    const bool png = image.size() >= 4 && image[0] == 0x89 && image[1] == 'P';
    const std::size_t entry = kIconGroupHeaderSize;
    // The 256u also makes the whole expression an unsigned number. Without it a width byte of 48
    // would be printed as the character "0".
    std::cout << "icon " << (group[entry] == 0 ? 256u : group[entry]) << " x "
              << (group[entry + 1] == 0 ? 256u : group[entry + 1]) << ", " << Le(group, entry + 6, 2)
              << " bits per pixel, " << static_cast<unsigned>(group[entry + 2]) << " colours, " << image.size()
              << " bytes, " << (png ? "PNG" : "bitmap with mask") << ", image " << iconId << "\n";
}

void PrintTrailer(const ClientImage& client) {
    const std::vector<std::string> pieces = TrailerPieces(client);
    std::cout << "login address " << (pieces.size() > 0 ? pieces[0] : "(none)") << "\n";
    std::cout << "service address " << (pieces.size() > 1 ? pieces[1] : "(none)") << "\n";
}

// Prints what a client carries and writes nothing. ReadClient must still find no fault, so a file
// without the expected resources is refused here too.
int Inspect(const std::string& clientPath) {
    ClientImage client;
    const std::vector<std::string> faults = ReadClient(clientPath, client, false);
    if (!faults.empty()) return Refuse(faults);
    PrintConfig(client);
    PrintPackage(client);
    PrintIcon(client);
    PrintTrailer(client);
    std::cout << "signed " << (client.info.HasCertificateTable() ? "yes" : "no") << "\n";
    return kExitOk;
}

// The count includes the program's own name. Five is a usage error, since a login address without
// a service address makes no pair.
int Run(const std::vector<std::string>& arguments) {
    const std::size_t count = arguments.size();
    if (count == 3 && arguments[1] == "inspect") return Inspect(arguments[2]);
    // Empty addresses mean that none were given on the command line, which leaves the folder's
    // addresses.txt or else the client's own trailer.
    if (count == 4) return Brand(arguments[1], arguments[2], arguments[3], std::string(), std::string());
    if (count == 6) return Brand(arguments[1], arguments[2], arguments[3], arguments[4], arguments[5]);
    return Usage();
}

}  // namespace

// The Windows build takes its arguments wide, so that folder names outside
// the ANSI code page arrive whole; the tools keep them as UTF-8.
#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(Utf8Argument(argv[i]));
    return Run(arguments);
}
#else
int main(int argc, char* argv[]) { return Run(std::vector<std::string>(argv, argv + argc)); }
#endif
