#include "tools/ExclusiveFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>

#include "tools/FileAccess.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

std::string SystemMessage(DWORD error) { return SystemErrorText(error); }

// CREATE_NEW fails on any existing name; FILE_FLAG_OPEN_REPARSE_POINT keeps a
// link at that name from being followed in any case.
// https://learn.microsoft.com/windows/win32/fileio/symbolic-link-effects-on-file-systems-functions
bool WriteNewFile(const std::string& path, const std::vector<unsigned char>& bytes, const std::string&,
                  std::string& problem) {
    // Share mode 0 keeps other processes from opening the file while it is being filled.
    const HANDLE file = ::CreateFileW(SystemPath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // Fetched before the message is built, since later system calls may overwrite the last
        // error.
        const DWORD error = ::GetLastError();
        problem = error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS
                      ? "something is already at " + path
                      : "cannot create " + path + ": " + SystemMessage(error);
        return false;
    }
    std::size_t written = 0;
    bool ok = true;
    // WriteFile takes a 32-bit count, so large content goes out in pieces of at most 0x10000000
    // bytes (256 MiB): 600 MiB is written as 256, 256 and 88. A short count ends the loop as a
    // failure. Empty content skips the loop and leaves an empty file.
    while (ok && written < bytes.size()) {
        const std::size_t left = bytes.size() - written;
        const DWORD chunk = left > 0x10000000u ? 0x10000000u : static_cast<DWORD>(left);
        DWORD count = 0;
        ok = ::WriteFile(file, bytes.data() + written, chunk, &count, nullptr) != FALSE && count == chunk;
        written += count;
    }
    // The call stands before "&& ok" so that it runs after a failed write too. Flushing comes
    // before the rename, so that the target's name is not given to content still waiting in the
    // cache. The handle has to be closed before the file can be deleted or renamed, because it was
    // opened without sharing.
    ok = ::FlushFileBuffers(file) != FALSE && ok;
    ok = ::CloseHandle(file) != FALSE && ok;
    if (!ok) {
        problem = "cannot write " + path + ": " + SystemMessage(::GetLastError());
        ::DeleteFileW(SystemPath(path).c_str());
    }
    return ok;
}

bool RenameTo(const std::string& from, const std::string& to, TargetRule rule, std::string& problem) {
    // Without MOVEFILE_REPLACE_EXISTING the move itself fails on a taken name, so MustNotExist
    // needs no separate check that another process could get in between.
    DWORD flags = MOVEFILE_WRITE_THROUGH;
    if (rule == TargetRule::ReplaceExisting) flags |= MOVEFILE_REPLACE_EXISTING;
    if (::MoveFileExW(SystemPath(from).c_str(), SystemPath(to).c_str(), flags) != FALSE) return true;
    const DWORD error = ::GetLastError();
    problem = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS
                  ? "something is already at " + to
                  : "cannot rename " + from + " to " + to + ": " + SystemMessage(error);
    return false;
}

void RemoveOwnTemporary(const std::string& path) { ::DeleteFileW(SystemPath(path).c_str()); }

std::vector<std::string> EntriesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW(SystemPath(folder + "\\" + prefix + "*").c_str(), &found);
    // A folder that cannot be searched and one without a match both give an empty list.
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(Utf8Argument(found.cFileName));
    } while (::FindNextFileW(search, &found) != FALSE);
    ::FindClose(search);
    return names;
}

#else

std::string SystemMessage(int error) { return std::strerror(error); }

// stat() follows links, so the bits are those of the file behind one. The mask drops the file type
// and keeps the setuid, setgid and sticky bits: 0100755 becomes 0755. A path that cannot be
// examined gives 0644.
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
    // Created readable by its owner alone, so that no other user can open it before its final
    // permissions are set below. Unlike the mode given here, the one given to fchmod() is not
    // reduced by the umask.
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (file < 0) {
        const int error = errno;
        problem = error == EEXIST || error == ELOOP ? "something is already at " + path
                                                    : "cannot create " + path + ": " + SystemMessage(error);
        return false;
    }
    bool ok = ::fchmod(file, PermissionsOf(permissionsFrom)) == 0;
    std::size_t written = 0;
    // write() may take fewer bytes than offered: if 4096 of 10000 are taken, the next call offers
    // the remaining 5904. An interrupted call is repeated, and a count of 0 is a failure, so the
    // loop cannot spin without progress.
    while (ok && written < bytes.size()) {
        const ssize_t count = ::write(file, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        ok = count > 0;
        if (ok) written += static_cast<std::size_t>(count);
    }
    // Both calls run even when an earlier step failed, so the descriptor is not leaked. A late
    // write error may first show up in fsync() or close(), hence their results count too.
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
        // rename() swaps the name in one step: whoever opens the target gets the old file or the
        // new one, never a mixture. A symbolic link at the target is itself replaced, not the file
        // it points to.
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
    } else {
        // link() never replaces and never follows a link at the new name.
        if (::link(from.c_str(), to.c_str()) == 0) {
            ::unlink(from.c_str());
            return true;
        }
        // Other errors, such as a file system without hard links, end in the general message.
        // There is no fallback to rename(), because that could replace a target that must not
        // exist.
        if (errno == EEXIST) {
            problem = "something is already at " + to;
            return false;
        }
    }
    problem = "cannot rename " + from + " to " + to + ": " + SystemMessage(errno);
    return false;
}

void RemoveOwnTemporary(const std::string& path) { ::unlink(path.c_str()); }

std::vector<std::string> EntriesStartingWith(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> names;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return names;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
    ::closedir(directory);
    return names;
}

#endif

}  // namespace

// A failed query reads as not taken. Nothing is reserved either: the name may be taken right after
// the answer, which is why WriteNewFile, and RenameTo under MustNotExist, test it again within the
// call that claims it.
bool PathIsTaken(const std::string& path) {
#ifdef _WIN32
    return ::GetFileAttributesW(SystemPath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
#else
    struct stat status;
    return ::lstat(path.c_str(), &status) == 0;
#endif
}

namespace {

// The folder part of a path ("." for a bare name) and the name part.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
#ifdef _WIN32
    const std::size_t slash = path.find_last_of("/\\");
#else
    const std::size_t slash = path.find_last_of('/');
#endif
    if (slash == std::string::npos) {
        folder = ".";
        name = path;
    } else {
        // A slash in first place is the root and is kept: "/a" splits into "/" and "a", "/tmp/a"
        // into "/tmp" and "a".
        folder = slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
}

// Sixteen hexadecimal digits from the system's random source.
std::string UnpredictablePart() {
    std::random_device source;
    static const char kDigits[] = "0123456789abcdef";
    std::string part;
    // Two 32-bit draws give eight digits each, lowest four bits first: 0x2A becomes "a2000000".
    for (int word = 0; word < 2; ++word) {
        std::uint32_t bits = source();
        for (int digit = 0; digit < 8; ++digit, bits >>= 4) part.push_back(kDigits[bits & 0xF]);
    }
    return part;
}

}  // namespace

bool WriteThroughExclusiveTemporary(const std::string& targetPath, const std::string& temporarySuffix,
                                    const std::vector<unsigned char>& bytes, TargetRule rule,
                                    const std::string& permissionsFrom, std::string& problem) {
    // "out.bin" with suffix ".new" becomes "out.bin.new-" and sixteen digits. Staying in the
    // target's folder lets the rename work without copying between file systems.
    const std::string temporaryPath = targetPath + temporarySuffix + "-" + UnpredictablePart();
    // A name that could not be created is not ours: nothing is removed then.
    if (!WriteNewFile(temporaryPath, bytes, permissionsFrom, problem)) return false;
    if (!RenameTo(temporaryPath, targetPath, rule, problem)) {
        RemoveOwnTemporary(temporaryPath);
        return false;
    }
    return true;
}

std::vector<std::string> LeftoverTemporaries(const std::string& targetPath, const std::string& temporarySuffix) {
    std::string folder;
    std::string name;
    SplitPath(targetPath, folder, name);
    std::vector<std::string> leftovers;
    for (const std::string& entry : EntriesStartingWith(folder, name + temporarySuffix)) {
        // Keeps the folder as the caller wrote it, not as SplitPath returns it: for "out/a.bin"
        // the first 9 - 5 = 4 characters, "out/", go before the entry, and for a bare "a.bin"
        // nothing does, not even "./".
        leftovers.push_back(targetPath.substr(0, targetPath.size() - name.size()) + entry);
    }
    return leftovers;
}

void RemoveMadeFolder(const std::string& path, const std::vector<std::string>& files) {
#ifdef _WIN32
    for (const std::string& file : files) ::DeleteFileW(SystemPath(file).c_str());
    ::RemoveDirectoryW(SystemPath(path).c_str());
#else
    for (const std::string& file : files) ::unlink(file.c_str());
    ::rmdir(path.c_str());
#endif
}

// Testing and making are one system call, so success means this call made the folder. Missing
// parent folders are not made. The problem leaves out the path, unlike those of the writing
// functions.
bool MakeNewFolder(const std::string& path, std::string& problem) {
#ifdef _WIN32
    if (::CreateDirectoryW(SystemPath(path).c_str(), nullptr) != FALSE) return true;
    const DWORD error = ::GetLastError();
    problem = error == ERROR_ALREADY_EXISTS ? "already exists" : "cannot be made: " + SystemMessage(error);
#else
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    const int error = errno;
    problem = error == EEXIST ? "already exists" : "cannot be made: " + SystemMessage(error);
#endif
    return false;
}
