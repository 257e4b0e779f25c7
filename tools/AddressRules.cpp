#include "tools/AddressRules.h"

#include <cstdio>

#include "app/TrailerText.h"
#include "app/WebAddress.h"
#include "tools/TrailerStamp.h"
#include "tools/Utf8Text.h"

namespace {

std::string ControlCharacterName(unsigned char c) {
    switch (c) {
    case '\t': return "TAB";
    case '\n': return "LF";
    case '\r': return "CR";
    case 0x7F: return "DEL";
    default: break;
    }
    return "a control character";
}

std::string Hex(unsigned char c) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(c));
    return text;
}

std::string CodePointText(std::uint32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

// The first fault of one address, or empty.
std::string AddressFault(const std::string& address, const char* name) {
    const std::string the = std::string("the ") + name;
    if (address.empty()) return the + " is empty";
    std::size_t character = 0;
    for (std::size_t at = 0; at < address.size(); ++character) {
        const unsigned char c = static_cast<unsigned char>(address[at]);
        if (c == 0) return the + " contains a zero byte, which ends the trailer text";
        if (c < 0x20 || c == 0x7F) {
            return the + " holds " + ControlCharacterName(c) + " (" + Hex(c) + ") at character " +
                   std::to_string(character + 1) + "; an address holds no control character";
        }
        if (c == static_cast<unsigned char>(kTrailerSeparator)) {
            return the + " contains \"|\", which separates the two addresses";
        }
        const std::size_t length = Utf8SequenceLength(address, at);
        if (length == 0) {
            return the + " is not UTF-8 text (byte " + Hex(c) + " at byte " + std::to_string(at + 1) + ")";
        }
        const std::uint32_t code = Utf8Character(address, at, length);
        if ((code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029) {
            return the + " holds the control character " + CodePointText(code) + " at character " +
                   std::to_string(character + 1) + "; an address holds no control character";
        }
        if (IsBidirectionalControl(code)) {
            return the + " holds the bidirectional control " + CodePointText(code) + " at character " +
                   std::to_string(character + 1) + ", which makes it show otherwise than it reads";
        }
        at += length;
    }
    if (WebSchemeLength(address) == 0) {
        return the + " is not an http:// or https:// address (\"" + PrintableText(address) + "\")";
    }
    if (WebSchemeLength(address) == address.size()) return the + " names no host after its scheme";
    return std::string();
}

}  // namespace

std::vector<std::string> AddressPairFaults(const std::string& login, const std::string& service) {
    std::vector<std::string> faults;
    const std::string loginFault = AddressFault(login, "login address");
    if (!loginFault.empty()) faults.push_back(loginFault);
    const std::string serviceFault = AddressFault(service, "service address");
    if (!serviceFault.empty()) faults.push_back(serviceFault);
    // The 1 is the bar. With room for 255 bytes, two addresses of 127 just fit, and one byte more
    // is a fault.
    const std::size_t length = login.size() + 1 + service.size();
    if (length > kTrailerFieldSize - 1) {
        faults.push_back("the trailer text \"login|service\" has " + std::to_string(length) +
                         " bytes in UTF-8; at most " + std::to_string(kTrailerFieldSize - 1) +
                         " fit before its zero byte");
    }
    return faults;
}
