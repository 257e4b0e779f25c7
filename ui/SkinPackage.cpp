#include "ui/SkinPackage.h"

#include <cwchar>
#include <string>

#include "ui/LayoutDocumentReader.h"
#include "ui/Markup.h"
#include "ui/PaintManagerUI.h"
#include "ui/ScopedHandle.h"
#include "ui/ZipArchive.h"

namespace {

// The package copy lives until the process ends: windows delete only
// themselves, and later windows find the copy made and the archive open.
struct PackageCopy {
    std::vector<unsigned char> bytes;
    bool made = false;
};

PackageCopy& Copy() {
    static PackageCopy copy;
    return copy;
}

ZipArchive& Archive() {
    static ZipArchive archive;
    return archive;
}

bool ToAnsi(const wchar_t* name, std::string& narrow) {
    const int length = ::WideCharToMultiByte(CP_ACP, 0, name, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0) return false;
    std::string converted(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, name, -1, &converted[0], length, nullptr, nullptr);
    converted.resize(static_cast<std::size_t>(length - 1));
    narrow.swap(converted);
    return true;
}

bool ReadWholeFile(const wchar_t* path, std::vector<unsigned char>& bytes) {
    ScopedHandle file(::CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return false;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart <= 0 ||
        size.QuadPart > static_cast<LONGLONG>(ZipArchive::kMaxEntrySize)) {
        return false;
    }
    std::vector<unsigned char> content(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!::ReadFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &read, nullptr) ||
        read != content.size()) {
        return false;
    }
    bytes.swap(content);
    return true;
}

}  // namespace

bool EnsureSkinPackage(HMODULE module, UINT resourceId) {
    PackageCopy& copy = Copy();
    if (!copy.made) {
        const HRSRC resource = ::FindResourceW(module, MAKEINTRESOURCEW(resourceId), L"ZIPRES");
        if (resource == nullptr) return false;
        const HGLOBAL loaded = ::LoadResource(module, resource);
        if (loaded == nullptr) return false;
        const DWORD size = ::SizeofResource(module, resource);
        const void* data = ::LockResource(loaded);
        if (size == 0 || data == nullptr) return false;
        const unsigned char* first = static_cast<const unsigned char*>(data);
        copy.bytes.assign(first, first + size);
        copy.made = true;
    }
    CPaintManagerUI::SetResourceZip(copy.bytes.data(), static_cast<unsigned int>(copy.bytes.size()));
    return true;
}

void OpenSkinPackage(const void* bytes, unsigned int size) {
    if (Archive().IsOpen()) return;
    Archive().Open(static_cast<const unsigned char*>(bytes), size);
}

bool IsSkinPackageOpen() { return Archive().IsOpen(); }

bool FindSkinPackageEntry(const wchar_t* name, std::vector<unsigned char>& bytes) {
    bytes.clear();
    if (name == nullptr || !Archive().IsOpen()) return false;
    if (ZipArchive::NameTooLong(std::wcslen(name))) return false;
    std::string narrow;
    if (!ToAnsi(name, narrow)) return false;
    return Archive().FindEntry(narrow, bytes);
}

bool LoadLayoutDocument(const wchar_t* name, CMarkup& document) {
    std::string narrow;
    if (name == nullptr || !Archive().IsOpen() || ZipArchive::NameTooLong(std::wcslen(name)) ||
        !ToAnsi(name, narrow)) {
        return false;
    }
    return ReadLayoutDocument(Archive(), narrow, document);
}

bool LoadPictureBytes(const wchar_t* fileText, std::vector<unsigned char>& bytes) {
    if (FindSkinPackageEntry(fileText, bytes)) return true;
    return fileText != nullptr && ReadWholeFile(fileText, bytes);
}

std::vector<std::pair<std::string, unsigned>> SkinPackageExtractionCounts() {
    const std::vector<std::string> names = Archive().EntryNames();
    const std::vector<std::uint32_t> counts = Archive().ExtractionCounts();
    std::vector<std::pair<std::string, unsigned>> result;
    for (std::size_t i = 0; i < names.size(); ++i) result.emplace_back(names[i], counts[i]);
    return result;
}
