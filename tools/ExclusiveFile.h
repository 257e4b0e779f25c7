// Writing a file the operator names without ever writing through something
// planted in its folder: the bytes go to a temporary file that is created
// new (never opened if it exists, never followed if it is a link) beside the
// target, and that file is then renamed to the target in one step.
#pragma once

#include <string>
#include <vector>

enum class TargetRule {
    ReplaceExisting,  // the target is there and is replaced (stamping)
    MustNotExist,     // nothing may be at the target's name (a new output)
};

// Writes bytes to the target through a temporary file beside it, named
// the target's name, temporarySuffix and a fresh unpredictable part: a
// leftover of a killed run never blocks a later one, and nothing can be
// planted at the name ahead of time. The new file takes the permission bits
// of permissionsFrom (on systems that have them). False, with problem
// saying why, when anything failed; the target is then as it was and no
// temporary file of ours is left.
bool WriteThroughExclusiveTemporary(const std::string& targetPath, const std::string& temporarySuffix,
                                    const std::vector<unsigned char>& bytes, TargetRule rule,
                                    const std::string& permissionsFrom, std::string& problem);

// What earlier runs left beside the target, killed before they could clean
// up: every entry of the target's folder named the target's name and
// temporarySuffix, with or without more behind.
std::vector<std::string> LeftoverTemporaries(const std::string& targetPath, const std::string& temporarySuffix);

// Whether anything exists at the path, a dangling symbolic link included.
bool PathIsTaken(const std::string& path);

// Takes away a folder that MakeNewFolder made, with the files written into
// it: those files and then the folder, which must then be empty (nothing
// that someone else put there is removed).
void RemoveMadeFolder(const std::string& path, const std::vector<std::string>& files);

// Makes a new folder at the path; false, with problem saying why, when
// anything is there already (a link included) or it cannot be made.
bool MakeNewFolder(const std::string& path, std::string& problem);
