// The PE reader on any bytes: facts or a described error, and facts that
// point inside the file.
#include "tools/PeImage.h"

#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PeImageInfo info;
    const PeImageError error = ParsePeImage(data, size, info);
    Require(DescribePeImageError(error) != nullptr, "every error is described");
    if (error == PeImageError::None) {
        Require(info.sectionTableEnd <= size && info.endOfSectionData <= size, "sections lie inside the file");
        Require(info.lastSectionEnd <= info.endOfSectionData, "the last section ends no later than all data");
    }
    return 0;
}
