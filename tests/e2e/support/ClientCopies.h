// Copies of the built client, changed where a case needs a client built
// differently, in a temporary folder of their own that goes away with the
// object. Every copy is called Corvanth.exe, in a subfolder per copy, so
// the client sees its usual module name.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct ClientCopy {
    std::wstring path;
    // Why no copy was made; empty on success.
    std::string failure;
    // How many places the patch changed.
    int patchedPlaces = 0;

    bool IsMade() const { return failure.empty(); }
};

class ClientCopies {
public:
    explicit ClientCopies(std::wstring originalPath);
    ~ClientCopies();

    ClientCopies(const ClientCopies&) = delete;
    ClientCopies& operator=(const ClientCopies&) = delete;

    ClientCopy WithTrailer(const std::string& text);
    ClientCopy WithoutTrailer();
    ClientCopy WithPackageEntryRenamed(const std::string& entryName, const std::string& replacement);
    ClientCopy WithoutPackage();
    // Every entry of the package pointing at the first one's bytes.
    ClientCopy WithPackageEntriesOverlapping();
    // A client built with another configuration: text in the configuration
    // document replaced by as long a replacement; with a trailer text, also
    // stamped with it.
    ClientCopy WithConfigText(const std::string& text, const std::string& replacement,
                              const std::string& trailer = std::string());

    // The copy once more, as Corvanth.exe in a folder of the copies' own
    // whose path has more than minimumLength characters: a player's deep
    // install folder. The system takes such paths only in their "\\?\"
    // form; the copy's path is given without it.
    // Each folder on the way is called folderName.
    ClientCopy InDeepFolder(const ClientCopy& copy, std::size_t minimumLength,
                            const std::wstring& folderName = L"Spiele und Bibliotheken des Spielers");

    // A running image cannot be opened for writing, but it can be renamed:
    // MoveAside takes the copy's file away from its path, and Restamp puts
    // a fresh copy with that trailer there (whether or not a file is there
    // at the time), so the client that runs the copy finds the new trailer
    // at its own path. Whatever was moved aside goes with the object as
    // well. False when the file system refused.
    bool MoveAside(const ClientCopy& copy);
    bool Restamp(const ClientCopy& copy, const std::string& text);

private:
    ClientCopy Write(const std::vector<unsigned char>& image, int patchedPlaces);
    bool ReadOriginal(std::vector<unsigned char>& image, ClientCopy& failed) const;

    std::wstring m_sOriginalPath;
    std::wstring m_sFolder;
    std::vector<std::wstring> m_madeFiles;
    std::vector<std::wstring> m_madeFolders;
};

// The whole file, or false if it cannot be read.
bool ReadWholeFile(const std::wstring& path, std::vector<unsigned char>& bytes);

}  // namespace e2e
