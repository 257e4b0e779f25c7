/*
 * Diverts web addresses opened through the shell into a private log and reads them back. The
 * constructor points an environment variable at a fresh log path, then registers the recorder as
 * the open command for http and https; processes started later inherit the variable and pass it on
 * to the recorder. Each call of OpenedAddresses reads the whole log again, so a test can poll it
 * while starts are still arriving. The destructor ends the registrations before it restores the
 * variable and deletes the log.
 */
#include "tests/e2e/support/BrowserStandIn.h"

#include <windows.h>

#include <shellapi.h>

#include "ui/ScopedWin.h"

namespace e2e {

namespace {

// The recorder looks up this same name, so the two must change together.
const wchar_t kLogVariable[] = L"CORVANTH_RECORDER_LOG";

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Only makes the name. The recorder creates the file at its first start.
std::wstring UniqueLogPath() {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    static unsigned counter = 0;
    return std::wstring(temp) + L"corvanth-recorder-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(::GetTickCount()) + L"-" + std::to_wstring(++counter) + L".txt";
}

std::wstring WideFromUtf8(const std::string& bytes) {
    if (bytes.empty()) return std::wstring();
    // The first call measures, the second converts. With an explicit length no terminator is
    // counted; a length of zero would be an error, hence the early return.
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], size);
    return text;
}

// Everything behind the program's own path, split as the recorder's
// runtime would split it, joined again by single spaces.
std::wstring ArgumentsOf(const std::wstring& commandLine) {
    int count = 0;
    LPWSTR* arguments = ::CommandLineToArgvW(commandLine.c_str(), &count);
    // An unparsable line is returned whole, so the start still shows up in the result.
    if (arguments == nullptr) return commandLine;
    std::wstring joined;
    for (int i = 1; i < count; ++i) {
        if (i > 1) joined += L' ';
        joined += arguments[i];
    }
    ::LocalFree(arguments);
    return joined;
}

// Shared for writing: the recorder must be able to append while the log is
// being read.
std::string ReadLog(const std::wstring& path) {
    ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    // No log yet means no start yet, which reads as empty text.
    if (!file.IsValid()) return std::string();
    std::string text;
    char chunk[4096];
    DWORD read = 0;
    while (::ReadFile(file.Get(), chunk, sizeof(chunk), &read, nullptr) && read > 0) text.append(chunk, read);
    return text;
}

}  // namespace

std::wstring RecorderPath() {
    wchar_t self[MAX_PATH] = {};
    const DWORD length = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    return FolderOf(std::wstring(self, length)) + L"\\url_recorder.exe";
}

BrowserStandIn::BrowserStandIn() : m_sLogPath(UniqueLogPath()) {
    wchar_t previous[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(kLogVariable, previous, MAX_PATH);
    // Zero means unset or empty; the destructor then removes the variable instead of putting a
    // value back.
    m_bHadLogVariable = length > 0 && length < MAX_PATH;
    if (m_bHadLogVariable) m_sPreviousLogVariable.assign(previous, length);
    ::SetEnvironmentVariableW(kLogVariable, m_sLogPath.c_str());

    const std::wstring recorder = RecorderPath();
    // Checked before registering, so that the shell's open command is never pointed at a missing
    // program.
    if (::GetFileAttributesW(recorder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        m_sFailure = "the recorder program is missing beside the test program";
        return;
    }
    // The shell puts the address in place of %1. The quotes keep a recorder path with spaces, and
    // the address, one argument each.
    const std::wstring command = L"\"" + recorder + L"\" \"%1\"";
    for (const wchar_t* scheme : {L"http", L"https"}) {
        m_registrations.push_back(std::make_unique<UrlCommandRegistration>(scheme, command));
        if (!m_registrations.back()->IsSet()) m_sFailure = "cannot register the recorder as the open command";
    }
}

BrowserStandIn::~BrowserStandIn() {
    // Left to member destruction, this would happen only after the body, when the log is already
    // deleted.
    m_registrations.clear();
    ::SetEnvironmentVariableW(kLogVariable, m_bHadLogVariable ? m_sPreviousLogVariable.c_str() : nullptr);
    ::DeleteFileW(m_sLogPath.c_str());
}

std::vector<std::wstring> BrowserStandIn::OpenedAddresses() const {
    const std::string text = ReadLog(m_sLogPath);
    std::vector<std::wstring> opened;
    std::size_t start = 0;
    // Only whole lines: a start still writing its line is not counted yet.
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        // Splitting before decoding is sound because a newline byte never occurs inside a longer
        // UTF-8 sequence. From "A\nB\nC" this takes A and B; C waits for a later call that finds
        // its newline.
        opened.push_back(ArgumentsOf(WideFromUtf8(text.substr(start, end - start))));
        start = end + 1;
    }
    return opened;
}

}  // namespace e2e
