// brand: makes a released client belong to another game, without a compiler.
//
//   brand <client.exe> <brand-folder> <out.exe> [<login-address> <service-address>]
//   brand inspect <client.exe>
//   brand extract <client.exe> <new-folder>
//
// The first form writes a new executable: the brand folder's configuration
// document and skin package take the places of the client's own (same
// types, ids and languages), its icon's images make up icon group 103, its
// version file (when there is one) gives the version resource; the manifest,
// the menu and everything else are kept, and the address trailer is stamped
// last, by the stamping tool's rules. Everything is checked before anything
// is written; each fault is one line naming the file, and then nothing is
// written at all. The output must not exist yet. Sign the result
// afterwards: a signed client is refused.
// Without addresses (no addresses.txt in the folder, no arguments) the
// client's own trailer is kept, and brand says so.
//
// extract writes a client's brand folder out (signed clients too), so that
// branding it back onto the same unsigned client gives the same client.
//
// Exit codes: 0 done; 1 the output could not be written; 2 refused (bad
// arguments, a fault in the client or the folder, an output that exists).

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "app/TrailerText.h"
#include "skin/resource.h"
#include "tools/BrandFolder.h"
#include "tools/AddressRules.h"
#include "tools/ConfigDocument.h"
#include "tools/ExclusiveFile.h"
#include "tools/FileAccess.h"
#include "tools/FileNameRule.h"
#include "tools/IconFile.h"
#include "tools/PeImage.h"
#include "tools/ResourceSection.h"
#include "tools/TrailerStamp.h"
#include "tools/Utf8Text.h"
#include "tools/VersionResource.h"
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
constexpr std::uint16_t kVersionResource = 1;
constexpr std::uint16_t kRtIcon = 3;
constexpr std::uint16_t kRtMenu = 4;
constexpr std::uint16_t kRtGroupIcon = 14;
constexpr std::uint16_t kRtVersion = 16;
constexpr std::uint16_t kRtManifest = 24;
constexpr std::uint16_t kMachineI386 = 0x14C;

constexpr char kUsage[] =
    "usage: brand <client.exe> <brand-folder> <out.exe> [<login-address> <service-address>]\n"
    "       brand inspect <client.exe>\n"
    "       brand extract <client.exe> <new-folder>\n"
    "\n"
    "Brands an unsigned client with a brand folder into a new file (sign it afterwards),\n"
    "prints what a client carries, or writes a client's brand folder out.\n"
    "Exit codes: 0 done, 1 the output could not be written, 2 refused.\n";

struct ClientImage {
    Bytes bytes;
    PeImageInfo info;
    ResourceTree tree;
    std::vector<IconImage> icons;  // group 103's images, with their data
};

int Usage() {
    std::cerr << kUsage;
    return kExitRefused;
}

int Refuse(const std::vector<std::string>& faults) {
    for (const std::string& fault : faults) std::cerr << "brand: " << fault << "\n";
    return kExitRefused;
}

std::uint32_t Le(const Bytes& bytes, std::size_t offset, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

std::string IdText(std::uint16_t id) { return std::to_string(id); }

const ResourceLanguage* OnlyLanguage(const ResourceTree& tree, const ResourceName& type, std::uint16_t id) {
    const ResourceEntry* entry = tree.Find(type, id);
    return entry != nullptr && entry->languages.size() == 1 ? &entry->languages[0] : nullptr;
}

// The images that the program's icon group names, each found in the file.
bool IconsOfGroup(const ResourceTree& tree, std::vector<IconImage>& icons) {
    const ResourceLanguage* group = OnlyLanguage(tree, NumberedType(kRtGroupIcon), IDI_APP_ICON);
    if (group == nullptr || !ReadIconGroup(group->data, icons)) return false;
    for (IconImage& icon : icons) {
        const ResourceLanguage* image = OnlyLanguage(tree, NumberedType(kRtIcon), icon.resourceId);
        if (image == nullptr) return false;
        icon.data = image->data;
        icon.isPng = IsPngImage(image->data);
    }
    return true;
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
    if (forBranding && client.info.HasCertificateTable()) {
        faults.push_back(path + ": is signed; brand an unsigned client (or remove the signature with "
                                "osslsigncode remove-signature) and sign after branding");
    } else if (forBranding) {
        const std::string stampProblem = CheckStampable(client.bytes, client.info);
        if (!stampProblem.empty()) faults.push_back(path + ": " + stampProblem);
    }
    std::string problem;
    if (!ReadResourceTree(client.bytes, client.tree, problem)) {
        faults.push_back(path + ": " + problem);
        return faults;
    }
    struct Needed {
        ResourceName type;
        std::uint16_t id;
        std::string what;
    };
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
    if (OnlyLanguage(client.tree, NumberedType(kRtGroupIcon), IDI_APP_ICON) != nullptr &&
        !IconsOfGroup(client.tree, client.icons)) {
        faults.push_back(path + ": icon group " + IdText(IDI_APP_ICON) +
                         " is not a directory of icon images that the file holds");
    }
    return faults;
}

// Without addresses the branded client keeps the client's own, which must
// pass the same rules as new ones.
std::vector<std::string> TakeClientTrailer(const ClientImage& client, const std::string& clientPath,
                                           BrandContent& content) {
    const TrailerReading trailer = ReadFileTrailer(client.bytes, client.info);
    if (trailer.servicePiece.empty()) {
        return {clientPath + ": carries no trailer with two addresses to keep; give the login and the service "
                             "address in addresses.txt, one a line, or as two arguments after the output file"};
    }
    content.loginAddress = trailer.loginPiece;
    content.serviceAddress = trailer.servicePiece;
    std::vector<std::string> faults;
    for (const std::string& fault : AddressPairFaults(content.loginAddress, content.serviceAddress)) {
        faults.push_back(clientPath + ": its trailer, which would be kept: " + fault);
    }
    return faults;
}

// The client's version resource, in whatever language; false when it has
// none that reads.
bool VersionOfClient(const ResourceTree& tree, VersionInfo& version) {
    const ResourceEntry* entry = tree.Find(NumberedType(kRtVersion), kVersionResource);
    return entry != nullptr && !entry->languages.empty() && ReadVersionResource(entry->languages[0].data, version);
}

const Bytes* ConfigOfClient(const ClientImage& client) {
    const ResourceLanguage* config = OnlyLanguage(client.tree, NamedType("XML"), IDR_CONFIG_DOCUMENT);
    return config != nullptr ? &config->data : nullptr;
}

std::string FileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ReplaceData(ResourceTree& tree, const ResourceName& type, std::uint16_t id, const Bytes& data) {
    tree.Find(type, id)->languages[0].data = data;
}

// The brand's icon images take the places of the group's old ones, under the
// lowest ids that no other icon image of the file holds, in the group's
// language.
void ReplaceIcons(ClientImage& client, const std::vector<IconImage>& brandIcons) {
    ResourceTree& tree = client.tree;
    const std::uint16_t language = OnlyLanguage(tree, NumberedType(kRtGroupIcon), IDI_APP_ICON)->language;
    for (const IconImage& old : client.icons) RemoveResource(tree, NumberedType(kRtIcon), old.resourceId);
    std::vector<IconImage> icons = brandIcons;
    std::uint16_t nextId = 1;
    for (IconImage& icon : icons) {
        while (tree.Find(NumberedType(kRtIcon), nextId) != nullptr) ++nextId;
        icon.resourceId = nextId++;
        PutResource(tree, NumberedType(kRtIcon), icon.resourceId, language, icon.data);
    }
    ReplaceData(tree, NumberedType(kRtGroupIcon), IDI_APP_ICON, BuildIconGroup(icons));
}

bool BuildBrandedImage(ClientImage& client, const BrandContent& content, Bytes& out, std::string& problem) {
    ResourceTree& tree = client.tree;
    ReplaceData(tree, NamedType("XML"), IDR_CONFIG_DOCUMENT, content.config);
    ReplaceData(tree, NamedType("ZIPRES"), IDR_SKIN_PACKAGE, content.package);
    ReplaceIcons(client, content.iconImages);
    if (content.hasVersion) {
        RemoveResource(tree, NumberedType(kRtVersion), kVersionResource);
        PutResource(tree, NumberedType(kRtVersion), kVersionResource, content.version.language,
                    BuildVersionResource(content.version));
    }
    if (!ReplaceResourceSection(client.bytes, tree, out, problem)) return false;
    PeImageInfo info;
    if (ParsePeImage(out.data(), out.size(), info) != PeImageError::None) {
        problem = "the rebuilt image does not read back";
        return false;
    }
    StampTrailer(out, info, content.loginAddress, content.serviceAddress);
    UpdatePeChecksum(out);
    return true;
}

int Brand(const std::string& clientPath, const std::string& folder, const std::string& outPath,
          const std::string& login, const std::string& service) {
    std::vector<std::string> faults;
    if (PathIsTaken(outPath)) faults.push_back(outPath + ": already exists (or is a link); brand writes a new file only");
    ClientImage client;
    const std::vector<std::string> clientFaults = ReadClient(clientPath, client, true);
    faults.insert(faults.end(), clientFaults.begin(), clientFaults.end());
    BrandContent content;
    const std::vector<std::string> folderFaults = ReadBrandFolder(folder, login, service, content);
    faults.insert(faults.end(), folderFaults.begin(), folderFaults.end());
    if (content.keepClientTrailer && clientFaults.empty()) {
        const std::vector<std::string> trailerFaults = TakeClientTrailer(client, clientPath, content);
        faults.insert(faults.end(), trailerFaults.begin(), trailerFaults.end());
    }
    const std::vector<std::string> versionFaults = ReadBrandVersion(folder, FileNameOf(outPath), content);
    faults.insert(faults.end(), versionFaults.begin(), versionFaults.end());
    for (const std::string& warning : content.warnings) std::cerr << "brand: warning: " << warning << "\n";
    if (!faults.empty()) return Refuse(faults);
    if (content.keepClientTrailer) {
        std::cout << "brand: no addresses.txt and no address arguments: keeping the client's trailer "
                  << PrintableText(content.loginAddress + kTrailerSeparator + content.serviceAddress) << "\n";
    }

    Bytes image;
    std::string problem;
    if (!BuildBrandedImage(client, content, image, problem)) return Refuse({clientPath + ": " + problem});
    for (const std::string& leftover : LeftoverTemporaries(outPath, kTemporarySuffix)) {
        std::cerr << "brand: warning: " << leftover << " is left over from an interrupted brand of this output; "
                  << "remove it\n";
    }
    if (!WriteThroughExclusiveTemporary(outPath, kTemporarySuffix, image, TargetRule::MustNotExist, clientPath,
                                        problem)) {
        std::cerr << "brand: " << outPath << ": " << problem << "\n";
        return PathIsTaken(outPath) ? kExitRefused : kExitIoError;
    }
    std::cout << "branded " << outPath << ": " << content.packageEntries.size() << " package entries ("
              << content.package.size() << " bytes), configuration " << content.config.size() << " bytes, icon of "
              << content.iconImages.size() << " images, version resource "
              << (content.hasVersion ? "from " + std::string(kVersionFile) : std::string("kept")) << ", trailer "
              << PrintableText(content.loginAddress + kTrailerSeparator + content.serviceAddress) << "\n";
    return kExitOk;
}

void PrintConfig(const ClientImage& client) {
    const Bytes* config = ConfigOfClient(client);
    ConfigValues values;
    if (config == nullptr || !ReadConfigValues(*config, values)) {
        std::cout << "configuration: none the program can read\n";
        return;
    }
    for (const auto& setting : values.settings) {
        std::cout << "config " << setting.first << " = " << PrintableText(setting.second) << "\n";
    }
    if (!values.hasWindowTitle) std::cout << "text windowTitle: not given (each window shows its own title)\n";
    for (const auto& text : values.texts) std::cout << "text " << text.first << " = " << PrintableText(text.second) << "\n";
    std::cout << "config singleInstance = " << (values.singleInstance ? "true" : "false") << "\n";
    std::cout << "config newWindows = " << values.newWindows << "\n";
    std::cout << "config gameWindowSize = " << values.gameWindowSize << "\n";
}

void PrintVersion(const ClientImage& client) {
    VersionInfo version;
    if (!VersionOfClient(client.tree, version)) {
        std::cout << "version: none\n";
        return;
    }
    std::cout << "version language " << version.language << ", code page " << version.codePage << "\n";
    std::cout << "version fixed file " << VersionText(version.fileVersion) << ", product "
              << VersionText(version.productVersion) << "\n";
    // By key: the order a resource compiler or an editor wrote them in says
    // nothing of what Windows shows.
    std::vector<std::pair<std::string, std::string>> strings = version.strings;
    std::sort(strings.begin(), strings.end());
    for (const auto& entry : strings) {
        std::cout << "version " << PrintableText(entry.first) << " = " << PrintableText(entry.second) << "\n";
    }
}

void PrintPackage(const ClientImage& client) {
    const ResourceLanguage* package = OnlyLanguage(client.tree, NamedType("ZIPRES"), IDR_SKIN_PACKAGE);
    ZipArchive archive;
    if (package == nullptr) {
        std::cout << "package: none\n";
        return;
    }
    if (!archive.Open(package->data.data(), package->data.size())) {
        std::cout << "package: none the program can open: " << DescribeZipOpenFault(archive.OpenFault()) << "\n";
        return;
    }
    // The entries, not the archive's bytes: two packers of the same entries
    // write archives of different sizes.
    std::cout << "package of " << archive.EntryNames().size() << " entries\n";
    for (const std::string& name : archive.EntryNames()) {
        std::uint32_t size = 0;
        archive.FindDeclaredSize(name, size);
        // A hostile file is looked at here, not refused: what extract
        // would refuse is flagged.
        const std::string nameFault = FolderFileNameFault(name);
        std::cout << "entry " << PrintableText(name) << " " << size << " bytes"
                  << (nameFault.empty() ? std::string() : " (a name that extract refuses: it " + nameFault + ")") << "\n";
    }
}

void PrintIcon(const ClientImage& client) {
    for (const IconImage& icon : client.icons) {
        std::cout << "icon " << icon.width << " x " << icon.height << ", " << icon.bitCount << " bits per pixel, "
                  << static_cast<unsigned>(icon.colourCount) << " colours, " << icon.data.size() << " bytes, "
                  << (icon.isPng ? "PNG" : "bitmap with mask") << ", image " << icon.resourceId << "\n";
    }
}

// What the program takes from the trailer, whether it is in the stamping
// tool's form, and which rule of that tool a piece breaks: what
// stamp-trailer read says of it.
void PrintTrailer(const ClientImage& client) {
    const TrailerReading trailer = ReadFileTrailer(client.bytes, client.info);
    std::cout << "login address " << (trailer.loginPiece.empty() ? "(none)" : PrintableText(trailer.loginPiece)) << "\n";
    std::cout << "service address " << (trailer.servicePiece.empty() ? "(none)" : PrintableText(trailer.servicePiece))
              << "\n";
    std::cout << "trailer " << (trailer.inToolsForm ? "in" : "not in") << " the stamping tool's form; "
              << ProgramTakesLine(trailer) << "\n";
    for (const std::string& fault : TrailerRuleFaults(trailer)) std::cout << "trailer breaks a rule: " << fault << "\n";
}

int Inspect(const std::string& clientPath) {
    ClientImage client;
    const std::vector<std::string> faults = ReadClient(clientPath, client, false);
    if (!faults.empty()) return Refuse(faults);
    PrintConfig(client);
    PrintVersion(client);
    PrintPackage(client);
    PrintIcon(client);
    PrintTrailer(client);
    std::cout << "signed " << (client.info.HasCertificateTable() ? "yes" : "no") << "\n";
    return kExitOk;
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// A package entry written as a file of the folder: a name the folder rule
// allows that does not take the place of the folder's other files or of
// another entry on a file system that ignores case. Empty, or the cause.
std::string EntryNameFault(const std::string& name, std::vector<std::string>& taken) {
    const std::string fault = FolderFileNameFault(name);
    if (!fault.empty()) return fault;
    const std::string lower = LowerAscii(name);
    for (const std::string& other : taken) {
        if (other == lower) return "is not a file of its own in the folder (another file has that name, in some case)";
    }
    taken.push_back(lower);
    return std::string();
}

// A file of the folder to be: its bytes, or the package entry of its name,
// inflated only when it is written so that one entry at a time is held.
struct FolderFile {
    std::string name;
    Bytes bytes;
    bool fromPackage = false;
};

// Everything the folder will hold, or the faults that keep it from being
// written. Every package entry is read through once here, its length and
// CRC checked without holding it, so that writing cannot fail on one.
std::vector<std::string> CollectBrandFolder(const std::string& clientPath, const ClientImage& client,
                                            ZipArchive& archive, std::vector<FolderFile>& files,
                                            std::vector<std::string>& notes) {
    std::vector<std::string> faults;
    ConfigValues values;
    const Bytes* config = ConfigOfClient(client);
    if (config == nullptr || !ReadConfigValues(*config, values)) {
        faults.push_back(clientPath + ": its configuration document does not read");
    } else {
        files.push_back({"config.xml", WriteConfigDocument(values)});
    }
    const ResourceLanguage* package = OnlyLanguage(client.tree, NamedType("ZIPRES"), IDR_SKIN_PACKAGE);
    if (package == nullptr || !archive.Open(package->data.data(), package->data.size())) {
        faults.push_back(clientPath + ": its skin package does not open: " +
                         (package == nullptr ? std::string("there is none") : DescribeZipOpenFault(archive.OpenFault())));
    } else {
        std::vector<std::string> taken = {"config.xml", "app.ico", LowerAscii(kVersionFile), "addresses.txt"};
        for (const std::string& name : archive.EntryNames()) {
            const std::string nameFault = EntryNameFault(name, taken);
            if (!nameFault.empty()) {
                faults.push_back(clientPath + ": the package entry \"" + PrintableText(name) + "\" " + nameFault);
                continue;
            }
            const ZipEntryFault fault = archive.CheckEntry(name);
            if (fault != ZipEntryFault::None) {
                faults.push_back(clientPath + ": the package entry " + PrintableText(name) + " cannot be extracted: " +
                                 DescribeZipEntryFault(fault));
            } else {
                files.push_back({name, Bytes(), true});
            }
        }
    }
    files.push_back({"app.ico", WriteIconFile(client.icons)});
    VersionInfo version;
    if (VersionOfClient(client.tree, version)) {
        files.push_back({kVersionFile, WriteVersionFile(version)});
    } else {
        notes.push_back("no version resource, so no " + std::string(kVersionFile) +
                        " (branding then keeps the client's version resource)");
    }
    const TrailerReading trailer = ReadFileTrailer(client.bytes, client.info);
    if (trailer.inToolsForm) {
        const std::string text = trailer.loginPiece + "\r\n" + trailer.servicePiece + "\r\n";
        files.push_back({"addresses.txt", Bytes(text.begin(), text.end())});
    } else {
        notes.push_back("no address trailer of the stamping tool's form, so no addresses.txt");
    }
    return faults;
}

// Writes the files one at a time into the new folder; on any failure takes
// away what it wrote and the folder, so that nothing is left.
bool WriteBrandFolder(const std::string& folder, const ZipArchive& archive, const std::vector<FolderFile>& files,
                      std::string& failedPath, std::string& problem) {
    std::vector<std::string> written;
    for (const FolderFile& file : files) {
        const std::string path = PathInFolder(folder, file.name);
        Bytes inflated;
        if (file.fromPackage && !archive.FindEntry(file.name, inflated)) {
            problem = "the package entry no longer reads";
        } else if (WriteThroughExclusiveTemporary(path, kExtractTemporarySuffix, file.fromPackage ? inflated : file.bytes,
                                                  TargetRule::MustNotExist, std::string(), problem)) {
            written.push_back(path);
            continue;
        }
        failedPath = path;
        RemoveMadeFolder(folder, written);
        return false;
    }
    return true;
}

int Extract(const std::string& clientPath, const std::string& folder) {
    ClientImage client;
    std::vector<std::string> faults = ReadClient(clientPath, client, false);
    if (PathIsTaken(folder)) faults.push_back(folder + ": already exists (or is a link); extract writes a new folder only");
    ZipArchive archive;
    std::vector<FolderFile> files;
    std::vector<std::string> notes;
    if (faults.empty()) faults = CollectBrandFolder(clientPath, client, archive, files, notes);
    if (!faults.empty()) return Refuse(faults);

    std::string problem;
    if (!MakeNewFolder(folder, problem)) {
        std::cerr << "brand: " << folder << ": " << problem << "\n";
        return PathIsTaken(folder) ? kExitRefused : kExitIoError;
    }
    std::string failedPath;
    if (!WriteBrandFolder(folder, archive, files, failedPath, problem)) {
        std::cerr << "brand: " << failedPath << ": " << problem << "; nothing is left of " << folder << "\n";
        return kExitIoError;
    }
    for (const std::string& note : notes) std::cout << "extract: " << note << "\n";
    std::cout << "extracted " << folder << ": " << files.size() << " files\n";
    return kExitOk;
}

int Run(const std::vector<std::string>& arguments) {
    const std::size_t count = arguments.size();
    if (count == 2 && (arguments[1] == "--help" || arguments[1] == "-h")) {
        std::cout << kUsage;
        return kExitOk;
    }
    if (count == 3 && arguments[1] == "inspect") return Inspect(arguments[2]);
    if (count == 4 && arguments[1] == "extract") return Extract(arguments[2], arguments[3]);
    if (count == 4) return Brand(arguments[1], arguments[2], arguments[3], std::string(), std::string());
    if (count == 6) return Brand(arguments[1], arguments[2], arguments[3], arguments[4], arguments[5]);
    return Usage();
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) { return Run(ToolArguments(argc, argv)); }
#else
int main(int argc, char* argv[]) { return Run(ToolArguments(argc, argv)); }
#endif
