// The address rules on any text: the game address a navigation hands over
// (one character per byte), and the rules the tools hold an address pair to
// before stamping it (the bytes as UTF-8; the first line is the login
// address, the rest the service address).
#include "app/WebAddress.h"
#include "tools/AddressRules.h"

#include "tests/fuzz/FuzzSupport.h"

#include <string>

namespace {

// The size test comes first because the unsigned subtraction would wrap for a longer part; an
// empty part counts as a suffix of anything.
bool IsSuffixOf(const std::wstring& part, const std::wstring& whole) {
    return part.size() <= whole.size() && whole.compare(whole.size() - part.size(), part.size(), part) == 0;
}

bool HoldsControlByte(const std::string& text) {
    for (char c : text) {
        // Where plain char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a
        // control byte below 0x20.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

void CheckGameAddress(const std::wstring& address) {
    const std::wstring game = GameAddressFrom(address);
    Require(IsSuffixOf(game, address), "the game address is the end of the address, never new text");
    const std::size_t http = FindHttpNoCase(address);
    if (BeginsWithWebScheme(address) || http == std::wstring::npos) {
        Require(game == address, "a web address, or one without http://, goes whole");
    } else {
        Require(WebSchemeLength(game) == 7, "a cut address begins with http://");
        Require(address.size() - game.size() == http, "it is cut at the first http://");
    }
}

void CheckAddressPair(const std::string& text) {
    const std::size_t newline = text.find('\n');
    const std::string login = text.substr(0, newline);
    // Without a newline the login takes the whole text. The npos test matters because npos + 1
    // wraps to 0, which would repeat that text as the service address.
    const std::string service = newline == std::string::npos ? std::string() : text.substr(newline + 1);
    // Only an accepted pair is held to the promises below; a needless refusal goes unnoticed.
    if (!AddressPairFaults(login, service).empty()) return;
    for (const std::string* address : {&login, &service}) {
        Require(BeginsWithWebScheme(*address), "a stampable address is an http:// or https:// address");
        Require(WebSchemeLength(*address) < address->size(), "a stampable address names more than its scheme");
        Require(address->find('|') == std::string::npos, "a stampable address holds no separator");
        Require(!HoldsControlByte(*address), "a stampable address holds no control character");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<wchar_t> characters = WideCharacters(data, size);
    const std::wstring wide(characters.begin(), characters.end());
    // The explicit size keeps embedded zeros, so both forms have one character per input byte.
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckGameAddress(wide);
    Require(WebSchemeLength(bytes) == WebSchemeLength(wide), "the narrow and wide scheme tests agree");
    CheckAddressPair(bytes);
    return 0;
}
