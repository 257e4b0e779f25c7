/*
 * Runs a console program to its end and collects what it prints through a temporary file. The
 * file's handle is inherited by the child as output and error, and is read back only after the
 * child has ended or been terminated. Unlike a pipe, the file needs no reader during the wait, so
 * a long output cannot stall the tool.
 */
#include "tests/e2e/support/ToolRun.h"

#include "tests/e2e/support/ClientLocation.h"
#include "ui/ScopedWin.h"

namespace e2e {

namespace {

// GetTempFileNameW with 0 also creates the file, which reserves the name until RunTool opens it
// again.
std::wstring TemporaryFileName() {
    wchar_t folder[MAX_PATH] = {};
    wchar_t name[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    return ::GetTempFileNameW(folder, L"cvt", 0, name) != 0 ? std::wstring(name) : std::wstring();
}

std::string ReadFromStart(HANDLE file) {
    std::string text;
    // The child wrote through the same file object, which left the shared position at the end of
    // its output.
    if (::SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return text;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
    return text;
}

}  // namespace

ToolRun RunTool(const std::wstring& program, const std::vector<std::wstring>& arguments, DWORD deadlineMs) {
    ToolRun run;
    const std::wstring outputPath = TemporaryFileName();
    if (outputPath.empty()) return run;
    // Inherited by the tool as its standard output and error; the file goes
    // when the last handle to it closes.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    ScopedHandle output(::CreateFileW(outputPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit,
                                      CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!output.IsValid()) return run;

    std::wstring commandLine = L"\"" + program + L"\"";
    for (const std::wstring& argument : arguments) commandLine += L" \"" + argument + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = output.Get();
    startup.hStdError = output.Get();
    PROCESS_INFORMATION info = {};
    // CreateProcessW may write into the command line, so it gets a mutable buffer; without TRUE
    // for inheritance the output handle would not reach the tool.
    if (!::CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &startup, &info)) {
        return run;
    }
    ::CloseHandle(info.hThread);
    const ScopedHandle process(info.hProcess);
    if (::WaitForSingleObject(process.Get(), deadlineMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.Get(), 1);
        ::WaitForSingleObject(process.Get(), deadlineMs);
        // What was printed before the deadline is still returned, with finished left false.
        run.output = ReadFromStart(output.Get());
        return run;
    }
    run.finished = ::GetExitCodeProcess(process.Get(), &run.exitCode) != FALSE;
    run.output = ReadFromStart(output.Get());
    return run;
}

bool HasLine(const std::string& output, const std::string& line) {
    std::size_t start = 0;
    // With <= the piece after the last LF is checked too, so "ok\n" holds the lines "ok" and "".
    while (start <= output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        std::size_t length = end - start;
        if (length > 0 && output[start + length - 1] == '\r') --length;
        if (output.compare(start, length, line) == 0 && length == line.size()) return true;
        start = end + 1;
    }
    return false;
}

std::wstring BuiltToolPath(const wchar_t* fileName) {
    const std::wstring client = BuiltClientPath();
    // If the path has no separator, npos + 1 is 0 and the bare file name is returned.
    return client.substr(0, client.find_last_of(L"\\/") + 1) + fileName;
}

}  // namespace e2e
