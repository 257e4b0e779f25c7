// make-icon: the tests' icon writer for the shell scripts.
//
//   make-icon <out.ico> <image>...
//
// Each image is <side>[:png][@<entry side>]: a square of one opaque colour,
// a 32-bit bitmap with its mask unless ":png" asks for a PNG, and written
// in the order given. "@<entry side>" makes its directory entry claim that
// side instead. Exit 0 with the file written, 2 for a bad argument, 1 when
// the file cannot be written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "tests/support/IconFixtureWriter.h"

namespace {

// The sides an icon directory can state: 1 to 255, and 256 written as 0.
bool ReadSide(const std::string& text, int& side) {
    if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    side = std::atoi(text.c_str());
    return side >= 1 && side <= 256;
}

bool ReadImage(const std::string& argument, icon_fixture::SquareImage& image) {
    std::string rest = argument;
    const std::size_t at = rest.find('@');
    if (at != std::string::npos) {
        if (!ReadSide(rest.substr(at + 1), image.entrySide)) return false;
        rest.erase(at);
    }
    const std::size_t colon = rest.find(':');
    if (colon != std::string::npos) {
        if (rest.substr(colon + 1) != "png") return false;
        image.form = icon_fixture::Form::Png;
        rest.erase(colon);
    }
    return ReadSide(rest, image.side);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make-icon <out.ico> <side>[:png][@<entry side>]...\n");
        return 2;
    }
    std::vector<icon_fixture::SquareImage> images;
    for (int i = 2; i < argc; ++i) {
        // Colours differ from image to image, so that one read for another shows.
        icon_fixture::SquareImage image{0, 0xCC3300u + 0x000011u * static_cast<unsigned>(i - 2)};
        if (!ReadImage(argv[i], image)) {
            std::fprintf(stderr, "make-icon: %s: not <side>[:png][@<entry side>] with sides of 1 to 256\n", argv[i]);
            return 2;
        }
        images.push_back(image);
    }
    const icon_fixture::Bytes file = icon_fixture::SquareIcon(images);
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
