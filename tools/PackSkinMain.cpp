// pack-skin: packs a skin folder's package, the way brand packs a brand
// folder's: the layouts and every picture they name, in name order.
//
//   pack-skin <skin-folder> <out.zip>
//
// The build packs the client's own package with it from skin/, so the list
// of entries is the layouts' alone. The package is read back and checked as
// brand checks it; each fault is one line naming the file, and then nothing
// is written. An existing output is replaced.
//
// Exit codes: 0 done; 1 the output could not be written; 2 refused (bad
// arguments, a fault in the folder).

#include <iostream>
#include <string>
#include <vector>

#include "tools/BrandFolder.h"
#include "tools/ExclusiveFile.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitIoError = 1;
constexpr int kExitRefused = 2;

// Beside the output while it is written.
constexpr char kTemporarySuffix[] = ".packing";

int Pack(const std::string& folder, const std::string& outPath) {
    std::vector<ZipSource> entries;
    Bytes package;
    const std::vector<std::string> faults = PackSkinFolder(folder, entries, package);
    if (!faults.empty()) {
        for (const std::string& fault : faults) std::cerr << "pack-skin: " << fault << "\n";
        return kExitRefused;
    }
    std::string problem;
    if (!WriteThroughExclusiveTemporary(outPath, kTemporarySuffix, package, TargetRule::ReplaceExisting,
                                        std::string(), problem)) {
        std::cerr << "pack-skin: " << outPath << ": " << problem << "\n";
        return kExitIoError;
    }
    std::cout << "packed " << outPath << ": " << entries.size() << " entries (" << package.size() << " bytes)\n";
    return kExitOk;
}

}  // namespace

// Only the build machine runs it: no wide entry point.
int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::cerr << "usage: pack-skin <skin-folder> <out.zip>\n";
        return kExitRefused;
    }
    return Pack(argv[1], argv[2]);
}
