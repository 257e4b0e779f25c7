#include "app/AddressTrailer.h"

#include "app/TrailerText.h"
#include "ui/ScopedHandle.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

// The image in memory carries the file's headers unchanged, and the program
// is always a plain PE32: the section table follows the signature, the file
// header and the 224-byte optional header.
constexpr std::size_t kNtHeadersOffsetField = 0x3C;
constexpr std::size_t kNumberOfSectionsField = 6;
constexpr std::size_t kSectionTableOffset = 4 + 20 + 224;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kSizeOfRawDataField = 16;
constexpr std::size_t kPointerToRawDataField = 20;

template <typename T>
T ReadImage(const unsigned char* image, std::size_t offset) {
    T value;
    std::memcpy(&value, image + offset, sizeof value);
    return value;
}

void ReportUnopenableFile(const wchar_t* path) {
    CDuiString message(L"资源文件不存在，打开错误");
    message += path;
    MessageBoxW(nullptr, message, L"提示", MB_OK);
}

}  // namespace

void GetModulePath(CDuiString& path) {
    wchar_t buffer[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, buffer, MAX_PATH);
    path = buffer;
}

std::uint32_t GetTrailerOffset() {
    const auto* image = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
    const std::size_t ntHeaders = ReadImage<std::uint32_t>(image, kNtHeadersOffsetField);
    const std::uint16_t sectionCount = ReadImage<std::uint16_t>(image, ntHeaders + kNumberOfSectionsField);
    const std::size_t lastSection =
        ntHeaders + kSectionTableOffset + (static_cast<std::size_t>(sectionCount) - 1) * kSectionHeaderSize;
    const std::uint32_t pointerToRawData = ReadImage<std::uint32_t>(image, lastSection + kPointerToRawDataField);
    const std::uint32_t sizeOfRawData = ReadImage<std::uint32_t>(image, lastSection + kSizeOfRawDataField);
    return pointerToRawData + sizeOfRawData;
}

void ReadAddressTrailer(const wchar_t* path, std::string& text) {
    // Shared with readers only: a process holding the file open for writing
    // makes the open fail, which is reported like a missing file.
    ScopedHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!file.IsValid()) {
        ReportUnopenableFile(path);
        return;
    }

    LARGE_INTEGER offset;
    offset.QuadPart = static_cast<LONGLONG>(GetTrailerOffset());
    SetFilePointerEx(file.Get(), offset, nullptr, FILE_BEGIN);

    // A file that ends early, or a failed seek or read, leaves zeros: no text.
    unsigned char field[kTrailerFieldSize] = {};
    DWORD bytesRead = 0;
    ReadFile(file.Get(), field, static_cast<DWORD>(sizeof field), &bytesRead, nullptr);
    text = TrailerTextFromField(field, sizeof field);
}

CDuiString TrailerAddressPiece(const std::string& trailer, std::size_t index) {
    if (trailer.find('|') == std::string::npos) return CDuiString();
    const std::vector<std::string> pieces = SplitText(trailer, "|");
    if (index >= pieces.size()) return CDuiString();
    const std::string& piece = pieces[index];
    const int count = ::MultiByteToWideChar(CP_UTF8, 0, piece.c_str(), -1, nullptr, 0);
    if (count <= 0) return CDuiString();
    std::vector<wchar_t> buffer(static_cast<std::size_t>(count) + 1, L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, piece.c_str(), -1, buffer.data(), count);
    return CDuiString(buffer.data());
}
