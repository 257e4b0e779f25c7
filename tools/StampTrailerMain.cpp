// stamp-trailer: puts the address trailer behind the last section of a linked
// client, or prints the trailer that a client carries.
//
//   stamp-trailer write <exe> <login-address> <service-address>
//   stamp-trailer read <exe>
//
// Stamping comes after linking and before signing: the trailer lies outside
// every section, so the signature must cover it, and a signed file cannot be
// stamped without breaking its signature.
//
// Exit codes: 0 done; 1 the file could not be read or written; 2 refused
// (bad arguments, or a file that must not be stamped; the file is left as it
// was); 3 read found no trailer.

#include "app/TrailerText.h"
#include "tools/AddressRules.h"
#include "tools/ExclusiveFile.h"
#include "tools/FileAccess.h"
#include "tools/PeImage.h"
#include "tools/TrailerStamp.h"
#include "tools/Utf8Text.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr int kExitOk = 0;
constexpr int kExitIoError = 1;
constexpr int kExitRefused = 2;
constexpr int kExitNoTrailer = 3;

using Bytes = std::vector<unsigned char>;

int Fail(int code, const std::string& message) {
    std::cerr << "stamp-trailer: " << message << "\n";
    return code;
}

int Usage() {
    return Fail(kExitRefused,
                "usage: stamp-trailer write <exe> <login-address> <service-address>\n"
                "       stamp-trailer read <exe>");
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

// What this tool writes: a text of two non-empty pieces joined by one "|",
// its zero byte inside the field. Anything else behind the last section
// (a symbol table, other data) is no trailer, whatever its first bytes.
bool IsTrailerOfOurForm(const unsigned char* field, std::size_t size, std::string& text) {
    const unsigned char* end = field + size;
    const unsigned char* zero = std::find(field, end, static_cast<unsigned char>(0));
    if (zero == end) return false;
    text.assign(reinterpret_cast<const char*>(field), static_cast<std::size_t>(zero - field));
    const std::size_t bar = text.find(kTrailerSeparator);
    return bar != std::string::npos && bar != 0 && bar + 1 != text.size() &&
           text.find(kTrailerSeparator, bar + 1) == std::string::npos;
}

int ReadTrailer(const std::string& path) {
    Bytes bytes;
    PeImageInfo info;
    const int loaded = LoadExecutable(path, bytes, info);
    if (loaded != kExitOk) return loaded;

    // Read as the program reads it: one field, missing bytes counting as zero.
    unsigned char field[kTrailerFieldSize] = {};
    const std::size_t available = bytes.size() - info.lastSectionEnd;
    const std::size_t count = available < kTrailerFieldSize ? available : kTrailerFieldSize;
    for (std::size_t i = 0; i < count; ++i) field[i] = bytes[info.lastSectionEnd + i];

    std::string text;
    if (!IsTrailerOfOurForm(field, kTrailerFieldSize, text)) {
        const std::string what = available == 0 ? "nothing" : std::to_string(available) + " bytes that are no trailer";
        return Fail(kExitNoTrailer, path + " carries no address trailer: " + what + " behind its last section (offset " +
                                        std::to_string(info.lastSectionEnd) + ")");
    }
    std::cout << PrintableText(text) << "\n";
    return kExitOk;
}

int Run(const std::vector<std::string>& arguments) {
    if (arguments.size() < 2) return Usage();
    const std::string& command = arguments[1];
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
