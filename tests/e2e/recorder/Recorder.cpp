// Stands in for the user's web browser: every start appends the command
// line it was given, as one UTF-8 line, to the file that the environment
// variable CORVANTH_RECORDER_LOG names, or else to "recorded.txt" beside
// the program. It shows no window and ends at once.
#include <windows.h>

#include <string>

namespace {

std::wstring LogPath() {
    wchar_t named[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"CORVANTH_RECORDER_LOG", named, MAX_PATH);
    if (length > 0 && length < MAX_PATH) return std::wstring(named, length);
    wchar_t self[MAX_PATH] = {};
    const DWORD selfLength = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring path(self, selfLength);
    const std::size_t slash = path.find_last_of(L"\\/");
    return path.substr(0, slash == std::wstring::npos ? 0 : slash + 1) + L"recorded.txt";
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], size, nullptr,
                          nullptr);
    return bytes;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const std::string line = Utf8(::GetCommandLineW()) + "\n";
    const std::wstring path = LogPath();
    // Appending through FILE_APPEND_DATA keeps each line whole even when two
    // starts overlap. A reader that opened the log without sharing it for
    // writing holds it only for a moment: a start must not be lost to it.
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 200 && file == INVALID_HANDLE_VALUE; ++attempt) {
        file = ::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_SHARING_VIOLATION) return 1;
        if (file == INVALID_HANDLE_VALUE) ::Sleep(10);
    }
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    const BOOL ok = ::WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ::CloseHandle(file);
    return ok && written == line.size() ? 0 : 1;
}
