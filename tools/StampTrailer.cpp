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
#include "tools/PeImage.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

constexpr int kExitOk = 0;
constexpr int kExitIoError = 1;
constexpr int kExitRefused = 2;
constexpr int kExitNoTrailer = 3;

constexpr char kSeparator = '|';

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

bool ReadWholeFile(const std::string& path, Bytes& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Empty when the piece may stand in the trailer, else why not.
std::string CheckPiece(const std::string& piece, const char* name) {
    if (piece.empty()) return std::string("the ") + name + " is empty";
    if (piece.find(kSeparator) != std::string::npos) {
        return std::string("the ") + name + " contains \"|\", which separates the two addresses";
    }
    if (piece.find('\0') != std::string::npos) {
        return std::string("the ") + name + " contains a zero byte, which ends the trailer text";
    }
    return std::string();
}

std::string CheckTrailerText(const std::string& login, const std::string& service) {
    std::string problem = CheckPiece(login, "login address");
    if (problem.empty()) problem = CheckPiece(service, "service address");
    if (!problem.empty()) return problem;
    const std::size_t length = login.size() + 1 + service.size();
    if (length > kTrailerFieldSize - 1) {
        return "the trailer text \"login|service\" has " + std::to_string(length) +
               " characters; at most " + std::to_string(kTrailerFieldSize - 1) +
               " fit before its zero byte";
    }
    return std::string();
}

// An earlier stamp is a text, its zero byte and at most zero padding, all
// inside one field; anything else behind the sections belongs to someone else.
bool IsEarlierTrailer(const Bytes& bytes, std::size_t offset) {
    const std::size_t length = bytes.size() - offset;
    if (length > kTrailerFieldSize) return false;
    std::size_t index = offset;
    while (index < bytes.size() && bytes[index] != 0) ++index;
    if (index == bytes.size()) return false;
    for (; index < bytes.size(); ++index) {
        if (bytes[index] != 0) return false;
    }
    return true;
}

std::string CheckStampable(const Bytes& bytes, const PeImageInfo& info) {
    if (info.HasCertificateTable()) {
        return "the file already carries a certificate table (it is signed); stamping would break "
               "the signature: stamp first, then sign";
    }
    if (info.pointerToSymbolTable != 0) {
        return "the file carries a COFF symbol table behind its sections; link with -s or strip "
               "it before stamping";
    }
    if (info.lastSectionEnd < info.endOfSectionData || info.lastSectionEnd < info.sectionTableEnd) {
        return "the last entry of the section table does not end the section data, so the "
               "trailer would land inside the image";
    }
    if (info.lastSectionEnd < bytes.size() && !IsEarlierTrailer(bytes, info.lastSectionEnd)) {
        return "the file has " + std::to_string(bytes.size() - info.lastSectionEnd) +
               " bytes of other data behind its last section, which stamping would destroy";
    }
    return std::string();
}

bool WriteWholeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

bool MoveOver(const std::string& from, const std::string& to) {
#ifdef _WIN32
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

// The executable is replaced in one step, so an interrupted stamp leaves
// either the old file or the new one, never half of one.
bool ReplaceFileContents(const std::string& path, const Bytes& bytes) {
    const std::string temporary = path + ".stamping";
    if (!WriteWholeFile(temporary, bytes)) {
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code ignored;
    const std::filesystem::file_status status = std::filesystem::status(path, ignored);
    std::filesystem::permissions(temporary, status.permissions(), ignored);
    if (!MoveOver(temporary, path)) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

int LoadExecutable(const std::string& path, Bytes& bytes, PeImageInfo& info) {
    if (!ReadWholeFile(path, bytes)) return Fail(kExitIoError, "cannot read " + path);
    const PeImageError error = ParsePeImage(bytes.data(), bytes.size(), info);
    if (error != PeImageError::None) {
        return Fail(kExitRefused, path + " is not a readable PE32 executable: " + DescribePeImageError(error));
    }
    return kExitOk;
}

int WriteTrailer(const std::string& path, const std::string& login, const std::string& service) {
    const std::string textProblem = CheckTrailerText(login, service);
    if (!textProblem.empty()) return Fail(kExitRefused, "refused: " + textProblem);

    Bytes bytes;
    PeImageInfo info;
    const int loaded = LoadExecutable(path, bytes, info);
    if (loaded != kExitOk) return loaded;
    const std::string fileProblem = CheckStampable(bytes, info);
    if (!fileProblem.empty()) return Fail(kExitRefused, "refused: " + path + ": " + fileProblem);

    const std::string text = login + kSeparator + service;
    bytes.resize(info.lastSectionEnd);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    if (!ReplaceFileContents(path, bytes)) return Fail(kExitIoError, "cannot write " + path);

    std::cout << "stamped " << path << ": " << text.size() + 1 << " bytes at offset "
              << info.lastSectionEnd << "\n";
    return kExitOk;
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

    const std::string text = TrailerTextFromField(field, kTrailerFieldSize);
    if (text.empty()) {
        return Fail(kExitNoTrailer, path + " carries no address trailer behind its last section (offset " +
                                        std::to_string(info.lastSectionEnd) + ")");
    }
    std::cout << text << "\n";
    return kExitOk;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) return Usage();
    const std::string command = argv[1];
    if (command == "write" && argc == 5) return WriteTrailer(argv[2], argv[3], argv[4]);
    if (command == "read" && argc == 3) return ReadTrailer(argv[2]);
    return Usage();
}
