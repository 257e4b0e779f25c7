#include "game/ServicePage.h"

#include <windows.h>

#include <shellapi.h>

#include <vector>

#include "app/AddressTrailer.h"
#include "app/TrailerText.h"

namespace {

void OpenWithShell(const wchar_t* address) {
    // The default handler of the address's scheme takes it; what it makes of
    // it is its own business.
    ::ShellExecuteW(nullptr, L"open", address, nullptr, nullptr, SW_SHOW);
}

TrailerPathSource g_trailerPathSource = GetModulePath;
AddressOpener g_addressOpener = OpenWithShell;

// Sized by a UTF-8 reading, converted with the ANSI code page, the same way
// the login address is: for the plain ASCII that addresses are, both agree.
CDuiString WidenTrailerPiece(const std::string& piece) {
    const int count = ::MultiByteToWideChar(CP_UTF8, 0, piece.c_str(), -1, nullptr, 0);
    if (count <= 0) return CDuiString();
    std::vector<wchar_t> buffer(static_cast<std::size_t>(count) + 1, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, piece.c_str(), -1, buffer.data(), count);
    return CDuiString(buffer.data());
}

}  // namespace

TrailerPathSource SetServiceTrailerPathSource(TrailerPathSource source) {
    const TrailerPathSource previous = g_trailerPathSource;
    g_trailerPathSource = source != nullptr ? source : GetModulePath;
    return previous;
}

AddressOpener SetServiceAddressOpener(AddressOpener opener) {
    const AddressOpener previous = g_addressOpener;
    g_addressOpener = opener != nullptr ? opener : OpenWithShell;
    return previous;
}

CDuiString ServiceAddressFromTrailer(const std::string& trailer) {
    if (trailer.find('|') == std::string::npos) return CDuiString();
    const std::vector<std::string> pieces = SplitText(trailer, "|");
    if (pieces.size() < 2) return CDuiString();
    return WidenTrailerPiece(pieces[1]);
}

void OpenServicePage() {
    CDuiString path;
    g_trailerPathSource(path);
    std::string trailer;
    ReadAddressTrailer(path, trailer);
    const CDuiString address = ServiceAddressFromTrailer(trailer);
    if (address.IsEmpty()) return;
    g_addressOpener(address);
}
