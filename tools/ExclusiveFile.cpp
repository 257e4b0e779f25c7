#include "tools/ExclusiveFile.h"

#include <cerrno>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

std::string SystemMessage(DWORD error) { return "system error " + std::to_string(error); }

// CREATE_NEW fails on any existing name; FILE_FLAG_OPEN_REPARSE_POINT keeps a
// link at that name from being followed in any case.
// https://learn.microsoft.com/windows/win32/fileio/symbolic-link-effects-on-file-systems-functions
bool WriteNewFile(const std::string& path, const std::vector<unsigned char>& bytes, const std::string&,
                  std::string& problem) {
    const HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        problem = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS
                      ? "something is already at " + path
                      : "cannot create " + path + ": " + SystemMessage(error);
        return false;
    }
    std::size_t written = 0;
    bool ok = true;
    while (ok && written < bytes.size()) {
        const std::size_t left = bytes.size() - written;
        const DWORD chunk = left > 0x10000000u ? 0x10000000u : static_cast<DWORD>(left);
        DWORD count = 0;
        ok = ::WriteFile(file, bytes.data() + written, chunk, &count, nullptr) != FALSE && count == chunk;
        written += count;
    }
    ok = ::FlushFileBuffers(file) != FALSE && ok;
    ok = ::CloseHandle(file) != FALSE && ok;
    if (!ok) {
        problem = "cannot write " + path + ": " + SystemMessage(::GetLastError());
        ::DeleteFileA(path.c_str());
    }
    return ok;
}

bool RenameTo(const std::string& from, const std::string& to, TargetRule rule, std::string& problem) {
    DWORD flags = MOVEFILE_WRITE_THROUGH;
    if (rule == TargetRule::ReplaceExisting) flags |= MOVEFILE_REPLACE_EXISTING;
    if (::MoveFileExA(from.c_str(), to.c_str(), flags) != FALSE) return true;
    const DWORD error = ::GetLastError();
    problem = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
                  ? "something is already at " + to
                  : "cannot rename " + from + " to " + to + ": " + SystemMessage(error);
    return false;
}

void RemoveOwnTemporary(const std::string& path) { ::DeleteFileA(path.c_str()); }

#else

std::string SystemMessage(int error) { return std::strerror(error); }

mode_t PermissionsOf(const std::string& path) {
    struct stat status;
    if (::stat(path.c_str(), &status) != 0) return 0644;
    return status.st_mode & 07777;
}

// O_EXCL with O_CREAT fails on any existing name, a symbolic link included
// (POSIX open(): "If O_CREAT and O_EXCL are set ... a symbolic link ...
// shall fail"); O_NOFOLLOW says the same once more.
bool WriteNewFile(const std::string& path, const std::vector<unsigned char>& bytes,
                  const std::string& permissionsFrom, std::string& problem) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (file < 0) {
        const int error = errno;
        problem = error == EEXIST || error == ELOOP ? "something is already at " + path
                                                    : "cannot create " + path + ": " + SystemMessage(error);
        return false;
    }
    bool ok = ::fchmod(file, PermissionsOf(permissionsFrom)) == 0;
    std::size_t written = 0;
    while (ok && written < bytes.size()) {
        const ssize_t count = ::write(file, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        ok = count > 0;
        if (ok) written += static_cast<std::size_t>(count);
    }
    ok = ::fsync(file) == 0 && ok;
    ok = ::close(file) == 0 && ok;
    if (!ok) {
        problem = "cannot write " + path + ": " + SystemMessage(errno);
        ::unlink(path.c_str());
    }
    return ok;
}

bool RenameTo(const std::string& from, const std::string& to, TargetRule rule, std::string& problem) {
    if (rule == TargetRule::ReplaceExisting) {
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
    } else {
        // link() never replaces and never follows a link at the new name.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return true;
        }
        if (errno == EEXIST) {
            problem = "something is already at " + to;
            return false;
        }
    }
    problem = "cannot rename " + from + " to " + to + ": " + SystemMessage(errno);
    return false;
}

void RemoveOwnTemporary(const std::string& path) { ::unlink(path.c_str()); }

#endif

}  // namespace

bool PathIsTaken(const std::string& path) {
#ifdef _WIN32
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
#endif
}

bool WriteThroughExclusiveTemporary(const std::string& targetPath, const std::string& temporaryPath,
                                    const std::vector<unsigned char>& bytes, TargetRule rule,
                                    const std::string& permissionsFrom, std::string& problem) {
    // A name that could not be created is not ours: nothing is removed then.
    if (!WriteNewFile(temporaryPath, bytes, permissionsFrom, problem)) return false;
    if (!RenameTo(temporaryPath, targetPath, rule, problem)) {
        RemoveOwnTemporary(temporaryPath);
        return false;
    }
    return true;
}

bool MakeNewFolder(const std::string& path, std::string& problem) {
#ifdef _WIN32
    if (::CreateDirectoryA(path.c_str(), nullptr) != FALSE) return true;
    const DWORD error = ::GetLastError();
    problem = error == ERROR_ALREADY_EXISTS ? "already exists" : "cannot be made: " + SystemMessage(error);
#else
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    const int error = errno;
    problem = error == EEXIST ? "already exists" : "cannot be made: " + SystemMessage(error);
#endif
    return false;
}
