// The configuration's integer syntax on any text: the list reader on a
// terminated text, the single reader on characters with no terminator.
#include "app/ConfigValue.h"

#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<wchar_t> text = WideText(data, size);
    int32_t values[4];
    ParseConfigIntegers(text.data(), values, 4);

    const std::vector<wchar_t> characters = WideCharacters(data, size);
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t before = pos;
        ReadDecimalInteger(characters.data(), size, pos);
        Require(pos >= before && pos <= size, "the position moves forward inside the text");
        if (pos == before) ++pos;
    }
    return 0;
}
