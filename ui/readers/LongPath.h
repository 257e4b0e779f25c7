// File paths longer than MAX_PATH. Without a long-path manifest the system's
// file functions take such a path only in its extended-length form, "\\?\"
// before a drive path and "\\?\UNC\" for a share: the form that turns off
// the 260-character limit (learn.microsoft.com/windows/win32/fileio/
// maximum-file-path-limitation). Pure string work.
#pragma once

#include <cstddef>
#include <string>

// The longest path the system's wide functions return or take: 32,767
// characters and the terminating zero.
constexpr std::size_t kLongestPathLength = 32767;
// MAX_PATH, the classic limit, terminating zero included.
constexpr std::size_t kClassicPathLimit = 260;

// The path to give the system's file functions: as it is while it fits the
// classic limit or is no absolute drive or share path (the extended form
// must be absolute and holds no "." or ".." steps, which the system then
// no longer folds); else its extended-length form.
std::wstring PathForOpening(const std::wstring& path);
