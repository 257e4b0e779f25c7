// Feeds the XML reader many damaged variants of realistic documents. Built
// only natively with AddressSanitizer and UBSan: the assertions here check
// that an accepted document is coherent, while the sanitizers check that no
// input makes the reader leave its buffers.
#include "ui/readers/Markup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const kSeeds[] = {
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
    "<microClient>\r\n"
    "<loginFrameSize value=\"1323,735\"/>\r\n"
    "<loginWebRect value=\"704,185,1323,660\"/>\r\n"
    "<miniRect value=\"1239,144,1276,180\"/>\r\n"
    "<closeRect value=\"1284,144,1321,180\"/>\r\n"
    "<!-- the login page comes from the trailer -->\r\n"
    "<loginURL value=\"http://www.example.com/game/kvlm/pc.phtml\"/>\r\n"
    "<playGamekeyWord value=\"client=pc\"/>\r\n"
    "<clientName value=\"Corvanth\"/>\r\n"
    "</microClient>\r\n",

    "<Window size=\"637,523\" sizebox=\"4,4,6,6\" caption=\"0,0,0,98\" roundcorner=\"5,5\">"
    "<Font name=\"x\" size=\"15\"/><Container><VerticalLayout bkimage=\"file=&apos;PlayGameBg.png&apos; "
    "corner=&apos;10,32,10,10&apos; mask=&apos;0xffff00ff&apos;\"><HorizontalLayout height=\"32\">"
    "<Label name=\"titelLabel\" text=\"\" textcolor=\"#00FFFBF0\"/>"
    "<Button name=\"minbtn\" normalimage=\"file=&apos;a.png&apos;\" tooltip=\"\xE5\xAE\xA2\xE6\x9C\x8D\"/>"
    "</HorizontalLayout></VerticalLayout></Container></Window>",

    "<Window bktrans=\"true\">\r\n"
    "  <Font name=\"\xE6\x96\xB0\xE5\xAE\x8B\xE4\xBD\x93\" size=\"15\" bold=\"true\" italic=\"false\" />\r\n"
    "  <Container name=\"ContainerUI1\">\r\n"
    "    <VerticalLayout name=\"VerticalLayoutUI1\" bkimage=\"file=&apos;loginBg.png&apos;  "
    "mask=&apos;0xffff00ff&apos;\">\r\n"
    "      <Button name=\"closebtn\" float=\"true\" pos=\"0,0,0,0\" align=\"center\">a &amp; b &lt; c"
    "</Button>\r\n"
    "    </VerticalLayout>\r\n"
    "  </Container>\r\n"
    "</Window>\r\n",

    "<Window caption=\"0,0,0,98\">\r\n<VerticalLayout>\r\n<WebBrowser name=\"WebBrowser\" "
    "clsid=\"{8856F961-340A-11D0-A96B-00C04FD705A2}\" autonavi=\"true\" delaycreate=\"true\" />\r\n"
    "</VerticalLayout>\r\n</Window>",
};

const unsigned char kInterestingBytes[] = {
    '<', '>', '/', '"', '\'', '=', '&', ';', '!', '?', '-', ' ', '\r', '\n', '\t', 'a', ':', '_',
    0x00, 0x80, 0xBF, 0xC3, 0xE6, 0xED, 0xEF, 0xBB, 0xF0, 0xF4, 0xFF,
};

// A small generator of our own, so that the run is the same with every
// standard library.
class SplitMix {
public:
    explicit SplitMix(std::uint64_t seed) : m_nState(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (m_nState += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t Below(std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(Next() % bound); }

private:
    std::uint64_t m_nState;
};

std::string Mutate(const std::vector<std::string>& seeds, SplitMix& random) {
    std::string document = seeds[random.Below(seeds.size())];
    const std::size_t steps = 1 + random.Below(4);
    for (std::size_t step = 0; step < steps; ++step) {
        const std::size_t at = random.Below(document.size() + 1);
        switch (random.Below(7)) {
        case 0:  // bit flip
            if (!document.empty()) {
                const std::size_t i = random.Below(document.size());
                document[i] = static_cast<char>(document[i] ^ (1 << random.Below(8)));
            }
            break;
        case 1:  // insert a byte that means something to the reader
            document.insert(at, 1, static_cast<char>(kInterestingBytes[random.Below(sizeof kInterestingBytes)]));
            break;
        case 2:  // insert any byte
            document.insert(at, 1, static_cast<char>(random.Below(256)));
            break;
        case 3:  // delete a few bytes
            document.erase(at, 1 + random.Below(8));
            break;
        case 4:  // truncate
            document.resize(at);
            break;
        case 5: {  // splice: our prefix with another seed's suffix
            const std::string& other = seeds[random.Below(seeds.size())];
            document = document.substr(0, at) + other.substr(random.Below(other.size() + 1));
            break;
        }
        default: {  // duplicate a range in place
            const std::size_t length = random.Below(32);
            document.insert(at, document.substr(at, length));
            break;
        }
        }
    }
    return document;
}

bool IsNameText(const wchar_t* name) {
    if (name == nullptr || *name == L'\0') return false;
    for (const wchar_t* p = name; *p != L'\0'; ++p) {
        const wchar_t ch = *p;
        const bool nameCharacter = (ch >= L'a' && ch <= L'z') || (ch >= L'A' && ch <= L'Z') ||
                                   (ch >= L'0' && ch <= L'9') || ch == L'_' || ch == L':' || ch >= 0x80;
        if (!nameCharacter) return false;
    }
    return true;
}

void CheckAttributes(const CMarkupNode& node) {
    const int count = node.GetAttributeCount();
    ASSERT_GE(count, 0);
    ASSERT_LE(count, CMarkup::kMaxAttributes);
    ASSERT_EQ(count > 0, node.HasAttributes());
    for (int index = -1; index <= 70; ++index) {
        const wchar_t* name = node.GetAttributeName(index);
        const wchar_t* value = node.GetAttributeValue(index);
        ASSERT_NE(nullptr, name);
        ASSERT_NE(nullptr, value);
        if (index < 0 || index >= count) {
            ASSERT_STREQ(L"", name);
            ASSERT_STREQ(L"", value);
            continue;
        }
        ASSERT_TRUE(IsNameText(name));
        ASSERT_TRUE(node.HasAttribute(name));
        // By name the first attribute of that name answers; the copy must
        // agree with it up to the buffer's capacity.
        const wchar_t* byName = node.GetAttributeValue(name);
        ASSERT_NE(nullptr, byName);
        wchar_t small[4];
        ASSERT_TRUE(node.GetAttributeValue(name, small, 4));
        ASSERT_EQ(0, std::wcsncmp(small, byName, 3));
        ASSERT_LE(std::wcslen(small), 3u);
    }
    ASSERT_FALSE(node.HasAttribute(L"no-such-attribute"));
}

// Walks every element without recursion and returns how many it saw.
std::size_t WalkDocument(const CMarkup& markup, std::size_t limit) {
    std::size_t visited = 0;
    CMarkupNode node = markup.GetRoot();
    while (node.IsValid()) {
        ++visited;
        if (visited > limit) {
            ADD_FAILURE() << "walk does not end";
            return visited;
        }
        EXPECT_TRUE(IsNameText(node.GetName()));
        EXPECT_NE(nullptr, node.GetValue());
        CheckAttributes(node);
        EXPECT_EQ(node.GetChild().IsValid(), node.HasChildren());
        if (node.HasChildren()) {
            const CMarkupNode child = node.GetChild();
            EXPECT_STREQ(node.GetName(), child.GetParent().GetName());
            EXPECT_TRUE(node.GetChild(child.GetName()).IsValid());
            node = child;
            continue;
        }
        while (node.IsValid() && !node.GetSibling().IsValid()) node = node.GetParent();
        if (node.IsValid()) node = node.GetSibling();
    }
    return visited;
}

TEST(MarkupMutationTest, DamagedDocumentsAreReadSafely) {
    std::vector<std::string> seeds(std::begin(kSeeds), std::end(kSeeds));
    CMarkup markup;
    for (const std::string& seed : seeds) {
        ASSERT_TRUE(markup.LoadFromMem(reinterpret_cast<const unsigned char*>(seed.data()), seed.size()))
            << seed;
    }

    SplitMix random(20240611u);
    const int kDocuments = 120000;
    int accepted = 0;
    for (int i = 0; i < kDocuments; ++i) {
        const std::string document = Mutate(seeds, random);
        // A fresh copy of just the document's bytes, so that a read past
        // the end is caught instead of landing in the string's spare room.
        const std::vector<unsigned char> bytes(document.begin(), document.end());
        const bool loaded = markup.LoadFromMem(bytes.empty() ? nullptr : bytes.data(), bytes.size());
        ASSERT_EQ(loaded, markup.IsValid());
        if (!loaded) {
            ASSERT_FALSE(markup.GetRoot().IsValid());
            ASSERT_STRNE(L"", markup.GetLastErrorMessage());
            continue;
        }
        ++accepted;
        // Every element begins with its own '<'.
        std::size_t openings = 0;
        for (char ch : document) openings += ch == '<' ? 1u : 0u;
        const std::size_t visited = WalkDocument(markup, openings);
        ASSERT_GE(visited, 1u);
        ASSERT_LE(visited, openings);
        if (HasFailure()) FAIL() << "document " << i << " breaks the walk";
    }
    // Both outcomes must be exercised for the run to mean anything.
    EXPECT_GT(accepted, kDocuments / 50);
    EXPECT_LT(accepted, kDocuments - kDocuments / 50);
    std::printf("accepted %d of %d mutated documents\n", accepted, kDocuments);
}

}  // namespace
