#include "app/ClientConfig.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cwchar>
#include <string>

#include "app/ConfigSettings.h"
#include "skin/resource.h"
#include "ui/readers/Markup.h"
#include "ui/PaintManagerUI.h"

namespace {

// The part of ClientConfig that ExpectConfig compares. The player-facing texts and singleInstance
// are not in it, so a case that concerns them needs its own expectation.
struct ExpectedConfig {
    std::wstring keyword;
    std::wstring name;
    RECT closeRect;
    RECT miniRect;
    RECT webRect;
    SIZE frameSize;
};

// What a fresh ClientConfig holds, and so also what must remain when a document is refused or none
// of its elements count.
const ExpectedConfig kInitial = {L"", L"", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0}};

// Expected both from the embedded resource and from kShippedChildren. A change to the shipped
// document has to be made here and in kShippedChildren too, or one of the two tests fails.
const ExpectedConfig kShipped = {L"client=pc", L"Corvanth", {1284, 144, 1321, 180},
                                 {1239, 144, 1276, 180}, {704, 185, 1323, 660}, {1323, 735}};

// The base comes in by value, so the shared constant it is copied from stays unchanged.
ExpectedConfig With(ExpectedConfig base, SIZE frame) {
    base.frameSize = frame;
    return base;
}

// Uses EXPECT throughout, so one run reports every differing field; the rectangle's name is added
// because the comparisons in the loop look alike in the output.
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

// Hands back the configuration even when reading failed, so that a test can check that a refused
// document changed nothing. The outcome itself is stored only for a caller that passes read.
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
    // Windows compares resource type names without regard to case, so "xml" finds the type that
    // the script names "XML". The assertion stops here because the rest of the test would only
    // repeat the failure less clearly.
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
    // 4242 is none of the ids in skin/resource.h; an id added there must not take this number.
    LoadConfigDocument(document, 4242);
    EXPECT_FALSE(document.IsValid());
    ClientConfig config;
    EXPECT_FALSE(ReadClientConfig(document, config));
    ExpectConfig(config, kInitial);
}

// The label also becomes the test's name, where every character other than a letter or digit turns
// into "_". Two labels must therefore differ in more than their punctuation.
struct DocumentCase {
    const char* label;
    std::string document;
    ExpectedConfig expected;
};

// GoogleTest finds this by its name and argument types and prints the label instead of the bytes
// of the struct.
void PrintTo(const DocumentCase& c, std::ostream* os) { *os << c.label; }

// Puts a UTF-8 byte order mark and an XML declaration before the root, so the cases also show that
// both are accepted. The children are inserted as they stand and must already be escaped.
std::string Wrap(const std::string& children, const std::string& root = "microClient") {
    return "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<" + root + ">\r\n" + children +
           "</" + root + ">\r\n";
}

// Holds a loginURL element, which has no counterpart in kShipped, and no text or singleInstance
// element. Cases can therefore append those without meeting an earlier one.
const std::string kShippedChildren =
    "<loginFrameSize value=\"1323,735\"/>\r\n"
    "<loginWebRect value=\"704,185,1323,660\"/>\r\n"
    "<miniRect value=\"1239,144,1276,180\"/>\r\n"
    "<closeRect value=\"1284,144,1321,180\"/>\r\n"
    "<loginURL value=\"http://www.example.com/game/kvlm/pc.phtml\"/>\r\n"
    "<playGamekeyWord value=\"client=pc\"/>\r\n"
    "<clientName value=\"Corvanth\"/>\r\n";

// The value goes in unescaped, which suits the numbers and separators the cases pass.
std::string Frame(const std::string& value) { return Wrap("<loginFrameSize value=\"" + value + "\"/>"); }

class ClientConfigDocument : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(ClientConfigDocument, ReadsWhatTheRulesAllow) {
    // The whole configuration is compared, so a case also fails when its document changes a field
    // it should leave alone.
    ExpectConfig(ReadDocument(GetParam().document), GetParam().expected);
}

ExpectedConfig WithMini(RECT mini) {
    ExpectedConfig e = kInitial;
    e.miniRect = mini;
    return e;
}

// Both names are always given; an empty string stands for the one that the document should leave
// unset.
ExpectedConfig WithNames(const wchar_t* keyword, const wchar_t* name) {
    ExpectedConfig e = kInitial;
    e.keyword = keyword;
    e.name = name;
    return e;
}

// In "1239,,144,1276,180" the empty place counts as 0 and pushes the rest along: left 1239, top 0,
// right 144, bottom 1276, and 180 is left over. The 32-bit case expects the nearest limit, where
// cutting off the upper bits of 4294967296 would give 0. The lowest value is written as
// -2147483647 - 1 because 2147483648 alone does not fit a 32-bit int.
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
    // GoogleTest accepts only letters, digits and underscores in these names, so "comma and blank"
    // becomes "comma_and_blank". The cast is needed because isalnum is undefined for negative char
    // values.
    for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

// ---- The player-facing texts and the single-instance switch ----

struct TextCase {
    const char* label;
    std::string children;
    ConfigText text;
    // Null: the shipped text (for the window title, the place's default).
    const wchar_t* expected;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.label; }

// Unlike either shipped window title, so a fallback to the caller's default cannot be mistaken for
// one of them.
const wchar_t kPlaceDefault[] = L"place default";

// The window title has no single shipped text: the caller of WindowTitle supplies the default. The
// other texts fall back by themselves inside Text.
std::wstring ShownText(const ClientConfig& config, ConfigText text) {
    return text == ConfigText::WindowTitle ? config.WindowTitle(kPlaceDefault) : config.Text(text);
}

// Must branch the same way as ShownText. It takes the shipped text from the settings table, so a
// wrong text in that table goes unnoticed here; the literals in
// TheShippedDocumentGivesNoTextAndLeavesOneInstanceOff catch it.
std::wstring ShippedOrDefault(ConfigText text) {
    return text == ConfigText::WindowTitle ? kPlaceDefault : ConfigTextSettingOf(text).shippedText;
}

// Escapes nothing: a value with "&" or "<" has to arrive as entities, and a double quote would end
// the attribute early.
std::string TextElement(const char* name, const std::string& value) {
    return std::string("<") + name + " value=\"" + value + "\"/>";
}

class ClientConfigText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ClientConfigText, ShowsTheDocumentsTextOnlyWhenItCanBeShown) {
    const ClientConfig config = ReadDocument(Wrap(kShippedChildren + GetParam().children));
    const wchar_t* expected = GetParam().expected;
    EXPECT_EQ(ShownText(config, GetParam().text), expected != nullptr ? expected : ShippedOrDefault(GetParam().text));
    // GivenText must be null exactly when the fallback is expected. This shows where the text came
    // from, which the comparison above cannot do if the document happens to give the shipped
    // wording.
    EXPECT_EQ(config.GivenText(GetParam().text) == nullptr, expected == nullptr);
}

const std::string k255(255, 'x');
// TextCase keeps only a pointer to the expected text, so this string and kAstral127Wide stand at
// namespace scope, where they outlive the cases.
const std::wstring k255Wide(255, L'x');
// U+1F525, two UTF-16 units.
const std::string kAstral = "\xF0\x9F\x94\xA5";
std::string Repeated(const std::string& text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) repeated += text;
    return repeated;
}
// 127 characters of two units each make 254, and the "x" that a case adds makes 255, exactly the
// bound. In UTF-8 the same text takes 509 bytes, so a bound that counted bytes would refuse it.
const std::string kAstral127 = Repeated(kAstral, 127);
// With the 16-bit wchar_t of Windows each literal adds a surrogate pair, so the finished string is
// 255 units long.
const std::wstring kAstral127Wide = [] {
    std::wstring text;
    for (int i = 0; i < 127; ++i) text += L"\U0001F525";
    return text + L"x";
}();

// The lengths 255 and 256 enclose the bound from both sides, in plain letters and in surrogate
// pairs. The percent case expects "%s" and "%n" to come through as ordinary characters. In the
// last case an empty second element also discards the valid "first", so the later element decides
// even when its text cannot be shown.
INSTANTIATE_TEST_SUITE_P(Texts, ClientConfigText, ::testing::Values(
    TextCase{"title missing", "", ConfigText::WindowTitle, nullptr},
    TextCase{"question missing", "", ConfigText::ExitQuestion, nullptr},
    TextCase{"failure caption missing", "", ConfigText::LayoutFailureCaption, nullptr},
    TextCase{"title given", TextElement("windowTitle", "Ember Coast"), ConfigText::WindowTitle, L"Ember Coast"},
    TextCase{"question given", TextElement("exitQuestion", "Quit?"), ConfigText::ExitQuestion, L"Quit?"},
    TextCase{"caption given", TextElement("exitCaption", "Ember"), ConfigText::ExitCaption, L"Ember"},
    TextCase{"show command given", TextElement("trayShowCommand", "Show"), ConfigText::TrayShowCommand, L"Show"},
    TextCase{"exit command given", TextElement("trayExitCommand", "Quit"), ConfigText::TrayExitCommand, L"Quit"},
    TextCase{"failure text given", TextElement("layoutFailureText", "Broken"), ConfigText::LayoutFailureText,
             L"Broken"},
    TextCase{"failure caption given", TextElement("layoutFailureCaption", "Ember"), ConfigText::LayoutFailureCaption,
             L"Ember"},
    TextCase{"missing file text given", TextElement("missingFileText", "No file: "), ConfigText::MissingFileText,
             L"No file: "},
    TextCase{"missing file caption given", TextElement("missingFileCaption", "Ember"), ConfigText::MissingFileCaption,
             L"Ember"},
    TextCase{"empty falls back", TextElement("exitQuestion", ""), ConfigText::ExitQuestion, nullptr},
    TextCase{"empty title falls back", TextElement("windowTitle", ""), ConfigText::WindowTitle, nullptr},
    TextCase{"the bound itself is shown", TextElement("windowTitle", k255), ConfigText::WindowTitle,
             k255Wide.c_str()},
    TextCase{"one past the bound falls back", TextElement("windowTitle", k255 + "x"), ConfigText::WindowTitle, nullptr},
    TextCase{"far past the bound falls back", TextElement("exitCaption", std::string(5000, 'y')),
             ConfigText::ExitCaption, nullptr},
    TextCase{"entities decoded, percent kept", TextElement("exitQuestion", "&lt;100%&gt; &amp; %s %n"),
             ConfigText::ExitQuestion, L"<100%> & %s %n"},
    TextCase{"any Unicode, beyond the basic plane too",
             TextElement("trayExitCommand", "\xE9\x80\x80\xE5\x87\xBA \xF0\x9F\x94\xA5 Quitter"),
             ConfigText::TrayExitCommand, L"\u9000\u51FA \U0001F525 Quitter"},
    TextCase{"the bound counts UTF-16 units: 127 characters beyond the basic plane and one more",
             TextElement("exitCaption", kAstral127 + "x"), ConfigText::ExitCaption, kAstral127Wide.c_str()},
    TextCase{"128 characters beyond the basic plane are 256 units", TextElement("exitCaption", kAstral127 + kAstral),
             ConfigText::ExitCaption, nullptr},
    TextCase{"names differing in case are skipped", TextElement("WindowTitle", "x") + TextElement("exitquestion", "y"),
             ConfigText::WindowTitle, nullptr},
    TextCase{"the later of two wins", TextElement("exitCaption", "first") + TextElement("exitCaption", "second"),
             ConfigText::ExitCaption, L"second"},
    TextCase{"a later text that cannot be shown leaves the shipped one",
             TextElement("exitCaption", "first") + TextElement("exitCaption", ""), ConfigText::ExitCaption, nullptr}
), [](const ::testing::TestParamInfo<TextCase>& info) {
    // The same naming rule as for the document cases, so these labels too must stay distinct once
    // punctuation and blanks have become "_".
    std::string name;
    for (const char* p = info.param.label; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST(ClientConfigText, EachTextIsItsOwnSetting) {
    std::string children;
    // Each setting gets a value made from its own name, so two settings mixed up would show the
    // wrong one. Copying wchar_t to char one by one works only while the element names are plain
    // ASCII.
    for (const ConfigTextSetting& setting : kConfigTextSettings) children += TextElement(
        std::string(setting.name, setting.name + std::wcslen(setting.name)).c_str(),
        "given " + std::string(setting.name, setting.name + std::wcslen(setting.name)));
    const ClientConfig config = ReadDocument(Wrap(children));
    for (std::size_t i = 0; i < kConfigTextCount; ++i) {
        // Relies on the enumerators having the same order as kConfigTextSettings, counted from 0;
        // a setting inserted in only one of them makes this loop fail.
        const ConfigText text = static_cast<ConfigText>(i);
        EXPECT_EQ(ShownText(config, text), std::wstring(L"given ") + kConfigTextSettings[i].name);
    }
}

TEST(ClientConfigText, TheShippedDocumentGivesNoTextAndLeavesOneInstanceOff) {
    const ClientConfig config = ReadDocument(Wrap(kShippedChildren));
    for (std::size_t i = 0; i < kConfigTextCount; ++i) {
        EXPECT_EQ(config.GivenText(static_cast<ConfigText>(i)), nullptr) << i;
    }
    EXPECT_STREQ(config.WindowTitle(kShippedLoginWindowTitle), L"Corvanth");
    EXPECT_STREQ(config.WindowTitle(kShippedGameWindowTitle), L"Quilvar");
    EXPECT_STREQ(config.Text(ConfigText::ExitQuestion), L"正在游戏是否退出？");
    EXPECT_STREQ(config.Text(ConfigText::ExitCaption), L"提示");
    EXPECT_STREQ(config.Text(ConfigText::TrayShowCommand), L"显示游戏界面");
    EXPECT_STREQ(config.Text(ConfigText::TrayExitCommand), L"退出游戏");
    EXPECT_STREQ(config.Text(ConfigText::LayoutFailureText), L"加载资源文件失败");
    EXPECT_STREQ(config.Text(ConfigText::LayoutFailureCaption), L"Duilib");
    EXPECT_STREQ(config.Text(ConfigText::MissingFileText), L"资源文件不存在，打开错误");
    EXPECT_STREQ(config.Text(ConfigText::MissingFileCaption), L"提示");
    EXPECT_STREQ(config.Text(ConfigText::OfflineText), L"无法连接到服务器，请检查网络。稍后会自动重试。");
    EXPECT_STREQ(config.Text(ConfigText::RetryCommand), L"重试");
    EXPECT_FALSE(config.singleInstance);
}

TEST(ClientConfigSingleInstance, IsOnOnlyForTheExactValueTrue) {
    struct Case {
        std::string children;
        bool expected;
    };
    // No case is forgiving: other capitals, a leading blank or "1" leave the switch off. The last
    // two rows show that the later element wins in both directions, so a "false" after a "true"
    // turns it off again.
    const Case cases[] = {
        {"", false},
        {TextElement("singleInstance", "true"), true},
        {TextElement("singleInstance", "True"), false},
        {TextElement("singleInstance", "TRUE"), false},
        {TextElement("singleInstance", "1"), false},
        {TextElement("singleInstance", "yes"), false},
        {TextElement("singleInstance", " true"), false},
        {TextElement("singleInstance", ""), false},
        {TextElement("singleInstance", "false"), false},
        {TextElement("SingleInstance", "true"), false},
        {TextElement("singleInstance", "true") + TextElement("singleInstance", "false"), false},
        {TextElement("singleInstance", "false") + TextElement("singleInstance", "true"), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadDocument(Wrap(c.children)).singleInstance, c.expected) << c.children;
    }
}

// The game window's restored size: the document's when the window can take
// it, the default otherwise, also over an earlier usable one.
TEST(ClientConfigGameWindowSize, IsTheDocumentsWhenUsableAndTheDefaultOtherwise) {
    struct Case {
        std::string children;
        SIZE expected;
    };
    const SIZE kDefault = {1286, 768};
    const Case cases[] = {
        {"", kDefault},
        {TextElement("gameWindowSize", "1024,600"), {1024, 600}},
        {TextElement("gameWindowSize", "1024, 600"), {1024, 600}},
        {TextElement("gameWindowSize", "465,34"), {465, 34}},
        {TextElement("gameWindowSize", "16384,16384"), {16384, 16384}},
        {TextElement("gameWindowSize", "464,600"), kDefault},
        {TextElement("gameWindowSize", "1024,33"), kDefault},
        {TextElement("gameWindowSize", "16385,600"), kDefault},
        {TextElement("gameWindowSize", "1024,16385"), kDefault},
        {TextElement("gameWindowSize", "-1024,600"), kDefault},
        {TextElement("gameWindowSize", "1024"), kDefault},
        {TextElement("gameWindowSize", ""), kDefault},
        {TextElement("gameWindowSize", "4294968320,600"), kDefault},
        {TextElement("GameWindowSize", "1024,600"), kDefault},
        {TextElement("gameWindowSize", "800,600") + TextElement("gameWindowSize", "1024,700"), {1024, 700}},
        {TextElement("gameWindowSize", "800,600") + TextElement("gameWindowSize", "10,10"), kDefault},
    };
    for (const Case& c : cases) {
        const ClientConfig config = ReadDocument(Wrap(kShippedChildren + c.children));
        EXPECT_EQ(config.gameWindowSize.cx, c.expected.cx) << c.children;
        EXPECT_EQ(config.gameWindowSize.cy, c.expected.cy) << c.children;
    }
}

TEST(ClientConfigDocumentResult, RejectedDocumentReadsFalseAndEmptyRootReadsTrue) {
    // Starts as true, so the first expectation can pass only if the failed read really stored
    // false.
    bool read = true;
    ExpectConfig(ReadDocument("<microClient><a value='x'/></microClient>", &read), kInitial);
    EXPECT_FALSE(read);
    // A root without children is a valid document that sets nothing. The configuration equals that
    // of the refused one, and only the result tells them apart.
    ExpectConfig(ReadDocument("<microClient/>", &read), kInitial);
    EXPECT_TRUE(read);
}

// A document far larger than any real one is refused like a malformed one;
// one at the bound is read.
TEST(ClientConfigDocumentBytes, AreReadUpToTheBoundAndRefusedBeyondIt) {
    const std::string children = "<clientName value=\"Bounded\"/>\r\n";
    // Measures everything except the padding comment, byte order mark and line ends included, so
    // the padding can be worked out from it.
    const std::string bare = Wrap(children);
    // The comment marks take 7 bytes, 4 to open and 3 to close. The filler is therefore size less
    // the bare document less 7, which brings the whole to exactly the bound and then to one byte
    // more.
    for (std::size_t size : {kMaxConfigDocumentSize, kMaxConfigDocumentSize + 1}) {
        // The padding is a comment, which the settings never see.
        const std::string document =
            Wrap("<!--" + std::string(size - bare.size() - 7, 'x') + "-->" + children);
        // Guards that sum: if Wrap changed between the two calls or the marks were miscounted, the
        // test would no longer sit on the bound.
        ASSERT_EQ(document.size(), size);
        CMarkup markup;
        // Called directly because ReadDocument loads through LoadFromMem and would not exercise
        // this function's bound.
        LoadConfigDocumentBytes(markup, reinterpret_cast<const unsigned char*>(document.data()), document.size());
        ClientConfig config;
        const bool read = ReadClientConfig(markup, config);
        EXPECT_EQ(read, size <= kMaxConfigDocumentSize) << size << " bytes";
        // The name is checked as well as the result, so a document over the bound must leave no
        // part of itself behind.
        EXPECT_EQ(config.clientName.Str(), size <= kMaxConfigDocumentSize ? L"Bounded" : L"") << size << " bytes";
    }
}

}  // namespace
