// Feeds the PE reader and the trailer text functions with many mutated
// executables. Run under the address and undefined-behaviour sanitizers, any
// read outside the file is a failure.
//
// Two seeds: a small file built in memory with the header layouts of
// interest, and a real executable of the project's linker: the Windows
// build's stamped client when that build exists, else a small stamped
// executable kept with these tests. PE_MUTATIONS raises the number of
// mutants above the 100000 always run.

#include "app/TrailerText.h"
#include "tools/PeImage.h"

#include "tests/tools/PeFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using File = std::vector<unsigned char>;

File SynthesizedSeed() {
    pefixture::Layout layout;
    layout.sections = {{0x400, 0x80}, {0x480, 0x40}, {0x4C0, 0}, {0x4C0, 0x40}};
    File file = pefixture::Build(layout);
    const std::string trailer("http://login.example/client/login||http://www.example/ServiceCenter|", 68);
    file.insert(file.end(), trailer.begin(), trailer.end());
    file.push_back(0);
    file.insert(file.end(), 40, 'z');
    return file;
}

#if !defined(WINDOWS_CLIENT_FILE) || !defined(SMALL_CLIENT_FILE)
#error "WINDOWS_CLIENT_FILE and SMALL_CLIENT_FILE must name the real executables to mutate"
#endif

File ReadFile(const char* path) {
    std::ifstream stream(path, std::ios::binary);
    return File((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

File RealExecutableSeed() {
    File client = ReadFile(WINDOWS_CLIENT_FILE);
    if (!client.empty()) {
        std::cout << "seed: " << WINDOWS_CLIENT_FILE << "\n";
        return client;
    }
    std::cout << "seed: " << SMALL_CLIENT_FILE << " (no Windows build at " << WINDOWS_CLIENT_FILE << ")\n";
    File small = ReadFile(SMALL_CLIENT_FILE);
    if (small.empty()) ADD_FAILURE() << SMALL_CLIENT_FILE << " cannot be read";
    return small;
}

std::size_t MutationCount() {
    const char* text = std::getenv("PE_MUTATIONS");
    const long count = text != nullptr ? std::strtol(text, nullptr, 10) : 0;
    return count > 100000 ? static_cast<std::size_t>(count) : 100000;
}

// The buffer handed to the reader is allocated at exactly its size, so the
// sanitizer sees any byte read behind it.
struct ExactBuffer {
    explicit ExactBuffer(std::size_t size) : bytes(new unsigned char[size > 0 ? size : 1]), size(size) {}
    std::unique_ptr<unsigned char[]> bytes;
    std::size_t size;
};

std::uint32_t ReadU32(const unsigned char* data, std::size_t offset) {
    return static_cast<std::uint32_t>(data[offset]) | (static_cast<std::uint32_t>(data[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(data[offset + 2]) << 16) | (static_cast<std::uint32_t>(data[offset + 3]) << 24);
}

// The offsets where the reader's decisions are made, and the trailer field.
std::vector<std::size_t> HotOffsets(const File& seed) {
    std::vector<std::size_t> offsets;
    PeImageInfo info;
    const PeImageError error = ParsePeImage(seed.data(), seed.size(), info);
    const std::size_t headerEnd = error == PeImageError::None ? info.sectionTableEnd : seed.size();
    for (std::size_t i = 0; i < headerEnd && i < seed.size(); ++i) offsets.push_back(i);
    if (error == PeImageError::None) {
        for (std::size_t i = info.lastSectionEnd; i < seed.size() && i < info.lastSectionEnd + kTrailerFieldSize; ++i) {
            offsets.push_back(i);
        }
    }
    return offsets;
}

// Mutants of the full length are changed in place and restored before the
// next one; only cut-off mutants get a copy, so a large real seed stays cheap.
class Mutator {
public:
    Mutator(const File& seed, std::uint32_t randomSeed)
        : m_seed(seed), m_hot(HotOffsets(seed)), m_random(randomSeed), m_full(seed.size()), m_cut(0) {
        std::copy(seed.begin(), seed.end(), m_full.bytes.get());
    }

    // The next mutant, valid until the following call.
    const ExactBuffer& Next() {
        Restore();
        ExactBuffer* target = &m_full;
        const std::size_t size = CutLength();
        if (size < m_seed.size()) {
            m_cut = ExactBuffer(size);
            std::copy(m_seed.begin(), m_seed.begin() + static_cast<std::ptrdiff_t>(size), m_cut.bytes.get());
            target = &m_cut;
        }
        const unsigned changes = 1 + Below(6);
        for (unsigned i = 0; i < changes; ++i) Change(*target);
        return *target;
    }

private:
    struct Undo {
        std::size_t offset;
        unsigned char byte;
    };

    std::size_t CutLength() {
        switch (Below(10)) {
        case 0: return Below(HeaderRegionEnd() + 1);
        case 1:
            // Copying a large seed costs more than parsing it: cut near the end rarely then.
            if (m_seed.size() > (1u << 18) && Below(100) != 0) return m_seed.size();
            return m_seed.size() - 1 - Below(m_seed.size() < 300 ? m_seed.size() : 300);
        default: return m_seed.size();
        }
    }

    std::size_t HeaderRegionEnd() const {
        std::size_t end = 0;
        for (std::size_t offset : m_hot) end = offset + 1 > end ? offset + 1 : end;
        return end + 64 < m_seed.size() ? end + 64 : m_seed.size();
    }

    unsigned Below(std::size_t bound) {
        return bound == 0 ? 0u : static_cast<unsigned>(m_random() % bound);
    }

    void Set(ExactBuffer& buffer, std::size_t offset, unsigned char byte) {
        if (&buffer == &m_full) m_undo.push_back({offset, buffer.bytes[offset]});
        buffer.bytes[offset] = byte;
    }

    void Restore() {
        for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it) m_full.bytes[it->offset] = it->byte;
        m_undo.clear();
    }

    void Change(ExactBuffer& buffer) {
        if (buffer.size == 0 || m_hot.empty()) return;
        const std::size_t offset = m_hot[Below(m_hot.size())];
        if (offset >= buffer.size) return;
        const unsigned char old = buffer.bytes[offset];
        switch (Below(4)) {
        case 0: Set(buffer, offset, static_cast<unsigned char>(old ^ (1u << Below(8)))); break;
        case 1: Set(buffer, offset, static_cast<unsigned char>(m_random())); break;
        case 2: {
            static const unsigned char kTextBytes[] = {'|', 0, 'a', 0xFF};
            Set(buffer, offset, kTextBytes[Below(sizeof kTextBytes)]);
            break;
        }
        default: PutField(buffer, offset); break;
        }
    }

    // Boundary values where a size or offset field may stand.
    void PutField(ExactBuffer& buffer, std::size_t offset) {
        const std::uint32_t size = static_cast<std::uint32_t>(buffer.size);
        const std::uint32_t values[] = {0, 1, 224, 0xFFFF, 0x7FFFFFFF, 0xFFFFFFFF, size, size - 1, size - 248,
                                        size / 2, static_cast<std::uint32_t>(m_random())};
        const std::uint32_t value = values[Below(sizeof values / sizeof values[0])];
        for (std::size_t i = 0; i < 4 && offset + i < buffer.size; ++i) {
            Set(buffer, offset + i, static_cast<unsigned char>(value >> (8 * i)));
        }
    }

    const File& m_seed;
    std::vector<std::size_t> m_hot;
    std::mt19937 m_random;
    ExactBuffer m_full;
    ExactBuffer m_cut;
    std::vector<Undo> m_undo;
};

// What must hold of every image the reader accepts.
void CheckAccepted(const ExactBuffer& buffer, const PeImageInfo& info) {
    ASSERT_LE(info.sectionTableEnd, buffer.size);
    ASSERT_LE(info.lastSectionEnd, buffer.size);
    ASSERT_LE(info.lastSectionEnd, info.endOfSectionData);
    ASSERT_GT(info.numberOfSections, 0u);

    // The running program's own arithmetic at its fixed offsets agrees.
    const unsigned char* data = buffer.bytes.get();
    const std::size_t last = ReadU32(data, 0x3C) + std::size_t{248} + (info.numberOfSections - 1u) * std::size_t{40};
    ASSERT_EQ(last + 40, info.sectionTableEnd);
    ASSERT_EQ(ReadU32(data, last + 20) + ReadU32(data, last + 16), info.lastSectionEnd);
}

void CheckTrailerText(const ExactBuffer& buffer, std::uint32_t offset) {
    unsigned char field[kTrailerFieldSize] = {};
    for (std::size_t i = 0; i < kTrailerFieldSize && offset + i < buffer.size; ++i) field[i] = buffer.bytes[offset + i];
    const std::string text = TrailerTextFromField(field, kTrailerFieldSize);
    ASSERT_LE(text.size(), kTrailerFieldSize);
    ASSERT_EQ(text.find('\0'), std::string::npos);

    std::string withoutBars;
    for (char ch : text) {
        if (ch != '|') withoutBars += ch;
    }
    std::string joined;
    for (const std::string& piece : SplitText(text, "|")) {
        ASSERT_FALSE(piece.empty());
        ASSERT_EQ(piece.find('|'), std::string::npos);
        joined += piece;
    }
    ASSERT_EQ(joined, withoutBars);
}

void MutateExecutables(const File& seed) {
    ASSERT_FALSE(seed.empty());
    PeImageInfo seedInfo;
    ASSERT_EQ(ParsePeImage(seed.data(), seed.size(), seedInfo), PeImageError::None)
        << "the seed must be a readable PE32 file";

    Mutator mutator(seed, 0x5EED1234u);
    std::map<PeImageError, std::size_t> outcomes;
    const std::size_t count = MutationCount();
    for (std::size_t i = 0; i < count; ++i) {
        const ExactBuffer& buffer = mutator.Next();
        PeImageInfo info;
        const PeImageError error = ParsePeImage(buffer.bytes.get(), buffer.size, info);
        ++outcomes[error];
        ASSERT_NE(DescribePeImageError(error), nullptr);
        if (error != PeImageError::None) continue;
        CheckAccepted(buffer, info);
        CheckTrailerText(buffer, info.lastSectionEnd);
        if (::testing::Test::HasFatalFailure()) {
            ADD_FAILURE() << "mutant " << i;
            return;
        }
    }

    std::cout << "outcomes of " << count << " mutants:";
    for (const auto& outcome : outcomes) std::cout << " [" << static_cast<int>(outcome.first) << "] " << outcome.second;
    std::cout << "\n";

    // A run that never reaches the deeper checks or the trailer proves little.
    EXPECT_GT(outcomes[PeImageError::None], count / 20);
    EXPECT_GE(outcomes.size(), 8u) << "too few distinct outcomes: the mutations miss the headers";
}

TEST(PeMutation, MutatedExecutablesAreReadInsideTheFile) { MutateExecutables(SynthesizedSeed()); }

TEST(PeMutation, MutatedRealExecutablesAreReadInsideTheFile) { MutateExecutables(RealExecutableSeed()); }

}  // namespace
