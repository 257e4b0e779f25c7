// The version readers on any bytes: a version resource either reads or is
// refused; a version file either gives faults or an info whose resource
// reads back with the same fields.
#include "tools/VersionResource.h"

#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes bytes(data, data + size);
    VersionInfo resource;
    ReadVersionResource(bytes, resource);

    VersionInfo info;
    const std::vector<std::string> faults =
        ReadVersionFile(bytes, "version.ini", VersionDefaults{"Program", "Program.exe"}, info);
    if (faults.empty()) {
        VersionInfo back;
        Require(ReadVersionResource(BuildVersionResource(info), back), "a built resource reads back");
        Require(back.strings == info.strings, "with the same strings");
        Require(back.language == info.language, "in the same language");
    }
    return 0;
}
