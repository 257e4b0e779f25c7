/*
 * Converts between an icon file, a list of IconImage and an icon group, whose entries end in a
 * resource id where the file's end in an offset. ReadIconFile checks the directory, then each
 * image's place and content, and hands out images only when there is no fault at all.
 * WriteIconFile writes the directory followed by the image data; BuildIconGroup writes the
 * directory alone, so the data has to be stored separately under the ids. Both writers take the
 * list as given, without the reader's checks.
 */
#include "tools/IconFile.h"

#include "tools/ByteView.h"
#include "ui/readers/PngReader.h"

namespace {

// Three 16-bit fields: zero, the type and the image count.
constexpr std::size_t kDirectoryHeaderSize = 6;
// The twelve bytes of PutEntryStart and a 32-bit offset.
constexpr std::size_t kFileEntrySize = 16;
// The same twelve bytes and a 16-bit resource id.
constexpr std::size_t kGroupEntrySize = 14;
constexpr std::uint16_t kIconType = 1;
constexpr std::uint32_t kBitmapHeaderSize = 40;
constexpr std::uint16_t kBitmapBitCount = 32;
constexpr char kPngSignature[] = "\x89PNG";
// Leaves out the literal's terminating zero, which is not part of the signature.
constexpr std::size_t kPngSignatureSize = 4;

// A directory's one-byte side: 0 stands for 256.
int SideOf(std::uint8_t stored) { return stored == 0 ? 256 : stored; }
// The inverse of SideOf: 255 is stored as it is, while 256 does not fit a byte and becomes 0.
std::uint8_t StoredSide(int side) { return static_cast<std::uint8_t>(side >= 256 ? 0 : side); }

// Low byte first, as PutU32 does too: 0x0120 is written as 20 01.
void PutU16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<unsigned char>(value));
    out.push_back(static_cast<unsigned char>(value >> 8));
}
void PutU32(Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

// Three images give 00 00 01 00 03 00.
void PutDirectoryHeader(Bytes& out, std::size_t count) {
    PutU16(out, 0);
    PutU16(out, kIconType);
    PutU16(out, static_cast<std::uint16_t>(count));
}

// The entry's first twelve bytes, alike in the file and in the group.
void PutEntryStart(Bytes& out, const IconImage& image) {
    // The caller has to append the offset or the resource id right after these bytes, or every
    // later entry is shifted.
    out.push_back(StoredSide(image.width));
    out.push_back(StoredSide(image.height));
    out.push_back(image.colourCount);
    out.push_back(0);
    PutU16(out, image.planes);
    PutU16(out, image.bitCount);
    PutU32(out, static_cast<std::uint32_t>(image.data.size()));
}

// Colour rows of 4 bytes a pixel, then the one-bit mask, rows padded to 32 bits.
std::uint64_t BitmapImageSize(int width, int height) {
    // A mask row takes one bit a pixel, rounded up to whole 32-bit units: width 48 gives 79 / 32 =
    // 2 units, 8 bytes. A 32 x 32 image thus has 40 + 4096 + 128 = 4264 bytes.
    const std::uint64_t maskRow = (static_cast<std::uint64_t>(width) + 31) / 32 * 4;
    return kBitmapHeaderSize + static_cast<std::uint64_t>(width) * height * 4 + maskRow * height;
}

// What is wrong with the image, as the rest of a line that names it.
std::string CheckImage(const IconImage& image) {
    const ByteView view(image.data.data(), image.data.size());
    if (image.isPng) {
        DecodedPicture picture;
        if (!DecodePicture(image.data.data(), image.data.size(), 0, false, picture)) {
            return " is PNG-compressed but does not decode as a picture";
        }
        // The directory's 0 has become 256 by now, so a 512 x 512 PNG is refused even though its
        // side can only be stored as 0.
        if (picture.width != image.width || picture.height != image.height) {
            return " is a " + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
                   " PNG; the directory says otherwise";
        }
        return std::string();
    }
    // Checked before the header is read: the expected size is always more than the header's 40
    // bytes, so the reads below stay inside the data and their results need no test.
    const std::uint64_t expected = BitmapImageSize(image.width, image.height);
    if (image.data.size() != expected) {
        return " has " + std::to_string(image.data.size()) + " bytes; a " + std::to_string(image.width) + " x " +
               std::to_string(image.height) + " bitmap at 32 bits with its mask has " + std::to_string(expected);
    }
    std::uint32_t headerSize = 0, width = 0, height = 0, compression = 0;
    std::uint16_t planes = 0, bitCount = 0;
    view.ReadU32(0, headerSize);
    view.ReadU32(4, width);
    view.ReadU32(8, height);
    view.ReadU16(12, planes);
    view.ReadU16(14, bitCount);
    view.ReadU32(16, compression);
    // The header's height counts the colour rows and the mask rows together, so a 32 x 32 image
    // has width 32 and height 64. The bit count has to be 32 in the directory entry as well as in
    // the header.
    if (headerSize != kBitmapHeaderSize || width != static_cast<std::uint32_t>(image.width) ||
        height != 2u * static_cast<std::uint32_t>(image.height) || planes != 1 || bitCount != kBitmapBitCount ||
        compression != 0 || image.bitCount != kBitmapBitCount) {
        return ": its bitmap header does not describe a " + std::to_string(image.width) + " x " +
               std::to_string(image.height) + " image at 32 bits per pixel, uncompressed, with its mask (a 40-byte "
               "header, height " + std::to_string(2 * image.height) + " for colour and mask, 1 plane)";
    }
    return std::string();
}

}  // namespace

bool IsPngImage(const Bytes& image) {
    return ByteView(image.data(), image.size()).HasBytes(0, kPngSignature, kPngSignatureSize);
}

std::vector<std::string> ReadIconFile(const Bytes& file, const std::string& fileName, std::vector<IconImage>& images) {
    images.clear();
    const ByteView view(file.data(), file.size());
    // Starting reserved at 1 means that only a value really read can pass as the required 0.
    std::uint16_t reserved = 1, type = 0, count = 0;
    if (!view.ReadU16(0, reserved) || !view.ReadU16(2, type) || !view.ReadU16(4, count) || reserved != 0 ||
        type != kIconType) {
        return {fileName + ": is not an icon file (.ico)"};
    }
    if (count == 0) return {fileName + ": holds no image"};
    if (count > kMaxIconImages) {
        return {fileName + ": holds " + std::to_string(count) + " images; an icon has at most " +
                std::to_string(kMaxIconImages)};
    }
    // With the whole directory known to be present, 6 + 3 * 16 = 54 bytes for three images, the
    // entries below can be indexed and read without further tests. Faults up to here end the
    // reading; later ones are collected, so one run reports every bad image.
    if (!view.Contains(kDirectoryHeaderSize, static_cast<std::uint64_t>(count) * kFileEntrySize)) {
        return {fileName + ": its directory of " + std::to_string(count) + " images runs past the end of the file"};
    }
    std::vector<std::string> faults;
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t entry = kDirectoryHeaderSize + i * kFileEntrySize;
        IconImage image;
        image.width = SideOf(file[entry]);
        image.height = SideOf(file[entry + 1]);
        image.colourCount = file[entry + 2];
        std::uint32_t size = 0, offset = 0;
        view.ReadU16(entry + 4, image.planes);
        view.ReadU16(entry + 6, image.bitCount);
        view.ReadU32(entry + 8, size);
        view.ReadU32(entry + 12, offset);
        const std::string label = fileName + ": image " + std::to_string(i + 1) + " (" + std::to_string(image.width) +
                                  " x " + std::to_string(image.height) + ")";
        // Has to come before the copy, whose iterators would otherwise run past the file's end.
        if (!view.Contains(offset, size)) {
            faults.push_back(label + " runs past the end of the file");
            continue;
        }
        image.data.assign(file.begin() + offset, file.begin() + offset + size);
        image.isPng = IsPngImage(image.data);
        // Icon editors leave these zero for a PNG image; the group entry
        // says what the image is.
        if (image.isPng) {
            image.planes = 1;
            // A depth the file does give is kept for a PNG; only 0 is replaced.
            if (image.bitCount == 0) image.bitCount = 32;
        }
        const std::string problem = CheckImage(image);
        if (!problem.empty()) {
            faults.push_back(label + problem);
            continue;
        }
        images.push_back(image);
    }
    // One bad image discards the good ones too, so a caller never gets a partial icon.
    if (!faults.empty()) images.clear();
    return faults;
}

Bytes WriteIconFile(const std::vector<IconImage>& images) {
    Bytes out;
    PutDirectoryHeader(out, images.size());
    // The first image starts right behind the directory, at 6 + 3 * 16 = 54 for three images; if
    // it has 4264 bytes, the second starts at 4318. The offsets hold only because the data is
    // appended below in the same order and without gaps.
    std::uint32_t offset = static_cast<std::uint32_t>(kDirectoryHeaderSize + images.size() * kFileEntrySize);
    for (const IconImage& image : images) {
        PutEntryStart(out, image);
        PutU32(out, offset);
        offset += static_cast<std::uint32_t>(image.data.size());
    }
    for (const IconImage& image : images) out.insert(out.end(), image.data.begin(), image.data.end());
    return out;
}

Bytes BuildIconGroup(const std::vector<IconImage>& images) {
    Bytes out;
    PutDirectoryHeader(out, images.size());
    for (const IconImage& image : images) {
        PutEntryStart(out, image);
        // The ids have to be set before this call; ReadIconFile does not assign them.
        PutU16(out, image.resourceId);
    }
    return out;
}

bool ReadIconGroup(const Bytes& group, std::vector<IconImage>& images) {
    images.clear();
    const ByteView view(group.data(), group.size());
    std::uint16_t reserved = 1, type = 0, count = 0;
    // The size has to match exactly: two images need 6 + 2 * 14 = 34 bytes, and a longer group is
    // refused like a shorter one. This also keeps the indexing below in range.
    if (!view.ReadU16(0, reserved) || !view.ReadU16(2, type) || !view.ReadU16(4, count) || reserved != 0 ||
        type != kIconType || count == 0 || group.size() != kDirectoryHeaderSize + count * kGroupEntrySize) {
        return false;
    }
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t entry = kDirectoryHeaderSize + i * kGroupEntrySize;
        // A group holds no image bytes, so data and isPng are not filled in; resourceId tells
        // which image the entry belongs to.
        IconImage image;
        image.width = SideOf(group[entry]);
        image.height = SideOf(group[entry + 1]);
        image.colourCount = group[entry + 2];
        std::uint32_t size = 0;
        view.ReadU16(entry + 4, image.planes);
        view.ReadU16(entry + 6, image.bitCount);
        view.ReadU32(entry + 8, size);
        view.ReadU16(entry + 12, image.resourceId);
        images.push_back(image);
    }
    return true;
}
