#include "tools/FileAccess.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include "ui/readers/LongPath.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

FileRead Outcome(FileReadOutcome outcome, std::string problem) {
    FileRead read;
    read.outcome = outcome;
    read.problem = std::move(problem);
    return read;
}

FileRead TooLarge(unsigned long long size, std::size_t bound) {
    return Outcome(FileReadOutcome::TooLarge, "has " + std::to_string(size) + " bytes, more than the " +
                                                  std::to_string(bound) + " it may have");
}

#ifdef _WIN32

std::wstring WideFromUtf8(const std::string& text) {
    // The system call treats a length of 0 as an error, so empty text is answered here. Otherwise
    // the first call measures and the second fills. The length is given explicitly, so no
    // terminator is counted: the two UTF-8 bytes of "é" give a length of 1.
    if (text.empty()) return std::wstring();
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (length <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], length);
    return wide;
}

std::string SystemError(DWORD error) { return SystemErrorText(error); }

#else

std::string SystemError(int error) { return std::strerror(error); }

#endif

}  // namespace

#ifdef _WIN32

std::string SystemErrorText(unsigned long error) {
    // System error codes: learn.microsoft.com/windows/win32/debug/system-error-codes--0-499-
    struct Cause {
        DWORD code;
        const char* words;
    };
    static const Cause kCauses[] = {
        {ERROR_FILE_NOT_FOUND, "there is no such file"},
        {ERROR_PATH_NOT_FOUND, "a folder on the way does not exist"},
        {ERROR_ACCESS_DENIED, "access is denied"},
        {ERROR_INVALID_HANDLE, "the name is a device's, not a file's"},
        {ERROR_SHARING_VIOLATION, "another program has the file open"},
        {ERROR_LOCK_VIOLATION, "another program has locked the file"},
        {ERROR_HANDLE_DISK_FULL, "the disk is full"},
        {ERROR_DISK_FULL, "the disk is full"},
        {ERROR_WRITE_PROTECT, "the disk is write-protected"},
        {ERROR_INVALID_NAME, "Windows cannot hold that name (a device name, or a character such as < > : \" | ? *)"},
        {ERROR_FILENAME_EXCED_RANGE, "the name or the path is too long"},
        {ERROR_DIRECTORY, "the name is not a folder's"},
    };
    for (const Cause& cause : kCauses) {
        if (cause.code == error) return std::string(cause.words) + ", system error " + std::to_string(error);
    }
    return "system error " + std::to_string(error);
}

std::wstring SystemPath(const std::string& path) { return PathForOpening(WideFromUtf8(path)); }

std::string Utf8Argument(const wchar_t* argument) {
    // With -1 as its length the argument is read up to its terminator, which is counted: "ab"
    // measures 3, the buffer gets 3 bytes, and the resize below cuts it to 2. A length of 1 is an
    // empty argument and 0 a failure; both give empty text.
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, argument, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) return std::string();
    std::string text(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, argument, -1, &text[0], length, nullptr, nullptr);
    text.resize(static_cast<std::size_t>(length - 1));
    return text;
}

std::vector<std::string> ToolArguments(int argc, wchar_t* argv[]) {
    std::vector<std::string> arguments;
    // The program's own name stays at index 0, as in argv.
    for (int i = 0; i < argc; ++i) arguments.push_back(Utf8Argument(argv[i]));
    return arguments;
}

FileRead ReadRegularFile(const std::string& path, std::size_t bound, std::vector<unsigned char>& bytes) {
    const std::wstring systemPath = SystemPath(path);
    const DWORD attributes = ::GetFileAttributesW(systemPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return Outcome(FileReadOutcome::Missing, "does not exist");
        }
        return Outcome(FileReadOutcome::Unreadable, "cannot be read (" + SystemError(error) + ")");
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return Outcome(FileReadOutcome::NotAFile, "is a directory, not a file");
    }
    // A pipe or a device that opens is told apart by its type before any
    // byte is read from it.
    HANDLE file = ::CreateFileW(systemPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return Outcome(FileReadOutcome::Unreadable, "cannot be read (" + SystemError(::GetLastError()) + ")");
    }
    FileRead read;
    LARGE_INTEGER size = {};
    if (::GetFileType(file) != FILE_TYPE_DISK) {
        read = Outcome(FileReadOutcome::NotAFile, "is not a regular file (a pipe or a device)");
    } else if (!::GetFileSizeEx(file, &size) || size.QuadPart < 0) {
        read = Outcome(FileReadOutcome::Unreadable, "cannot be read (" + SystemError(::GetLastError()) + ")");
    } else if (static_cast<unsigned long long>(size.QuadPart) > bound) {
        read = TooLarge(static_cast<unsigned long long>(size.QuadPart), bound);
    } else {
        std::vector<unsigned char> content(static_cast<std::size_t>(size.QuadPart));
        DWORD count = 0;
        if (!content.empty() &&
            (!::ReadFile(file, content.data(), static_cast<DWORD>(content.size()), &count, nullptr) ||
             count != content.size())) {
            read = Outcome(FileReadOutcome::Unreadable, "cannot be read (" + SystemError(::GetLastError()) + ")");
        } else {
            bytes.swap(content);
            read.outcome = FileReadOutcome::Read;
        }
    }
    ::CloseHandle(file);
    return read;
}

// FILE_ATTRIBUTE_REPARSE_POINT marks links and junctions; the attributes
// are the link's own, not its target's.
// learn.microsoft.com/windows/win32/fileio/reparse-points
bool IsSymbolicLink(const std::string& path, std::string& target) {
    const std::wstring systemPath = SystemPath(path);
    const DWORD attributes = ::GetFileAttributesW(systemPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return false;
    target = "its target";
    const HANDLE file = ::CreateFileW(systemPath.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return true;
    std::wstring finalPath(kLongestPathLength + 1, L'\0');
    const DWORD length = ::GetFinalPathNameByHandleW(file, &finalPath[0], static_cast<DWORD>(finalPath.size()), 0);
    ::CloseHandle(file);
    if (length == 0 || length >= finalPath.size()) return true;
    finalPath.resize(length);
    // The system answers in the extended-length form.
    if (finalPath.compare(0, 4, L"\\\\?\\") == 0) finalPath.erase(0, 4);
    target = Utf8Argument(finalPath.c_str());
    return true;
}

#else

bool IsSymbolicLink(const std::string& path, std::string& target) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return false;
    std::vector<char> buffer(4096);
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    target = length > 0 ? std::string(buffer.data(), static_cast<std::size_t>(length)) : std::string("its target");
    return true;
}

std::vector<std::string> ToolArguments(int argc, char* argv[]) { return std::vector<std::string>(argv, argv + argc); }

FileRead ReadRegularFile(const std::string& path, std::size_t bound, std::vector<unsigned char>& bytes) {
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer, and
    // O_NOCTTY keeps a terminal from becoming ours; both are no-ops for the
    // regular files that are read.
    const int file = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file < 0) {
        const int error = errno;
        // A dangling symbolic link ends here too, since open() follows it and finds nothing.
        if (error == ENOENT) return Outcome(FileReadOutcome::Missing, "does not exist");
        return Outcome(FileReadOutcome::Unreadable, "cannot be read (" + SystemError(error) + ")");
    }
    FileRead read;
    struct stat status;
    // Asks about the open descriptor, not the path, so what is checked is what gets read, even if
    // the path is given to another file meanwhile.
    if (::fstat(file, &status) != 0) {
        read = Outcome(FileReadOutcome::Unreadable, "cannot be read (" + SystemError(errno) + ")");
    } else if (S_ISDIR(status.st_mode)) {
        read = Outcome(FileReadOutcome::NotAFile, "is a directory, not a file");
    } else if (!S_ISREG(status.st_mode)) {
        read = Outcome(FileReadOutcome::NotAFile, "is not a regular file (a FIFO, a device or a socket)");
    } else if (static_cast<unsigned long long>(status.st_size) > bound) {
        read = TooLarge(static_cast<unsigned long long>(status.st_size), bound);
    } else {
        // The file may grow while it is read: one byte past the bound tells.
        std::vector<unsigned char> content(static_cast<std::size_t>(status.st_size) + 1);
        // The buffer has one byte more than the reported size, so for an unchanged file the final
        // read still has room to return 0 and nothing has to grow.
        std::size_t total = 0;
        bool failed = false;
        for (;;) {
            // A full buffer doubles, but to no more than bound + 1 bytes; filling that many proves
            // the file too large. With a bound of 100 and a reported size of 40, a growing file
            // takes the buffer from 41 to 82 to 101 bytes and is then refused.
            if (total == content.size()) {
                if (content.size() > bound) break;
                content.resize(content.size() * 2 > bound + 1 ? bound + 1 : content.size() * 2);
            }
            const ssize_t count = ::read(file, content.data() + total, content.size() - total);
            if (count < 0 && errno == EINTR) continue;
            if (count < 0) {
                failed = true;
                break;
            }
            // Only 0 means the end of the file; a short read just goes round again.
            if (count == 0) break;
            total += static_cast<std::size_t>(count);
        }
        if (failed) {
            read = Outcome(FileReadOutcome::Unreadable, "cannot be read (" + SystemError(errno) + ")");
        } else if (total > bound) {
            // This size is the number of bytes read before giving up, bound + 1, not the file's
            // full length.
            read = TooLarge(total, bound);
        } else {
            // Cuts the unused room off. A file that shrank during the read is accepted with the
            // bytes it still had.
            content.resize(total);
            bytes.swap(content);
            read.outcome = FileReadOutcome::Read;
        }
    }
    ::close(file);
    return read;
}

#endif
