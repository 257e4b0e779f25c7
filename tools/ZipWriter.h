// Writes a skin package the way the build packs one: a plain zip archive of
// flat names in the order given, each entry deflated, every entry with the
// same fixed time stamp, no comment, no folders, no encryption. Sizes and
// CRCs stand in the local headers (no data descriptors), so any reader,
// the program's own included, finds them in either place.
#pragma once

#include <string>
#include <vector>

struct ZipSource {
    std::string name;
    std::vector<unsigned char> bytes;
};

// The build's time stamp, 2026-01-01 00:00:00, in MS-DOS form.
constexpr unsigned kPackageDosDate = ((2026 - 1980) << 9) | (1 << 5) | 1;
constexpr unsigned kPackageDosTime = 0;

// False only when zlib fails (out of memory).
bool WriteZipArchive(const std::vector<ZipSource>& entries, std::vector<unsigned char>& archive);
