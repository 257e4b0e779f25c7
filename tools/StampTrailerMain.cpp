// stamp-trailer: puts the address trailer behind the last section of a linked
// client, or prints the trailer that a client carries.
//
//   stamp-trailer write <exe> <login-address> <service-address>
//   stamp-trailer read <exe>
//   stamp-trailer --help
//
// Stamping comes after linking and before signing: the trailer lies outside
// every section, so the signature must cover it, and a signed file cannot be
// stamped without breaking its signature.
//
// Exit codes: 0 done; 1 the file could not be read or written; 2 refused
// (bad arguments, or a file that must not be stamped; the file is left as it
// was); 3 read found no trailer (of this tool's form; what the program
// would take from those bytes is printed); 4 read found a trailer of this
// tool's form whose addresses break the rules that writing applies (the
// text is printed, each broken rule named).

#include "app/TrailerText.h"
#include "tools/AddressRules.h"
#include "tools/ExclusiveFile.h"
#include "tools/FileAccess.h"
#include "tools/PeImage.h"
#include "tools/TrailerStamp.h"
#include "tools/Utf8Text.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitIoError = 1;
constexpr int kExitRefused = 2;
constexpr int kExitNoTrailer = 3;
constexpr int kExitBrokenTrailer = 4;

using Bytes = std::vector<unsigned char>;

int Fail(int code, const std::string& message) {
    std::cerr << "stamp-trailer: " << message << "\n";
    return code;
}

constexpr char kUsage[] =
    "usage: stamp-trailer write <exe> <login-address> <service-address>\n"
    "       stamp-trailer read <exe>\n"
    "\n"
    "Stamps the login and service address behind a client's last section (before signing),\n"
    "or prints the trailer a client carries.\n"
    "Exit codes: 0 done, 1 the file could not be read or written, 2 refused,\n"
    "3 read found no trailer, 4 read found a trailer whose addresses break the rules.\n";

int Usage() {
    std::cerr << kUsage;
    return kExitRefused;
}

constexpr char kTemporarySuffix[] = ".stamping";

// The executable is replaced in one step, so an interrupted stamp leaves
// either the old file or the new one, never half of one; the temporary file
// is created new, so nothing planted at its name is written through.
bool ReplaceFileContents(const std::string& path, const Bytes& bytes, std::string& problem) {
    return WriteThroughExclusiveTemporary(path, kTemporarySuffix, bytes, TargetRule::ReplaceExisting, path, problem);
}

// A killed run leaves its temporary file behind; it blocks nothing, but the
// operator should know it is there.
void WarnOfLeftovers(const std::string& path) {
    for (const std::string& leftover : LeftoverTemporaries(path, kTemporarySuffix)) {
        std::cerr << "stamp-trailer: warning: " << leftover
                  << " is left over from an interrupted stamp of this file; remove it\n";
    }
}

int LoadExecutable(const std::string& path, Bytes& bytes, PeImageInfo& info) {
    const FileRead read = ReadRegularFile(path, kMaxExecutableFileSize, bytes);
    if (!read.IsRead()) return Fail(kExitIoError, "cannot read " + path + ": it " + read.problem);
    const PeImageError error = ParsePeImage(bytes.data(), bytes.size(), info);
    if (error != PeImageError::None) {
        return Fail(kExitRefused, path + " is not a readable PE32 executable: " + DescribePeImageError(error));
    }
    return kExitOk;
}

int WriteTrailer(const std::string& path, const std::string& login, const std::string& service) {
    const std::vector<std::string> addressFaults = AddressPairFaults(login, service);
    for (const std::string& fault : addressFaults) Fail(kExitRefused, "refused: " + fault);
    if (!addressFaults.empty()) return kExitRefused;

    Bytes bytes;
    PeImageInfo info;
    const int loaded = LoadExecutable(path, bytes, info);
    if (loaded != kExitOk) return loaded;
    const std::string fileProblem = CheckStampable(bytes, info);
    if (!fileProblem.empty()) return Fail(kExitRefused, "refused: " + path + ": " + fileProblem);
    // The stamped file takes the place of the name given: a link would
    // become a file of its own and its target stay as it was.
    std::string linkTarget;
    if (IsSymbolicLink(path, linkTarget)) {
        return Fail(kExitRefused, "refused: " + path + " is a symbolic link to " + PrintableText(linkTarget) +
                                      "; stamp that file itself");
    }

    WarnOfLeftovers(path);
    StampTrailer(bytes, info, login, service);
    UpdatePeChecksum(bytes);
    std::string writeProblem;
    if (!ReplaceFileContents(path, bytes, writeProblem)) {
        return Fail(kExitIoError, "cannot write " + path + ": " + writeProblem);
    }

    std::cout << "stamped " << path << ": " << bytes.size() - info.lastSectionEnd << " bytes at offset "
              << info.lastSectionEnd << "\n";
    return kExitOk;
}

int ReadTrailer(const std::string& path) {
    Bytes bytes;
    PeImageInfo info;
    const int loaded = LoadExecutable(path, bytes, info);
    if (loaded != kExitOk) return loaded;

    // Anything behind the last section that is not of this tool's form (a
    // symbol table, other data) is no trailer, whatever its first bytes;
    // what the program would still take from it is said as well.
    const TrailerReading reading = ReadFileTrailer(bytes, info);
    const std::size_t available = bytes.size() - info.lastSectionEnd;
    if (!reading.inToolsForm) {
        const std::string what = available == 0 ? "nothing" : std::to_string(available) + " bytes that are no trailer";
        std::cout << ProgramTakesLine(reading) << "\n";
        return Fail(kExitNoTrailer, path + " carries no address trailer: " + what + " behind its last section (offset " +
                                        std::to_string(info.lastSectionEnd) + ")");
    }
    std::cout << PrintableText(reading.text) << "\n";
    const std::vector<std::string> faults = TrailerRuleFaults(reading);
    for (const std::string& fault : faults) Fail(kExitBrokenTrailer, path + ": its trailer breaks a rule: " + fault);
    return faults.empty() ? kExitOk : kExitBrokenTrailer;
}

int Run(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) return Usage();
    const std::string& command = arguments[1];
    if (arguments.size() == 2 && (command == "--help" || command == "-h")) {
        std::cout << kUsage;
        return kExitOk;
    }
    if (command == "write" && arguments.size() == 5) return WriteTrailer(arguments[2], arguments[3], arguments[4]);
    if (command == "read" && arguments.size() == 3) return ReadTrailer(arguments[2]);
    return Usage();
}

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t* argv[]) { return Run(ToolArguments(argc, argv)); }
#else
int main(int argc, char* argv[]) { return Run(ToolArguments(argc, argv)); }
#endif
