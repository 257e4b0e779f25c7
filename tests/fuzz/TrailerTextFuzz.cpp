// The trailer's text on any bytes: read from a field and cut into addresses.
#include "app/TrailerText.h"

#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = TrailerTextFromField(data, size);
    Require(text.size() <= size && text.find('\0') == std::string::npos, "the text stops at the first zero");
    for (const std::string& piece : SplitText(text, "|")) {
        Require(!piece.empty() && piece.find('|') == std::string::npos, "pieces are non-empty and uncut");
    }
    return 0;
}
