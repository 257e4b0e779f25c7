/*
 * Checks that a layout document is read from a zip archive only when its size and markup are
 * acceptable, and that the limits on size, depth and element count hold at their edges. The
 * reading tests build an archive in memory and go through ReadLayoutDocument into a CMarkup. The
 * size limit is also tested on bare numbers. Depth and element count are tested on documents
 * parsed directly with LoadFromMem, so a refusal there comes from the limit check and not from the
 * reader.
 */
#include "ui/readers/LayoutDocumentReader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ui/readers/Markup.h"
#include "ui/readers/ZipArchive.h"
#include "tests/ui/readers/NestedLayoutDocument.h"
#include "tests/ui/readers/ZipFixtureWriter.h"

namespace {

// A well-formed document of exactly `size` bytes: a root element padded
// with blanks inside its start tag.
std::string DocumentOfSize(std::size_t size, const std::string& prefix = "") {
    // The size must cover at least head and tail, since the subtraction below is unsigned. Without
    // a prefix that is 7 + 2 = 9 bytes, so a size of 4194304 gets 4194295 blanks.
    const std::string head = prefix + "<Window";
    const std::string tail = "/>";
    return head + std::string(size - head.size() - tail.size(), ' ') + tail;
}

// Packs the document as the entry layout.xml and reads it back. False can mean that the archive
// did not open or that the document was refused. The fixture is declared before the archive, so
// its bytes outlive it.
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
    // The same markup still holds the accepted document from above, so the check after this one
    // shows that a refused read also drops the earlier tree.
    EXPECT_FALSE(ReadFrom(DocumentOfSize(4194305), markup));
    EXPECT_FALSE(markup.IsValid());
}

TEST(LayoutDocumentReader, ByteOrderMarkMakesNoDifference) {
    // The six escaped bytes are the UTF-8 form of U+5BA2 and U+670D, which the checks below expect
    // as two wide characters.
    const std::string body = "<Window size=\"637,523\"><Label text=\"\xE5\xAE\xA2\xE6\x9C\x8D\"/></Window>";
    CMarkup plain;
    CMarkup marked;
    ASSERT_TRUE(ReadFrom(body, plain));
    ASSERT_TRUE(ReadFrom("\xEF\xBB\xBF" + body, marked));
    EXPECT_STREQ(marked.GetRoot().GetName(), plain.GetRoot().GetName());
    EXPECT_STREQ(marked.GetRoot().GetAttributeValue(L"size"), L"637,523");
    EXPECT_STREQ(marked.GetRoot().GetChild().GetAttributeValue(L"text"), L"\x5ba2\x670d");
    EXPECT_STREQ(plain.GetRoot().GetChild().GetAttributeValue(L"text"), L"\x5ba2\x670d");
}

TEST(LayoutDocumentReader, MissingEmptyAndMalformedDocumentsFail) {
    CMarkup markup;
    EXPECT_FALSE(ReadFrom("", markup));
    // Single quotes are not accepted around values, so this document is found and unpacked but
    // fails in the parser.
    EXPECT_FALSE(ReadFrom("<Window size='1,2'/>", markup));
    const ZipFixture zip = BuildZipFixture({{"other.xml", "<Window/>"}});
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(zip.bytes.data(), zip.bytes.size()));
    EXPECT_FALSE(ReadLayoutDocument(archive, "layout.xml", markup));
    // Entry names match without regard to case, and the archive stays usable after the failed
    // lookup above.
    EXPECT_TRUE(ReadLayoutDocument(archive, "OTHER.XML", markup));
}

struct SizeCase {
    std::size_t size;
    bool acceptable;
};

class LayoutDocumentSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LayoutDocumentSizeTest, AcceptsOneByteUpToFourMebibytes) {
    EXPECT_EQ(GetParam().acceptable, IsAcceptableLayoutSize(GetParam().size)) << GetParam().size;
}

// 4194304 is 4 * 1024 * 1024. The last case is the largest size_t, which a check that adds to the
// size before comparing could let wrap round.
INSTANTIATE_TEST_SUITE_P(Sizes, LayoutDocumentSizeTest,
                         ::testing::Values(SizeCase{0, false}, SizeCase{1, true}, SizeCase{971, true},
                                           SizeCase{4194303, true}, SizeCase{4194304, true},
                                           SizeCase{4194305, false}, SizeCase{static_cast<std::size_t>(-1), false}));

// `levels` elements, each inside the one before.
std::string Chain(int levels) {
    // Chain(2) gives <C><C></C></C>, and Chain(0) gives an empty text.
    std::string open;
    std::string close;
    for (int i = 0; i < levels; ++i) {
        open += "<C>";
        close += "</C>";
    }
    return open + close;
}

std::string Siblings(int count) {
    std::string siblings;
    for (int i = 0; i < count; ++i) siblings += "<S/>";
    return siblings;
}

std::string InWindow(const std::string& children) { return "<Window>" + children + "</Window>"; }

struct DepthCase {
    const char* label;
    std::string document;
    bool acceptable;
};

// GoogleTest prints a failing parameter through this operator, so a failure shows the label
// instead of a dump of the object.
std::ostream& operator<<(std::ostream& out, const DepthCase& c) { return out << c.label; }

class LayoutDocumentDepthTest : public ::testing::TestWithParam<DepthCase> {};

TEST_P(LayoutDocumentDepthTest, AcceptsUpToTheLimitCountingTheRoot) {
    CMarkup document;
    // Parsing has to succeed even for documents past the limit, otherwise the depth check would
    // not be what refuses them.
    ASSERT_TRUE(document.LoadFromMem(reinterpret_cast<const unsigned char*>(GetParam().document.data()),
                                     GetParam().document.size()));
    EXPECT_EQ(GetParam().acceptable, IsAcceptableLayoutDepth(document));
}

const int kLimit = kMaxLayoutDocumentDepth;

// InWindow adds level 1, so Chain(kLimit - 1) inside it ends exactly at kLimit. In the case after
// shallow branches, Window, E and F make 3 levels and Chain(kLimit - 2) brings them to kLimit + 1.
// In the climbing-back case the A branch ends at kLimit and only the B branch passes it, so the
// check must go on after a branch that fits.
INSTANTIATE_TEST_SUITE_P(
    Depths, LayoutDocumentDepthTest,
    ::testing::Values(
        DepthCase{"RootAlone", "<Window/>", true},
        DepthCase{"AtTheLimit", InWindow(Chain(kLimit - 1)), true},
        DepthCase{"OneLevelPast", InWindow(Chain(kLimit)), false},
        // The document that used to overflow the stack while being built.
        DepthCase{"TwentyEightThousandLevels", InWindow(Chain(28000)), false},
        DepthCase{"TwoBranchesAtTheLimit", InWindow(Chain(kLimit - 1) + Chain(kLimit - 1)), true},
        DepthCase{"DeepBranchAfterShallowOnes",
                  InWindow("<A/><B><C/><D/></B>" + Chain(3) + "<E><F>" + Chain(kLimit - 2) + "</F></E>"), false},
        DepthCase{"DeepBranchAfterClimbingBack",
                  InWindow("<A>" + Chain(kLimit - 2) + "</A><B>" + Chain(kLimit - 1) + "</B>"), false},
        DepthCase{"ManySiblingsStayShallow", InWindow(Siblings(20000) + Chain(kLimit - 1) + Siblings(20000)), true}),
    [](const ::testing::TestParamInfo<DepthCase>& info) { return std::string(info.param.label); });

// A document without a root is refused, not counted as depth zero within the limit.
TEST(LayoutDocumentDepthTest, EmptyDocumentIsNotAcceptable) {
    CMarkup document;
    EXPECT_FALSE(IsAcceptableLayoutDepth(document));
}

}  // namespace

namespace {

TEST(LayoutDocumentElementCount, AcceptsUpToTheBoundCountingTheRoot) {
    struct Case {
        int elements;
        bool acceptable;
    };
    const int bound = static_cast<int>(kMaxLayoutDocumentElements);
    // Two is the least WideLayoutDocument can build, as it always writes Window and
    // VerticalLayout.
    for (const Case& c : {Case{2, true}, Case{bound, true}, Case{bound + 1, false}, Case{300000, false}}) {
        CMarkup document;
        const std::string text = WideLayoutDocument(c.elements);
        ASSERT_TRUE(document.LoadFromMem(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
        // The parser keeps the full count even past the bound, so the refusal comes from the check
        // below.
        EXPECT_EQ(document.GetElementCount(), static_cast<std::size_t>(c.elements));
        EXPECT_EQ(IsAcceptableLayoutElementCount(document), c.acceptable) << c.elements << " elements";
    }
    EXPECT_FALSE(IsAcceptableLayoutElementCount(CMarkup()));
}

}  // namespace
