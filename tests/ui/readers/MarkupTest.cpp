/*
 * Pins down what CMarkup accepts, what it refuses and how its nodes answer. A table of small
 * documents runs through one parameterised test that loads each and checks the root or its first
 * child. A fixture with a small layout covers walking the tree, looking up attributes and reading
 * text. The remaining tests cover error positions, encodings, reloading, releasing and very deep
 * nesting. Nodes are read through the CMarkup they came from, so the tests keep that object alive
 * while they use them.
 */
#include "ui/readers/Markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kBom = "\xEF\xBB\xBF";

// Holds a declaration, comments before, inside and after the root, and an element that is
// commented out and must not show up in the tree. Inside microClient there are four line ends,
// which become the root's own text.
const std::string kConfigBody =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<!-- build settings -->\r\n"
    "<microClient>\r\n"
    "<loginFrameSize value=\"1323,735\"/>\r\n"
    "<!-- <notAnElement value=\"x\"/> -->\r\n"
    "<clientName value=\"Corvanth\"/>\r\n"
    "</microClient>\r\n"
    "<!-- end -->\r\n";

// Leaves the Button tag open so that a caller can close it or add something malformed first. A
// count of 2 gives <Window><Button a0="v0" a1="v1", each name and value carrying its index.
std::string OpenButtonWithAttributes(int count) {
    std::string document = "<Window><Button";
    for (int i = 0; i < count; ++i) {
        document += " a" + std::to_string(i) + "=\"v" + std::to_string(i) + "\"";
    }
    return document;
}

std::string ElementWithAttributes(int count) { return OpenButtonWithAttributes(count) + "/></Window>"; }

// Passes the length along with the bytes, so zero bytes inside a document reach the parser. Tests
// that hand in a literal go on reading the markup after the temporary string is gone, so they rely
// on CMarkup not pointing into these bytes.
bool Load(CMarkup& markup, const std::string& bytes, int encoding = XMLFILE_ENCODING_UTF8) {
    return markup.LoadFromMem(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                              encoding);
}

// One line per element: depth, name, attributes and value, so that two
// trees compare as texts.
void DumpTree(const CMarkupNode& node, int depth, std::wstring& out) {
    // Siblings are walked in this loop and only children recurse, so the stack grows with nesting
    // and not with width. That suits small documents, not the very deep one further down.
    for (CMarkupNode n = node; n.IsValid(); n = n.GetSibling()) {
        out += std::wstring(static_cast<std::size_t>(depth), L' ') + n.GetName();
        for (int i = 0; i < n.GetAttributeCount(); ++i) {
            out += L" [";
            out += n.GetAttributeName(i);
            out += L"=";
            out += n.GetAttributeValue(i);
            out += L"]";
        }
        out += L" {";
        out += n.GetValue();
        out += L"}\n";
        // A node without children gives an invalid child, whose loop does not run, and this ends
        // the recursion.
        DumpTree(n.GetChild(), depth + 1, out);
    }
}

std::wstring DumpDocument(const CMarkup& markup) {
    std::wstring out;
    DumpTree(markup.GetRoot(), 0, out);
    return out;
}

// One document and what is expected of it. Rejected documents leave the pointers null and the
// count at -1, since there is no tree to compare.
struct DocumentCase {
    const char* label;
    std::string bytes;
    bool valid;
    const wchar_t* rootName;
    // The element whose first attribute is checked: the root's first child
    // when childName is given, otherwise the root.
    const wchar_t* childName;
    // When null, no attribute is compared. Otherwise it must name the first attribute of the
    // checked element, because the test also reads it by index 0.
    const wchar_t* attributeName;
    const wchar_t* attributeValue;
    int attributeCount;  // -1: not checked
};

// Accepted documents come first, rejected ones after. Texts with a zero byte are built with an
// explicit length, 7 for the one that ends after <a/> and 5 for the one cut inside a tag, as the
// plain constructor would stop at the zero. Each byte of a bad UTF-8 sequence becomes one U+FFFD,
// so C0 AF gives two and ED A0 80 gives three. Attributes past the 64th are dropped but must still
// be well formed. In <!--> the hyphens that open the comment may not also close it.
std::vector<DocumentCase> DocumentCases() {
    return {
        {"EmptyElement", "<a/>", true, L"a", nullptr, nullptr, nullptr, 0},
        {"StartAndEndTag", "<a></a>", true, L"a", nullptr, nullptr, nullptr, 0},
        {"ConfigWithDeclarationAndComments", kConfigBody, true, L"microClient", L"loginFrameSize",
         L"value", L"1323,735", 1},
        {"ConfigWithBom", kBom + kConfigBody, true, L"microClient", L"loginFrameSize", L"value",
         L"1323,735", 1},
        {"FiveEntities", "<a v=\"&amp;&lt;&gt;&quot;&apos;\"/>", true, L"a", nullptr, L"v",
         L"&<>\"'", 1},
        {"OtherAmpersandsLiteral", "<a v=\"a&b &amp c &#65; &unknown; &\"/>", true, L"a", nullptr,
         L"v", L"a&b &amp c &#65; &unknown; &", 1},
        {"ApostropheEntitiesInImage",
         "<Window><Button name=\"minbtn\" normalimage=\"file=&apos;a.png&apos;\"/></Window>", true,
         L"Window", L"Button", L"name", L"minbtn", 2},
        {"BlanksInValueKept", "<a v=\"  file  \t mask \r\n\"/>", true, L"a", nullptr, L"v",
         L"  file  \t mask \r\n", 1},
        {"BlanksAroundEquals", "<a v \t=\r\n \"1\" />", true, L"a", nullptr, L"v", L"1", 1},
        {"NameCharacters", "<ns:Win_1 x:y_2=\"v\"></ns:Win_1 >", true, L"ns:Win_1", nullptr,
         L"x:y_2", L"v", 1},
        {"ChineseValue", "<Window><Font name=\"\xE6\x96\xB0\xE5\xAE\x8B\xE4\xBD\x93\" size=\"15\"/></Window>",
         true, L"Window", L"Font", L"name", L"\x65b0\x5b8b\x4f53", 2},
        {"ChineseElementName", "<\xE6\x96\xB0 v=\"1\"/>", true, L"\x65b0", nullptr, L"v", L"1", 1},
        {"SupplementaryCharacterAsSurrogates", "<a v=\"\xF0\x9F\x98\x80\"/>", true, L"a", nullptr,
         L"v", L"\xd83d\xde00", 1},
        {"InvalidUtf8Replaced", "<a v=\"\xFF\xC3\"/>", true, L"a", nullptr, L"v", L"\xfffd\xfffd", 1},
        {"OverlongAndSurrogateUtf8Replaced", "<a v=\"\xC0\xAF|\xED\xA0\x80\"/>", true, L"a", nullptr,
         L"v", L"\xfffd\xfffd|\xfffd\xfffd\xfffd", 1},
        {"TextBetweenElements", "<a>hello<b x=\"1\"/>world</a>", true, L"a", L"b", L"x", L"1", 1},
        {"BlanksAndCommentsAfterRoot", "<a/> \r\n\t<!-- x --> <?pi?>\r\n", true, L"a", nullptr,
         nullptr, nullptr, 0},
        {"Attributes64AllSeen", ElementWithAttributes(64), true, L"Window", L"Button", L"a0", L"v0",
         64},
        {"Attributes65LastIgnored", ElementWithAttributes(65), true, L"Window", L"Button", L"a0",
         L"v0", 64},
        {"NullEndsTheText", std::string("<a/>\0<b", 7), true, L"a", nullptr, nullptr, nullptr, 0},

        {"EmptyInput", "", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"OnlyBom", kBom, false, nullptr, nullptr, nullptr, nullptr, -1},
        {"OnlyBlanks", " \r\n\t", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"DeclarationWithoutRoot", "<?xml version=\"1.0\"?><!-- x -->", false, nullptr, nullptr,
         nullptr, nullptr, -1},
        {"SingleQuotedValue", "<a v='1'/>", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"SingleQuotedValueDeepInside",
         "<microClient><loginFrameSize value=\"1,2\"/><clientName value='x'/></microClient>", false,
         nullptr, nullptr, nullptr, nullptr, -1},
        {"UnquotedValue", "<a v=1/>", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"AttributeWithoutValue", "<a v/>", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"AttributesNotSeparated", "<a x=\"1\"y=\"2\"/>", false, nullptr, nullptr, nullptr, nullptr,
         -1},
        {"IgnoredAttributeSingleQuoted", OpenButtonWithAttributes(65) + " z='1'/></Window>", false,
         nullptr, nullptr, nullptr, nullptr, -1},
        {"MismatchedEndTag", "<a><b></c></a>", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"EndTagDiffersInCase", "<Window></window>", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"EndTagPrefixOfName", "<Window></Win>", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"EndTagLongerThanName", "<Win></Window>", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"StrayEndTag", "</a>", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"TwoRoots", "<a/><b/>", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"TextAfterRoot", "<a/>x", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"TextBeforeRoot", "x<a/>", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"HyphenInName", "<a-b/>", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"BlankAfterLessThan", "< a/>", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"Doctype", "<!DOCTYPE a><a/>", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"CData", "<a><![CDATA[x]]></a>", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"NullInsideTag", std::string("<a\0/>", 5), false, nullptr, nullptr, nullptr, nullptr, -1},
        {"TruncatedInName", "<Wind", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"TruncatedAfterSlash", "<a/", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"TruncatedAfterEquals", "<a v=", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"TruncatedInValue", "<a v=\"1", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"TruncatedInContent", "<a><b/>", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"TruncatedInEndTag", "<a></a", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"TruncatedAfterEndTagOpen", "<a></", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"TruncatedComment", "<a/><!-- x --", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"CommentNotClosedByItsOpening", "<a/><!-->", false, nullptr, nullptr, nullptr, nullptr, -1},
        {"TruncatedDeclaration", "<?xml version=\"1.0\"", false, nullptr, nullptr, nullptr, nullptr,
         -1},
        {"TruncatedConfig", (kBom + kConfigBody).substr(0, 120), false, nullptr, nullptr, nullptr,
         nullptr, -1},
    };
}

class MarkupDocumentTest : public testing::TestWithParam<DocumentCase> {};

// Loads one case and compares the result, the state of the document and the tree. The first two
// checks are fatal, because the rest only makes sense once the outcome is the expected one.
TEST_P(MarkupDocumentTest, ParsesOrRejectsAsExpected) {
    const DocumentCase& c = GetParam();
    CMarkup markup;
    const bool loaded = Load(markup, c.bytes);
    ASSERT_EQ(c.valid, loaded) << "error: " << testing::PrintToString(std::wstring(markup.GetLastErrorMessage()));
    // IsValid has to agree with what the load returned, so callers may ask either.
    ASSERT_EQ(c.valid, markup.IsValid());
    const CMarkupNode root = markup.GetRoot();
    // A rejected document exposes no part of its tree and gives a reason. An accepted one leaves
    // the message empty.
    if (!c.valid) {
        EXPECT_FALSE(root.IsValid());
        EXPECT_STRNE(L"", markup.GetLastErrorMessage());
        return;
    }
    EXPECT_STREQ(L"", markup.GetLastErrorMessage());
    ASSERT_TRUE(root.IsValid());
    EXPECT_STREQ(c.rootName, root.GetName());
    // The root has neither parent nor sibling: a second element at the top level makes the whole
    // document fail.
    EXPECT_FALSE(root.GetParent().IsValid());
    EXPECT_FALSE(root.GetSibling().IsValid());

    CMarkupNode checked = root;
    if (c.childName != nullptr) {
        checked = root.GetChild();
        ASSERT_TRUE(checked.IsValid());
        EXPECT_STREQ(c.childName, checked.GetName());
    }
    if (c.attributeCount >= 0) {
        EXPECT_EQ(c.attributeCount, checked.GetAttributeCount());
    }
    if (c.attributeName != nullptr) {
        EXPECT_STREQ(c.attributeName, checked.GetAttributeName(0));
        EXPECT_STREQ(c.attributeValue, checked.GetAttributeValue(0));
        // Lookup by name has to give the same value as lookup by index.
        EXPECT_STREQ(c.attributeValue, checked.GetAttributeValue(c.attributeName));
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, MarkupDocumentTest, testing::ValuesIn(DocumentCases()),
                         [](const testing::TestParamInfo<DocumentCase>& info) {
                             // The label becomes part of the test name, so labels must be unique
                             // and made of letters and digits.
                             return std::string(info.param.label);
                         });

// The position counts characters from zero: <a/> takes characters 0 to 3, so an x right after it
// is at 4, and after ten blanks at 14. Only the end of the message is compared, which leaves its
// wording free to change.
TEST(MarkupTest, ErrorTellsTheCharacterWhereReadingStopped) {
    const struct {
        std::string bytes;
        const wchar_t* position;
    } cases[] = {
        {"x", L" at character 0"},
        {"<a/>x", L" at character 4"},
        {"<a/>" + std::string(10, ' ') + "x", L" at character 14"},
        {"<a/>" + std::string(1000, ' ') + "x", L" at character 1004"},
    };
    for (const auto& c : cases) {
        CMarkup markup;
        ASSERT_FALSE(Load(markup, c.bytes));
        const std::wstring error = markup.GetLastErrorMessage();
        const std::wstring position = c.position;
        // Without this check a message shorter than the position would make the subtraction below
        // wrap, and substr would throw instead of the test failing cleanly.
        ASSERT_GE(error.size(), position.size());
        EXPECT_EQ(error.substr(error.size() - position.size()), position) << testing::PrintToString(error);
    }
}

// Comparing dumps covers names, attributes, values and nesting at once, where single checks could
// miss a difference.
TEST(MarkupTest, ByteOrderMarkDoesNotChangeTheTree) {
    CMarkup withBom;
    CMarkup withoutBom;
    ASSERT_TRUE(Load(withBom, kBom + kConfigBody));
    ASSERT_TRUE(Load(withoutBom, kConfigBody));
    const std::wstring tree = DumpDocument(withoutBom);
    EXPECT_EQ(tree, DumpDocument(withBom));
    // The four line ends follow the microClient start tag, loginFrameSize, the inner comment and
    // clientName. The comment itself leaves no text and no element.
    EXPECT_EQ(L"microClient {\r\n\r\n\r\n\r\n}\n"
              L" loginFrameSize [value=1323,735] {}\n"
              L" clientName [value=Corvanth] {}\n",
              tree);
}

// Names start at a0, so index 63 is the 64th and last attribute kept. The next one is absent by
// index and by name, yet the document still loads.
TEST(MarkupTest, Attribute65IsNotSeenByNameOrIndex) {
    CMarkup markup;
    ASSERT_TRUE(Load(markup, ElementWithAttributes(65)));
    const CMarkupNode button = markup.GetRoot().GetChild();
    EXPECT_STREQ(L"a63", button.GetAttributeName(63));
    EXPECT_STREQ(L"v63", button.GetAttributeValue(L"a63"));
    EXPECT_STREQ(L"", button.GetAttributeName(64));
    EXPECT_FALSE(button.HasAttribute(L"a64"));
    EXPECT_STREQ(L"", button.GetAttributeValue(L"a64"));
}

// The second Button has text on both sides of a child and entities in its text and in an
// attribute. Line ends and indentation stand between the elements, so the walking tests also show
// that blanks do not become nodes.
const char kLayout[] =
    "<Window size=\"637,523\" caption=\"0,0,0,98\">\r\n"
    "  <Font name=\"x\" size=\"15\"/>\r\n"
    "  <Container>\r\n"
    "    <Button name=\"minbtn\"/>\r\n"
    "    <Button name=\"closebtn\" text=\"a &amp; b\">close &lt;x&gt;<Label/> now</Button>\r\n"
    "  </Container>\r\n"
    "</Window>";

class MarkupNavigationTest : public testing::Test {
protected:
    // A fatal failure here keeps GoogleTest from running the test body, so no test goes on with an
    // empty tree.
    void SetUp() override { ASSERT_TRUE(Load(m_markup, kLayout)) << "layout rejected"; }
    CMarkup m_markup;
};

// Goes down by first child, across by sibling and back up by parent, and checks that each
// direction ends in an invalid node instead of wrapping round or repeating.
TEST_F(MarkupNavigationTest, WalksChildrenSiblingsAndParents) {
    const CMarkupNode window = m_markup.GetRoot();
    EXPECT_TRUE(window.HasChildren());
    const CMarkupNode font = window.GetChild();
    EXPECT_STREQ(L"Font", font.GetName());
    EXPECT_FALSE(font.HasChildren());
    EXPECT_FALSE(font.GetChild().IsValid());
    const CMarkupNode container = font.GetSibling();
    EXPECT_STREQ(L"Container", container.GetName());
    EXPECT_FALSE(container.GetSibling().IsValid());

    const CMarkupNode minimise = container.GetChild();
    const CMarkupNode close = minimise.GetSibling();
    EXPECT_STREQ(L"minbtn", minimise.GetAttributeValue(L"name"));
    EXPECT_STREQ(L"closebtn", close.GetAttributeValue(L"name"));
    EXPECT_FALSE(close.GetSibling().IsValid());
    EXPECT_STREQ(L"Container", close.GetParent().GetName());
    EXPECT_STREQ(L"Window", close.GetParent().GetParent().GetName());
    EXPECT_FALSE(close.GetParent().GetParent().GetParent().IsValid());
    // Text stands before Label inside the button, but GetChild still gives Label, because text is
    // not a node of its own.
    EXPECT_STREQ(L"Label", close.GetChild().GetName());
}

// The lookup is case-sensitive and goes one level deep only. A null name matches nothing.
TEST_F(MarkupNavigationTest, FindsDirectChildByExactName) {
    const CMarkupNode window = m_markup.GetRoot();
    EXPECT_STREQ(L"Container", window.GetChild(L"Container").GetName());
    EXPECT_FALSE(window.GetChild(L"container").IsValid());
    EXPECT_FALSE(window.GetChild(L"Button").IsValid());  // a grandchild, not a child
    EXPECT_FALSE(window.GetChild(nullptr).IsValid());
    // Two children are called Button. The first in document order is returned.
    const CMarkupNode first = window.GetChild(L"Container").GetChild(L"Button");
    EXPECT_STREQ(L"minbtn", first.GetAttributeValue(L"name"));
}

TEST_F(MarkupNavigationTest, ReadsAttributesByIndexAndName) {
    const CMarkupNode window = m_markup.GetRoot();
    EXPECT_TRUE(window.HasAttributes());
    ASSERT_EQ(2, window.GetAttributeCount());
    EXPECT_STREQ(L"size", window.GetAttributeName(0));
    EXPECT_STREQ(L"637,523", window.GetAttributeValue(0));
    EXPECT_STREQ(L"caption", window.GetAttributeName(1));
    EXPECT_STREQ(L"0,0,0,98", window.GetAttributeValue(1));
    // 2 is the first index past the end, 64 lies past the most attributes an element keeps, and -1
    // would read before the first one if only the upper end were checked.
    for (int index : {2, 3, 64, -1}) {
        // Out-of-range reads give an empty text and not null, so callers can compare or copy the
        // result without a test of their own.
        ASSERT_NE(nullptr, window.GetAttributeName(index));
        ASSERT_NE(nullptr, window.GetAttributeValue(index));
        EXPECT_STREQ(L"", window.GetAttributeName(index)) << index;
        EXPECT_STREQ(L"", window.GetAttributeValue(index)) << index;
    }
    EXPECT_TRUE(window.HasAttribute(L"caption"));
    EXPECT_FALSE(window.HasAttribute(L"Caption"));
    EXPECT_FALSE(window.HasAttribute(nullptr));
    // The name sizebox starts with the existing size, so a lookup that compared only the shorter
    // length would wrongly return 637,523.
    EXPECT_STREQ(L"", window.GetAttributeValue(L"sizebox"));

    const CMarkupNode container = window.GetChild(L"Container");
    EXPECT_FALSE(container.HasAttributes());
    EXPECT_STREQ(L"", container.GetAttributeName(0));
    EXPECT_STREQ(L"", container.GetAttributeValue(0));
}

// The bounded form returns whether the attribute exists, not whether it fitted. A capacity of 5
// leaves room for four characters of 637,523 and the closing zero, and the result is still true.
TEST_F(MarkupNavigationTest, CopiesAttributeIntoBoundedBuffer) {
    const CMarkupNode window = m_markup.GetRoot();
    // Filled with marks so that the closing zero can only come from the call.
    wchar_t buffer[5] = {L'#', L'#', L'#', L'#', L'#'};
    EXPECT_TRUE(window.GetAttributeValue(L"size", buffer, 5));
    EXPECT_STREQ(L"637,", buffer);  // cut to capacity - 1, terminated
    wchar_t big[32];
    EXPECT_TRUE(window.GetAttributeValue(L"caption", big, 32));
    EXPECT_STREQ(L"0,0,0,98", big);
    // A missing attribute empties the buffer, so the caption copied just before does not stay
    // behind as if it were the answer.
    EXPECT_FALSE(window.GetAttributeValue(L"missing", big, 32));
    EXPECT_STREQ(L"", big);
    // With a capacity of 0 there is no room even for the closing zero, so nothing may be written,
    // though the attribute is still reported as found.
    wchar_t untouched = L'#';
    EXPECT_TRUE(window.GetAttributeValue(L"size", &untouched, 0));
    EXPECT_EQ(L'#', untouched);
}

// The text before Label, close <x>, and the text after it, now with its leading blank, are joined
// without anything between them. Entities are decoded in text just as in attributes.
TEST_F(MarkupNavigationTest, ValueJoinsOwnTextWithEntitiesDecoded) {
    // Reaches the second button by position, since a lookup by the name Button would stop at the
    // first.
    const CMarkupNode close = m_markup.GetRoot().GetChild(L"Container").GetChild().GetSibling();
    EXPECT_STREQ(L"close <x> now", close.GetValue());
    EXPECT_STREQ(L"a & b", close.GetAttributeValue(L"text"));
    EXPECT_STREQ(L"", close.GetChild().GetValue());
}

TEST(MarkupTest, InvalidNodeAnswersEmptyEverywhere) {
    CMarkup empty;
    // Covers both ways to get an invalid node: one made by default, with no document behind it,
    // and the root of a document that was never loaded. Either can be chained through further
    // calls without a check at each step.
    for (const CMarkupNode& node : {CMarkupNode(), empty.GetRoot()}) {
        EXPECT_FALSE(node.IsValid());
        EXPECT_FALSE(node.GetParent().IsValid());
        EXPECT_FALSE(node.GetSibling().IsValid());
        EXPECT_FALSE(node.GetChild().IsValid());
        EXPECT_FALSE(node.GetChild(L"a").IsValid());
        EXPECT_FALSE(node.HasChildren());
        EXPECT_STREQ(L"", node.GetName());
        EXPECT_STREQ(L"", node.GetValue());
        EXPECT_FALSE(node.HasAttributes());
        EXPECT_EQ(0, node.GetAttributeCount());
        EXPECT_STREQ(L"", node.GetAttributeName(0));
        EXPECT_STREQ(L"", node.GetAttributeValue(0));
        EXPECT_STREQ(L"", node.GetAttributeValue(L"a"));
        // The mark in front shows that a failed copy empties the buffer here too.
        wchar_t buffer[4] = {L'#', 0, 0, 0};
        EXPECT_FALSE(node.GetAttributeValue(L"a", buffer, 4));
        EXPECT_STREQ(L"", buffer);
        EXPECT_FALSE(node.HasAttribute(L"a"));
    }
}

// The second text breaks only at its inner element, after the root tag has been read, so a
// half-built tree has to be dropped along with the old one.
TEST(MarkupTest, RejectedReloadLeavesNothingOfThePreviousDocument) {
    CMarkup markup;
    ASSERT_TRUE(Load(markup, kConfigBody));
    const CMarkupNode oldChild = markup.GetRoot().GetChild();
    EXPECT_FALSE(Load(markup, "<microClient><clientName value='x'/></microClient>"));
    EXPECT_FALSE(markup.IsValid());
    EXPECT_FALSE(markup.GetRoot().IsValid());
    // This node was taken from the first document. It must turn invalid instead of showing old
    // data or whatever the new load left in its place.
    EXPECT_FALSE(oldChild.IsValid());
    EXPECT_STREQ(L"", oldChild.GetName());
}

TEST(MarkupTest, ReleaseEmptiesTheDocument) {
    CMarkup markup;
    ASSERT_TRUE(Load(markup, "<a x=\"1\"/>"));
    markup.Release();
    EXPECT_FALSE(markup.IsValid());
    EXPECT_FALSE(markup.GetRoot().IsValid());
}

// The wide form takes no length and reads up to the closing zero. A null pointer and an element
// left open both fail by return value.
TEST(MarkupTest, LoadsWideText) {
    CMarkup markup;
    ASSERT_TRUE(markup.Load(L"<Window><Label text=\"\x5ba2\x670d &amp;\"/></Window>"));
    EXPECT_STREQ(L"\x5ba2\x670d &", markup.GetRoot().GetChild().GetAttributeValue(L"text"));
    EXPECT_FALSE(markup.Load(nullptr));
    EXPECT_FALSE(markup.Load(L"<a>"));
}

TEST(MarkupTest, ReadsOtherEncodings) {
    CMarkup markup;
    // UTF-16 little endian with its byte-order mark: <a v="<U+65B0>"/>
    const std::string utf16("\xFF\xFE<\0a\0 \0v\0=\0\"\0\xB0\x65\"\0/\0>\0", 22);
    // The length of 22 is the two bytes of the mark plus ten characters of two bytes each. It has
    // to be given because every second byte of the plain letters is zero. B0 65 is U+65B0 with the
    // low byte first.
    ASSERT_TRUE(Load(markup, utf16, XMLFILE_ENCODING_UNICODE));
    EXPECT_STREQ(L"\x65b0", markup.GetRoot().GetAttributeValue(L"v"));

    // E9 followed by a quote is not valid UTF-8, so getting U+00E9 back shows that the encoding
    // argument is obeyed.
    ASSERT_TRUE(Load(markup, "<a v=\"caf\xE9\"/>", XMLFILE_ENCODING_ASNI));
    EXPECT_STREQ(L"caf\xe9", markup.GetRoot().GetAttributeValue(L"v"));

    // The text alone would load, so it is the unknown encoding value that is refused, and the
    // document from the load above is gone afterwards.
    EXPECT_FALSE(Load(markup, "<a/>", 7));
    EXPECT_FALSE(markup.IsValid());
}

// A null pointer is refused whatever the size, including zero.
TEST(MarkupTest, NullBytesWithSizeAreRejected) {
    CMarkup markup;
    EXPECT_FALSE(markup.LoadFromMem(nullptr, 4));
    EXPECT_FALSE(markup.LoadFromMem(nullptr, 0));
}

// A parser that called itself for each level could run out of stack at 200000 levels. The levels
// are counted with a loop over GetChild for the same reason.
TEST(MarkupTest, DeepNestingNeedsNoRecursion) {
    const int depth = 200000;
    std::string document;
    for (int i = 0; i < depth; ++i) document += "<a>";
    for (int i = 0; i < depth; ++i) document += "</a>";
    CMarkup markup;
    ASSERT_TRUE(Load(markup, document));
    int levels = 0;
    for (CMarkupNode n = markup.GetRoot(); n.IsValid(); n = n.GetChild()) ++levels;
    EXPECT_EQ(depth, levels);
    // Dropping the last > breaks only the outermost end tag, so the failure comes when nearly the
    // whole tree has been built, and discarding that tree must cope with the depth as well.
    EXPECT_FALSE(Load(markup, document.substr(0, document.size() - 1)));
}

}  // namespace
