// The zip reader on any bytes, as the skin package uses it: every entry it
// lists is sized, extracted and read as a layout document.
#include "ui/readers/LayoutDocumentReader.h"
#include "ui/readers/Markup.h"
#include "ui/readers/ZipArchive.h"

#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ZipArchive archive;
    if (!archive.Open(data, size)) {
        Require(!archive.IsOpen() && archive.EntryNames().empty(), "a refused archive holds nothing");
        return 0;
    }
    for (const std::string& name : archive.EntryNames()) {
        std::uint32_t declared = 0;
        const bool sized = archive.FindDeclaredSize(name, declared);
        std::vector<unsigned char> bytes;
        if (archive.FindEntry(name, bytes)) {
            Require(sized && bytes.size() == declared, "an extracted entry has its declared size");
        } else {
            Require(bytes.empty(), "an entry not extracted leaves nothing");
        }
        CMarkup document;
        if (!ReadLayoutDocument(archive, name, document)) {
            Require(!document.IsValid(), "a layout not read leaves no document");
        }
    }
    return 0;
}
