#include "tools/VersionResource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::uint32_t Le(const Bytes& bytes, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

std::vector<std::string> Read(const std::string& text, VersionInfo& info,
                              const VersionDefaults& defaults = VersionDefaults{"", "Ember.exe"}) {
    return ReadVersionFile(BytesOf(text), "version.ini", defaults, info);
}

std::string StringOf(const VersionInfo& info, const char* key) {
    const std::string* value = info.Find(key);
    return value != nullptr ? *value : "(none)";
}

const char kFullFile[] =
    "\xEF\xBB\xBF; Ember Coast\r\n"
    "[version]\r\n"
    "Language = 1033\r\n"
    "FileDescription = Ember Coast\r\n"
    "ProductName = Ember Coast \xE2\x80\x94 \xE7\x81\xAB\r\n"  // a dash and a CJK character
    "CompanyName = Ember Games\r\n"
    "LegalCopyright = (c) 2026 Ember Games\r\n"
    "FileVersion = 1.2.3.4\r\n"
    "ProductVersion = 1.2.0.0\r\n"
    "OriginalFilename = Ember.exe\r\n"
    "InternalName = Ember\r\n";

TEST(VersionResource, AResourceReadsBackWithEveryField) {
    VersionInfo info;
    ASSERT_EQ(Read(kFullFile, info), std::vector<std::string>());
    const Bytes resource = BuildVersionResource(info);

    // The layout the system reads: the root's length is the whole, its key
    // is VS_VERSION_INFO, and the fixed information starts 32-bit aligned
    // right after it (6 bytes of header and 32 of key).
    EXPECT_EQ(Le(resource, 0, 2), resource.size());
    EXPECT_EQ(Le(resource, 2, 2), 52u);
    EXPECT_EQ(Le(resource, 40, 4), 0xFEEF04BDu);
    EXPECT_EQ(Le(resource, 48, 4), 0x00010002u) << "file version, high";
    EXPECT_EQ(Le(resource, 52, 4), 0x00030004u) << "file version, low";

    VersionInfo back;
    ASSERT_TRUE(ReadVersionResource(resource, back));
    EXPECT_EQ(back.language, 1033);
    EXPECT_EQ(back.codePage, 1200);
    EXPECT_EQ(VersionText(back.fileVersion), "1.2.3.4");
    EXPECT_EQ(VersionText(back.productVersion), "1.2.0.0");
    EXPECT_EQ(back.strings, info.strings);
    EXPECT_EQ(StringOf(back, "ProductName"), "Ember Coast \xE2\x80\x94 \xE7\x81\xAB");
    ASSERT_EQ(back.strings.size(), 8u);

    // The version file written from it gives the same resource again.
    VersionInfo again;
    ASSERT_EQ(ReadVersionFile(WriteVersionFile(back), "version.ini", VersionDefaults(), again), std::vector<std::string>());
    EXPECT_EQ(BuildVersionResource(again), resource);
}

TEST(VersionResource, TheFileMayLeaveOutWhatHasADefault) {
    const std::string minimal = "[version]\nLanguage=2052\nProductName = Ember Coast\nFileVersion = 3.0.0.1\n";
    VersionInfo info;
    ASSERT_EQ(Read(minimal, info, VersionDefaults{"Ember Coast Online", "Ember.exe"}), std::vector<std::string>());
    EXPECT_EQ(info.language, 2052);
    EXPECT_EQ(StringOf(info, "FileDescription"), "Ember Coast Online") << "the program's name";
    EXPECT_EQ(StringOf(info, "ProductVersion"), "3.0.0.1");
    EXPECT_EQ(VersionText(info.productVersion), "3.0.0.1");
    EXPECT_EQ(StringOf(info, "OriginalFilename"), "Ember.exe");
    EXPECT_EQ(StringOf(info, "InternalName"), "Ember");
    EXPECT_EQ(StringOf(info, "CompanyName"), "(none)");

    ASSERT_TRUE(Read(minimal, info, VersionDefaults{"", "Ember.exe"}).empty());
    EXPECT_EQ(StringOf(info, "FileDescription"), "Ember Coast") << "without a program name, the product's";
}

TEST(VersionResource, ReadingStaysInsideAnyBytes) {
    VersionInfo info;
    ASSERT_TRUE(Read(kFullFile, info).empty());
    const Bytes resource = BuildVersionResource(info);
    // Every cut of a good resource either reads or is refused; the exact-size
    // copy lets the sanitizers see a read past its end.
    for (std::size_t size = 0; size < resource.size(); ++size) {
        const Bytes cut(resource.begin(), resource.begin() + size);
        VersionInfo back;
        if (ReadVersionResource(cut, back)) {
            EXPECT_LE(back.strings.size(), 8u);
        }
    }
    // A length field that claims more than there is.
    Bytes claim = resource;
    claim[0] = 0xFF;
    claim[1] = 0xFF;
    EXPECT_FALSE(ReadVersionResource(claim, info));
}

}  // namespace
