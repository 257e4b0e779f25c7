// Reproducible mutation run over the zip reader: each mutated archive is
// opened and every entry looked up. Built with AddressSanitizer and
// UndefinedBehaviorSanitizer, the run's real verdict is the absence of a
// sanitizer report; the assertions are the invariants that hold for any
// input. Two seeds: a synthesized archive with the layouts other writers
// produce (stored entries, data descriptors, equal names, folders), and the
// skin package as the build packs it.
#include "ui/readers/ZipArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/ui/readers/ZipFixtureWriter.h"

namespace {

const int kMutatedArchives = 100000;
const std::uint32_t kRandomSeed = 0x5EED2101;
// Entries bigger than this are decompressed only in every
// kLargeEntryStride-th run, so that a real package with a megabyte picture
// still gets its hundred thousand mutations in seconds; smaller entries are
// decompressed in every run.
const std::uint32_t kSmallEntrySize = 256 * 1024;
const int kLargeEntryStride = 64;
// One run in this many also cuts the archive short. A cut archive needs a
// copy of its own, which is what costs the time with a large seed.
const std::uint32_t kTruncationOdds = 32;

std::string PseudoRandomBytes(std::mt19937& random, std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes += static_cast<char>(random() & 0xFF);
    return bytes;
}

std::vector<unsigned char> SynthesizedSeed() {
    std::mt19937 random(7);
    std::string layout;
    for (int i = 0; i < 40; ++i) layout += "<Button name=\"btn" + std::to_string(i) + "\" pos=\"0,0,27,27\"/>\n";
    std::vector<ZipFixtureEntry> entries(7);
    entries[0].name = "login.xml";
    entries[0].data = layout;
    entries[1].name = "loginBg.png";
    entries[1].data = PseudoRandomBytes(random, 3000);
    entries[2].name = "closebtn.png";
    entries[2].data = PseudoRandomBytes(random, 500);
    entries[2].method = 0;
    entries[3].name = "playGameWindow.xml";
    entries[3].data = "\xEF\xBB\xBF" + layout;
    entries[3].dataDescriptor = true;
    entries[3].localExtraSize = 32;
    entries[3].centralExtraSize = 32;
    entries[4].name = "empty.xml";
    entries[5].name = "LOGIN.XML";
    entries[5].data = "second of two equal names";
    entries[6].name = "dir/minibtn.png";
    entries[6].data = std::string(2000, 'm');
    entries[6].dataDescriptor = true;
    entries[6].localExtraSize = 32;
    return BuildZipFixture(entries, "seed").bytes;
}

#ifndef SKIN_PACKAGE_FILE
#error "SKIN_PACKAGE_FILE must name the package the build packs"
#endif

std::vector<unsigned char> SkinPackageSeed() {
    std::ifstream file(SKIN_PACKAGE_FILE, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(bytes.empty()) << "the build's skin package cannot be read: " << SKIN_PACKAGE_FILE;
    return bytes;
}

// Offsets of the local headers, directory records and end record: damage
// there reaches the reader's own logic rather than only zlib's.
std::vector<std::size_t> StructureOffsets(const std::vector<unsigned char>& bytes) {
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i + 4 <= bytes.size(); ++i) {
        if (bytes[i] == 'P' && bytes[i + 1] == 'K' && bytes[i + 2] < 8 && bytes[i + 3] < 9) offsets.push_back(i);
    }
    if (offsets.empty()) offsets.push_back(0);
    return offsets;
}

// Edits one reused copy of the seed in place and undoes the edits before the
// next run: copying a megabyte package a hundred thousand times would cost
// more than the reading under test.
class Mutator {
public:
    Mutator(const std::vector<unsigned char>& seed, std::uint32_t randomSeed)
        : m_work(seed), m_structure(StructureOffsets(seed)), m_random(randomSeed) {}

    // The buffer always ends where the mutated archive ends, so a read past
    // its end lands outside the allocation; a truncated archive therefore
    // gets a fresh buffer of its own length.
    const std::vector<unsigned char>& Next() {
        Undo();
        const int edits = 1 + static_cast<int>(m_random() % 4);
        for (int i = 0; i < edits && !m_work.empty(); ++i) Edit();
        if (m_random() % kTruncationOdds != 0 || m_work.empty()) return m_work;
        const std::size_t length = m_random() % m_work.size();
        m_truncated = std::vector<unsigned char>(m_work.begin(), m_work.begin() + static_cast<std::ptrdiff_t>(length));
        return m_truncated;
    }

private:
    void Undo() {
        for (std::size_t i = m_undo.size(); i-- > 0;) m_work[m_undo[i].first] = m_undo[i].second;
        m_undo.clear();
    }

    void Set(std::size_t pos, unsigned char value) {
        m_undo.push_back(std::make_pair(pos, m_work[pos]));
        m_work[pos] = value;
    }

    std::size_t Position() {
        const std::size_t size = m_work.size();
        if (m_random() % 2 == 0) return m_random() % size;
        const std::size_t base = m_structure[m_random() % m_structure.size()];
        return (base + m_random() % 48) % size;
    }

    std::uint32_t InterestingValue() {
        const std::size_t size = m_work.size();
        const std::uint32_t values[] = {0,          1,
                                        0x7F,       0xFF,
                                        0x100,      0x7FFF,
                                        0xFFFF,     0x10000,
                                        0x7FFFFFFF, 0xFFFFFFFF,
                                        static_cast<std::uint32_t>(size),
                                        static_cast<std::uint32_t>(size - 1),
                                        static_cast<std::uint32_t>(size - 22),
                                        static_cast<std::uint32_t>(size + 1)};
        return values[m_random() % (sizeof(values) / sizeof(values[0]))];
    }

    void SetLittleEndian(std::size_t pos, std::uint32_t value, int byteCount) {
        for (int i = 0; i < byteCount && pos + static_cast<std::size_t>(i) < m_work.size(); ++i) {
            Set(pos + static_cast<std::size_t>(i), static_cast<unsigned char>(value >> (8 * i)));
        }
    }

    void Edit() {
        const std::size_t pos = Position();
        switch (m_random() % 4) {
        case 0:
            Set(pos, static_cast<unsigned char>(m_random()));
            break;
        case 1:
            Set(pos, static_cast<unsigned char>(m_work[pos] ^ (1u << (m_random() % 8))));
            break;
        case 2:
            SetLittleEndian(pos, InterestingValue(), 2);
            break;
        default:
            SetLittleEndian(pos, InterestingValue(), 4);
            break;
        }
    }

    std::vector<unsigned char> m_work;
    std::vector<unsigned char> m_truncated;
    std::vector<std::pair<std::size_t, unsigned char>> m_undo;
    std::vector<std::size_t> m_structure;
    std::mt19937 m_random;
};

struct RunCounts {
    int opened = 0;
    int found = 0;
};

void LookUpEverything(const ZipArchive& archive, const std::vector<std::string>& seedNames, bool includeLarge,
                      RunCounts& counts) {
    // The seed's names too: a mutated directory may have lost or changed them.
    std::set<std::string> names(seedNames.begin(), seedNames.end());
    const std::vector<std::string> listed = archive.EntryNames();
    names.insert(listed.begin(), listed.end());
    std::vector<unsigned char> out;
    for (const std::string& name : names) {
        std::uint32_t declared = 0;
        const bool listed = archive.FindDeclaredSize(name, declared);
        if (listed && declared > kSmallEntrySize && !includeLarge) continue;
        const bool found = archive.FindEntry(name, out);
        if (found) {
            ++counts.found;
            ASSERT_TRUE(listed) << name;
            ASSERT_EQ(declared, out.size()) << name;
        } else {
            ASSERT_TRUE(out.empty()) << name;
        }
    }
}

void MutateArchives(const std::vector<unsigned char>& seed) {
    ASSERT_FALSE(seed.empty());
    ZipArchive seedArchive;
    ASSERT_TRUE(seedArchive.Open(seed.data(), seed.size()));
    const std::vector<std::string> seedNames = seedArchive.EntryNames();

    Mutator mutator(seed, kRandomSeed);
    RunCounts counts;
    for (int run = 0; run < kMutatedArchives; ++run) {
        const std::vector<unsigned char>& bytes = mutator.Next();
        ZipArchive archive;
        const bool opened = archive.Open(bytes.empty() ? nullptr : bytes.data(), bytes.size());
        ASSERT_EQ(opened, archive.IsOpen());
        if (opened) {
            ++counts.opened;
        } else {
            ASSERT_TRUE(archive.EntryNames().empty());
        }
        LookUpEverything(archive, seedNames, run % kLargeEntryStride == 0, counts);
        if (::testing::Test::HasFatalFailure()) {
            FAIL() << "mutated archive number " << run;
        }
    }
    // The mutations must leave enough intact to reach the entry readers.
    EXPECT_GT(counts.opened, kMutatedArchives / 4);
    EXPECT_GT(counts.found, kMutatedArchives);
    std::printf("mutated archives: %d, opened: %d, entries found: %d\n", kMutatedArchives, counts.opened,
                counts.found);
}

TEST(ZipMutationTest, MutatedArchivesNeverBreakTheReader) { MutateArchives(SynthesizedSeed()); }

TEST(ZipMutationTest, MutatedSkinPackagesNeverBreakTheReader) { MutateArchives(SkinPackageSeed()); }

}  // namespace
