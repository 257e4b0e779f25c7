// The skin package among the executable's resources: copied into memory once
// by the first window, opened once, and searched by entry name.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

class CMarkup;

// Makes the process's copy of the "ZIPRES" resource (once) and opens the
// package on it. False when the resource is missing, cannot be loaded or is
// empty; nothing is opened then.
bool EnsureSkinPackage(HMODULE module, UINT resourceId);

// Opens the archive on bytes that outlive every window; does nothing once
// an archive is open (CPaintManagerUI::SetResourceZip lands here).
void OpenSkinPackage(const void* bytes, unsigned int size);
bool IsSkinPackageOpen();

// The decompressed bytes of an entry of the open package. Names of 256 or
// more characters are never found; the name is converted to the ANSI code
// page with backslashes turned into slashes and compared without regard to
// ASCII case. A damaged entry counts as not found.
bool FindSkinPackageEntry(const wchar_t* name, std::vector<unsigned char>& bytes);

// Reads a layout document: found, 1 to 4 MiB, and well formed.
bool LoadLayoutDocument(const wchar_t* name, CMarkup& document);

// A picture's bytes: from the package, else the file text as a path
// (relative to the current directory).
bool LoadPictureBytes(const wchar_t* fileText, std::vector<unsigned char>& bytes);

// Each entry of the open package, by stored name in directory order, with
// how often this process has decompressed it: at most once, as each entry
// belongs to one window and each window is made once.
std::vector<std::pair<std::string, unsigned>> SkinPackageExtractionCounts();
