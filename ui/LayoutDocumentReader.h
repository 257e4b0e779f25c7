// Reads a window's layout document out of the skin package.
#pragma once

#include <string>

class CMarkup;
class ZipArchive;

// The entry must exist, be 1 to 4 MiB uncompressed (the size is checked
// before anything is inflated) and parse; a leading byte-order mark is
// dropped. On failure the document is left empty.
bool ReadLayoutDocument(const ZipArchive& archive, const std::string& narrowName, CMarkup& document);
