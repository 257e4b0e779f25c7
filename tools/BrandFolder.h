// A brand folder: everything that makes a client belong to one game, as
// files an operator edits.
//
//   config.xml       the configuration document
//   app.ico          the program icon: one 64 x 64 image, 32 bits, with mask
//   login.xml, loginWebWnd.xml, playGameWindow.xml
//                    the three layout documents
//   *.png            every picture that the layouts name, flat beside them
//   addresses.txt    optional: the login address on the first line, the
//                    service address on the second (without it, and without
//                    address arguments, the client keeps its trailer)
//
// The repository's skin/ folder is one (without addresses.txt).
//
// Reading a folder checks everything with the program's own readers before
// anything is written: each fault found is one line naming the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/ZipWriter.h"

using Bytes = std::vector<unsigned char>;

struct BrandContent {
    Bytes config;             // config.xml as it is
    Bytes package;            // the skin package, packed
    std::vector<ZipSource> packageEntries;
    Bytes iconImage;          // the icon's one image: header, pixels, mask
    std::uint16_t iconBitCount = 0;
    std::uint8_t iconWidth = 0;
    std::uint8_t iconHeight = 0;
    std::string loginAddress;
    std::string serviceAddress;
    // No addresses.txt and no address arguments: the client's own trailer
    // stays.
    bool keepClientTrailer = false;
};

// The layout documents that the program's windows load.
constexpr const char* kLayoutDocuments[] = {"login.xml", "loginWebWnd.xml", "playGameWindow.xml"};

// Reads and checks the folder; addresses given on the command line (both
// non-empty) stand instead of addresses.txt, and with neither the content
// says to keep the client's trailer. Returns the faults found, one
// line each; content is complete only when there are none.
std::vector<std::string> ReadBrandFolder(const std::string& folder, const std::string& login,
                                         const std::string& service, BrandContent& content);

// Faults of the configuration document, as the program reads it.
std::vector<std::string> CheckConfigDocument(const Bytes& document, const std::string& fileName);

// Faults of an icon file: one 64 x 64 image at 32 bits per pixel in bitmap
// form with its AND mask. On success image holds the image's bytes.
std::vector<std::string> CheckIconFile(const Bytes& file, const std::string& fileName, BrandContent& content);

// Faults of an address pair as the trailer takes it.
std::vector<std::string> CheckAddresses(const std::string& login, const std::string& service,
                                        const std::string& source);

// Faults of a packed skin package, read back the way the windows read it:
// each layout document within its size limits, parsed (and built, where
// the toolkit is at hand), each picture it names found and decoded.
std::vector<std::string> CheckSkinPackage(const Bytes& package, const std::string& where);

// Wide text of the documents (UTF-16 units in wchar_t) as UTF-8, for messages.
std::string Utf8FromWide(const wchar_t* text);
