// Running one of the operator's tools (the Windows builds beside the client)
// to its end, with what it printed.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

struct ToolRun {
    bool finished = false;  // started and ended before the deadline
    DWORD exitCode = 0;
    // Standard output and standard error together, line ends as written.
    std::string output;
};

ToolRun RunTool(const std::wstring& program, const std::vector<std::wstring>& arguments,
                DWORD deadlineMs = 60000);

// Whether the output holds exactly that line (a CR before the LF ignored).
bool HasLine(const std::string& output, const std::string& line);

// The operator's tool of that file name, built beside the client.
std::wstring BuiltToolPath(const wchar_t* fileName);

}  // namespace e2e
