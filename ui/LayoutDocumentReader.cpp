/*
 * Looks an entry up in the skin archive twice, first for its declared size and then for its bytes,
 * and parses those bytes as UTF-8 into the caller's document.
 */
#include "ui/LayoutDocumentReader.h"

#include <cstdint>
#include <vector>

#include "ui/LayoutDocumentLimits.h"
#include "ui/Markup.h"
#include "ui/ZipArchive.h"

bool ReadLayoutDocument(const ZipArchive& archive, const std::string& narrowName, CMarkup& document) {
    document.Release();
    std::uint32_t declared = 0;
    if (!archive.FindDeclaredSize(narrowName, declared) || !IsAcceptableLayoutSize(declared)) return false;
    std::vector<unsigned char> bytes;
    if (!archive.FindEntry(narrowName, bytes)) return false;
    return document.LoadFromMem(bytes.data(), bytes.size(), XMLFILE_ENCODING_UTF8);
}
