// Which paths the file functions get in their extended-length form.
#include <gtest/gtest.h>

#include <string>

#include "ui/readers/LongPath.h"

namespace {

std::wstring Deep(const std::wstring& root, std::size_t length) {
    std::wstring path = root;
    while (path.size() < length) path += L"\\folder";
    return path + L"\\Corvanth.exe";
}

TEST(PathForOpening, TakesTheExtendedFormOnlyForLongAbsolutePaths) {
    const std::wstring longDrive = Deep(L"C:\\Users\\player", 300);
    const std::wstring longShare = Deep(L"\\\\server\\share", 300);
    struct Case {
        std::wstring path;
        std::wstring expected;
    };
    const Case cases[] = {
        {L"C:\\Games\\Corvanth.exe", L"C:\\Games\\Corvanth.exe"},
        // 259 characters still fit the classic limit with their zero.
        {L"C:\\" + std::wstring(256, L'a'), L"C:\\" + std::wstring(256, L'a')},
        {L"C:\\" + std::wstring(257, L'a'), L"\\\\?\\C:\\" + std::wstring(257, L'a')},
        {longDrive, L"\\\\?\\" + longDrive},
        {L"z:/" + std::wstring(300, L'b'), L"\\\\?\\z:\\" + std::wstring(300, L'b')},
        {longShare, L"\\\\?\\UNC\\" + longShare.substr(2)},
        // Already extended, relative, or holding steps the system must fold.
        {L"\\\\?\\" + longDrive, L"\\\\?\\" + longDrive},
        {Deep(L"folder", 300), Deep(L"folder", 300)},
        {longDrive + L"\\..\\x", longDrive + L"\\..\\x"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathForOpening(c.path), c.expected) << "for a path of " << c.path.size() << " characters";
    }
}

}  // namespace
