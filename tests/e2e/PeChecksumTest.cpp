// The image checksum of what the operator's tools write, as the system's
// image help computes it (MapFileAndCheckSumW, the file-based form of
// CheckSumMappedFile): both tools write the right sum, also into a client
// whose field was zero.
#include <gtest/gtest.h>

#include <windows.h>

#include <imagehlp.h>

#include <string>

#include "tests/e2e/support/BrandWorkspace.h"
#include "tests/e2e/support/ClientLocation.h"
#include "tests/e2e/support/ToolRun.h"
#include "ui/ScopedWin.h"

namespace e2e {
namespace {

// From the NT headers: the signature, the file header, then the optional
// header's CheckSum 64 bytes in.
constexpr std::size_t kCheckSumFromNtHeaders = 4 + 20 + 64;


bool WriteFileBytes(const std::wstring& path, const Bytes& bytes) {
    ScopedHandle file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file.IsValid() &&
           ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != FALSE &&
           written == bytes.size();
}

// The built client with its CheckSum field set to zero, at path.
bool WriteClientWithoutChecksum(const std::wstring& path) {
    Bytes image;
    if (!ReadFileBytes(BuiltClientPath(), image) || image.size() < 0x40) return false;
    std::size_t field = 0;
    for (int i = 0; i < 4; ++i) field |= static_cast<std::size_t>(image[0x3C + i]) << (8 * i);
    field += kCheckSumFromNtHeaders;
    if (field + 4 > image.size()) return false;
    for (int i = 0; i < 4; ++i) image[field + i] = 0;
    return WriteFileBytes(path, image);
}

void ExpectSystemChecksum(const std::wstring& path) {
    DWORD inHeader = 0;
    DWORD computed = 0;
    ASSERT_EQ(::MapFileAndCheckSumW(path.c_str(), &inHeader, &computed), static_cast<DWORD>(CHECKSUM_SUCCESS));
    EXPECT_NE(computed, 0u);
    EXPECT_EQ(inHeader, computed) << "the header's CheckSum is not the system's sum of the file";
}

class PeChecksumTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_workspace.Failure().empty()) << m_workspace.Failure();
        m_source = m_workspace.OutputPath(L"Zeroed.exe");
        ASSERT_TRUE(WriteClientWithoutChecksum(m_source));
    }

    BrandWorkspace m_workspace;
    std::wstring m_source;
};

TEST_F(PeChecksumTest, StampTrailerWritesTheSystemsSum) {
    const ToolRun run = RunTool(BuiltToolPath(L"stamp-trailer.exe"),
                                {L"write", m_source, L"http://127.0.0.1:9/client/login", L"http://127.0.0.1:9/help"});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    ExpectSystemChecksum(m_source);
}

TEST_F(PeChecksumTest, BrandWritesTheSystemsSum) {
    const std::wstring folder = m_workspace.MakeBrandFolder(L"north", BuiltClientPath(), kNorthRealmConfig,
                                                            SolidPng(900, 600, 0x336699), SolidIcon(0xCC3300));
    ASSERT_FALSE(folder.empty()) << m_workspace.Failure();
    const std::wstring output = m_workspace.OutputPath(L"North.exe");
    const ToolRun run = RunTool(BuiltToolPath(L"brand.exe"), {m_source, folder, output,
                                                              L"http://127.0.0.1:9/client/login", L"http://127.0.0.1:9/help"});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    ExpectSystemChecksum(output);
}

}  // namespace
}  // namespace e2e
