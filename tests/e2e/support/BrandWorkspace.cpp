#include "tests/e2e/support/BrandWorkspace.h"

#include <windows.h>

#include "tests/e2e/support/AsciiText.h"
#include "tests/e2e/support/ClientCopies.h"
#include "tests/e2e/support/ImagePatches.h"
#include "tests/support/IconFixtureWriter.h"
#include "tests/ui/readers/PngFixtureWriter.h"
#include "ui/ScopedWin.h"
#include "ui/readers/ZipArchive.h"

namespace e2e {

const char kNorthRealmConfig[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<microClient>\n"
    "\t<loginFrameSize value=\"900,600\"/>\n"
    "\t<loginWebRect value=\"300,120,780,560\"/>\n"
    "\t<miniRect value=\"800,20,830,50\"/>\n"
    "\t<closeRect value=\"840,20,870,50\"/>\n"
    "\t<playGamekeyWord value=\"realm=north\"/>\n"
    "\t<clientName value=\"NorthRealm\"/>\n"
    "</microClient>\n";

namespace {

constexpr int kIconSide = 64;

}  // namespace

BrandWorkspace::BrandWorkspace() {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    static unsigned counter = 0;
    // Process id and tick count keep runs apart; the counter separates workspaces made by one
    // process within the same tick.
    m_sRoot = std::wstring(temp) + L"corvanth-brand-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
              std::to_wstring(::GetTickCount()) + L"-" + std::to_wstring(++counter);
    if (!MakeFolder(m_sRoot)) m_sFailure = "cannot create the workspace folder";
}

BrandWorkspace::~BrandWorkspace() {
    // Files go first because RemoveDirectoryW takes only empty folders. Results are ignored, so a
    // listed name that was never written does no harm.
    for (const std::wstring& file : m_files) ::DeleteFileW(file.c_str());
    // Newest first: a brand folder has to go before the root that holds it.
    for (auto folder = m_folders.rbegin(); folder != m_folders.rend(); ++folder) ::RemoveDirectoryW(folder->c_str());
}

bool BrandWorkspace::MakeFolder(const std::wstring& path) {
    // Fails for a folder that already exists, so only folders created here are listed for removal,
    // and a brand folder name can be used once per workspace.
    if (!::CreateDirectoryW(path.c_str(), nullptr)) return false;
    m_folders.push_back(path);
    return true;
}

bool BrandWorkspace::PutFile(const std::wstring& folder, const std::wstring& fileName, const Bytes& bytes) {
    const std::wstring path = folder + L"\\" + fileName;
    // Listed before the file is opened, so that a partly written file is removed too.
    m_files.push_back(path);
    // CREATE_ALWAYS replaces an existing file, which lets a brand's own files take the place of
    // package entries with the same name.
    ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
    DWORD written = 0;
    return file.IsValid() &&
           ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

std::wstring BrandWorkspace::OutputPath(const std::wstring& fileName) {
    const std::wstring path = m_sRoot + L"\\" + fileName;
    m_files.push_back(path);
    // The tools write through a temporary name beside the output.
    m_files.push_back(path + L".branding");
    return path;
}

std::wstring BrandWorkspace::MakeBrandFolder(const std::wstring& name, const std::wstring& client,
                                             const std::string& config, const Bytes& background, const Bytes& icon) {
    const std::wstring folder = m_sRoot + L"\\" + name;
    Bytes image;
    std::size_t offset = 0;
    std::size_t size = 0;
    ZipArchive package;
    // Each step needs the result of the one before: the file's bytes, then the package's place in
    // them. All of it precedes MakeFolder, so an unreadable client leaves no folder behind.
    if (!ReadWholeFile(client, image) || !FindPackage(image, offset, size) ||
        !package.Open(image.data() + offset, size)) {
        m_sFailure = "the built client's skin package cannot be read";
        return std::wstring();
    }
    if (!MakeFolder(folder)) {
        m_sFailure = "cannot create the brand folder";
        return std::wstring();
    }
    for (const std::string& entry : package.EntryNames()) {
        Bytes bytes;
        // Entries land directly in the folder. No subfolders are made, so an entry name with a
        // path in it would fail here.
        if (!package.FindEntry(entry, bytes) || !PutFile(folder, Wide(entry), bytes)) {
            m_sFailure = "cannot copy the package entry " + entry;
            return std::wstring();
        }
    }
    const Bytes configBytes(config.begin(), config.end());
    // Written after the copy, or the client's own entries would overwrite them.
    if (!PutFile(folder, L"config.xml", configBytes) || !PutFile(folder, L"loginBg.png", background) ||
        !PutFile(folder, L"app.ico", icon)) {
        m_sFailure = "cannot write the brand folder's own files";
        return std::wstring();
    }
    return folder;
}

Bytes SolidPng(int width, int height, std::uint32_t rgb) {
    Bytes samples;
    samples.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int i = 0; i < width * height; ++i) {
        // The colour is read as 0xRRGGBB, and bits above the low 24 are dropped: 0x102030 gives 10
        // 20 30 for each pixel, with no padding between rows.
        samples.push_back(static_cast<unsigned char>(rgb >> 16));
        samples.push_back(static_cast<unsigned char>(rgb >> 8));
        samples.push_back(static_cast<unsigned char>(rgb));
    }
    return EncodePng(width, height, PngColourType::Rgb, samples);
}

Bytes SolidIcon(std::uint32_t rgb) { return SolidIconImages({{kIconSide, rgb}}); }

Bytes SolidIconImages(const std::vector<IconImageSpec>& images) { return icon_fixture::SquareIcon(images); }

bool ReadFileBytes(const std::wstring& path, Bytes& bytes) { return ReadWholeFile(path, bytes); }

// True for a folder as well as a file.
bool FileExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace e2e
