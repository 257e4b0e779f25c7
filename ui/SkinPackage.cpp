// The skin store, in sections:
//
//   [SECTION] The modules              the instance and resource modules, a resource's bytes
//   [SECTION] The skin package         the package's copy, its entries, layouts and pictures
//   [SECTION] The layout failure box   the texts a window shows when its layout is unusable
#include "ui/SkinPackage.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "ui/DuiString.h"
#include "ui/ScopedWin.h"
#include "ui/readers/LayoutDocumentReader.h"
#include "ui/readers/LongPath.h"
#include "ui/readers/Markup.h"
#include "ui/readers/ZipArchive.h"

namespace {

// The package copy lives until the process ends: windows delete only
// themselves, and later windows find the copy made and the archive open.
struct SkinState {
    HINSTANCE instance = nullptr;
    HINSTANCE resourceModule = nullptr;
    std::vector<unsigned char> packageCopy;
    bool packageCopyMade = false;
    ZipArchive package;
    // The program's texts, set at its start (the toolkit has none of its own).
    CDuiString layoutFailureText;
    CDuiString layoutFailureCaption;
};

// Built at the first call, not when the program loads, so the shipped texts are fetched from the
// settings only then. Each later call returns the same object.
SkinState& Skin() {
    static SkinState state;
    return state;
}

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] The modules
//-----------------------------------------------------------------------------

void SetSkinInstance(HINSTANCE instance) { Skin().instance = instance; }

HINSTANCE SkinInstance() { return Skin().instance; }

void SetSkinResourceModule(HINSTANCE module) { Skin().resourceModule = module; }

// The choice is made at each call, so the two setters may run in either order, and setting null
// brings the instance back.
HINSTANCE SkinResourceModule() { return Skin().resourceModule != nullptr ? Skin().resourceModule : Skin().instance; }

// The caller's struct is written only once the lookup, the load and the lock have succeeded; on
// false it keeps its old values.
bool FindResourceBytes(HMODULE module, UINT resourceId, const wchar_t* type, ResourceBytes& bytes) {
    // MAKEINTRESOURCEW keeps the low 16 bits of the id, so 65537 would look up resource 1.
    const HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), type);
    if (resource == nullptr) return false;
    const HGLOBAL loaded = ::LoadResource(module, resource);
    if (loaded == nullptr) return false;
    // Despite its name this takes no lock: it gives the address of the mapped data, and nothing
    // has to be released afterwards.
    const void* data = ::LockResource(loaded);
    if (data == nullptr) return false;
    bytes.data = static_cast<const unsigned char*>(data);
    bytes.size = ::SizeofResource(module, resource);
    return true;
}

//-----------------------------------------------------------------------------
// [SECTION] The skin package
//-----------------------------------------------------------------------------

namespace {

// The archive's name for an entry, in the system's ANSI code page. A wide
// name that is too long is refused before the conversion, which may turn
// one wide character into two bytes.
bool ToEntryName(const wchar_t* name, std::string& narrow) {
    if (name == nullptr || ZipArchive::NameTooLong(std::wcslen(name))) return false;
    // The -1 makes the count include the terminator: a plain five-letter name gives 6. A result of
    // 0 means that the conversion failed.
    const int length = ::WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return false;
    std::string converted(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, name, -1, &converted[0], length, nullptr, nullptr);
    // Drops the terminator that the conversion wrote, 6 back to 5 in that example; left in, it
    // would be part of the string and spoil comparisons.
    converted.resize(static_cast<std::size_t>(length - 1));
    narrow.swap(converted);
    return true;
}

// All or nothing: the caller's vector is swapped in only after the whole file has been read. An
// empty file counts as a failure.
bool ReadWholeFile(const wchar_t* path, std::vector<unsigned char>& bytes) {
    ScopedHandle file(::CreateFileW(PathForOpening(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return false;
    LARGE_INTEGER size;
    // The size is checked before the buffer is allocated, so an oversized file on disk costs no
    // memory.
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart <= 0 ||
        size.QuadPart > static_cast<LONGLONG>(ZipArchive::kMaxEntrySize)) {
        return false;
    }
    std::vector<unsigned char> content(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    // A read that succeeds but returns fewer bytes than the measured size is refused too, so no
    // picture is decoded from a partly filled buffer.
    if (!::ReadFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &read, nullptr) ||
        read != content.size()) {
        return false;
    }
    bytes.swap(content);
    return true;
}

}  // namespace

// The first successful open wins. Whether the open worked is not reported here; the readers below
// ask IsOpen() themselves.
void OpenSkinPackage(const void* bytes, unsigned int size) {
    ZipArchive& package = Skin().package;
    if (package.IsOpen()) return;
    package.Open(static_cast<const unsigned char*>(bytes), size);
}

// True says that the copy exists, not that the archive could be opened on it. Once the copy is
// made, module and resourceId are no longer looked at.
bool EnsureSkinPackage(HMODULE module, UINT resourceId) {
    SkinState& skin = Skin();
    if (!skin.packageCopyMade) {
        ResourceBytes resource;
        if (!FindResourceBytes(module, resourceId, L"ZIPRES", resource) || resource.size == 0) return false;
        skin.packageCopy.assign(resource.data, resource.data + resource.size);
        skin.packageCopyMade = true;
    }
    // Reached on each successful pass, not just the first: it does nothing while the package is
    // open, and otherwise tries the same copy again.
    OpenSkinPackage(skin.packageCopy.data(), static_cast<unsigned int>(skin.packageCopy.size()));
    return true;
}

bool FindSkinPackageEntry(const wchar_t* name, std::vector<unsigned char>& bytes) {
    // Cleared before any test, so a false answer for a bad name or a closed package cannot leave
    // an earlier entry's bytes behind.
    bytes.clear();
    const ZipArchive& package = Skin().package;
    std::string entryName;
    if (!package.IsOpen() || !ToEntryName(name, entryName)) return false;
    return package.FindEntry(entryName, bytes);
}

bool LoadLayoutDocument(const wchar_t* name, CMarkup& document) {
    const ZipArchive& package = Skin().package;
    std::string entryName;
    if (!package.IsOpen() || !ToEntryName(name, entryName)) return false;
    return ReadLayoutDocument(package, entryName, document);
}

// The package is asked first, so an entry hides a file on disk of the same name. The disk is tried
// for any miss, including a package that is not open.
bool LoadPictureBytes(const wchar_t* fileText, std::vector<unsigned char>& bytes) {
    if (FindSkinPackageEntry(fileText, bytes)) return true;
    return fileText != nullptr && ReadWholeFile(fileText, bytes);
}

std::vector<std::pair<std::string, unsigned>> SkinPackageExtractionCounts() {
    const ZipArchive& package = Skin().package;
    const std::vector<std::string> names = package.EntryNames();
    const std::vector<std::uint32_t> counts = package.ExtractionCounts();
    std::vector<std::pair<std::string, unsigned>> result;
    // Pairs the two lists by index, which relies on the archive giving names and counts in the
    // same order and number.
    for (std::size_t i = 0; i < names.size(); ++i) result.emplace_back(names[i], counts[i]);
    return result;
}

//-----------------------------------------------------------------------------
// [SECTION] The layout failure box
//-----------------------------------------------------------------------------

void SetLayoutFailureMessage(const wchar_t* text, const wchar_t* caption) {
    Skin().layoutFailureText = text;
    Skin().layoutFailureCaption = caption;
}

// Points into the stored string, so it should not be kept across a call to
// SetLayoutFailureMessage; the same holds for the caption.
const wchar_t* LayoutFailureText() { return Skin().layoutFailureText.GetData(); }

const wchar_t* LayoutFailureCaption() { return Skin().layoutFailureCaption.GetData(); }
