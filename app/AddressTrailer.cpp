#include "app/AddressTrailer.h"

#include "app/ClientConfig.h"
#include "app/PeLayout.h"
#include "app/TrailerText.h"
#include "ui/ScopedWin.h"
#include "ui/readers/LongPath.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace {

template <typename T>
T ReadImage(const unsigned char* image, std::size_t offset) {
    T value;
    std::memcpy(&value, image + offset, sizeof value);
    return value;
}

void ReportUnopenableFile(const wchar_t* path) {
    const ClientConfig& config = GetClientConfig();
    CDuiString message(config.Text(ConfigText::MissingFileText));
    message += path;
    MessageBoxW(nullptr, message, config.Text(ConfigText::MissingFileCaption), MB_OK);
}

// The trailer's piece at index as wide text, or empty when the text holds no
// "|" or fewer pieces. The tools stamp UTF-8, so the piece is read as UTF-8;
// a piece that is not valid UTF-8 gives no address rather than a guess.
CDuiString TrailerAddressPiece(const std::string& trailer, std::size_t index) {
    const std::string piece = TrailerPiece(trailer, index);
    if (piece.empty()) return CDuiString();
    const int length = static_cast<int>(piece.size());
    const int count = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, piece.data(), length, nullptr, 0);
    if (count <= 0) return CDuiString();
    std::vector<wchar_t> buffer(static_cast<std::size_t>(count));
    if (::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, piece.data(), length, buffer.data(), count) != count) {
        return CDuiString();
    }
    return CDuiString(buffer.data(), count);
}

TrailerPathSource g_trailerPathSource = GetModulePath;

}  // namespace

TrailerAddresses ReadTrailerAddresses() {
    CDuiString path;
    g_trailerPathSource(path);
    std::string trailer;
    ReadAddressTrailer(path, trailer);
    return TrailerAddresses{LoginAddressFromTrailer(trailer), ServiceAddressFromTrailer(trailer)};
}

TrailerPathSource SetTrailerPathSource(TrailerPathSource source) {
    const TrailerPathSource previous = g_trailerPathSource;
    g_trailerPathSource = source != nullptr ? source : GetModulePath;
    return previous;
}

void GetModulePath(CDuiString& path) {
    // A path that does not fit comes back cut to the buffer, without its
    // terminating zero (ERROR_INSUFFICIENT_BUFFER): grow until it fits.
    std::vector<wchar_t> buffer(kClassicPathLimit);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            path.Empty();
            return;
        }
        if (length < buffer.size()) {
            path.Assign(buffer.data(), static_cast<int>(length));
            return;
        }
        if (buffer.size() > kLongestPathLength) {
            path.Empty();
            return;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::uint32_t GetTrailerOffset() {
    const auto* image = reinterpret_cast<const unsigned char*>(GetModuleHandleW(nullptr));
    // The image in memory carries the file's headers unchanged, and the
    // program is always a plain PE32.
    const std::size_t ntHeaders = ReadImage<std::uint32_t>(image, kNtHeadersOffsetField);
    const std::uint16_t sectionCount =
        ReadImage<std::uint16_t>(image, ntHeaders + kFileHeaderOffset + kNumberOfSectionsField);
    const std::size_t lastSection =
        ntHeaders + kSectionTableOffset + (static_cast<std::size_t>(sectionCount) - 1) * kSectionHeaderSize;
    const std::uint32_t pointerToRawData = ReadImage<std::uint32_t>(image, lastSection + kPointerToRawDataField);
    const std::uint32_t sizeOfRawData = ReadImage<std::uint32_t>(image, lastSection + kSizeOfRawDataField);
    return pointerToRawData + sizeOfRawData;
}

void ReadAddressTrailer(const wchar_t* path, std::string& text) {
    // Shared with readers only: a process holding the file open for writing
    // makes the open fail, which is reported like a missing file.
    ScopedHandle file(CreateFileW(PathForOpening(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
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

CDuiString LoginAddressFromTrailer(const std::string& trailer) { return TrailerAddressPiece(trailer, 0); }

CDuiString ServiceAddressFromTrailer(const std::string& trailer) { return TrailerAddressPiece(trailer, 1); }
