#include "app/ClientConfig.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "app/ConfigSettings.h"
#include "skin/resource.h"
#include "ui/readers/Markup.h"
#include "ui/PaintManagerUI.h"

namespace {

struct ExpectedConfig {
    std::wstring keyword;
    std::wstring name;
    RECT closeRect;
    RECT miniRect;
    RECT webRect;
    SIZE frameSize;
};

const ExpectedConfig kInitial = {L"", L"", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}};

const ExpectedConfig kShipped = {L"client=pc", L"Corvanth", {1284, 144, 1321, 180},
                                 {1239, 144, 1276, 180}, {704, 185, 1323, 660}, {1323, 735}};

ExpectedConfig With(ExpectedConfig base, SIZE frame) {
    base.frameSize = frame;
    return base;
}

void ExpectConfig(const ClientConfig& actual, const ExpectedConfig& expected) {
    EXPECT_EQ(std::wstring(actual.playGamekeyWord.GetData()), expected.keyword);
    EXPECT_EQ(std::wstring(actual.clientName.GetData()), expected.name);
    const RECT* actualRects[] = {&actual.closeRect, &actual.miniRect, &actual.loginWebRect};
    const RECT* expectedRects[] = {&expected.closeRect, &expected.miniRect, &expected.webRect};
    const char* names[] = {"closeRect", "miniRect", "loginWebRect"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(actualRects[i]->left, expectedRects[i]->left) << names[i];
        EXPECT_EQ(actualRects[i]->top, expectedRects[i]->top) << names[i];
        EXPECT_EQ(actualRects[i]->right, expectedRects[i]->right) << names[i];
        EXPECT_EQ(actualRects[i]->bottom, expectedRects[i]->bottom) << names[i];
    }
    EXPECT_EQ(actual.loginFrameSize.cx, expected.frameSize.cx);
    EXPECT_EQ(actual.loginFrameSize.cy, expected.frameSize.cy);
}

ClientConfig ReadDocument(const std::string& utf8, bool* read = nullptr) {
    CMarkup document;
    document.LoadFromMem(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(),
                         XMLFILE_ENCODING_UTF8);
    ClientConfig config;
    const bool result = ReadClientConfig(document, config);
    if (read != nullptr) *read = result;
    return config;
}

TEST(ClientConfigResource, ShippedDocumentIsFoundByTheLowerCaseTypeName) {
    // The test executable carries the client's own resource script.
    CPaintManagerUI::SetResourceDll(::GetModuleHandleW(nullptr));
    ASSERT_NE(::FindResourceW(CPaintManagerUI::GetResourceDll(), MAKEINTRESOURCEW(IDR_CONFIG_DOCUMENT), L"xml"),
              nullptr);

    CMarkup document;
    LoadConfigDocument(document, IDR_CONFIG_DOCUMENT);
    ASSERT_TRUE(document.IsValid());
    ClientConfig config;
    EXPECT_TRUE(ReadClientConfig(document, config));
    ExpectConfig(config, kShipped);
}

TEST(ClientConfigResource, MissingResourceLeavesTheDocumentEmpty) {
    CPaintManagerUI::SetResourceDll(::GetModuleHandleW(nullptr));
    CMarkup document;
    LoadConfigDocument(document, 4242);
    EXPECT_FALSE(document.IsValid());
    ClientConfig config;
    EXPECT_FALSE(ReadClientConfig(document, config));
    ExpectConfig(config, kInitial);
}

struct DocumentCase {
    const char* label;
    std::string document;
    ExpectedConfig expected;
};

void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.label; }

std::string Wrap(const std::string& children, const std::string& root = "microClient") {
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + root + ">\r\n" + children +
           "</" + root + ">\r\n";
}

const std::string kShippedChildren =
    "<loginFrameSize value=\"1323,735\"/>\r\n"
    "<loginWebRect value=\"704,185,1323,660\"/>\r\n"
    "<miniRect value=\"1239,144,1276,180\"/>\r\n"
    "<closeRect value=\"1284,144,1321,180\"/>\r\n"
    "<loginURL value=\"http://www.example.com/game/kvlm/pc.phtml\"/>\r\n"
    "<playGamekeyWord value=\"client=pc\"/>\r\n"
    "<clientName value=\"Corvanth\"/>\r\n";

std::string Frame(const std::string& value) { return Wrap("<loginFrameSize value=\"" + value + "\"/>"); }

class ClientConfigDocument : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(ClientConfigDocument, ReadsWhatTheRulesAllow) {
    ExpectConfig(ReadDocument(GetParam().document), GetParam().expected);
}

ExpectedConfig WithMini(RECT mini) {
    ExpectedConfig e = kInitial;
    e.miniRect = mini;
    return e;
}

ExpectedConfig WithNames(const wchar_t* keyword, const wchar_t* name) {
    ExpectedConfig e = kInitial;
    e.keyword = keyword;
    e.name = name;
    return e;
}

INSTANTIATE_TEST_SUITE_P(Documents, ClientConfigDocument, ::testing::Values(
    DocumentCase{"shipped", Wrap(kShippedChildren), kShipped},
    DocumentCase{"other root name", Wrap(kShippedChildren, "somethingElse"), kShipped},
    DocumentCase{"names differing in case are skipped",
                 Wrap("<LoginFrameSize value=\"1,2\"/><clientname value=\"x\"/><PlayGamekeyWord value=\"k\"/>"),
                 kInitial},
    DocumentCase{"first attribute must be value",
                 Wrap("<clientName x=\"a\" value=\"b\"/><playGamekeyWord Value=\"k\"/>"), kInitial},
    DocumentCase{"no attribute at all", Wrap("<clientName/><playGamekeyWord></playGamekeyWord>"), kInitial},
    DocumentCase{"the later of two wins",
                 Wrap("<clientName value=\"first\"/><clientName value=\"second\"/>"),
                 WithNames(L"", L"second")},
    DocumentCase{"single quotes anywhere reject the whole document",
                 Wrap(kShippedChildren + "<other value='x'/>\r\n"), kInitial},
    DocumentCase{"texts kept unchanged, entities decoded",
                 Wrap("<playGamekeyWord value=\" a&amp;b \"/><clientName value=\"&lt;&#1;&gt;\"/>"),
                 WithNames(L" a&b ", L"<&#1;>")},
    DocumentCase{"nested and text ignored",
                 Wrap("<group><clientName value=\"deep\"/></group>text<clientName value=\"top\"/>"),
                 WithNames(L"", L"top")},
    DocumentCase{"loginURL changes nothing", Wrap("<loginURL value=\"1,2,3,4\"/>"), kInitial},
    DocumentCase{"comma", Frame("1323,735"), With(kInitial, {1323, 735})},
    DocumentCase{"comma and blank", Frame("1323, 735"), With(kInitial, {1323, 735})},
    DocumentCase{"semicolon", Frame("1323;735"), With(kInitial, {1323, 735})},
    DocumentCase{"blank", Frame("1323 735"), With(kInitial, {1323, 735})},
    DocumentCase{"negative", Frame("-5,10"), With(kInitial, {-5, 10})},
    DocumentCase{"one number alone", Frame("1323"), With(kInitial, {1323, 0})},
    DocumentCase{"beyond 32 bits", Frame("4294967296,-4294967296"), With(kInitial, {2147483647, -2147483647 - 1})},
    DocumentCase{"two commas shift the rectangle",
                 Wrap("<miniRect value=\"1239,,144,1276,180\"/>"), WithMini({1239, 0, 144, 1276})},
    DocumentCase{"no keyword element leaves it empty",
                 Wrap("<clientName value=\"Corvanth\"/>"), WithNames(L"", L"Corvanth")}
), [](const ::testing::TestParamInfo<DocumentCase>& info) {
    std::string name;
    for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(ClientConfigDocumentResult, RejectedDocumentReadsFalseAndEmptyRootReadsTrue) {
    bool read = true;
    ExpectConfig(ReadDocument("<microClient><a value='x'/></microClient>", &read), kInitial);
    EXPECT_FALSE(read);
    ExpectConfig(ReadDocument("<microClient/>", &read), kInitial);
    EXPECT_TRUE(read);
}

// A document far larger than any real one is refused like a malformed one;
// one at the bound is read.
TEST(ClientConfigDocumentBytes, AreReadUpToTheBoundAndRefusedBeyondIt) {
    const std::string children = "<clientName value=\"Bounded\"/>\r\n";
    const std::string bare = Wrap(children);
    for (std::size_t size : {kMaxConfigDocumentSize, kMaxConfigDocumentSize + 1}) {
        // The padding is a comment, which the settings never see.
        const std::string document =
            Wrap("<!--" + std::string(size - bare.size() - 7, 'x') + "-->" + children);
        ASSERT_EQ(document.size(), size);
        CMarkup markup;
        LoadConfigDocumentBytes(markup, reinterpret_cast<const unsigned char*>(document.data()), document.size());
        ClientConfig config;
        const bool read = ReadClientConfig(markup, config);
        EXPECT_EQ(read, size <= kMaxConfigDocumentSize) << size << " bytes";
        EXPECT_EQ(config.clientName.Str(), size <= kMaxConfigDocumentSize ? L"Bounded" : L"") << size << " bytes";
    }
}

}  // namespace
