/*
 * Tests ReadLayoutDocument on real archives: ReadFrom packs a text as layout.xml into a zip in
 * memory, opens it and has the entry parsed into a CMarkup, which the tests then inspect.
 */
#include "ui/LayoutDocumentReader.h"

#include <gtest/gtest.h>

#include <string>

#include "ui/Markup.h"
#include "ui/ZipArchive.h"
#include "ZipFixtureWriter.h"

namespace {

// A well-formed document of exactly `size` bytes: a root element padded
// with blanks inside its start tag.
std::string DocumentOfSize(std::size_t size, const std::string& prefix = "") {
    const std::string head = prefix + "<Window";
    const std::string tail = "/>";
    // The size must be at least 9 plus the prefix, the length of head and tail, or the unsigned
    // subtraction wraps.
    return head + std::string(size - head.size() - tail.size(), ' ') + tail;
}

// The zip and the archive are gone on return, so what callers read from markup must not depend on
// them.
bool ReadFrom(const std::string& document, CMarkup& markup) {
    const ZipFixture zip = BuildZipFixture({{"layout.xml", document}});
    ZipArchive archive;
    if (!archive.Open(zip.bytes.data(), zip.bytes.size())) return false;
    return ReadLayoutDocument(archive, "layout.xml", markup);
}

TEST(LayoutDocumentReader, AcceptsExactlyFourMebibytesAndRefusesOneByteMore) {
    CMarkup markup;
    EXPECT_TRUE(ReadFrom(DocumentOfSize(4194304), markup));
    EXPECT_STREQ(markup.GetRoot().GetName(), L"Window");
    EXPECT_FALSE(ReadFrom(DocumentOfSize(4194305), markup));
    // The object held a good tree before; a refused document must not leave that one in place.
    EXPECT_FALSE(markup.IsValid());
}

TEST(LayoutDocumentReader, ByteOrderMarkMakesNoDifference) {
    const std::string body = "<Window size=\"637,523\"><Label text=\"\xE5\xAE\xA2\xE6\x9C\x8D\"/></Window>";
    CMarkup plain;
    CMarkup marked;
    ASSERT_TRUE(ReadFrom(body, plain));
    ASSERT_TRUE(ReadFrom("\xEF\xBB\xBF" + body, marked));
    EXPECT_STREQ(marked.GetRoot().GetName(), plain.GetRoot().GetName());
    EXPECT_STREQ(marked.GetRoot().GetAttributeValue(L"size"), L"637,523");
    // The UTF-8 bytes E5 AE A2 and E6 9C 8D decode to U+5BA2 and U+670D.
    EXPECT_STREQ(marked.GetRoot().GetChild().GetAttributeValue(L"text"), L"\x5ba2\x670d");
    EXPECT_STREQ(plain.GetRoot().GetChild().GetAttributeValue(L"text"), L"\x5ba2\x670d");
}

TEST(LayoutDocumentReader, MissingEmptyAndMalformedDocumentsFail) {
    CMarkup markup;
    EXPECT_FALSE(ReadFrom("", markup));
    // Legal XML, but the reader refuses the single-quoted value.
    EXPECT_FALSE(ReadFrom("<Window size='1,2'/>", markup));
    const ZipFixture zip = BuildZipFixture({{"other.xml", "<Window/>"}});
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    EXPECT_FALSE(ReadLayoutDocument(archive, "layout.xml", markup));
    // Entry names match regardless of case.
    EXPECT_TRUE(ReadLayoutDocument(archive, "OTHER.XML", markup));
}

}  // namespace
