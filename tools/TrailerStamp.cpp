#include "tools/TrailerStamp.h"

#include "app/TrailerText.h"
#include "tools/AddressRules.h"
#include "tools/Utf8Text.h"

namespace {

using Bytes = std::vector<unsigned char>;

// An earlier stamp is a text, its zero byte and at most zero padding, all
// inside one field; anything else behind the sections belongs to someone else.
bool IsEarlierTrailer(const Bytes& bytes, std::size_t offset) {
    const std::size_t length = bytes.size() - offset;
    if (length > kTrailerFieldSize) return false;
    // An all-zero tail passes as an empty text. A tail without a zero byte fails, since
    // StampTrailer ends its text with one.
    std::size_t index = offset;
    while (index < bytes.size() && bytes[index] != 0) ++index;
    if (index == bytes.size()) return false;
    for (; index < bytes.size(); ++index) {
        if (bytes[index] != 0) return false;
    }
    return true;
}

}  // namespace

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

void StampTrailer(Bytes& bytes, const PeImageInfo& info, const std::string& login, const std::string& service) {
    const std::string text = login + kTrailerSeparator + service;
    // Dropping the old tail first lets a second stamp replace the first instead of following it.
    bytes.resize(info.lastSectionEnd);
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
}

TrailerReading ReadFileTrailer(const Bytes& bytes, const PeImageInfo& info) {
    unsigned char field[kTrailerFieldSize] = {};
    const std::size_t end = info.lastSectionEnd;
    for (std::size_t i = 0; i < kTrailerFieldSize && end + i < bytes.size(); ++i) field[i] = bytes[end + i];
    return ReadTrailerField(field, kTrailerFieldSize);
}

namespace {

// The address the program takes from a piece: none for an empty piece, or
// one that is not UTF-8, which the program does not guess at.
std::string TakenAddress(const std::string& piece, const char* name) {
    if (piece.empty()) return std::string("no ") + name;
    if (!IsUtf8Text(piece)) return std::string("no ") + name + " (its piece is not UTF-8)";
    return std::string("the ") + name + " " + PrintableText(piece);
}

}  // namespace

std::string ProgramTakesLine(const TrailerReading& reading) {
    return "the program takes " + TakenAddress(reading.loginPiece, "login address") + " and " +
           TakenAddress(reading.servicePiece, "service address");
}

std::vector<std::string> TrailerRuleFaults(const TrailerReading& reading) {
    if (!reading.inToolsForm) return {};
    return AddressPairFaults(reading.loginPiece, reading.servicePiece);
}
