// The files an operator names, as the tools open them: paths are UTF-8 text
// on every system (the Windows tools take their arguments wide and convert
// them), inputs are read only when they are regular files, without ever
// blocking on a FIFO or a device, and never beyond a bound that fits what
// the file should be.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class FileReadOutcome {
    Read,
    Missing,     // nothing at the path
    NotAFile,    // a directory, FIFO, device or socket
    TooLarge,    // more bytes than the bound
    Unreadable,  // there, but the system refused to open or read it
};

struct FileRead {
    FileReadOutcome outcome = FileReadOutcome::Unreadable;
    // What went wrong, for an operator, without the path: "is a directory,
    // not a file", "has 5000000 bytes, more than the 1048576 it may have".
    std::string problem;

    bool IsRead() const { return outcome == FileReadOutcome::Read; }
};

// Reads the whole regular file at path into bytes, when it holds at most
// bound bytes.
FileRead ReadRegularFile(const std::string& path, std::size_t bound, std::vector<unsigned char>& bytes);

// Whether the path itself is a symbolic link (on Windows any reparse point:
// a symbolic link or a junction), and then what it points at, as the
// system names it.
bool IsSymbolicLink(const std::string& path, std::string& target);

#ifdef _WIN32
// A system error code as a fault line gives it: the cause in words where
// it is one an operator meets ("access is denied, system error 5"), the
// bare code otherwise.
std::string SystemErrorText(unsigned long error);
// The wide path for the system's functions: from UTF-8, in the
// extended-length form where it passes MAX_PATH.
std::wstring SystemPath(const std::string& path);
// An argument of wmain as the tools keep paths and texts: UTF-8.
std::string Utf8Argument(const wchar_t* argument);
#endif

// A tool's command line as it keeps it, UTF-8. The Windows build takes its
// arguments wide (wmain), so that paths and addresses outside the ANSI code
// page arrive whole.
#ifdef _WIN32
std::vector<std::string> ToolArguments(int argc, wchar_t* argv[]);
#else
std::vector<std::string> ToolArguments(int argc, char* argv[]);
#endif
