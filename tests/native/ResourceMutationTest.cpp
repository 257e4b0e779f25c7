// Feeds the resource-section reader and rewriter with many mutated copies of
// a real client, and reads the skin packages the zip writer makes back with
// the program's own zip reader, intact and damaged. Run under the address
// and undefined-behaviour sanitizers, any read outside a buffer fails.
//
// The Windows build's client is the seed; without that build there is
// nothing of ours to mutate and the resource cases skip, saying so.
// PE_RESOURCE_MUTATIONS raises the number of mutants above the few thousand
// always run.

#include "tools/PeImage.h"
#include "tools/ResourceSection.h"
#include "tools/ZipWriter.h"
#include "ui/readers/ZipArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// Each mutant copies the client's whole resource data into a tree, and an
// accepted one the whole file, so the run is kept to a number that finishes
// in half a minute under the sanitizers.
constexpr std::size_t kResourceMutants = 3000;
constexpr std::uint32_t kResourceRandomSeed = 0x5EED7104u;
constexpr int kWrittenArchives = 300;
constexpr int kDamagesPerArchive = 60;
constexpr std::uint32_t kZipRandomSeed = 0x5EED7105u;

// Fields of the headers that the resource reader and the rewriter use.
constexpr std::size_t kOptionalHeader = 24;
constexpr std::size_t kAlignmentFields = 32;  // section, then file alignment
constexpr std::size_t kSizeOfImageField = 56;
constexpr std::size_t kDirectoryCountField = 92;
constexpr std::size_t kResourceDirectoryField = 96 + 2 * 8;
constexpr std::size_t kRelocationDirectoryField = 96 + 5 * 8;

#if !defined(WINDOWS_CLIENT_FILE)
#error "WINDOWS_CLIENT_FILE must name the Windows build's client"
#endif

Bytes LoadClient() {
    std::ifstream stream(WINDOWS_CLIENT_FILE, std::ios::binary);
    // Built from the range, the vector holds exactly the file: the sanitizer
    // sees a read behind it.
    return Bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

// Only a client of ours has the resource table these cases rewrite; the
// test command builds it before the native tests.
#define REQUIRE_CLIENT(file)                                                                          \
    if ((file).empty()) GTEST_SKIP() << "no Windows build: " << WINDOWS_CLIENT_FILE << " is missing"

std::uint32_t U32(const Bytes& bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) | (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) | (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

// The smallest data address below the directory at offset: the directory
// part of the section (directories, data descriptions, names) ends there.
// Only the seed is walked, which the reader has accepted.
std::uint32_t FirstDataOffset(const Bytes& client, std::size_t raw, std::uint32_t sectionAddress,
                              std::uint32_t directory, int level) {
    const std::uint32_t highBit = 0x80000000u;
    const std::size_t at = raw + directory;
    const unsigned count = (client.at(at + 12) | client.at(at + 13) << 8) + (client.at(at + 14) | client.at(at + 15) << 8);
    std::uint32_t first = 0xFFFFFFFFu;
    for (unsigned i = 0; i < count; ++i) {
        const std::uint32_t target = U32(client, at + 16 + 8 * i + 4);
        const std::uint32_t found = level < 2 ? FirstDataOffset(client, raw, sectionAddress, target & ~highBit, level + 1)
                                              : U32(client, raw + target) - sectionAddress;
        if (found < first) first = found;
    }
    return first;
}

// The header fields that lead to the resources, and the section's directory
// part, where every decision of the reader is made.
std::vector<std::size_t> HotOffsets(const Bytes& client) {
    PeImageInfo info;
    if (ParsePeImage(client.data(), client.size(), info) != PeImageError::None) return {};
    const std::size_t optional = info.ntHeadersOffset + kOptionalHeader;
    std::vector<std::size_t> offsets;
    const auto addRange = [&](std::size_t from, std::size_t length) {
        for (std::size_t i = from; i < from + length && i < client.size(); ++i) offsets.push_back(i);
    };
    addRange(optional + kAlignmentFields, 8);
    addRange(optional + kSizeOfImageField, 4);
    addRange(optional + kDirectoryCountField, 4);
    addRange(optional + kResourceDirectoryField, 8);
    addRange(optional + kRelocationDirectoryField, 8);
    const std::uint32_t resourceAddress = U32(client, optional + kResourceDirectoryField);
    for (std::uint16_t i = 0; i < info.numberOfSections; ++i) {
        const std::size_t header = info.ntHeadersOffset + kSectionTableOffset + i * kSectionHeaderSize;
        addRange(header + 8, 16);  // virtual size and address, raw size and pointer
        if (U32(client, header + 12) != resourceAddress) continue;
        const std::size_t raw = U32(client, header + 20);
        addRange(raw, FirstDataOffset(client, raw, resourceAddress, 0, 0));
    }
    return offsets;
}

bool SameTree(const ResourceTree& a, const ResourceTree& b) {
    if (a.types.size() != b.types.size()) return false;
    for (std::size_t t = 0; t < a.types.size(); ++t) {
        const ResourceType& x = a.types[t];
        const ResourceType& y = b.types[t];
        if (x.type.isText != y.type.isText || x.type.id != y.type.id || x.type.text != y.type.text) return false;
        if (x.entries.size() != y.entries.size()) return false;
        for (std::size_t e = 0; e < x.entries.size(); ++e) {
            const ResourceEntry& p = x.entries[e];
            const ResourceEntry& q = y.entries[e];
            if (p.name.isText != q.name.isText || p.name.id != q.name.id || p.name.text != q.name.text) return false;
            if (p.languages.size() != q.languages.size()) return false;
            for (std::size_t l = 0; l < p.languages.size(); ++l) {
                if (p.languages[l].language != q.languages[l].language ||
                    p.languages[l].codePage != q.languages[l].codePage || p.languages[l].data != q.languages[l].data) {
                    return false;
                }
            }
        }
    }
    return true;
}

std::uint64_t DataTotal(const ResourceTree& tree) {
    std::uint64_t total = 0;
    for (const ResourceType& type : tree.types) {
        for (const ResourceEntry& entry : type.entries) {
            for (const ResourceLanguage& language : entry.languages) total += language.data.size();
        }
    }
    return total;
}

std::size_t ResourceMutantCount() {
    const char* text = std::getenv("PE_RESOURCE_MUTATIONS");
    const long count = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return count > static_cast<long>(kResourceMutants) ? static_cast<std::size_t>(count) : kResourceMutants;
}

class ResourceMutator {
public:
    ResourceMutator(Bytes& file, std::vector<std::size_t> hot, std::uint32_t seed)
        : m_file(file), m_hot(std::move(hot)), m_random(seed) {}

    void Next() {
        for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) m_file[it->first] = it->second;
        m_undo.clear();
        const unsigned changes = 1 + Below(4);
        for (unsigned i = 0; i < changes; ++i) Change();
    }

private:
    unsigned Below(std::size_t bound) { return bound == 0 ? 0u : static_cast<unsigned>(m_random() % bound); }

    void Set(std::size_t offset, unsigned char byte) {
        m_undo.emplace_back(offset, m_file[offset]);
        m_file[offset] = byte;
    }

    void Change() {
        const std::size_t offset = m_hot[Below(m_hot.size())];
        switch (Below(3)) {
        case 0: Set(offset, static_cast<unsigned char>(m_file[offset] ^ (1u << Below(8)))); break;
        case 1: Set(offset, static_cast<unsigned char>(m_random())); break;
        default: {
            // Boundary values where a count, an offset or a size may stand.
            const std::uint32_t size = static_cast<std::uint32_t>(m_file.size());
            const std::uint32_t values[] = {0, 1, 0x7FFF, 0xFFFF, 0x80000000u, 0x7FFFFFFF, 0xFFFFFFFF, size, size / 2};
            const std::uint32_t value = values[Below(sizeof values / sizeof values[0])];
            for (std::size_t i = 0; i < 4 && offset + i < m_file.size(); ++i) {
                Set(offset + i, static_cast<unsigned char>(value >> (8 * i)));
            }
        }
        }
    }

    Bytes& m_file;
    std::vector<std::size_t> m_hot;
    std::mt19937 m_random;
    std::vector<std::pair<std::size_t, unsigned char>> m_undo;
};

TEST(ResourceMutation, DamagedResourceSectionsGiveATreeOrAReasonAndRebuildsReadBackTheSame) {
    Bytes file = LoadClient();
    REQUIRE_CLIENT(file);
    ResourceTree seedTree;
    std::string problem;
    ASSERT_TRUE(ReadResourceTree(file, seedTree, problem)) << problem;
    const std::vector<std::size_t> hot = HotOffsets(file);
    ASSERT_GT(hot.size(), 100u) << "the directory part of the resource section was not found";

    ResourceMutator mutator(file, hot, kResourceRandomSeed);
    std::map<std::string, std::size_t> outcomes;
    const std::size_t count = ResourceMutantCount();
    for (std::size_t i = 0; i < count; ++i) {
        mutator.Next();
        ResourceTree tree;
        problem.clear();
        if (!ReadResourceTree(file, tree, problem)) {
            ASSERT_FALSE(problem.empty()) << "mutant " << i << " was refused without a reason";
            ++outcomes[problem.substr(0, problem.find(':'))];
            continue;
        }
        // Accepted data never adds up to more than the file holds.
        ASSERT_LE(DataTotal(tree), file.size()) << "mutant " << i;
        Bytes rebuilt;
        if (!ReplaceResourceSection(file, tree, rebuilt, problem)) {
            ASSERT_FALSE(problem.empty()) << "mutant " << i;
            ++outcomes["accepted, not rebuilt"];
            continue;
        }
        ResourceTree again;
        ASSERT_TRUE(ReadResourceTree(rebuilt, again, problem)) << "mutant " << i << ": " << problem;
        ASSERT_TRUE(SameTree(tree, again)) << "mutant " << i << ": the rebuilt section reads back differently";
        ++outcomes["accepted and rebuilt"];
    }

    std::cout << "outcomes of " << count << " mutants:";
    for (const auto& outcome : outcomes) std::cout << " [" << outcome.first << "] " << outcome.second;
    std::cout << "\n";
    // Both ways out must be taken often, or the mutations miss the directory.
    EXPECT_GT(outcomes["accepted and rebuilt"], count / 20);
    EXPECT_GT(count - outcomes["accepted and rebuilt"] - outcomes["accepted, not rebuilt"], count / 20);
}

// A file alignment past the largest a PE image may have would make the
// rewritten section that large: a damaged client is refused instead.
TEST(ResourceMutation, AFileAlignmentPastSixtyFourKibibytesIsRefused) {
    const Bytes client = LoadClient();
    REQUIRE_CLIENT(client);
    PeImageInfo info;
    ASSERT_EQ(ParsePeImage(client.data(), client.size(), info), PeImageError::None);
    const std::size_t alignments = info.ntHeadersOffset + kOptionalHeader + kAlignmentFields;
    for (const std::uint32_t alignment : {0x20000u, 0x40000000u}) {
        Bytes file = client;
        for (std::size_t field = 0; field < 2; ++field) {  // section, then file alignment
            for (std::size_t i = 0; i < 4; ++i) file[alignments + 4 * field + i] = static_cast<unsigned char>(alignment >> (8 * i));
        }
        ResourceTree tree;
        std::string problem;
        Bytes rebuilt;
        const bool read = ReadResourceTree(file, tree, problem);
        const bool replaced = read && ReplaceResourceSection(file, tree, rebuilt, problem);
        EXPECT_FALSE(replaced) << "alignment " << alignment << " gave a file of " << rebuilt.size() << " bytes";
        EXPECT_NE(problem.find("alignment"), std::string::npos) << alignment << ": " << problem;
    }
}

std::string RandomName(std::mt19937& random) {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-";
    std::string name;
    const unsigned length = 1 + random() % 24;
    for (unsigned i = 0; i < length; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

// Entries of any content, none, empty, repetitive or incompressible, with
// names that differ by more than case (the reader compares without case).
std::vector<ZipSource> RandomEntries(std::mt19937& random) {
    std::vector<ZipSource> entries;
    const unsigned count = random() % 18;
    for (unsigned i = 0; i < count; ++i) {
        ZipSource entry{std::to_string(i) + RandomName(random), {}};
        const unsigned size = random() % 3 == 0 ? 0 : random() % 70000;
        const bool repetitive = random() % 2 == 0;
        for (unsigned b = 0; b < size; ++b) {
            entry.bytes.push_back(static_cast<unsigned char>(repetitive ? b % 7 : random()));
        }
        entries.push_back(entry);
    }
    return entries;
}

TEST(ResourceMutation, WrittenPackagesReadBackEntryForEntryAndDamagedOnesStayInside) {
    std::mt19937 random(kZipRandomSeed);
    std::size_t damagedOpened = 0;
    for (int archiveIndex = 0; archiveIndex < kWrittenArchives; ++archiveIndex) {
        const std::vector<ZipSource> entries = RandomEntries(random);
        Bytes archive;
        ASSERT_TRUE(WriteZipArchive(entries, archive));

        ZipArchive reader;
        ASSERT_TRUE(reader.Open(archive.data(), archive.size())) << "archive " << archiveIndex;
        const std::vector<std::string> names = reader.EntryNames();
        ASSERT_EQ(names.size(), entries.size()) << "archive " << archiveIndex;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(names[i], entries[i].name);
            Bytes content;
            ASSERT_TRUE(reader.FindEntry(entries[i].name, content)) << entries[i].name;
            ASSERT_EQ(content, entries[i].bytes) << entries[i].name;
        }

        for (int damage = 0; damage < kDamagesPerArchive && !archive.empty(); ++damage) {
            // A copy of exactly the damaged length, cut short now and then.
            Bytes damaged(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(
                                                                 random() % 8 == 0 ? random() % archive.size()
                                                                                   : archive.size()));
            const unsigned changes = 1 + random() % 4;
            for (unsigned c = 0; c < changes && !damaged.empty(); ++c) {
                damaged[random() % damaged.size()] = static_cast<unsigned char>(random());
            }
            ZipArchive broken;
            if (!broken.Open(damaged.data(), damaged.size())) continue;
            ++damagedOpened;
            for (const std::string& name : broken.EntryNames()) {
                Bytes content;
                std::uint32_t size = 0;
                if (broken.FindEntry(name, content)) {
                    ASSERT_TRUE(broken.FindDeclaredSize(name, size)) << name;
                    EXPECT_EQ(content.size(), size) << name;
                }
            }
        }
    }
    // Most damage lands in entry data, behind a directory that still opens.
    EXPECT_GT(damagedOpened, static_cast<std::size_t>(kWrittenArchives));
}

}  // namespace
