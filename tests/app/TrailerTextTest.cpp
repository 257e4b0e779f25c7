#include "app/TrailerText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SplitCase {
    const char* text;
    std::vector<std::string> pieces;
};

class SplitTextTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTextTest, KeepsNonEmptyPiecesInOrder) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(SplitText(c.text, "|"), c.pieces) << "text: \"" << c.text << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    AtBar, SplitTextTest,
    ::testing::Values(SplitCase{"a|b", {"a", "b"}},
                      SplitCase{"a||b", {"a", "b"}},
                      SplitCase{"|a", {"a"}},
                      SplitCase{"a|", {"a"}},
                      SplitCase{"|", {}},
                      SplitCase{"||", {}},
                      SplitCase{"a|b|c||d", {"a", "b", "c", "d"}},
                      SplitCase{"", {}},
                      SplitCase{"ab", {"ab"}},
                      SplitCase{"http://login.example/client/login|http://www.example/ServiceCenter",
                                {"http://login.example/client/login", "http://www.example/ServiceCenter"}}));

TEST(SplitText, CutsAtEveryCharacterOfTheSeparators) {
    EXPECT_EQ(SplitText("a,b;c", ",;"), (std::vector<std::string>{"a", "b", "c"}));
    // With no separator characters nothing can be cut, so the whole text comes back as one piece,
    // bar included.
    EXPECT_EQ(SplitText("a|b", ""), (std::vector<std::string>{"a|b"}));
}

struct FieldCase {
    const char* name;
    std::vector<unsigned char> field;
    std::string text;
};

std::vector<unsigned char> Bytes(const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
}

// Pads the text with zeros up to size; a text longer than size would be cut instead. An empty text
// gives a field of zeros throughout.
std::vector<unsigned char> FieldOf(const std::string& text, std::size_t size) {
    std::vector<unsigned char> field = Bytes(text);
    field.resize(size, 0);
    return field;
}

TEST(TrailerTextFromField, TakesTheBytesBeforeTheFirstZero) {
    // Literals with a zero inside pass their length explicitly, 9 for "a|b\0xyz\0q", because
    // building a string from the bare literal would stop at the first zero and lose the bytes
    // behind it.
    const std::vector<FieldCase> cases = {
        {"text then zeros", FieldOf("a|b", kTrailerFieldSize), "a|b"},
        {"bytes behind the zero ignored", Bytes(std::string("a|b\0xyz\0q", 9)), "a|b"},
        {"zero first", FieldOf("", kTrailerFieldSize), ""},
        {"high bytes kept", Bytes(std::string("\xB5\xC7|\xFF\0", 5)), "\xB5\xC7|\xFF"},
        {"no zero in a full field", Bytes(std::string(kTrailerFieldSize, 'x')), std::string(kTrailerFieldSize, 'x')},
        {"no zero in a short field", Bytes("abc"), "abc"},
        {"empty field", {}, ""},
    };
    for (const FieldCase& c : cases) {
        // An exact-size copy, so a read past the field shows up under the sanitizers.
        const std::vector<unsigned char> field(c.field);
        EXPECT_EQ(TrailerTextFromField(field.data(), field.size()), c.text) << c.name;
    }
}

// One reading for the program and the tools: what the program takes does
// not depend on the tool's form, which only the tools ask about.
TEST(ReadTrailerField, GivesWhatTheProgramTakesAndWhetherTheToolWroteIt) {
    struct Case {
        const char* name;
        std::vector<unsigned char> field;
        std::string login;
        std::string service;
        bool inToolsForm;
    };
    const Case cases[] = {
        {"the tool's form", FieldOf("http://a/l|http://b/s", kTrailerFieldSize), "http://a/l", "http://b/s", true},
        {"an empty first piece", FieldOf("|http://x/|http://y/", kTrailerFieldSize), "http://x/", "http://y/", false},
        {"three pieces", FieldOf("a|b|c", kTrailerFieldSize), "a", "b", false},
        {"two bars together", FieldOf("a||b", kTrailerFieldSize), "a", "b", false},
        {"one piece", FieldOf("a|", kTrailerFieldSize), "a", "", false},
        {"no bar", FieldOf("http://a/l", kTrailerFieldSize), "", "", false},
        {"nothing", FieldOf("", kTrailerFieldSize), "", "", false},
        {"no zero byte in the field", Bytes("a|" + std::string(kTrailerFieldSize - 2, 'b')), "a",
         std::string(kTrailerFieldSize - 2, 'b'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TrailerReading reading = ReadTrailerField(c.field.data(), c.field.size());
        EXPECT_EQ(reading.loginPiece, c.login);
        EXPECT_EQ(reading.servicePiece, c.service);
        EXPECT_EQ(reading.inToolsForm, c.inToolsForm);
        EXPECT_EQ(reading.text, TrailerTextFromField(c.field.data(), c.field.size()));
    }
}

TEST(TrailerTextFromField, StopsAtTheGivenSize) {
    // The 300 bytes hold no zero, so the size argument alone has to end the read.
    // kTrailerFieldSize must not exceed 300, or the test itself would read past its buffer.
    const std::string bytes = std::string(300, 'y');
    const auto* field = reinterpret_cast<const unsigned char*>(bytes.data());
    EXPECT_EQ(TrailerTextFromField(field, kTrailerFieldSize).size(), kTrailerFieldSize);
    EXPECT_EQ(TrailerTextFromField(nullptr, kTrailerFieldSize), "");
}

}  // namespace
