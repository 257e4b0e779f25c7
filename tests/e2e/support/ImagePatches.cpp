#include "tests/e2e/support/ImagePatches.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "tests/e2e/support/PeResources.h"
#include "tools/PeImage.h"

namespace e2e {

// The extern declarations in the header give these constants external linkage; without that
// include they would be local to this source file.
const char* const kPackageResourceType = "ZIPRES";
const char* const kConfigResourceType = "XML";

namespace {

bool TrailerOffset(const std::vector<unsigned char>& image, std::size_t& offset) {
    PeImageInfo info;
    if (ParsePeImage(image.data(), image.size(), info) != PeImageError::None) return false;
    offset = info.lastSectionEnd;
    // An offset beyond the end means the file is shorter than its sections claim, and refusing it
    // keeps RemoveTrailer's resize from growing the image. An offset equal to the size is a file
    // without a trailer, which is accepted.
    return offset <= image.size();
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

bool ReplaceTrailer(std::vector<unsigned char>& image, const std::string& text) {
    if (!RemoveTrailer(image)) return false;
    // With the last section ending at 1000, the text "abc" gives 1004 bytes, however long the old
    // trailer was.
    image.insert(image.end(), text.begin(), text.end());
    image.push_back(0);
    return true;
}

bool RemoveTrailer(std::vector<unsigned char>& image) {
    std::size_t offset = 0;
    if (!TrailerOffset(image, offset)) return false;
    image.resize(offset);
    return true;
}

bool FindPackage(const std::vector<unsigned char>& image, std::size_t& offset, std::size_t& size) {
    NamedTypeResource package;
    if (!FindNamedTypeResource(image, kPackageResourceType, kPackageResourceId, package)) {
        return false;
    }
    offset = package.data.offset;
    size = package.data.size;
    return true;
}

namespace {

int ReplaceAll(std::vector<unsigned char>& image, std::size_t offset, std::size_t size, const std::string& text,
               const std::string& replacement) {
    const auto begin = image.begin() + static_cast<std::ptrdiff_t>(offset);
    const auto end = begin + static_cast<std::ptrdiff_t>(size);
    // As bytes: a char beyond ASCII is negative and never equals an image byte.
    const std::vector<unsigned char> pattern(text.begin(), text.end());
    int replaced = 0;
    // The pattern must not be empty, which both callers check: an empty one would match at the
    // same place forever. The search goes on behind the replaced bytes, so "aa" in "aaaa" counts
    // twice.
    for (auto at = std::search(begin, end, pattern.begin(), pattern.end()); at != end;
         at = std::search(at + static_cast<std::ptrdiff_t>(pattern.size()), end, pattern.begin(), pattern.end())) {
        std::copy(replacement.begin(), replacement.end(), at);
        ++replaced;
    }
    return replaced;
}

}  // namespace

int ReplaceInConfigDocument(std::vector<unsigned char>& image, const std::string& text,
                            const std::string& replacement) {
    if (text.empty() || replacement.size() != text.size()) return -1;
    NamedTypeResource config;
    if (!FindNamedTypeResource(image, kConfigResourceType, kConfigResourceId, config)) return -1;
    return ReplaceAll(image, config.data.offset, config.data.size, text, replacement);
}

int RenamePackageEntry(std::vector<unsigned char>& image, const std::string& entryName,
                       const std::string& replacement) {
    if (entryName.empty() || replacement.size() != entryName.size() ||
        SameIgnoringCase(entryName, replacement)) {
        return -1;
    }
    std::size_t offset = 0, size = 0;
    if (!FindPackage(image, offset, size)) return -1;

    // This is a plain byte search, so "a.png" would also be changed inside "data.png". A zip
    // stores a name in the local header and again in the central directory, so a single entry
    // normally counts as two.
    return ReplaceAll(image, offset, size, entryName, replacement);
}

int PointPackageEntriesAtTheFirst(std::vector<unsigned char>& image) {
    std::size_t offset = 0, size = 0;
    if (!FindPackage(image, offset, size) || size < 22) return -1;
    auto le = [&](std::size_t at, int width) {
        std::uint32_t value = 0;
        for (int i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(image[at + i]) << (8 * i);
        return value;
    };
    // The package is written without a comment: its end record closes it.
    const std::size_t end = offset + size - 22;
    if (le(end, 4) != 0x06054b50) return -1;
    const std::uint32_t count = le(end + 10, 2);
    std::size_t record = offset + le(end + 16, 4);
    std::uint32_t firstHeader = 0;
    int changed = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (record + 46 > end || le(record, 4) != 0x02014b50) return -1;
        if (i == 0) {
            firstHeader = le(record + 42, 4);
        } else {
            for (int b = 0; b < 4; ++b) image[record + 42 + b] = static_cast<unsigned char>(firstHeader >> (8 * b));
            ++changed;
        }
        record += 46 + le(record + 28, 2) + le(record + 30, 2) + le(record + 32, 2);
    }
    return changed;
}

int RenamePackageResourceType(std::vector<unsigned char>& image, const std::string& newTypeName) {
    NamedTypeResource package;
    if (newTypeName.size() != std::string(kPackageResourceType).size() ||
        !FindNamedTypeResource(image, kPackageResourceType, kPackageResourceId, package)) {
        return 0;
    }
    // The name is counted UTF-16 without a terminator; ASCII needs only the
    // low bytes changed.
    for (std::size_t i = 0; i < newTypeName.size(); ++i) {
        // Going from ZIPRES to ZIPREX, only the byte at offset 10, the low half of the sixth
        // character, gets a new value.
        image[package.typeNameCharacters.offset + 2 * i] = static_cast<unsigned char>(newTypeName[i]);
    }
    return 1;
}

}  // namespace e2e
