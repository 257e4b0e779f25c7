/*
 * Decides whether a path needs the extended-length form and builds it. PathForOpening tests the
 * length first, then rules out dot steps, and only then looks at the kind of path.
 */
#include "ui/readers/LongPath.h"

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

bool IsDrivePath(const std::wstring& path) {
    return path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
           path[1] == L':' && IsSeparator(path[2]);
}

bool IsSharePath(const std::wstring& path) {
    // A third character of ? or . marks a path already in extended or device form, which must not
    // be prefixed again.
    return path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && path[2] != L'?' && path[2] != L'.';
}

// The extended form passes the path to the file system as it is: "/" is
// no separator there, and "." or ".." steps are names.
bool HasDotSteps(const std::wstring& path) {
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::wstring step = path.substr(start, end - start);
        if (step == L"." || step == L"..") return true;
        start = end + 1;
    }
    return false;
}

std::wstring WithBackslashes(std::wstring path) {
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    return path;
}

}  // namespace

std::wstring PathForOpening(const std::wstring& path) {
    // A path of 259 characters still fits, as the limit of 260 counts the terminating zero.
    if (path.size() < kClassicPathLimit || HasDotSteps(path)) return path;
    if (IsDrivePath(path)) return L"\\\\?\\" + WithBackslashes(path);
    // The two leading separators are dropped because the prefix replaces them: \\server\share\a
    // becomes \\?\UNC\server\share\a.
    if (IsSharePath(path)) return L"\\\\?\\UNC\\" + WithBackslashes(path.substr(2));
    return path;
}
