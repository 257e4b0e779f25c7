// Changes to the bytes of a client executable that make a copy behave like a
// differently built client: another trailer, a package that lacks an entry,
// no package at all. Each answers how many places it changed, so a case can
// tell a patch that worked from one that silently missed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "skin/resource.h"

namespace e2e {

// Replaces everything from the trailer's offset on with the text and its zero
// byte; false if the file is no PE32 image.
bool ReplaceTrailer(std::vector<unsigned char>& image, const std::string& text);

// Cuts the file at the trailer's offset, as a client that was never stamped.
bool RemoveTrailer(std::vector<unsigned char>& image);

// Renames every narrow occurrence of entryName inside the skin package to
// replacement, which must be as long (zip offsets stay valid) and differ by
// more than letter case (the package's names compare without case).
// Answers the number of occurrences renamed, or -1 if the package was not
// found or the replacement is unusable.
int RenamePackageEntry(std::vector<unsigned char>& image, const std::string& entryName,
                       const std::string& replacement);

// Points every directory entry of the package at the first entry's local
// header, as a package made to inflate one entry many times over is.
// Answers the number of entries changed, or -1 if the package was not found.
int PointPackageEntriesAtTheFirst(std::vector<unsigned char>& image);

// Renames the package's resource type, so the client finds no package.
// Answers 1 when renamed, 0 when there is no such type.
int RenamePackageResourceType(std::vector<unsigned char>& image, const std::string& newTypeName);

// Replaces every occurrence of text inside the configuration document with
// replacement, which must be as long (the resource keeps its size). Answers
// the number of occurrences replaced, or -1 if there is no configuration
// document or the replacement is unusable.
int ReplaceInConfigDocument(std::vector<unsigned char>& image, const std::string& text,
                            const std::string& replacement);

// Where the package lies in the image; false if it has none.
bool FindPackage(const std::vector<unsigned char>& image, std::size_t& offset, std::size_t& size);

// The package's resource: type "ZIPRES".
extern const char* const kPackageResourceType;
constexpr unsigned kPackageResourceId = IDR_SKIN_PACKAGE;

// The configuration document's resource: type "XML".
extern const char* const kConfigResourceType;
constexpr unsigned kConfigResourceId = IDR_CONFIG_DOCUMENT;

}  // namespace e2e
