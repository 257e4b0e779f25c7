#include "game/ServicePage.h"

#include <windows.h>

#include <shellapi.h>

#include <string>

#include "app/AddressTrailer.h"
#include "app/WebAddress.h"
#include "ui/SystemFunction.h"

namespace {

void OpenWithShell(const wchar_t* address) {
    // The shell's library is loaded at the first request, not at start-up.
    using ExecuteFunction = HINSTANCE(WINAPI*)(HWND, LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR, INT);
    static const ExecuteFunction shellExecute = SystemFunction<ExecuteFunction>(L"shell32.dll", "ShellExecuteW");
    if (shellExecute == nullptr) return;
    // The default handler of the web scheme, the user's browser, takes it.
    shellExecute(nullptr, L"open", address, nullptr, nullptr, SW_SHOW);
}

AddressOpener g_addressOpener = OpenWithShell;

}  // namespace

AddressOpener SetServiceAddressOpener(AddressOpener opener) {
    const AddressOpener previous = g_addressOpener;
    g_addressOpener = opener != nullptr ? opener : OpenWithShell;
    return previous;
}

void OpenServicePage() { OpenInDefaultBrowser(ReadTrailerAddresses().service); }

void OpenInDefaultBrowser(const wchar_t* address) {
    // The shell runs programs for other schemes (file:, a bare path): only
    // a web address goes to the user's browser.
    if (address == nullptr || !BeginsWithWebScheme(std::wstring(address))) return;
    g_addressOpener(address);
}
