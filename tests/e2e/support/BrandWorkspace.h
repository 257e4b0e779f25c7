// A temporary folder for the branding cases: brand folders made from the
// built client's own skin package with another configuration, background
// picture and icon, and the names the tools write to. Everything in it goes
// with the object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/IconFixtureWriter.h"

namespace e2e {

using Bytes = std::vector<unsigned char>;

class BrandWorkspace {
public:
    BrandWorkspace();
    ~BrandWorkspace();

    BrandWorkspace(const BrandWorkspace&) = delete;
    BrandWorkspace& operator=(const BrandWorkspace&) = delete;

    // Why the folder could not be made; empty when it was.
    const std::string& Failure() const { return m_sFailure; }

    // A brand folder of that name: every entry of the client's package, then
    // config.xml, loginBg.png and app.ico as given. Its path, or empty (and
    // Failure says why).
    std::wstring MakeBrandFolder(const std::wstring& name, const std::wstring& client, const std::string& config,
                                 const Bytes& background, const Bytes& icon);
    // Writes a file into a folder made here.
    bool PutFile(const std::wstring& folder, const std::wstring& fileName, const Bytes& bytes);
    // A path in the workspace for a tool to write; removed with the rest.
    std::wstring OutputPath(const std::wstring& fileName);

private:
    bool MakeFolder(const std::wstring& path);

    std::wstring m_sRoot;
    std::string m_sFailure;
    std::vector<std::wstring> m_files;
    std::vector<std::wstring> m_folders;
};

// The second game's configuration document, unlike the shipped one in every
// value: a 900 x 600 login window, its panel at (300, 120) to (780, 560),
// the buttons at (800, 20) and (840, 20), 30 x 30, the keyword
// "realm=north" and the name "NorthRealm".
extern const char kNorthRealmConfig[];

// A picture of one colour, fully opaque (RGB, 8 bits a channel).
Bytes SolidPng(int width, int height, std::uint32_t rgb);
// An icon file of one 64 x 64 image at 32 bits in bitmap form with its AND
// mask, all of one opaque colour: what the client's icon group takes.
Bytes SolidIcon(std::uint32_t rgb);
// An icon file of several such images, each of its own side and colour, in
// that order, written by the tests' icon writer.
using IconImageSpec = icon_fixture::SquareImage;
Bytes SolidIconImages(const std::vector<IconImageSpec>& images);

// The whole file, or false.
bool ReadFileBytes(const std::wstring& path, Bytes& bytes);
bool FileExists(const std::wstring& path);

}  // namespace e2e
