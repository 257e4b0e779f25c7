#include "ui/readers/ZipArchive.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/ui/readers/AllocationWatch.h"
#include "tests/ui/readers/ZipFixtureWriter.h"

namespace {

std::string Repeated(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) result += text;
    return result;
}

// Copies byte for byte, zero bytes included, so binary content can be compared as a string.
std::string AsText(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Method 8 is deflate and 0 is stored, the numbers used in the zip format.
ZipFixtureEntry Entry(const std::string& name, const std::string& data, std::uint16_t method = 8) {
    ZipFixtureEntry entry;
    entry.name = name;
    entry.data = data;
    entry.method = method;
    return entry;
}

std::vector<ZipFixtureEntry> LookupEntries() {
    return {
        Entry("login.xml", Repeated("<Window size=\"1323,735\"/>", 20)),
        Entry("loginBg.png", "stored picture bytes", 0),
        Entry("dir/sub/pic.png", "nested"),
        Entry("Dup.txt", "first"),
        Entry("DUP.TXT", "second"),
        Entry("\xC4x.txt", "latin capital"),
        Entry("at@.txt", "at sign"),
        Entry("brace[.txt", "bracket"),
        Entry("back\\slash.txt", "stored with a backslash"),
        Entry("empty_stored", "", 0),
        Entry("empty_deflated", "", 8),
    };
}

// content is the empty string when found is false, because a failed look-up must leave the output
// empty.
struct LookupCase {
    const char* query;
    bool found;
    const char* content;
};

class ZipLookupTest : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ZipLookupTest, FindsByFoldedNameWithSlashes) {
    const ZipFixture zip = BuildZipFixture(LookupEntries());
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    const LookupCase& c = GetParam();
    // The leftover byte shows that the output is replaced: it must be gone after a miss and after
    // finding an empty entry.
    std::vector<unsigned char> out = {'x'};
    EXPECT_EQ(c.found, archive.FindEntry(c.query, out));
    EXPECT_EQ(c.content, AsText(out));
}

// Names must match over their full length: "login.xm" is not taken as a prefix and the space in
// "login.xml " is not trimmed. An entry without content counts as found, so an empty output alone
// does not mean a miss.
INSTANTIATE_TEST_SUITE_P(
    Names, ZipLookupTest,
    ::testing::Values(
        LookupCase{"loginBg.png", true, "stored picture bytes"},
        LookupCase{"LOGINBG.PNG", true, "stored picture bytes"},
        LookupCase{"dir\\sub\\pic.png", true, "nested"},
        LookupCase{"DIR\\Sub/PIC.png", true, "nested"},
        LookupCase{"dup.txt", true, "first"},
        LookupCase{"DUP.TXT", true, "first"},
        LookupCase{"\xC4x.txt", true, "latin capital"},
        // Only ASCII letters fold: neither a Latin-1 small letter nor the
        // characters that differ from @ and [ by 0x20 may match.
        LookupCase{"\xE4x.txt", false, ""},
        LookupCase{"AT@.TXT", true, "at sign"},
        LookupCase{"at`.txt", false, ""},
        LookupCase{"brace{.txt", false, ""},
        // The request's backslash becomes a slash; a stored backslash stays.
        LookupCase{"back\\slash.txt", false, ""},
        LookupCase{"back/slash.txt", false, ""},
        LookupCase{"empty_stored", true, ""},
        LookupCase{"EMPTY_DEFLATED", true, ""},
        LookupCase{"login.xm", false, ""},
        LookupCase{"login.xml ", false, ""},
        LookupCase{"", false, ""},
        LookupCase{"missing.png", false, ""}));

// The line is 25 characters long and repeated 20 times, so 500 bytes must come out. The declared
// size is asked for in yet another spelling, since both look-ups fold case.
TEST(ZipArchiveTest, DeflatedEntryInflatesToItsContent) {
    const ZipFixture zip = BuildZipFixture(LookupEntries());
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    std::vector<unsigned char> out;
    ASSERT_TRUE(archive.FindEntry("LOGIN.XML", out));
    EXPECT_EQ(Repeated("<Window size=\"1323,735\"/>", 20), AsText(out));
    std::uint32_t declared = 0;
    ASSERT_TRUE(archive.FindDeclaredSize("Login.Xml", declared));
    EXPECT_EQ(out.size(), declared);
}

// The list keeps the stored spelling, including the backslash, and both of the names that are
// equal after folding.
TEST(ZipArchiveTest, EntryNamesFollowDirectoryOrder) {
    const std::vector<ZipFixtureEntry> entries = LookupEntries();
    const ZipFixture zip = BuildZipFixture(entries);
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    std::vector<std::string> expected;
    for (const ZipFixtureEntry& entry : entries) expected.push_back(entry.name);
    EXPECT_EQ(expected, archive.EntryNames());
}

TEST(ZipArchiveTest, NamesOf256CharactersAreNeverFound) {
    // 251 letters and the 4 of ".png" make 255, the longest name that can be found. The long name
    // uses another letter, so one entry cannot be mistaken for the other.
    const std::string name255 = std::string(251, 'a') + ".png";
    const std::string name256 = std::string(252, 'b') + ".png";
    ASSERT_EQ(255u, name255.size());
    ASSERT_EQ(256u, name256.size());
    const ZipFixture zip = BuildZipFixture({Entry(name255, "short enough"), Entry(name256, "too long")});
    ZipArchive archive;
    // The overlong name does not make the archive unreadable; it affects only the look-up of that
    // entry.
    ASSERT_TRUE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    std::vector<unsigned char> out;
    EXPECT_TRUE(archive.FindEntry(name255, out));
    EXPECT_EQ("short enough", AsText(out));
    EXPECT_FALSE(archive.FindEntry(name256, out));
    EXPECT_TRUE(out.empty());

    EXPECT_FALSE(ZipArchive::NameTooLong(0));
    EXPECT_FALSE(ZipArchive::NameTooLong(255));
    EXPECT_TRUE(ZipArchive::NameTooLong(256));
}

TEST(ZipArchiveTest, StreamingWriterLayoutIsReadFromTheDirectory) {
    // Data descriptors leave the local header's sizes and CRC zero, and the
    // local extra field is longer than the directory's: only the directory's
    // sizes and the local header's own lengths locate the data.
    std::vector<ZipFixtureEntry> entries = {Entry("a.txt", Repeated("streamed text ", 50)),
                                            Entry("b.png", std::string("\x89PNG\r\n\x1a\n\0\0binary", 16), 8),
                                            Entry("c.bin", "stored with descriptor", 0)};
    // The extra fields differ in length, 32 bytes locally and 24 in the directory. A reader that
    // used the directory's length to skip the local header would start 8 bytes too early in the
    // data.
    for (ZipFixtureEntry& entry : entries) {
        entry.dataDescriptor = true;
        entry.localExtraSize = 32;
        entry.centralExtraSize = 24;
    }
    const ZipFixture zip = BuildZipFixture(entries);
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    for (const ZipFixtureEntry& entry : entries) {
        std::vector<unsigned char> out;
        EXPECT_TRUE(archive.FindEntry(entry.name, out)) << entry.name;
        EXPECT_EQ(entry.data, AsText(out)) << entry.name;
    }
}

TEST(ZipArchiveTest, DamagedFirstMatchHidesALaterEqualName) {
    ZipFixture zip = BuildZipFixture({Entry("skin.xml", "damaged"), Entry("SKIN.XML", "intact")});
    // Only the first record's CRC is changed, so the second entry would still read correctly.
    // Getting nothing shows that the search stops at the first name that matches and does not fall
    // back to a later one.
    PatchLe32(zip.bytes, zip.centralRecordOffsets[0] + ZipField::kCentralCrc, 0xDEADBEEF);
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    std::vector<unsigned char> out;
    EXPECT_FALSE(archive.FindEntry("skin.xml", out));
    EXPECT_TRUE(out.empty());
}

TEST(ZipArchiveTest, EndRecordIsFoundBehindACommentWithAFalseSignature) {
    // The comment carries something that looks like an end record pointing
    // nowhere; the real one before it must still be used.
    std::vector<unsigned char> fake;
    // These fields make up a complete 22-byte end record: signature, two disk numbers, two entry
    // counts, directory size 46, an offset far outside the archive, and comment length 0.
    PutLe32(fake, 0x06054b50);
    PutLe16(fake, 0);
    PutLe16(fake, 0);
    PutLe16(fake, 1);
    PutLe16(fake, 1);
    PutLe32(fake, 46);
    PutLe32(fake, 0x7FFFFFFF);
    PutLe16(fake, 0);
    // With its comment length of 0 the fake claims to end the archive, yet 300 dashes follow it.
    // That mismatch is what tells it from the real record, whose length covers everything up to
    // the end.
    const std::string comment = "build 7 " + std::string(fake.begin(), fake.end()) + std::string(300, '-');
    const ZipFixture zip = BuildZipFixture({Entry("login.xml", "<Window/>")}, comment);
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    std::vector<unsigned char> out;
    EXPECT_TRUE(archive.FindEntry("login.xml", out));
    EXPECT_EQ("<Window/>", AsText(out));
}

TEST(ZipArchiveTest, EndRecordIsFoundBehindTheLongestComment) {
    // 65535 is the largest value the 16-bit comment length can hold, so the end record starts 22 +
    // 65535 = 65557 bytes before the end. A search over a shorter stretch would miss it.
    const ZipFixture zip = BuildZipFixture({Entry("login.xml", "<Window/>")}, std::string(65535, 'c'));
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    std::vector<unsigned char> out;
    EXPECT_TRUE(archive.FindEntry("login.xml", out));
}

// An end-record look-alike claiming one entry more than the directory holds:
// each one fails only after the whole directory has been read.
std::string EndRecordLookAlikes(const ZipFixture& zip, std::size_t entries, std::size_t count) {
    // Size and offset describe the real directory correctly, so nothing but the entry count is
    // wrong. They are taken from an archive without a comment and stay valid once one is added,
    // because the comment follows everything they refer to.
    std::vector<unsigned char> fake;
    PutLe32(fake, 0x06054b50);
    PutLe16(fake, 0);
    PutLe16(fake, 0);
    PutLe16(fake, static_cast<std::uint32_t>(entries + 1));
    PutLe16(fake, static_cast<std::uint32_t>(entries + 1));
    PutLe32(fake, static_cast<std::uint32_t>(zip.endRecordOffset - zip.centralDirectoryOffset));
    PutLe32(fake, static_cast<std::uint32_t>(zip.centralDirectoryOffset));
    // A comment length of 0 means that a look-alike reaches the end of the archive only if it
    // stands last.
    PutLe16(fake, 0);
    std::string lookAlikes;
    for (std::size_t i = 0; i < count; ++i) lookAlikes.append(fake.begin(), fake.end());
    return lookAlikes;
}

// Stored entries of one byte keep the archive small while the directory grows with the count.
std::vector<ZipFixtureEntry> ManySmallEntries(std::size_t count) {
    std::vector<ZipFixtureEntry> entries;
    for (std::size_t i = 0; i < count; ++i) entries.push_back(Entry("e" + std::to_string(i), "x", 0));
    return entries;
}

TEST(ZipArchiveTest, LookAlikesThatDoNotReachTheEndAreNotTried) {
    // Thousands of look-alikes fill the comment, none of them with a comment
    // length that reaches the end of the archive.
    const std::vector<ZipFixtureEntry> entries = ManySmallEntries(2000);
    const ZipFixture plain = BuildZipFixture(entries);
    // 65535 / 22 - 1 is 2977, and 2977 * 22 = 65494 bytes plus the 4 of " end" still fit in a
    // comment. The trailing text keeps even the last look-alike from reaching the end. Trying them
    // all would mean reading about 2977 * 2000 directory records.
    const std::string comment = EndRecordLookAlikes(plain, entries.size(), 65535 / 22 - 1) + " end";
    const ZipFixture zip = BuildZipFixture(entries, comment);
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    EXPECT_EQ(entries.size(), archive.EntryNames().size());
    std::vector<unsigned char> out;
    // The last entry of the directory, so the real record was used and its directory read to the
    // end.
    EXPECT_TRUE(archive.FindEntry("e1999", out));
}

TEST(ZipArchiveTest, OnlyTheLastRecordReachingTheEndIsTried) {
    // A look-alike at the very end whose directory does not check out is
    // the end record: the archive is unreadable, and the real record before
    // it is not searched for.
    const std::vector<ZipFixtureEntry> entries = ManySmallEntries(3);
    const ZipFixture plain = BuildZipFixture(entries);
    const std::string lookAlike = EndRecordLookAlikes(plain, entries.size(), 1);
    ZipFixture zip = BuildZipFixture(entries, lookAlike);
    // Confirms the layout the test depends on: the real record, then one look-alike that ends
    // exactly with the archive. The real record's comment length of 22 reaches the end as well, so
    // both qualify by length and the later one is taken.
    ASSERT_EQ(zip.bytes.size(), zip.endRecordOffset + 22 + 22);
    ZipArchive archive;
    EXPECT_FALSE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    EXPECT_TRUE(archive.EntryNames().empty());
}

TEST(ZipArchiveTest, DeclaredSizeBeyondWhatDeflateCanReachIsNotAllocated) {
    // 117 compressed bytes cannot inflate to more than 1032 times as much.
    std::string text;
    // Multiples of 7919 give digits with little repetition, so the text compresses poorly and the
    // stream keeps a length of some hundred bytes.
    for (int i = 0; text.size() < 400; ++i) text += std::to_string(i * 7919) + ",";
    ZipFixture zip = BuildZipFixture({Entry("bomb.bin", text)});
    // These bounds keep the case meaningful if the compressor changes: below 400 bytes the stream
    // can yield at most about 413,000 bytes, well under the 1 MiB limit checked at the end.
    ASSERT_GT(zip.compressedSizes[0], 100u);
    ASSERT_LT(zip.compressedSizes[0], 400u);
    // The largest size the archive class allows for an entry, so the refusal cannot come from
    // exceeding kMaxEntrySize.
    PatchLe32(zip.bytes, zip.centralRecordOffsets[0] + ZipField::kCentralUncompressedSize, ZipArchive::kMaxEntrySize);
    ZipArchive archive;
    // Opening still succeeds; the implausible size is judged when the entry is looked up.
    ASSERT_TRUE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    std::vector<unsigned char> out;
    // Reset after the fixture and the directory are in memory, so that the look-up alone is
    // measured.
    ResetLargestAllocation();
    EXPECT_FALSE(archive.FindEntry("bomb.bin", out));
    EXPECT_LT(LargestAllocation(), 1024u * 1024u);
}

// Sixty directory entries that all name one large local entry: a small
// package that would inflate to sixty times that entry.
TEST(ZipArchiveTest, EntriesSharingBytesOfTheArchiveDoNotOpen) {
    std::vector<ZipFixtureEntry> entries;
    for (int i = 0; i < 60; ++i) entries.push_back(Entry("p" + std::to_string(i) + ".png", std::string(4096, 'z')));
    ZipFixture zip = BuildZipFixture(entries);
    {
        ZipArchive intact;
        ASSERT_TRUE(intact.Open(zip.bytes.data(), zip.bytes.size()));
    }
    for (std::size_t i = 1; i < entries.size(); ++i) {
        PatchLe32(zip.bytes, zip.centralRecordOffsets[i] + ZipField::kCentralLocalOffset,
                  static_cast<std::uint32_t>(zip.localHeaderOffsets[0]));
    }
    ZipArchive archive;
    EXPECT_FALSE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    EXPECT_EQ(archive.OpenFault(), ZipOpenFault::EntriesOverlap);
    std::vector<unsigned char> out;
    EXPECT_FALSE(archive.FindEntry("p0.png", out));

    // One entry's data reaching into the next entry's header is an overlap
    // too, though no two entries start at the same place.
    ZipFixture two = BuildZipFixture({Entry("a.txt", "first"), Entry("b.txt", "second")});
    PatchLe32(two.bytes, two.centralRecordOffsets[0] + ZipField::kCentralCompressedSize,
              static_cast<std::uint32_t>(two.compressedSizes[0] + 1));
    EXPECT_FALSE(archive.Open(two.bytes.data(), two.bytes.size()));
    EXPECT_EQ(archive.OpenFault(), ZipOpenFault::EntriesOverlap);
}

TEST(ZipArchiveTest, EntriesDeclaringMoreThanThePackagesBoundTogetherDoNotOpen) {
    // Each declares the largest size an entry may have; the bound holds four.
    const std::uint32_t each = ZipArchive::kMaxEntrySize;
    ASSERT_EQ(ZipArchive::kMaxDeclaredTotal, 4ull * each);
    struct Case {
        std::size_t entries;
        bool opens;
    };
    for (const Case& c : {Case{4, true}, Case{5, false}}) {
        SCOPED_TRACE(c.entries);
        std::vector<ZipFixtureEntry> entries;
        for (std::size_t i = 0; i < c.entries; ++i) entries.push_back(Entry("e" + std::to_string(i), "x"));
        ZipFixture zip = BuildZipFixture(entries);
        for (std::size_t i = 0; i < c.entries; ++i) {
            PatchLe32(zip.bytes, zip.centralRecordOffsets[i] + ZipField::kCentralUncompressedSize, each);
        }
        ZipArchive archive;
        EXPECT_EQ(archive.Open(zip.bytes.data(), zip.bytes.size()), c.opens);
        EXPECT_EQ(archive.OpenFault(), c.opens ? ZipOpenFault::None : ZipOpenFault::DeclaredSizesTooLarge);
    }
}

// Checking an entry reads it whole into a small buffer that is reused: what
// FindEntry would find, without a buffer of the entry's size.
TEST(ZipArchiveTest, CheckingAnEntryReadsItWithoutHoldingIt) {
    const std::string large(8 * 1024 * 1024, 'q');
    const ZipFixture zip = BuildZipFixture({Entry("large.bin", large), Entry("stored.txt", "stored", 0)});
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    ResetLargestAllocation();
    EXPECT_EQ(archive.CheckEntry("large.bin"), ZipEntryFault::None);
    EXPECT_EQ(archive.CheckEntry("stored.txt"), ZipEntryFault::None);
    EXPECT_LT(LargestAllocation(), 1024u * 1024u);
    EXPECT_EQ(archive.CheckEntry("missing.txt"), ZipEntryFault::NotFound);
    EXPECT_EQ(archive.CheckEntry(std::string(256, 'n')), ZipEntryFault::NameTooLong);
    EXPECT_EQ(archive.ExtractionCounts(), (std::vector<std::uint32_t>{0, 0}));
}

// The counterpart to the refused size: zeros come close to the highest ratio deflate can reach. At
// 1:1032, 4,194,304 bytes need at least 4065 compressed bytes, so a stricter limit on the ratio
// would reject this honest entry.
TEST(ZipArchiveTest, EntriesCompressedAsFarAsDeflateGoesStillRead) {
    const std::string zeros(4 * 1024 * 1024, '\0');
    const ZipFixture zip = BuildZipFixture({Entry("zeros.bin", zeros)});
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    std::vector<unsigned char> out;
    ASSERT_TRUE(archive.FindEntry("zeros.bin", out));
    EXPECT_EQ(zeros.size(), out.size());
    std::printf("4 MiB of zeros deflate to %zu bytes, 1:%zu\n", zip.compressedSizes[0], zeros.size() / zip.compressedSizes[0]);
}

// The counts follow directory order, one number per entry. Results are not kept between look-ups:
// the second request for login.xml, in other letters, raises the same count to 2. A name that is
// not found changes nothing.
TEST(ZipArchiveTest, EachLookUpCountsAsOneDecompressionOfItsEntry) {
    const ZipFixture zip = BuildZipFixture(LookupEntries());
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    std::vector<unsigned char> out;
    archive.FindEntry("login.xml", out);
    archive.FindEntry("LOGIN.XML", out);
    archive.FindEntry("dup.txt", out);  // the first of two equal names
    archive.FindEntry("missing.png", out);
    std::uint32_t declared = 0;
    archive.FindDeclaredSize("loginBg.png", declared);  // decompresses nothing
    // Starts with a zero for each entry, including the second dup name, which must stay at 0.
    std::vector<std::uint32_t> expected(LookupEntries().size(), 0);
    expected[0] = 2;
    expected[3] = 1;
    EXPECT_EQ(expected, archive.ExtractionCounts());
}

TEST(ZipArchiveTest, ReopeningReplacesThePreviousArchive) {
    const ZipFixture first = BuildZipFixture({Entry("one.txt", "1")});
    const ZipFixture second = BuildZipFixture({Entry("two.txt", "2")});
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(first.bytes.data(), first.bytes.size()));
    ASSERT_TRUE(archive.Open(second.bytes.data(), second.bytes.size()));
    std::vector<unsigned char> out;
    EXPECT_FALSE(archive.FindEntry("one.txt", out));
    EXPECT_TRUE(archive.FindEntry("two.txt", out));
    // A failed Open does not keep the previous archive: afterwards nothing is open and the entry
    // found a moment ago is gone.
    EXPECT_FALSE(archive.Open(nullptr, 0));
    EXPECT_FALSE(archive.IsOpen());
    EXPECT_FALSE(archive.FindEntry("two.txt", out));
}

// Damaged archives: the looked-up entry must not be found and nothing may
// read outside the buffer (the sanitizer build catches the latter).
struct DamageCase {
    const char* description;
    const char* target;
    // Changes the fixture's bytes in place. The offsets stored beside them are not updated, so
    // they go on describing the undamaged layout.
    std::function<void(ZipFixture&)> damage;
};

// The deflated entry comes first and the stored one second, which is the order TargetRecord and
// StoredRecord count on. The first holds 25 * 40 = 1000 bytes, the second 17.
std::vector<ZipFixtureEntry> DamageEntries() {
    return {Entry("target.txt", Repeated("the layout document text ", 40)),
            Entry("stored.txt", "stored bytes here", 0)};
}

std::size_t TargetRecord(const ZipFixture& zip) { return zip.centralRecordOffsets[0]; }
std::size_t StoredRecord(const ZipFixture& zip) { return zip.centralRecordOffsets[1]; }

std::size_t TargetData(const ZipFixture& zip) {
    // 30 is the fixed part of a local header, and the name follows it. An extra field is not
    // counted, so setting localExtraSize on this entry would make the result point before the
    // data.
    return zip.localHeaderOffsets[0] + 30 + std::string("target.txt").size();
}

std::vector<DamageCase> DamageCases() {
    using namespace ZipField;
    // The list goes from damage to the whole archive, through the end record and the directory, to
    // single entries. Sizes and CRCs are patched in the directory, because that is where the
    // reader takes them from.
    return {
        {"empty buffer", "target.txt", [](ZipFixture& z) { z.bytes.clear(); }},
        {"not a zip at all", "target.txt",
         [](ZipFixture& z) {
             // Plain text without any zip signature, longer than an end record, so its length
             // alone does not rule it out.
             const std::string text = "<Window>this is a layout document, not an archive</Window>";
             z.bytes.assign(text.begin(), text.end());
         }},
        {"truncated inside the entry data", "target.txt",
         [](ZipFixture& z) { z.bytes.resize(TargetData(z) + 5); }},
        {"truncated inside the central directory", "target.txt",
         [](ZipFixture& z) { z.bytes.resize(z.centralDirectoryOffset + 10); }},
        {"truncated inside the end record", "target.txt",
         [](ZipFixture& z) { z.bytes.resize(z.endRecordOffset + 12); }},
        {"last byte missing", "target.txt", [](ZipFixture& z) { z.bytes.pop_back(); }},
        {"end record farther from the end than a comment reaches", "target.txt",
         [](ZipFixture& z) { z.bytes.insert(z.bytes.end(), 65536, 0); }},
        {"central directory offset out of range", "target.txt",
         [](ZipFixture& z) { PatchLe32(z.bytes, z.endRecordOffset + kEndDirectoryOffset, 0xFFFFFFF0); }},
        {"central directory size overlapping the end record", "target.txt",
         [](ZipFixture& z) {
             // One byte more makes the directory run into the end record's signature, although
             // every directory record is still intact.
             PatchLe32(z.bytes, z.endRecordOffset + kEndDirectorySize,
                       GetLe32(z.bytes, z.endRecordOffset + kEndDirectorySize) + 1);
         }},
        {"more entries counted than the directory holds", "target.txt",
         [](ZipFixture& z) {
             // Both counts change from 2 to 3 together, so they still agree with each other and
             // the missing third record is what has to be noticed.
             PatchLe16(z.bytes, z.endRecordOffset + kEndEntriesOnDisk, 3);
             PatchLe16(z.bytes, z.endRecordOffset + kEndEntriesTotal, 3);
         }},
        {"directory name length running past the directory", "target.txt",
         [](ZipFixture& z) { PatchLe16(z.bytes, StoredRecord(z) + kCentralNameLength, 0xFFFF); }},
        {"local header offset out of range", "target.txt",
         [](ZipFixture& z) { PatchLe32(z.bytes, TargetRecord(z) + kCentralLocalOffset, 0xFFFFFFF0); }},
        {"local header cut by the end of the buffer", "target.txt",
         [](ZipFixture& z) {
             // Ten bytes remain from this offset, fewer than the 30 of a local header, so the
             // start is within the buffer but the header is not.
             PatchLe32(z.bytes, TargetRecord(z) + kCentralLocalOffset,
                       static_cast<std::uint32_t>(z.bytes.size() - 10));
         }},
        {"local header signature wrong", "target.txt",
         [](ZipFixture& z) { z.bytes[z.localHeaderOffsets[0]] = 'Q'; }},
        {"local name length pushing the data past the end", "target.txt",
         [](ZipFixture& z) { PatchLe16(z.bytes, z.localHeaderOffsets[0] + kLocalNameLength, 0xFFFF); }},
        {"compressed size reaching past the buffer", "target.txt",
         [](ZipFixture& z) { PatchLe32(z.bytes, TargetRecord(z) + kCentralCompressedSize, 0x7FFFFFFF); }},
        {"compressed size too small for the stream", "target.txt",
         [](ZipFixture& z) {
             // The input ends in the middle of the stream, before 1000 bytes have come out.
             PatchLe32(z.bytes, TargetRecord(z) + kCentralCompressedSize,
                       static_cast<std::uint32_t>(z.compressedSizes[0] / 2));
         }},
        // Every byte comes out, with the right CRC, but the stream's end
        // code lies beyond the declared compressed size.
        {"compressed size one byte short of the stream's end", "target.txt",
         [](ZipFixture& z) {
             PatchLe32(z.bytes, TargetRecord(z) + kCentralCompressedSize,
                       static_cast<std::uint32_t>(z.compressedSizes[0] - 1));
         }},
        {"uncompressed size one byte short", "target.txt",
         [](ZipFixture& z) {
             // 999 bytes are declared for a stream that yields 1000, so the output would be full
             // before the stream is finished.
             PatchLe32(z.bytes, TargetRecord(z) + kCentralUncompressedSize,
                       GetLe32(z.bytes, TargetRecord(z) + kCentralUncompressedSize) - 1);
         }},
        {"uncompressed size one byte long", "target.txt",
         [](ZipFixture& z) {
             // 1001 bytes are declared and 1000 come out, which would leave a byte at the end that
             // was never written.
             PatchLe32(z.bytes, TargetRecord(z) + kCentralUncompressedSize,
                       GetLe32(z.bytes, TargetRecord(z) + kCentralUncompressedSize) + 1);
         }},
        {"stream longer than declared, CRC of the declared part", "target.txt",
         [](ZipFixture& z) {
             // The same text as in DamageEntries, which has to stay in step with it. Size and CRC
             // both describe the first 999 bytes, so the CRC check would pass, and the refusal
             // must come from the stream going on.
             const std::string data = Repeated("the layout document text ", 40);
             PatchLe32(z.bytes, TargetRecord(z) + kCentralUncompressedSize,
                       static_cast<std::uint32_t>(data.size() - 1));
             PatchLe32(z.bytes, TargetRecord(z) + kCentralCrc, Crc32Of(data.substr(0, data.size() - 1)));
         }},
        {"uncompressed size absurd", "target.txt",
         [](ZipFixture& z) { PatchLe32(z.bytes, TargetRecord(z) + kCentralUncompressedSize, 0xFFFFFFFF); }},
        {"bad CRC", "target.txt",
         [](ZipFixture& z) {
             // Flipping the lowest bit gives a wrong value whatever the CRC was.
             PatchLe32(z.bytes, TargetRecord(z) + kCentralCrc, GetLe32(z.bytes, TargetRecord(z) + kCentralCrc) ^ 1);
         }},
        {"bad CRC on a stored entry", "stored.txt",
         [](ZipFixture& z) {
             // A stored entry does not go through inflate, so its CRC needs a case of its own.
             PatchLe32(z.bytes, StoredRecord(z) + kCentralCrc, GetLe32(z.bytes, StoredRecord(z) + kCentralCrc) ^ 1);
         }},
        {"stored entry with unequal sizes", "stored.txt",
         [](ZipFixture& z) {
             // A stored entry is not compressed, so its two sizes must be equal; here they are 17
             // and 16.
             PatchLe32(z.bytes, StoredRecord(z) + kCentralUncompressedSize,
                       GetLe32(z.bytes, StoredRecord(z) + kCentralUncompressedSize) - 1);
         }},
        {"stored entry longer than declared, CRC of the declared part", "stored.txt",
         [](ZipFixture& z) {
             // The CRC matches the 6 bytes of "stored" while the compressed size remains 17. A
             // reader that copied the declared part and checked its CRC would accept it, so
             // comparing the two sizes is what must refuse it.
             PatchLe32(z.bytes, StoredRecord(z) + kCentralUncompressedSize, 6);
             PatchLe32(z.bytes, StoredRecord(z) + kCentralCrc, Crc32Of("stored"));
         }},
        {"corrupt deflate stream", "target.txt",
         [](ZipFixture& z) {
             // The exclusive-or with 0xFF inverts every bit of the first 8 bytes, where the
             // stream's first block header lies. The headers and sizes remain correct.
             for (std::size_t i = 0; i < 8; ++i) z.bytes[TargetData(z) + i] ^= 0xFF;
         }},
        {"unsupported method 12", "target.txt",
         [](ZipFixture& z) {
             // The directory and the local header are changed alike, so the refusal is for the
             // method itself and not for a disagreement between the two.
             PatchLe16(z.bytes, TargetRecord(z) + kCentralMethod, 12);
             PatchLe16(z.bytes, z.localHeaderOffsets[0] + kLocalMethod, 12);
         }},
        {"encrypted flag", "target.txt",
         [](ZipFixture& z) {
             // Bit 0 of the flags marks an encrypted entry. The data is untouched and would still
             // inflate with the right CRC, so the flag alone has to be enough for a refusal.
             PatchLe16(z.bytes, TargetRecord(z) + kCentralFlags, 0x0001);
             PatchLe16(z.bytes, z.localHeaderOffsets[0] + kLocalFlags, 0x0001);
         }},
    };
}

class ZipDamageTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(ZipDamageTest, DamagedEntryIsNotFound) {
    ZipFixture zip = BuildZipFixture(DamageEntries());
    {
        // The undamaged fixture reads, so each failure below is the damage's.
        ZipArchive intact;
        std::vector<unsigned char> out;
        ASSERT_TRUE(intact.Open(zip.bytes.data(), zip.bytes.size()));
        ASSERT_TRUE(intact.FindEntry(GetParam().target, out));
    }
    GetParam().damage(zip);
    ZipArchive archive;
    archive.Open(zip.bytes.data(), zip.bytes.size());
    std::vector<unsigned char> out = {'x'};
    EXPECT_FALSE(archive.FindEntry(GetParam().target, out));
    EXPECT_TRUE(out.empty());
    // The check that reads without holding sees the same damage.
    EXPECT_NE(archive.CheckEntry(GetParam().target), ZipEntryFault::None);
    std::uint32_t declared = 0;
    for (const std::string& name : archive.EntryNames()) {
        // Whatever else is still listed must keep its declared size.
        if (archive.FindEntry(name, out) && archive.FindDeclaredSize(name, declared)) {
            EXPECT_EQ(declared, out.size()) << name;
        }
    }
}

// Other characters become underscores, as GoogleTest requires, so "the stream's end" turns into
// "the_stream_s_end". Descriptions must remain distinct after this replacement.
std::string DamageCaseName(const ::testing::TestParamInfo<DamageCase>& info) {
    std::string name;
    for (const char* p = info.param.description; *p != '\0'; ++p) {
        name += (std::isalnum(static_cast<unsigned char>(*p)) != 0) ? *p : '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Archives, ZipDamageTest, ::testing::ValuesIn(DamageCases()), DamageCaseName);

// The skin package's entries as CMake's own zip writer packs them (deflate,
// data descriptors, extra fields): its paths come from the build.
#ifndef CMAKE_ZIP_PACKAGE_FILE
#error "CMAKE_ZIP_PACKAGE_FILE must name the skin package repacked by CMake"
#endif
#ifndef SKIN_DIR
#error "SKIN_DIR must name the folder the package is packed from"
#endif

// A file that cannot be opened gives an empty vector and no error, so callers must check for that.
// Binary mode prevents line-end translation, which would alter the bytes on Windows.
std::vector<unsigned char> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Builds look-up names that differ from the stored ones in case. The cast avoids passing a
// negative char to toupper, which is undefined.
std::string UpperCase(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

TEST(ZipArchiveCMakeTest, ReadsAnArchiveWrittenByCMake) {
    const std::vector<unsigned char> bytes = ReadWholeFile(CMAKE_ZIP_PACKAGE_FILE);
    ASSERT_FALSE(bytes.empty()) << CMAKE_ZIP_PACKAGE_FILE;
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(bytes.data(), bytes.size()));
    const std::vector<std::string> names = archive.EntryNames();
    ASSERT_EQ(19u, names.size());
    for (const std::string& name : names) {
        // Every entry is its source file, byte for byte, found by any case.
        const std::vector<unsigned char> source = ReadWholeFile(std::string(SKIN_DIR) + "/" + name);
        ASSERT_FALSE(source.empty()) << name;
        std::vector<unsigned char> out;
        EXPECT_TRUE(archive.FindEntry(UpperCase(name), out)) << name;
        EXPECT_TRUE(source == out) << name;
    }
}

TEST(ZipArchiveCMakeTest, ReadsTheSkinPackageEntriesAtTheirDeclaredSizes) {
    const std::vector<unsigned char> bytes = ReadWholeFile(CMAKE_ZIP_PACKAGE_FILE);
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(bytes.data(), bytes.size())) << CMAKE_ZIP_PACKAGE_FILE;
    const std::vector<std::string> names = archive.EntryNames();
    EXPECT_EQ(19u, names.size());
    for (const std::string& name : names) {
        std::vector<unsigned char> out;
        std::uint32_t declared = 0;
        EXPECT_TRUE(archive.FindEntry(name, out)) << name;
        ASSERT_TRUE(archive.FindDeclaredSize(name, declared)) << name;
        EXPECT_EQ(declared, out.size()) << name;
    }
    std::vector<std::uint32_t> once(names.size(), 1);
    EXPECT_EQ(once, archive.ExtractionCounts());
}

}  // namespace
