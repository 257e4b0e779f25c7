#include "app/TrailerText.h"

#include <algorithm>

std::vector<std::string> SplitText(const std::string& text, const std::string& separators) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;

    std::size_t start = 0;
    std::size_t position = text.find_first_of(separators, start);
    while (position != std::string::npos) {
        // Separators at the ends or side by side would give empty pieces; the
        // callers count only the addresses, so those are dropped.
        if (position != start) pieces.push_back(text.substr(start, position - start));
        start = position + 1;
        position = text.find_first_of(separators, start);
    }
    if (start < text.size()) pieces.push_back(text.substr(start));
    return pieces;
}

std::string TrailerTextFromField(const unsigned char* field, std::size_t size) {
    if (field == nullptr) return std::string();
    const unsigned char* end = field + size;
    const unsigned char* zero = std::find(field, end, static_cast<unsigned char>(0));
    return std::string(reinterpret_cast<const char*>(field), static_cast<std::size_t>(zero - field));
}
