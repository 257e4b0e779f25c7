// What the build stamps into the client, read back from the file that the
// end-to-end cases start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/support/ClientCopies.h"
#include "tests/e2e/support/ClientLocation.h"
#include "app/TrailerText.h"
#include "tools/PeImage.h"

namespace e2e {
namespace {

// The length test comes first: for a text shorter than the ending the unsigned subtraction would
// wrap, and compare would throw for a start past the end.
bool EndsWith(const std::string& text, const std::string& ending) {
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

TEST(BuiltClient, CarriesTheDefaultTrailerWithTheLoginAndTheServiceAddress) {
    std::vector<unsigned char> file;
    ASSERT_TRUE(ReadWholeFile(BuiltClientPath(), file));
    PeImageInfo info;
    ASSERT_EQ(ParsePeImage(file.data(), file.size(), info), PeImageError::None);
    ASSERT_LT(info.lastSectionEnd, file.size()) << "nothing stamped behind the last section";

    // Fewer bytes than the field's full size may follow the last section, so the smaller count
    // keeps the read inside the buffer.
    const std::size_t field = std::min<std::size_t>(kTrailerFieldSize, file.size() - info.lastSectionEnd);
    const std::string text = TrailerTextFromField(file.data() + info.lastSectionEnd, field);
    ASSERT_LT(text.size(), field) << "the text has no zero byte inside the field";

    const std::vector<std::string> pieces = SplitText(text, "|");
    // Fatal, because both pieces are indexed below.
    ASSERT_EQ(pieces.size(), 2u) << text;
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text has this prefix.
    EXPECT_EQ(pieces[0].rfind("http://", 0), 0u) << pieces[0];
    EXPECT_TRUE(EndsWith(pieces[0], "/client/login")) << pieces[0];
    EXPECT_EQ(pieces[1].rfind("http://", 0), 0u) << pieces[1];
    EXPECT_TRUE(EndsWith(pieces[1], "/ServiceCenter")) << pieces[1];
}

}  // namespace
}  // namespace e2e
