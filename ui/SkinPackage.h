// The process-wide skin store: the modules every window loads from, the
// skin package among the executable's resources (copied into memory once,
// opened once, searched by entry name), the layout documents and picture
// bytes read from it, and the texts of the box a window shows when its
// layout cannot be loaded. Windows read from it; it knows no window.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CMarkup;

// ---- The modules ----
// The module that icons and menus come from.
void SetSkinInstance(HINSTANCE instance);
HINSTANCE SkinInstance();
// The module that holds the skin package and the configuration document;
// the instance module when none was set.
void SetSkinResourceModule(HINSTANCE module);
HINSTANCE SkinResourceModule();

// The bytes of a resource of a module, as the system maps them: they live
// as long as the module and belong to it.
struct ResourceBytes {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};
// False when the resource is missing or cannot be loaded; an empty resource
// is found, with a size of 0.
bool FindResourceBytes(HMODULE module, UINT resourceId, const wchar_t* type, ResourceBytes& bytes);

// ---- The skin package ----
// Opens the package in memory on the caller's bytes (which must outlive the
// process's windows); does nothing once one is open.
void OpenSkinPackage(const void* bytes, unsigned int size);

// Makes the process's copy of the "ZIPRES" resource (once) and opens the
// package on it. False when the resource is missing, cannot be loaded or is
// empty; nothing is opened then.
bool EnsureSkinPackage(HMODULE module, UINT resourceId);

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

// ---- The layout failure box ----
// The box a window shows before the process ends because its layout cannot
// be loaded, in the program's words: it sets them at its start, before any
// window (empty until then).
void SetLayoutFailureMessage(const wchar_t* text, const wchar_t* caption);
const wchar_t* LayoutFailureText();
const wchar_t* LayoutFailureCaption();
