/*
 * Checks ParsePeImage against small PE32 images built in memory: which header fields and section
 * ends it reports, and which error it gives for a damaged file. The tests describe an image as a
 * pefixture::Layout, turn it into bytes with Build and pass those through Parse. The damage tests
 * start from one valid two-section file and either edit it anew for each case or cut it at each
 * length short of the whole. No state is shared between tests.
 */
#include "tools/PeImage.h"

#include "tests/tools/PeFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using File = std::vector<unsigned char>;

PeImageError Parse(const File& file, PeImageInfo& info) {
    // An exact-size copy, so that any read past the end trips the sanitizers.
    const File copy(file);
    // An empty file goes in as a null pointer with size 0, because data() of an empty vector may
    // or may not be null.
    return ParsePeImage(copy.empty() ? nullptr : copy.data(), copy.size(), info);
}

TEST(PeImage, FindsTheEndOfTheLastSectionsRawData) {
    pefixture::Layout layout;
    layout.sections = pefixture::ConsecutiveSections(3);
    const File file = pefixture::Build(layout);

    PeImageInfo info;
    ASSERT_EQ(Parse(file, info), PeImageError::None);
    EXPECT_EQ(info.ntHeadersOffset, 0x80u);
    EXPECT_EQ(info.numberOfSections, 3u);
    EXPECT_EQ(info.sizeOfOptionalHeader, 224u);
    EXPECT_EQ(info.optionalHeaderMagic, 0x10Bu);
    // Sections start at 0x400 and take 0x200 bytes each, so three of them end at 0x400 + 0x600 =
    // 0xA00, which is also where Build ends the file.
    EXPECT_EQ(info.lastSectionEnd, 0x400u + 3 * 0x200);
    EXPECT_EQ(info.lastSectionEnd, file.size());
    EXPECT_EQ(info.endOfSectionData, info.lastSectionEnd);
    // The table starts behind 4 signature bytes, a 20-byte file header and a 224-byte optional
    // header, 248 in all, and has 40 bytes per entry: 128 + 248 + 120 = 496.
    EXPECT_EQ(info.sectionTableEnd, 0x80u + 248 + 3 * 40);
    EXPECT_FALSE(info.HasCertificateTable());
    EXPECT_EQ(info.pointerToSymbolTable, 0u);
}

TEST(PeImage, TakesTheLastTableEntryNotTheFurthestData) {
    // The program reads the last entry only; a table out of file order must
    // show as a last entry that does not end the data.
    pefixture::Layout layout;
    // The first entry's data ends at 0x800 and the second's at 0x500, so lastSectionEnd and
    // endOfSectionData must differ here.
    layout.sections = {{0x600, 0x200}, {0x400, 0x100}};
    PeImageInfo info;
    ASSERT_EQ(Parse(pefixture::Build(layout), info), PeImageError::None);
    EXPECT_EQ(info.lastSectionEnd, 0x500u);
    EXPECT_EQ(info.endOfSectionData, 0x800u);
}

TEST(PeImage, SectionWithoutRawDataEndsAtItsPointer) {
    pefixture::Layout layout;
    // The last entry ends at 0 + 0 = 0, while the furthest end still comes from the first, 0x400 +
    // 0x200 = 0x600.
    layout.sections = {{0x400, 0x200}, {0, 0}};
    PeImageInfo info;
    ASSERT_EQ(Parse(pefixture::Build(layout), info), PeImageError::None);
    EXPECT_EQ(info.lastSectionEnd, 0u);
    EXPECT_EQ(info.endOfSectionData, 0x600u);
}

TEST(PeImage, ReportsCertificateTableAndSymbolTable) {
    struct Case {
        std::uint32_t offset;
        std::uint32_t size;
        bool signedImage;
    };
    // Either field being nonzero is enough to count as a certificate table. The two sections end
    // the file at 0x800, so a table at 0x800 lies outside it and the parse must still succeed: its
    // range is reported, not checked.
    for (const Case c : {Case{0, 0, false}, Case{0x800, 0x48, true}, Case{0x800, 0, true}, Case{0, 8, true}}) {
        pefixture::Layout layout;
        layout.sections = pefixture::ConsecutiveSections(2);
        layout.certificateTableOffset = c.offset;
        layout.certificateTableSize = c.size;
        layout.pointerToSymbolTable = 0x1234;
        PeImageInfo info;
        ASSERT_EQ(Parse(pefixture::Build(layout), info), PeImageError::None);
        EXPECT_EQ(info.HasCertificateTable(), c.signedImage) << c.offset << "/" << c.size;
        EXPECT_EQ(info.certificateTableOffset, c.offset);
        EXPECT_EQ(info.certificateTableSize, c.size);
        EXPECT_EQ(info.pointerToSymbolTable, 0x1234u);
    }
}

TEST(PeImage, ReadsTheEntriesAtAFarNtHeadersOffset) {
    pefixture::Layout layout;
    // The section table then ends at 1008 + 248 + 40 = 1296, or 0x510, which stays clear of the
    // section data at 0x800.
    layout.ntHeadersOffset = 0x3F0;
    layout.sections = {{0x800, 0x80}};
    PeImageInfo info;
    ASSERT_EQ(Parse(pefixture::Build(layout), info), PeImageError::None);
    EXPECT_EQ(info.lastSectionEnd, 0x880u);
    EXPECT_EQ(info.sectionTableEnd, 0x3F0u + 248 + 40);
}

// One way to spoil a valid file: damage edits the bytes in place, and error is what Parse must
// then return.
struct DamageCase {
    const char* name;
    std::function<void(File&)> damage;
    PeImageError error;
};

// The sections lie at 0x400 and 0x600, so the file has 0x800 bytes and its last byte is section
// data; losing even that one byte is damage.
File Valid() {
    pefixture::Layout layout;
    layout.sections = pefixture::ConsecutiveSections(2);
    return pefixture::Build(layout);
}

// These must match the layout that Valid builds, since the cases below patch header fields at
// offsets counted from them.
constexpr std::size_t kNt = 0x80;
constexpr std::size_t kTable = kNt + 248;

TEST(PeImage, DamagedHeadersGiveDefinedErrors) {
    // The cuts show how much each check needs. At kNt + 25 only one byte of the two-byte magic is
    // left, so the NT headers count as outside the file; at kNt + 100 the magic is whole and the
    // section table is what is missing.
    const std::vector<DamageCase> cases = {
        {"empty", [](File& f) { f.clear(); }, PeImageError::FileTooSmall},
        {"cut inside e_lfanew", [](File& f) { f.resize(0x3E); }, PeImageError::FileTooSmall},
        {"no MZ", [](File& f) { f[0] = 'X'; }, PeImageError::NoDosSignature},
        {"e_lfanew past the end", [](File& f) { pefixture::PutU32(f, 0x3C, static_cast<std::uint32_t>(f.size())); },
         PeImageError::NtHeadersOutsideFile},
        {"e_lfanew near 4 GiB", [](File& f) { pefixture::PutU32(f, 0x3C, 0xFFFFFFFEu); },
         PeImageError::NtHeadersOutsideFile},
        {"cut inside the file header", [](File& f) { f.resize(kNt + 10); }, PeImageError::NtHeadersOutsideFile},
        {"cut before the magic", [](File& f) { f.resize(kNt + 25); }, PeImageError::NtHeadersOutsideFile},
        {"bad signature", [](File& f) { f[kNt + 2] = 'X'; }, PeImageError::NoPeSignature},
        {"NE signature", [](File& f) { f[kNt + 1] = 'E'; f[kNt] = 'N'; }, PeImageError::NoPeSignature},
        {"no sections", [](File& f) { pefixture::PutU16(f, kNt + 6, 0); }, PeImageError::NoSections},
        {"optional header 240", [](File& f) { pefixture::PutU16(f, kNt + 20, 240); },
         PeImageError::OptionalHeaderNotPe32},
        {"optional header 0", [](File& f) { pefixture::PutU16(f, kNt + 20, 0); }, PeImageError::OptionalHeaderNotPe32},
        {"PE32+ magic", [](File& f) { pefixture::PutU16(f, kNt + 24, 0x20B); }, PeImageError::NotPe32Magic},
        {"cut inside the optional header", [](File& f) { f.resize(kNt + 100); },
         PeImageError::SectionTableOutsideFile},
        {"cut inside the last section header", [](File& f) { f.resize(kTable + 40 + 23); },
         PeImageError::SectionTableOutsideFile},
        {"too many sections", [](File& f) { pefixture::PutU16(f, kNt + 6, 0xFFFF); },
         PeImageError::SectionTableOutsideFile},
        {"cut inside the last section's data", [](File& f) { f.pop_back(); }, PeImageError::SectionDataOutsideFile},
        {"first section data past the end", [](File& f) { pefixture::PutU32(f, kTable + 16, 0x10000); },
         PeImageError::SectionDataOutsideFile},
        {"32-bit wrap of pointer + size",
         [](File& f) {
             // In 32 bits 0xFFFFFF00 + 0x200 wraps to 0x100, which would seem to lie inside the
             // 0x800-byte file.
             pefixture::PutU32(f, kTable + 40 + 16, 0x200);
             pefixture::PutU32(f, kTable + 40 + 20, 0xFFFFFF00u);
         },
         PeImageError::SectionDataOutsideFile},
    };
    for (const DamageCase& c : cases) {
        File file = Valid();
        c.damage(file);
        PeImageInfo info;
        EXPECT_EQ(Parse(file, info), c.error) << c.name;
        // Compares the texts, not the pointers: an error must not be described in the same words
        // as success.
        EXPECT_STRNE(DescribePeImageError(c.error), DescribePeImageError(PeImageError::None)) << c.name;
    }
}

TEST(PeImage, EveryTruncationOfAValidFileIsAnError) {
    const File valid = Valid();
    // Stops short of the full size, which parses. This holds only while nothing follows the
    // section data, as a cut in trailing bytes would leave a valid file.
    for (std::size_t size = 0; size < valid.size(); ++size) {
        const File cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
        PeImageInfo info;
        EXPECT_NE(Parse(cut, info), PeImageError::None) << "cut at " << size;
    }
}

}  // namespace
