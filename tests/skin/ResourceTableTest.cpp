// Reads the built client's resource table back with the resource API, as
// Windows itself would see it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/BrandFolder.h"
#include "ui/readers/Markup.h"
#include "ui/readers/ZipArchive.h"

namespace {

// Takes the path of the running test program and cuts it twice. With C:\out\tests\t.exe the first
// cut leaves C:\out\tests and the second C:\out\, keeping its backslash so that the file name can
// be appended directly.
std::wstring ClientPath() {
    wchar_t path[MAX_PATH] = {0};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    folder.resize(folder.find_last_of(L'\\'));             // .../tests
    folder.resize(folder.find_last_of(L'\\') + 1);         // the build folder
    return folder + L"Corvanth.exe";
}

// A resource type or name is either a small integer carried in the pointer or a real string. The
// integer case must be tested first, because such a value is no address to read from: 104 becomes
// "#104", while a string is copied, so the result outlives the callback that received it.
std::wstring ResourceName(LPCWSTR name) {
    if (IS_INTRESOURCE(name)) return L"#" + std::to_wstring(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

using Entry = std::tuple<std::wstring, std::wstring, WORD>;

// Innermost of three nested callbacks. The param is the address of the test's set, passed down
// unchanged through OnType and OnName. A resource stored in two languages arrives here twice and
// gives two entries.
BOOL CALLBACK OnLanguage(HMODULE, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR param) {
    reinterpret_cast<std::set<Entry>*>(param)->insert(Entry(ResourceName(type), ResourceName(name), language));
    return TRUE;
}

BOOL CALLBACK OnName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param) {
    ::EnumResourceLanguagesW(module, type, name, OnLanguage, param);
    // TRUE keeps the enumeration going. FALSE would stop after the first name and leave the set
    // short.
    return TRUE;
}

BOOL CALLBACK OnType(HMODULE module, LPWSTR type, LONG_PTR param) {
    ::EnumResourceNamesW(module, type, OnName, param);
    return TRUE;
}

class ClientResources : public ::testing::Test {
protected:
    void SetUp() override {
        // Opened as a data file, the client is mapped without running its code or loading the
        // libraries it imports.
        m_module = ::LoadLibraryExW(ClientPath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(m_module, nullptr) << "cannot open the client";
    }
    void TearDown() override {
        // TearDown also runs when the assertion in SetUp has failed, so the handle can still be
        // null here.
        if (m_module != nullptr) ::FreeLibrary(m_module);
    }

    // Copies one resource out of the module. The parameters are type first, then name, while
    // FindResourceW wants the name first. A resource that isn't found gives an empty vector, which
    // the callers' size or content checks then report.
    std::vector<unsigned char> Bytes(LPCWSTR type, LPCWSTR name) {
        const HRSRC resource = ::FindResourceW(m_module, name, type);
        if (resource == nullptr) return {};
        const unsigned char* data = static_cast<const unsigned char*>(::LockResource(::LoadResource(m_module, resource)));
        return std::vector<unsigned char>(data, data + ::SizeofResource(m_module, resource));
    }

    HMODULE m_module = nullptr;
};

TEST_F(ClientResources, TableHoldsItsSevenResourcesEachInExactlyOneLanguage) {
    std::set<Entry> entries;
    ::EnumResourceTypesW(m_module, OnType, reinterpret_cast<LONG_PTR>(&entries));
    // The numbered types are the standard ones: #3 icon, #4 menu, #14 icon group, #16 version, #24
    // manifest. Language 2052 is 0x0804, Simplified Chinese, and 1033 is US English. The sets are
    // compared whole, so an extra resource or a second language for one of these fails as surely
    // as a missing one.
    const std::set<Entry> expected = {
        Entry(L"XML", L"#104", 2052),   Entry(L"ZIPRES", L"#101", 2052), Entry(L"#14", L"#103", 2052),
        Entry(L"#3", L"#1", 2052),      Entry(L"#4", L"#105", 2052),     Entry(L"#16", L"#1", 2052),
        Entry(L"#24", L"#1", 1033),
    };
    EXPECT_EQ(entries, expected);
}

#pragma pack(push, 2)
// Mirrors the entry as stored in the resource, 14 bytes long: 4 single bytes, two WORDs, a DWORD
// at offset 8 and a WORD at 12. Without the 2-byte packing the compiler would pad the struct to
// 16, and the size check in the test below would be wrong.
struct GroupIconEntry {
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInRes;
    WORD id;
};
#pragma pack(pop)

TEST_F(ClientResources, IconGroupHasOneUncompressed64PixelEntry) {
    const std::vector<unsigned char> group = Bytes(RT_GROUP_ICON, MAKEINTRESOURCEW(103));
    // Three header WORDs and one entry make 6 + 14 = 20 bytes. This has to stop the test on
    // failure, since the copies below read exactly that much.
    ASSERT_EQ(group.size(), 6u + sizeof(GroupIconEntry));
    WORD header[3];
    std::memcpy(header, group.data(), sizeof(header));
    EXPECT_EQ(header[0], 0);
    EXPECT_EQ(header[1], 1);  // icon
    EXPECT_EQ(header[2], 1);  // one entry
    GroupIconEntry entry;
    std::memcpy(&entry, group.data() + 6, sizeof(entry));
    EXPECT_EQ(entry.width, 64);
    EXPECT_EQ(entry.height, 64);
    EXPECT_EQ(entry.colorCount, 0);
    EXPECT_EQ(entry.planes, 1);
    EXPECT_EQ(entry.bitCount, 32);
    // The size is 40 bytes of header, 64 * 64 * 4 = 16384 of colour, and a one-bit mask of 64 rows
    // at 8 bytes, 512: together 16936. The biSizeImage checked further down counts the colour part
    // alone.
    EXPECT_EQ(entry.bytesInRes, 16936u);
    // This id is the name of the icon resource that holds the image, which is why number 1 is
    // fetched next.
    EXPECT_EQ(entry.id, 1);

    const std::vector<unsigned char> image = Bytes(RT_ICON, MAKEINTRESOURCEW(1));
    ASSERT_EQ(image.size(), 16936u);
    BITMAPINFOHEADER info;
    std::memcpy(&info, image.data(), sizeof(info));
    EXPECT_EQ(info.biSize, 40u);  // a bitmap, not a PNG-compressed icon
    EXPECT_EQ(info.biWidth, 64);
    EXPECT_EQ(info.biHeight, 128);  // colour plus mask
    EXPECT_EQ(info.biPlanes, 1);
    EXPECT_EQ(info.biBitCount, 32);
    EXPECT_EQ(info.biCompression, static_cast<DWORD>(BI_RGB));
    EXPECT_EQ(info.biSizeImage, 16384u);
}

TEST_F(ClientResources, MenuTemplateIsTheFortyBytesOfTheTrayMenu) {
    // WORDs are stored low byte first, so 0x46, 0x9C is 0x9C46, or 40006. The popup has flags and
    // a caption but no command id; captions are UTF-16 with a closing zero. The rows add up to 4 +
    // 4 + 4 + 14 + 4 + 10 = 40.
    const unsigned char expected[40] = {
        0x00, 0x00, 0x00, 0x00,  // version, header size
        0x90, 0x00, 0x00, 0x00,  // MF_POPUP | MF_END, empty caption
        0x00, 0x00, 0x46, 0x9C,  // MF_STRING, 40006
        0x3E, 0x66, 0x3A, 0x79, 0x38, 0x6E, 0x0F, 0x62, 0x4C, 0x75, 0x62, 0x97, 0x00, 0x00,  // 显示游戏界面
        0x80, 0x00, 0x47, 0x9C,  // MF_END, 40007
        0x00, 0x90, 0xFA, 0x51, 0x38, 0x6E, 0x0F, 0x62, 0x00, 0x00,  // 退出游戏
    };
    const std::vector<unsigned char> menu = Bytes(RT_MENU, MAKEINTRESOURCEW(105));
    EXPECT_EQ(menu, std::vector<unsigned char>(expected, expected + sizeof(expected)));
}

TEST_F(ClientResources, ManifestAsksForCommonControlsSixAsInvokerAndDpiAwareness) {
    const std::vector<unsigned char> bytes = Bytes(MAKEINTRESOURCEW(24), MAKEINTRESOURCEW(1));
    CMarkup manifest;
    ASSERT_TRUE(manifest.LoadFromMem(bytes.data(), bytes.size(), XMLFILE_ENCODING_UTF8));
    CMarkupNode root = manifest.GetRoot();
    EXPECT_STREQ(root.GetAttributeValue(L"manifestVersion"), L"1.0");

    CMarkupNode identity = root.GetChild(L"dependency").GetChild(L"dependentAssembly").GetChild(L"assemblyIdentity");
    EXPECT_STREQ(identity.GetAttributeValue(L"type"), L"win32");
    EXPECT_STREQ(identity.GetAttributeValue(L"name"), L"Microsoft.Windows.Common-Controls");
    EXPECT_STREQ(identity.GetAttributeValue(L"version"), L"6.0.0.0");
    EXPECT_STREQ(identity.GetAttributeValue(L"processorArchitecture"), L"x86");
    EXPECT_STREQ(identity.GetAttributeValue(L"publicKeyToken"), L"6595b64144ccf1df");
    EXPECT_STREQ(identity.GetAttributeValue(L"language"), L"*");

    CMarkupNode level = root.GetChild(L"trustInfo").GetChild(L"security").GetChild(L"requestedPrivileges")
                            .GetChild(L"requestedExecutionLevel");
    EXPECT_STREQ(level.GetAttributeValue(L"level"), L"asInvoker");
    EXPECT_STREQ(level.GetAttributeValue(L"uiAccess"), L"false");

    CMarkupNode dpi = root.GetChild(L"application").GetChild(L"windowsSettings").GetChild(L"dpiAware");
    EXPECT_STREQ(dpi.GetValue(), L"true");
}

// Read back the way Explorer's Properties reads it: the fixed numbers, the
// translation, and every string of the block that the translation names.
TEST(ClientVersion, DescribesCorvanthOneInChinese) {
    // The version functions take a file path and not a module handle, so this test does without
    // the fixture.
    const std::wstring path = ClientPath();
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version resource, error " << ::GetLastError();
    std::vector<unsigned char> info(size);
    ASSERT_TRUE(::GetFileVersionInfoW(path.c_str(), 0, size, info.data()));

    // VerQueryValueW returns pointers into info, so the buffer must outlive them and nothing is
    // freed separately.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    WORD* translation = nullptr;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                                 &length));
    // Four bytes are exactly one pair of language and code page.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 2052);
    EXPECT_EQ(translation[1], 1200);

    const std::pair<const wchar_t*, const wchar_t*> strings[] = {
        {L"FileDescription", L"Corvanth"},
        {L"ProductName", L"Corvanth"},
        {L"CompanyName", L"Corvanth Studio"},
        {L"LegalCopyright", L"Copyright \u00A9 2026 Corvanth Studio"},
        {L"FileVersion", L"1.0.0.0"},
        {L"ProductVersion", L"1.0.0.0"},
        {L"OriginalFilename", L"Corvanth.exe"},
        {L"InternalName", L"Corvanth"},
    };
    for (const auto& [name, expected] : strings) {
        // The block name is the translation pair in hexadecimal: 2052 is 0804 and 1200 is 04b0. If
        // the translation changes, this path must change with it.
        const std::wstring query = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
        wchar_t* value = nullptr;
        ASSERT_TRUE(::VerQueryValueW(info.data(), query.c_str(), reinterpret_cast<void**>(&value), &length)) << name;
        EXPECT_EQ(std::wstring(value), expected) << name;
    }
}

#ifndef SKIN_DIR
#error "SKIN_DIR must name the folder the package is packed from"
#endif

// The package's entries as the skin folder's layouts give them: the
// layouts and every picture they name, in the order the packer takes.
std::vector<std::string> EntriesTheLayoutsName() {
    std::vector<ZipSource> entries;
    // An ASSERT macro can't be used in a function that returns a value, so a reported problem is
    // recorded here and the function carries on with the entries it has.
    EXPECT_EQ(ReadSkinPackageEntries(SKIN_DIR, entries), std::vector<std::string>());
    std::vector<std::string> names;
    for (const ZipSource& entry : entries) names.push_back(entry.name);
    return names;
}

TEST_F(ClientResources, SkinPackageHoldsItsNineteenEntriesAndEachReads) {
    const std::vector<unsigned char> package = Bytes(L"ZIPRES", MAKEINTRESOURCEW(101));
    ZipArchive archive;
    ASSERT_TRUE(archive.Open(package.data(), package.size()));
    const std::vector<std::string> expected = EntriesTheLayoutsName();
    ASSERT_EQ(expected.size(), 19u);
    EXPECT_EQ(archive.EntryNames(), expected);
    for (const std::string& name : expected) {
        std::vector<unsigned char> bytes;
        EXPECT_TRUE(archive.FindEntry(name, bytes)) << name;
        EXPECT_FALSE(bytes.empty()) << name;
    }
}

}  // namespace
