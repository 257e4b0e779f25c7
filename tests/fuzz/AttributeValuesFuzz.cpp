// Every attribute value syntax on any text.
#include "ui/readers/AttributeValues.h"

#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<wchar_t> text = WideText(data, size);
    ParseInteger(text.data());
    int values[17];
    // The last round passes the array's full size, so a write beyond the given count leaves the
    // array.
    for (int count = 1; count <= 17; ++count) ParseIntegerList(text.data(), values, count);
    IntRect rect;
    ParseIntegerRect(text.data(), rect);
    ParseBoolean(text.data());
    ParseColor(text.data());
    const ImageDescription image = ParseImageDescription(text.data());
    // WideText makes one character per byte, so no piece of the text can exceed size.
    Require(image.file.size() <= size, "the file name is a piece of the text");
    return 0;
}
