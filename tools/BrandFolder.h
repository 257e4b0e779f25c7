// A brand folder: everything that makes a client belong to one game, as
// files an operator edits.
//
//   config.xml       the configuration document
//   app.ico          the program icon: a standard .ico of one or more images
//   login.xml, loginWebWnd.xml, playGameWindow.xml
//                    the three layout documents
//   offline.xml      optional: the view in a browser's place while its
//                    server cannot be reached (the program has a look of
//                    its own for it)
//   *.png            every picture that the layouts name, flat beside them
//   version.ini      optional: the version resource's fields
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

#include "app/LayoutNames.h"
#include <vector>

#include "tools/IconFile.h"
#include "tools/VersionResource.h"
#include "tools/ZipWriter.h"

using Bytes = std::vector<unsigned char>;

struct BrandContent {
    Bytes config;             // config.xml as it is
    std::string windowTitle;  // the program's name that config.xml gives, UTF-8
    Bytes package;            // the skin package, packed
    std::vector<ZipSource> packageEntries;
    std::vector<IconImage> iconImages;  // app.ico's images, in its order
    bool hasVersion = false;  // version.ini is there; version holds it
    VersionInfo version;
    std::string loginAddress;
    std::string serviceAddress;
    // No addresses.txt and no address arguments: the client's own trailer
    // stays.
    bool keepClientTrailer = false;
    // What is unusual but works, one line each.
    std::vector<std::string> warnings;
};

constexpr char kVersionFile[] = "version.ini";

// The layout documents that the program's windows load are the program's
// table's (kLayoutDocuments, app/LayoutNames.h).

// Reads and checks the folder; addresses given on the command line (both
// non-empty) stand instead of addresses.txt, and with neither the content
// says to keep the client's trailer. Returns the faults found, one
// line each; content is complete only when there are none.
std::vector<std::string> ReadBrandFolder(const std::string& folder, const std::string& login,
                                         const std::string& service, BrandContent& content);

// Reads the folder's version file, when there is one, with the defaults
// that the configuration and the output's name give.
std::vector<std::string> ReadBrandVersion(const std::string& folder, const std::string& outputFileName,
                                          BrandContent& content);

// The path of a file in the folder.
std::string PathInFolder(const std::string& folder, const std::string& name);

// Faults of an address pair as the trailer takes it.
std::vector<std::string> CheckAddresses(const std::string& login, const std::string& service,
                                        const std::string& source);

// The skin package's entries, read from the folder: the layouts and every
// picture they name, each layout within its size limits and parsed,
// in name order regardless of case. Returns the faults found, one line each.
std::vector<std::string> ReadSkinPackageEntries(const std::string& folder, std::vector<ZipSource>& entries);

// Packs the folder's skin package from those entries and reads it back with
// CheckSkinPackage. Returns the faults found, one line each; the package is
// complete only when there are none.
std::vector<std::string> PackSkinFolder(const std::string& folder, std::vector<ZipSource>& entries, Bytes& package);

// Faults of a packed skin package, read back the way the windows read it:
// each layout document within its size limits, parsed, holding the controls
// its window needs (and built, where the toolkit is at hand), each picture
// it names found and decoded.
std::vector<std::string> CheckSkinPackage(const Bytes& package, const std::string& where);

// Wide text of the documents (UTF-16 units in wchar_t) as UTF-8, for messages.
std::string Utf8FromWide(const wchar_t* text);
