/*
 * Builds icon files in memory with the fixture writer, feeds them to the icon reader and compares
 * the images or the fault texts that come back. Three of the tests start from the same five
 * images, and the faults are made by changing an entry or by patching bytes at fixed offsets. What
 * was read is also written back as a file and as a resource group directory, to show that nothing
 * is lost on the way.
 */
#include "tools/IconFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/IconFixtureWriter.h"

namespace {

#ifndef SKIN_DIR
#error "SKIN_DIR must name the skin folder"
#endif

// Overwrites bytes in place, lowest first; the buffer must already reach at + width.
void SetLe(Bytes& out, std::size_t at, std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

using icon_fixture::Entry;

Bytes BitmapImage(int side) { return icon_fixture::BitmapImage(side, side, 0x7F7F7F7F); }

Bytes SkinPicture(const char* name) {
    std::ifstream file(std::string(SKIN_DIR) + "/" + name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The tests pick these images by index, so their order and sizes must stay. The PNG's bit count is
// left 0 to show that the reader fills it in.
std::vector<Entry> EveryKindOfImage() {
    // close_n.png is 41 x 42: PNG images need not be square or 256 pixels.
    return {{256, 256, 32, BitmapImage(256)}, {41, 42, 0, SkinPicture("close_n.png")},
            {16, 16, 32, BitmapImage(16)},   {20, 20, 32, BitmapImage(20)},
            {40, 40, 32, BitmapImage(40)}};
}

std::vector<std::string> Read(const Bytes& file, std::vector<IconImage>& images) {
    const Bytes copy(file);  // exact size, so that a read past the end shows
    return ReadIconFile(copy, "app.ico", images);
}

TEST(IconFile, ReadsEveryImageInItsOrderAndWritesTheSameFileBack) {
    const Bytes file = icon_fixture::IconFile(EveryKindOfImage());
    std::vector<IconImage> images;
    ASSERT_EQ(Read(file, images), std::vector<std::string>());
    ASSERT_EQ(images.size(), 5u);
    EXPECT_EQ(images[0].width, 256);
    EXPECT_FALSE(images[0].isPng);
    EXPECT_EQ(images[1].width, 41);
    EXPECT_EQ(images[1].height, 42);
    EXPECT_TRUE(images[1].isPng);
    EXPECT_EQ(images[1].bitCount, 32) << "a PNG's unset bit count is given in the group";
    // The header, 20 x 20 pixels of 4 bytes, and 20 mask rows: 20 bits padded to 32 make 4 bytes a
    // row.
    EXPECT_EQ(images[3].data.size(), 40u + 20 * 20 * 4 + 4 * 20);

    Bytes expected = file;
    // The second entry starts at 6 + 16 = 22, and its bit count lies 6 bytes into it.
    SetLe(expected, 6 + 16 + 6, 32, 2);  // the PNG's bit count, as written back
    EXPECT_EQ(WriteIconFile(images), expected);
}

TEST(IconFile, TheGroupDirectoryNamesEachImageByItsResourceId) {
    std::vector<IconImage> images;
    ASSERT_TRUE(Read(icon_fixture::IconFile(EveryKindOfImage()), images).empty());
    // Ids from 7 up differ from the images' positions, so an index written in place of an id would
    // show.
    for (std::size_t i = 0; i < images.size(); ++i) images[i].resourceId = static_cast<std::uint16_t>(7 + i);
    const Bytes group = BuildIconGroup(images);
    // A group entry has 14 bytes, not the file's 16: a 2-byte id at its offset 12 replaces the
    // 4-byte file offset.
    ASSERT_EQ(group.size(), 6u + 14 * images.size());
    EXPECT_EQ(group[6], 0) << "256 is written 0";
    EXPECT_EQ(group[6 + 14 + 12], 8) << "the second image's id";

    std::vector<IconImage> back;
    ASSERT_TRUE(ReadIconGroup(group, back));
    ASSERT_EQ(back.size(), images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(back[i].width, images[i].width);
        EXPECT_EQ(back[i].height, images[i].height);
        EXPECT_EQ(back[i].resourceId, images[i].resourceId);
        EXPECT_EQ(back[i].bitCount, images[i].bitCount);
    }
    Bytes cut(group.begin(), group.end() - 1);
    EXPECT_FALSE(ReadIconGroup(cut, back)) << "a directory one byte short";
}

TEST(IconFile, EachFaultNamesTheImage) {
    struct Case {
        const char* name;
        void (*damage)(std::vector<Entry>&);
        const char* fault;
    };
    // Indexes count from 0, the messages from 1. The 16 x 16 image has 40 + 1024 + 64 = 1128
    // bytes, so losing its mask leaves 1064. In a bitmap header the width is at 4, the height at
    // 8, the bit count at 14 and the compression at 16.
    const Case cases[] = {
        {"mask missing", [](std::vector<Entry>& e) { e[2].data.erase(e[2].data.end() - 64, e[2].data.end()); },
         "app.ico: image 3 (16 x 16) has 1064 bytes; a 16 x 16 bitmap at 32 bits with its mask has 1128"},
        {"header of another width", [](std::vector<Entry>& e) { SetLe(e[3].data, 4, 21, 4); },
         "app.ico: image 4 (20 x 20): its bitmap header does not describe"},
        {"height without the mask", [](std::vector<Entry>& e) { SetLe(e[4].data, 8, 40, 4); },
         "app.ico: image 5 (40 x 40): its bitmap header does not describe"},
        {"8 bits per pixel", [](std::vector<Entry>& e) { SetLe(e[2].data, 14, 8, 2); },
         "app.ico: image 3 (16 x 16): its bitmap header does not describe"},
        {"compressed", [](std::vector<Entry>& e) { SetLe(e[2].data, 16, 3, 4); },
         "app.ico: image 3 (16 x 16): its bitmap header does not describe"},
        {"PNG of another size", [](std::vector<Entry>& e) { e[1].width = 42; },
         "app.ico: image 2 (42 x 42) is a 41 x 42 PNG"},
        {"PNG cut short", [](std::vector<Entry>& e) { e[1].data.resize(40); },
         "app.ico: image 2 (41 x 42) is PNG-compressed but does not decode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Entry> entries = EveryKindOfImage();
        c.damage(entries);
        std::vector<IconImage> images;
        const std::vector<std::string> faults = Read(icon_fixture::IconFile(entries), images);
        ASSERT_EQ(faults.size(), 1u);
        // A match at position 0 only: the table may give just the beginning of a message.
        EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << faults[0];
        // One bad image among five leaves the caller with none.
        EXPECT_TRUE(images.empty());
    }
}

TEST(IconFile, ADirectoryThatPointsOutsideTheFileIsAFaultNotARead) {
    Bytes file = icon_fixture::IconFile({{16, 16, 32, BitmapImage(16)}});
    // Added in 32 bits, this offset and the 1128 bytes would wrap round to 1112, which lies inside
    // the 1150-byte file.
    SetLe(file, 6 + 12, 0xFFFFFFF0u, 4);  // the image's offset
    std::vector<IconImage> images;
    std::vector<std::string> faults = Read(file, images);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "app.ico: image 1 (16 x 16) runs past the end of the file");

    SetLe(file, 4, 200, 2);  // more entries than the file holds
    faults = Read(file, images);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "app.ico: holds 200 images; an icon has at most 64");
    // 30 is within the limit of 64, so the directory's length is what fails: 6 + 16 * 30 = 486
    // bytes, in a file cut to 100.
    SetLe(file, 4, 30, 2);
    faults = Read(Bytes(file.begin(), file.begin() + 100), images);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0], "app.ico: its directory of 30 images runs past the end of the file");
}

}  // namespace
