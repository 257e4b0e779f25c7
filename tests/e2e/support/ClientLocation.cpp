/*
 * Derives the client's path from the running test program's own path, without checking that a file
 * is there.
 */
#include "tests/e2e/support/ClientLocation.h"

#include <windows.h>

namespace e2e {

namespace {

std::wstring ParentFolder(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace

std::wstring BuiltClientPath() {
    wchar_t self[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    // C:\build\tests\e2e.exe gives C:\build\tests here, and the next line goes up once more to
    // reach C:\build\Corvanth.exe.
    const std::wstring testsFolder = ParentFolder(std::wstring(self, length));
    return ParentFolder(testsFolder) + L"\\Corvanth.exe";
}

}  // namespace e2e
