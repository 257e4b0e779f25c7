// The table of the shipped layouts' player-facing texts, which brand warns
// of, held to the layouts of skin/ and to the guide's table: a tooltip that
// a shipped layout gains, loses or changes fails here until the table (and
// the guide) say the same.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tools/BrandFolder.h"
#include "tools/FileAccess.h"
#include "tools/LayoutCheck.h"
#include "ui/readers/Markup.h"

#ifndef SKIN_DIR
#error "SKIN_DIR must name the shipped skin folder"
#endif
#ifndef OPERATORS_GUIDE_FILE
#error "OPERATORS_GUIDE_FILE must name docs/operators.md"
#endif

namespace {

std::string Narrow(const std::wstring& text) { return Utf8FromWide(text.c_str()); }

// One text as the test compares it: layout, control, attribute, text.
std::string Described(const std::wstring& layout, const std::wstring& control, const std::wstring& attribute,
                      const std::wstring& text) {
    return Narrow(layout) + " " + Narrow(control) + " " + Narrow(attribute) + "=" + Narrow(text);
}

bool LoadDocument(const std::string& utf8, CMarkup& document) {
    return document.LoadFromMem(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size(),
                                XMLFILE_ENCODING_UTF8);
}

TEST(ShippedLayoutTexts, TheTableHoldsExactlyThePlayerTextsOfTheShippedLayouts) {
    std::vector<ZipSource> entries;
    ASSERT_EQ(ReadSkinPackageEntries(SKIN_DIR, entries), std::vector<std::string>());
    std::vector<std::string> inLayouts;
    for (const LayoutDocumentFile& file : kLayoutDocuments) {
        for (const ZipSource& entry : entries) {
            if (entry.name != Narrow(file.name)) continue;
            CMarkup document;
            ASSERT_TRUE(document.LoadFromMem(entry.bytes.data(), entry.bytes.size(), XMLFILE_ENCODING_UTF8))
                << entry.name;
            for (const LayoutText& text : PlayerTextsOfLayout(document)) {
                inLayouts.push_back(Described(file.name, text.control, text.attribute, text.text));
            }
        }
    }
    std::vector<std::string> inTable;
    for (const ShippedLayoutText& text : kShippedLayoutTexts) {
        inTable.push_back(Described(text.layout, text.control, text.attribute, text.text));
    }
    EXPECT_EQ(inTable, inLayouts);
    // Every button of the shipped skin has one: eight of them.
    EXPECT_EQ(inLayouts.size(), 8u);
}

TEST(ShippedLayoutTexts, TheGuidesTextTableListsEachWithWhereItShows) {
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ReadRegularFile(OPERATORS_GUIDE_FILE, 1024 * 1024, bytes).IsRead());
    const std::string guide(bytes.begin(), bytes.end());
    for (const ShippedLayoutText& text : kShippedLayoutTexts) {
        const std::string row = "| `" + Narrow(text.layout) + "` | `" + Narrow(text.control) + "` | " +
                                Narrow(text.text);
        const std::size_t at = guide.find(row);
        ASSERT_NE(at, std::string::npos) << "the guide has no row " << row;
        const std::string line = guide.substr(at, guide.find('\n', at) - at);
        EXPECT_NE(line.find(text.shownAt), std::string::npos) << line << " does not say: " << text.shownAt;
    }
}

struct WarningCase {
    const char* label;
    const char* layout;
    std::vector<std::string> expected;
};

void PrintTo(const WarningCase& c, std::ostream* os) { *os << c.label; }

class ShippedLayoutTextWarning : public ::testing::TestWithParam<WarningCase> {};

TEST_P(ShippedLayoutTextWarning, NamesTheFileTheControlAndTheText) {
    CMarkup document;
    ASSERT_TRUE(LoadDocument(GetParam().layout, document));
    EXPECT_EQ(CheckShippedLayoutTexts(document, "f/x.xml"), GetParam().expected);
}

const char kTail[] = "; players see it there, and screen readers say it (give it one in the players' language)";

INSTANTIATE_TEST_SUITE_P(Layouts, ShippedLayoutTextWarning, ::testing::Values(
    WarningCase{"changed tooltips", "<Window><HorizontalLayout><Button name=\"minbtn\" tooltip=\"Minimise\"/>"
                "<Button name=\"closebtn\" tooltip=\"Close\"/></HorizontalLayout></Window>", {}},
    WarningCase{"a kept tooltip among changed ones",
                "<Window><HorizontalLayout><Button name=\"minbtn\" tooltip=\"Minimise\"/>"
                "<Button name=\"closebtn\" tooltip=\"关闭\"/></HorizontalLayout></Window>",
                {std::string("f/x.xml: the Button \"closebtn\" still has the shipped tooltip \"关闭\"") + kTail}},
    WarningCase{"a shipped text on another control, and on an unnamed one",
                "<Window><VerticalLayout><Label name=\"title\" text=\"客服\"/><Button tooltip=\"刷新\"/>"
                "</VerticalLayout></Window>",
                {std::string("f/x.xml: the Label \"title\" still has the shipped text \"客服\"") + kTail,
                 std::string("f/x.xml: an unnamed Button still has the shipped tooltip \"刷新\"") + kTail}},
    WarningCase{"only the controls the builder makes",
                "<Window><Unknown><Button name=\"closebtn\" tooltip=\"关闭\"/></Unknown>"
                "<HorizontalLayout><Button name=\"minbtn\" tooltip=\"\"/></HorizontalLayout></Window>", {}}
), [](const ::testing::TestParamInfo<WarningCase>& info) {
    std::string name;
    for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

}  // namespace
