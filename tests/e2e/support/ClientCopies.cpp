#include "tests/e2e/support/ClientCopies.h"

#include <windows.h>

#include <utility>

#include "tests/e2e/support/ImagePatches.h"
#include "ui/ScopedWin.h"

namespace e2e {

namespace {

// Only composes a name such as corvanth-e2e-4120-98765-1; Write creates the folder later.
// GetTempPathW ends its answer with a backslash, so the name follows directly. The tick count
// tells the run from leftovers of an earlier process with the same id.
std::wstring UniqueTemporaryFolder() {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // Process id and a counter keep parallel test runs and several fixtures
    // of one run apart.
    static unsigned counter = 0;
    return std::wstring(temp) + L"corvanth-e2e-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
           std::to_wstring(::GetTickCount()) + L"-" + std::to_wstring(++counter);
}

bool WriteWholeFile(const std::wstring& path, const std::vector<unsigned char>& bytes) {
    ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return false;
    DWORD written = 0;
    return ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                       nullptr) &&
           written == bytes.size();
}

ClientCopy Failed(std::string why) {
    ClientCopy copy;
    copy.failure = std::move(why);
    return copy;
}

}  // namespace

// One ReadFile call takes the whole file and its count is a DWORD, so a file of 4 GB or more is
// refused through HighPart. An empty file succeeds with no bytes and no read.
bool ReadWholeFile(const std::wstring& path, std::vector<unsigned char>& bytes) {
    ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return false;
    LARGE_INTEGER size = {};
    if (!::GetFileSizeEx(file.Get(), &size) || size.HighPart != 0) return false;
    bytes.assign(size.LowPart, 0);
    DWORD read = 0;
    return size.LowPart == 0 ||
           (::ReadFile(file.Get(), bytes.data(), size.LowPart, &read, nullptr) && read == size.LowPart);
}

ClientCopies::ClientCopies(std::wstring originalPath)
    : m_sOriginalPath(std::move(originalPath)), m_sFolder(UniqueTemporaryFolder()) {}

ClientCopies::~ClientCopies() {
    for (const std::wstring& file : m_madeFiles) ::DeleteFileW(file.c_str());
    // RemoveDirectoryW takes only empty folders, so the files go first and the folders follow in
    // reverse order of creation, children before parents.
    for (auto folder = m_madeFolders.rbegin(); folder != m_madeFolders.rend(); ++folder) {
        ::RemoveDirectoryW(folder->c_str());
    }
}

ClientCopy ClientCopies::WithTrailer(const std::string& text) {
    std::vector<unsigned char> image;
    ClientCopy failed;
    if (!ReadOriginal(image, failed)) return failed;
    if (!ReplaceTrailer(image, text)) return Failed("the client is no PE32 image");
    return Write(image, 1);
}

ClientCopy ClientCopies::WithoutTrailer() {
    std::vector<unsigned char> image;
    ClientCopy failed;
    if (!ReadOriginal(image, failed)) return failed;
    if (!RemoveTrailer(image)) return Failed("the client is no PE32 image");
    return Write(image, 1);
}

ClientCopy ClientCopies::WithPackageEntryRenamed(const std::string& entryName,
                                                 const std::string& replacement) {
    std::vector<unsigned char> image;
    ClientCopy failed;
    if (!ReadOriginal(image, failed)) return failed;
    const int renamed = RenamePackageEntry(image, entryName, replacement);
    // Zero is no failure here: the copy is still made, with patchedPlaces 0, and the case has to
    // look at the count.
    if (renamed < 0) return Failed("no package found, or an unusable replacement name");
    return Write(image, renamed);
}

ClientCopy ClientCopies::WithoutPackage() {
    std::vector<unsigned char> image;
    ClientCopy failed;
    if (!ReadOriginal(image, failed)) return failed;
    // The new name must be as long as "ZIPRES", or the rename answers 0.
    const int renamed = RenamePackageResourceType(image, "ZIPREX");
    if (renamed == 0) return Failed("the client has no package resource");
    return Write(image, renamed);
}

ClientCopy ClientCopies::WithPackageEntriesOverlapping() {
    std::vector<unsigned char> image;
    ClientCopy failed;
    if (!ReadOriginal(image, failed)) return failed;
    const int changed = PointPackageEntriesAtTheFirst(image);
    if (changed <= 0) return Failed("no package with entries to point at the first");
    return Write(image, changed);
}

ClientCopy ClientCopies::WithConfigText(const std::string& text, const std::string& replacement,
                                        const std::string& trailer) {
    std::vector<unsigned char> image;
    ClientCopy failed;
    if (!ReadOriginal(image, failed)) return failed;
    const int replaced = ReplaceInConfigDocument(image, text, replacement);
    if (replaced < 0) return Failed("no configuration document found, or an unusable replacement");
    if (!trailer.empty() && !ReplaceTrailer(image, trailer)) return Failed("the client is no PE32 image");
    return Write(image, replaced);
}

// The temporary folder must exist already, so a copy has to be made through Write first. The name
// "deep" is fixed, so a second call on the same object fails at its first CreateDirectoryW.
ClientCopy ClientCopies::InDeepFolder(const ClientCopy& copy, std::size_t minimumLength,
                                      const std::wstring& folderName) {
    const std::wstring extendedPrefix = L"\\\\?\\";
    std::wstring folder = m_sFolder + L"\\deep";
    // Each round creates the folder reached so far and appends the next level, so the last level
    // is still to be created after the loop. With a 60-character m_sFolder, a minimum of 100 and
    // the default 36-character folderName, the length goes from 65 to 102 and the loop ends.
    while (folder.size() <= minimumLength) {
        if (!::CreateDirectoryW((extendedPrefix + folder).c_str(), nullptr)) {
            return Failed("cannot create the deep folder " + std::to_string(folder.size()) + " characters long");
        }
        m_madeFolders.push_back(extendedPrefix + folder);
        folder += L"\\" + folderName;
    }
    if (!::CreateDirectoryW((extendedPrefix + folder).c_str(), nullptr)) return Failed("cannot create the deep folder");
    m_madeFolders.push_back(extendedPrefix + folder);
    ClientCopy deep;
    deep.path = folder + L"\\Corvanth.exe";
    deep.patchedPlaces = copy.patchedPlaces;
    m_madeFiles.push_back(extendedPrefix + deep.path);
    if (!::CopyFileW((extendedPrefix + copy.path).c_str(), (extendedPrefix + deep.path).c_str(), TRUE)) {
        return Failed("cannot copy the client into the deep folder");
    }
    return deep;
}

bool ClientCopies::MoveAside(const ClientCopy& copy) {
    // The list's size serves as the number: after a single copy the file becomes
    // Corvanth.exe.1.aside, and the push below makes the next call use 2.
    const std::wstring aside = copy.path + L"." + std::to_wstring(m_madeFiles.size()) + L".aside";
    // Recorded first, as for the copies themselves.
    m_madeFiles.push_back(aside);
    return ::MoveFileW(copy.path.c_str(), aside.c_str()) != FALSE;
}

bool ClientCopies::Restamp(const ClientCopy& copy, const std::string& text) {
    std::vector<unsigned char> image;
    ClientCopy failed;
    // The new image is complete before the old file is moved, so an unreadable original leaves the
    // copy in place. It starts from the original, so another patch the copy had is not carried
    // over.
    if (!ReadOriginal(image, failed) || !ReplaceTrailer(image, text)) return false;
    // A copy moved aside before leaves nothing to move.
    const bool present = ::GetFileAttributesW(copy.path.c_str()) != INVALID_FILE_ATTRIBUTES;
    if (present && !MoveAside(copy)) return false;
    return WriteWholeFile(copy.path, image);
}

bool ClientCopies::ReadOriginal(std::vector<unsigned char>& image, ClientCopy& failed) const {
    if (ReadWholeFile(m_sOriginalPath, image)) return true;
    failed = Failed("cannot read the built client");
    return false;
}

ClientCopy ClientCopies::Write(const std::vector<unsigned char>& image, int patchedPlaces) {
    if (m_madeFolders.empty()) {
        if (!::CreateDirectoryW(m_sFolder.c_str(), nullptr)) return Failed("cannot create the temporary folder");
        m_madeFolders.push_back(m_sFolder);
    }
    // The list already holds the temporary folder itself, so the first copy goes into subfolder 1
    // and the next into 2. Folders added by InDeepFolder make the numbers jump, but they stay
    // unique.
    const std::wstring folder = m_sFolder + L"\\" + std::to_wstring(m_madeFolders.size());
    if (!::CreateDirectoryW(folder.c_str(), nullptr)) return Failed("cannot create a folder for the copy");
    m_madeFolders.push_back(folder);

    ClientCopy copy;
    copy.path = folder + L"\\Corvanth.exe";
    copy.patchedPlaces = patchedPlaces;
    // Recorded first: a half-written copy must go as well.
    m_madeFiles.push_back(copy.path);
    if (!WriteWholeFile(copy.path, image)) return Failed("cannot write the copy");
    return copy;
}

}  // namespace e2e
