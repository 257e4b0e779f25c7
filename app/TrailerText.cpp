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

std::string TrailerPiece(const std::string& text, std::size_t index) {
    if (text.find('|') == std::string::npos) return std::string();
    const std::vector<std::string> pieces = SplitText(text, "|");
    return index < pieces.size() ? pieces[index] : std::string();
}

TrailerReading ReadTrailerField(const unsigned char* field, std::size_t size) {
    TrailerReading reading;
    reading.text = TrailerTextFromField(field, size);
    reading.loginPiece = TrailerPiece(reading.text, 0);
    reading.servicePiece = TrailerPiece(reading.text, 1);
    const std::size_t bar = reading.text.find('|');
    reading.inToolsForm = reading.text.size() < size && bar != std::string::npos && bar != 0 &&
                          bar + 1 != reading.text.size() && reading.text.find('|', bar + 1) == std::string::npos;
    return reading;
}
