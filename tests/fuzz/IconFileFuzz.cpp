// The icon readers on any bytes: an .ico file is either refused with faults
// or gives images that are written back into a file reading the same, and a
// group directory either reads or is refused.
#include "tools/IconFile.h"

#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes file(data, data + size);
    std::vector<IconImage> images;
    const std::vector<std::string> faults = ReadIconFile(file, "app.ico", images);
    Require(faults.empty() != images.empty(), "either faults or images");
    if (faults.empty()) {
        Require(images.size() <= kMaxIconImages, "no more images than the bound");
        std::vector<IconImage> again;
        Require(ReadIconFile(WriteIconFile(images), "app.ico", again).empty(), "a written icon reads back");
        Require(again.size() == images.size(), "with every image");
        for (std::size_t i = 0; i < images.size(); ++i) images[i].resourceId = static_cast<std::uint16_t>(i + 1);
        std::vector<IconImage> group;
        Require(ReadIconGroup(BuildIconGroup(images), group) && group.size() == images.size(), "a built group reads back");
    }
    std::vector<IconImage> group;
    ReadIconGroup(file, group);
    return 0;
}
