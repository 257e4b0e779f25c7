// The changed copies of the client that the end-to-end cases start: each
// must change what it claims and nothing else, or a case would test a
// different fault than it names.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/support/ClientCopies.h"
#include "tests/e2e/support/ClientLocation.h"
#include "tests/e2e/support/ImagePatches.h"
#include "tests/e2e/support/PeResources.h"
#include "app/TrailerText.h"
#include "tools/PeImage.h"
#include "ui/readers/ZipArchive.h"

namespace e2e {
namespace {

// Records a failed read as a non-fatal failure, since a fatal assertion cannot be used in a
// function that returns a value. The caller goes on with whatever was read, so SetUp checks for an
// empty result itself.
std::vector<unsigned char> ReadOrFail(const std::wstring& path) {
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes));
    return bytes;
}

// Where a trailer begins, or where a file without one ends. A parse error is recorded, yet the
// offset is still returned.
std::size_t TrailerOffsetOf(const std::vector<unsigned char>& image) {
    PeImageInfo info;
    EXPECT_EQ(ParsePeImage(image.data(), image.size(), info), PeImageError::None);
    return info.lastSectionEnd;
}

// Compares only the length both images share; extra bytes at the end of the longer one are not
// counted, so a difference in size needs its own check.
std::size_t DifferingBytes(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    std::size_t differing = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) differing += a[i] != b[i];
    return differing;
}

bool FileExists(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Each case gets a fresh fixture, and so its own untouched image in memory to compare with and its
// own set of copies.
class ClientCopiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_original = ReadOrFail(BuiltClientPath());
        ASSERT_FALSE(m_original.empty());
    }

    std::vector<unsigned char> m_original;
    ClientCopies m_copies{BuiltClientPath()};
};

TEST_F(ClientCopiesTest, AnotherTrailerReplacesTheStampedOneAndEndsTheFile) {
    const std::string text = "http://login.test/client/login|http://service.test/ServiceCenter";
    const ClientCopy copy = m_copies.WithTrailer(text);
    ASSERT_TRUE(copy.IsMade()) << copy.failure;

    const std::vector<unsigned char> image = ReadOrFail(copy.path);
    const std::size_t offset = TrailerOffsetOf(m_original);
    ASSERT_EQ(TrailerOffsetOf(image), offset);
    // The text and its closing zero, nothing more: these 64 characters put the end of the file 65
    // bytes behind the last section.
    ASSERT_EQ(image.size(), offset + text.size() + 1);
    EXPECT_EQ(TrailerTextFromField(image.data() + offset, image.size() - offset), text);
    EXPECT_EQ(image.back(), 0);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + offset, m_original.begin()));
}

TEST_F(ClientCopiesTest, NoTrailerCutsTheFileBehindTheLastSection) {
    const ClientCopy copy = m_copies.WithoutTrailer();
    ASSERT_TRUE(copy.IsMade()) << copy.failure;

    const std::vector<unsigned char> image = ReadOrFail(copy.path);
    // The size has to be settled first: the comparison below takes its length from the copy alone
    // and would run past a shorter original.
    ASSERT_EQ(image.size(), TrailerOffsetOf(m_original));
    EXPECT_TRUE(std::equal(image.begin(), image.end(), m_original.begin()));
}

TEST_F(ClientCopiesTest, RenamedEntryIsNoLongerInThePackageAndTheRestIsUntouched) {
    const ClientCopy copy = m_copies.WithPackageEntryRenamed("login.xml", "lxgin.xml");
    ASSERT_TRUE(copy.IsMade()) << copy.failure;
    // The name stands once in its local header and once in the directory.
    EXPECT_EQ(copy.patchedPlaces, 2);

    const std::vector<unsigned char> image = ReadOrFail(copy.path);
    // With equal sizes the byte count below covers the whole file.
    ASSERT_EQ(image.size(), m_original.size());
    // One letter per occurrence.
    EXPECT_EQ(DifferingBytes(image, m_original), 2u);

    // Reads the package back through the archive reader, which shows that it still opens after the
    // patch and not merely that bytes changed.
    std::size_t offset = 0, size = 0;
    ASSERT_TRUE(FindPackage(image, offset, size));
    ZipArchive package;
    ASSERT_TRUE(package.Open(image.data() + offset, size));
    std::vector<unsigned char> entry;
    EXPECT_FALSE(package.FindEntry("login.xml", entry));
    EXPECT_TRUE(package.FindEntry("lxgin.xml", entry)) << "the renamed entry should still read";
    // These names also begin with "login", so they would be lost to a patch that matched only part
    // of a name.
    EXPECT_TRUE(package.FindEntry("loginWebWnd.xml", entry));
    EXPECT_TRUE(package.FindEntry("loginBg.png", entry));
}

TEST_F(ClientCopiesTest, UnusableEntryReplacementsAreRefused) {
    struct Case {
        const char* replacement;
        const char* why;
    };
    // "login.xml" has nine characters. The first replacement has nine too, so its length cannot be
    // what gets it refused; the others have eight and ten.
    const Case cases[] = {
        {"LOGIN.XML", "differs only in case, so the entry would still be found"},
        {"lxgin.xm", "shorter: the package's offsets would no longer hold"},
        {"lxgin.xmll", "longer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(m_copies.WithPackageEntryRenamed("login.xml", c.replacement).IsMade());
    }
}

TEST_F(ClientCopiesTest, RenamedResourceTypeLeavesTheClientWithoutPackage) {
    NamedTypeResource package;
    // Located in the untouched image first, to have the offset and size that the renamed resource
    // must still show.
    ASSERT_TRUE(FindNamedTypeResource(m_original, "ZIPRES", kPackageResourceId, package));

    const ClientCopy copy = m_copies.WithoutPackage();
    ASSERT_TRUE(copy.IsMade()) << copy.failure;
    EXPECT_EQ(copy.patchedPlaces, 1);

    const std::vector<unsigned char> image = ReadOrFail(copy.path);
    NamedTypeResource found;
    EXPECT_FALSE(FindNamedTypeResource(image, "ZIPRES", kPackageResourceId, found));
    ASSERT_TRUE(FindNamedTypeResource(image, "ZIPREX", kPackageResourceId, found));
    EXPECT_EQ(found.data.offset, package.data.offset);
    EXPECT_EQ(found.data.size, package.data.size);
    // Resource names are stored as UTF-16, and S and X differ only in the low byte, so one changed
    // letter is one changed byte.
    EXPECT_EQ(DifferingBytes(image, m_original), 1u);
}

// Uses its own ClientCopies in an inner scope, because a fixture's member would live until the
// case is over. Only the path outlives the scope.
TEST(ClientCopies, GoAwayWithTheirOwner) {
    std::wstring path;
    {
        ClientCopies copies(BuiltClientPath());
        const ClientCopy copy = copies.WithoutTrailer();
        ASSERT_TRUE(copy.IsMade()) << copy.failure;
        path = copy.path;
        // Without this check the absence tested below could also mean that the file was never
        // there.
        ASSERT_TRUE(FileExists(path));
    }
    // Cutting at the last backslash twice gives the copy's folder and the one above it:
    // C:\\a\\b\\c.exe leads to C:\\a\\b and then C:\\a. Both must go along with the file.
    const std::wstring folder = path.substr(0, path.find_last_of(L'\\'));
    const std::wstring root = folder.substr(0, folder.find_last_of(L'\\'));
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(FileExists(folder));
    EXPECT_FALSE(FileExists(root));
}

}  // namespace
}  // namespace e2e
