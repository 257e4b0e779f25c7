// The trailer reader against files written by the test, with the trailer at
// the offset that the running test executable's own headers give; and which
// addresses a trailer text gives the login page and the service button.

#include "app/AddressTrailer.h"
#include "app/ClientConfig.h"
#include "tests/support/EnglishBrand.h"
#include "tools/PeImage.h"
#include "ui/ScopedWin.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

std::wstring TemporaryPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"trailer-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(file.IsValid());
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    ASSERT_EQ(written, bytes.size());
}

std::vector<unsigned char> ReadFileBytes(const wchar_t* path) {
    std::vector<unsigned char> bytes;
    ScopedHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    LARGE_INTEGER size;
    if (!file.IsValid() || !GetFileSizeEx(file.Get(), &size)) return bytes;
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) bytes.clear();
    bytes.resize(read);
    return bytes;
}

// Filler that is never zero, so a reader that starts anywhere but at the
// offset gets a wrong text rather than an empty one.
std::string BytesBeforeTrailer(std::size_t count) { return std::string(count, 'M'); }

class AddressTrailerFile : public ::testing::Test {
protected:
    void TearDown() override {
        for (const std::wstring& path : m_paths) DeleteFileW(path.c_str());
    }

    std::wstring Fixture(const wchar_t* name, const std::string& bytes) {
        const std::wstring path = TemporaryPath(name);
        m_paths.push_back(path);
        WriteFileBytes(path, bytes);
        return path;
    }

    std::vector<std::wstring> m_paths;
};

TEST(AddressTrailer, OffsetIsTheEndOfTheLastSectionInTheFile) {
    CDuiString path;
    GetModulePath(path);
    const std::vector<unsigned char> file = ReadFileBytes(path);
    ASSERT_FALSE(file.empty()) << "cannot read the test executable";

    PeImageInfo info;
    ASSERT_EQ(ParsePeImage(file.data(), file.size(), info), PeImageError::None);
    EXPECT_EQ(GetTrailerOffset(), info.lastSectionEnd);
    EXPECT_GT(GetTrailerOffset(), info.sectionTableEnd);
}

struct TrailerCase {
    const char* name;
    std::string bytesAtOffset;  // behind the offset; empty: the file ends there
    std::size_t cutBeforeOffset;  // bytes the file lacks before the offset
    std::string text;
};

TEST_F(AddressTrailerFile, ReadsTheTextAtTheOffset) {
    const std::string login = "http://game.example/client/login";
    const std::string service = "http://www.example/ServiceCenter";
    const std::vector<TrailerCase> cases = {
        {"text and zero", login + "|" + service + std::string(1, '\0'), 0, login + "|" + service},
        {"bytes behind the zero ignored", std::string("a|b\0signature|x", 15) + std::string(400, 'q'), 0, "a|b"},
        {"zero first", std::string("\0a|b", 4), 0, ""},
        {"file ends at the offset", "", 0, ""},
        {"file ends before the offset", "", 100, ""},
        {"file ends inside the field", "a|b", 0, "a|b"},
        {"255 characters and zero", std::string(255, 'x') + std::string(1, '\0') + "y", 0, std::string(255, 'x')},
        {"no zero in 256 bytes", std::string(300, 'x'), 0, std::string(256, 'x')},
    };
    const std::size_t offset = GetTrailerOffset();
    ASSERT_GT(offset, 100u);
    int index = 0;
    for (const TrailerCase& c : cases) {
        const std::wstring name = L"case" + std::to_wstring(index++) + L".exe";
        const std::wstring path = Fixture(name.c_str(), BytesBeforeTrailer(offset - c.cutBeforeOffset) + c.bytesAtOffset);
        std::string text = "left from before";
        ReadAddressTrailer(path.c_str(), text);
        EXPECT_EQ(text, c.text) << c.name;
    }
}

struct MessageBoxSeen {
    bool found = false;
    std::wstring className;
    std::wstring caption;
    std::wstring text;
};

struct ThreadWindowSearch {
    MessageBoxSeen* seen;
    HWND window;
};

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM parameter) {
    if (!IsWindowVisible(window)) return TRUE;
    reinterpret_cast<ThreadWindowSearch*>(parameter)->window = window;
    return FALSE;
}

// Watches the calling thread's windows from another thread, records the first
// one that shows up and answers it, so that a modal box cannot hang the test.
class MessageBoxWatcher {
public:
    MessageBoxWatcher() : m_nThreadId(GetCurrentThreadId()), m_thread([this] { Watch(); }) {}
    ~MessageBoxWatcher() { Finish(); }

    const MessageBoxSeen& Finish() {
        m_bDone = true;
        if (m_thread.joinable()) m_thread.join();
        return m_seen;
    }

private:
    void Watch() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_bDone && std::chrono::steady_clock::now() < deadline) {
            ThreadWindowSearch search = {&m_seen, nullptr};
            EnumThreadWindows(m_nThreadId, FindVisibleWindow, reinterpret_cast<LPARAM>(&search));
            if (search.window != nullptr) {
                Record(search.window);
                PostMessageW(search.window, WM_COMMAND, IDOK, 0);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    void Record(HWND box) {
        wchar_t buffer[1024] = {};
        m_seen.found = true;
        GetClassNameW(box, buffer, 1024);
        m_seen.className = buffer;
        GetWindowTextW(box, buffer, 1024);
        m_seen.caption = buffer;
        GetDlgItemTextW(box, 0xFFFF, buffer, 1024);
        m_seen.text = buffer;
    }

    DWORD m_nThreadId;
    std::atomic<bool> m_bDone{false};
    MessageBoxSeen m_seen;
    std::thread m_thread;
};

void ExpectUnopenableReported(const std::wstring& path) {
    MessageBoxWatcher watcher;
    std::string text = "untouched";
    ReadAddressTrailer(path.c_str(), text);
    const MessageBoxSeen& seen = watcher.Finish();

    ASSERT_TRUE(seen.found) << "no message box appeared";
    EXPECT_EQ(seen.className, L"#32770");
    EXPECT_EQ(seen.caption, L"提示");
    EXPECT_EQ(seen.text, L"资源文件不存在，打开错误" + path);
    EXPECT_EQ(text, "untouched");
}

TEST_F(AddressTrailerFile, FileHeldOpenForWritingIsReported) {
    const std::wstring path = Fixture(L"held.exe", BytesBeforeTrailer(GetTrailerOffset()) + std::string("a|b\0", 4));
    // Even a writer that lets everybody share its file keeps out a reader
    // that admits no writers.
    ScopedHandle writer(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(writer.IsValid());
    ExpectUnopenableReported(path);

    writer.Reset();
    std::string text;
    ReadAddressTrailer(path.c_str(), text);
    EXPECT_EQ(text, "a|b") << "once the writer is gone the file reads again";
}

TEST_F(AddressTrailerFile, MissingFileIsReported) {
    ExpectUnopenableReported(TemporaryPath(L"missing.exe"));
}

// The configuration is read before the trailer, so the box speaks the
// brand's words, the path still behind the text.
TEST_F(AddressTrailerFile, MissingFileIsReportedInTheBrandsWords) {
    ClientConfig& config = GetClientConfig();
    config.SetConfigValue(L"missingFileText", english_brand::kMissingFileText);
    config.SetConfigValue(L"missingFileCaption", english_brand::kMissingFileCaption);
    const std::wstring path = TemporaryPath(L"missing.exe");
    MessageBoxWatcher watcher;
    std::string text = "untouched";
    ReadAddressTrailer(path.c_str(), text);
    const MessageBoxSeen& seen = watcher.Finish();
    config.SetConfigValue(L"missingFileText", L"");
    config.SetConfigValue(L"missingFileCaption", L"");

    ASSERT_TRUE(seen.found) << "no message box appeared";
    EXPECT_EQ(seen.caption, english_brand::kMissingFileCaption);
    EXPECT_EQ(seen.text, english_brand::kMissingFileText + path);
    EXPECT_EQ(text, "untouched");
}

struct LoginCase {
    const char* trailer;
    const wchar_t* loginAddress;
};

TEST(LoginAddressFromTrailer, TakesTheFirstNonEmptyPieceOfABarredText) {
    const LoginCase cases[] = {
        {"http://login.test/|http://service.test/", L"http://login.test/"},
        {"|http://login.test/", L"http://login.test/"},
        {"||http://login.test/||http://service.test/", L"http://login.test/"},
        {"http://login.test/|", L"http://login.test/"},
        // Without a bar there is no login page, even when the text is an address.
        {"http://login.test/", L""},
        {"|", L""},
        {"|||", L""},
        {"", L""},
    };
    for (const LoginCase& c : cases) {
        EXPECT_EQ(LoginAddressFromTrailer(c.trailer).Str(), c.loginAddress) << "from \"" << c.trailer << "\"";
    }
}

// The tools stamp UTF-8: each piece is read as UTF-8, and a piece that is
// not valid UTF-8 gives no address in its place while the other keeps its
// own.
TEST(TrailerAddresses, AreReadAsUtf8CharacterForCharacter) {
    struct Utf8Case {
        const char* trailer;
        const wchar_t* login;
        const wchar_t* service;
    };
    const Utf8Case cases[] = {
        {"http://login.test/\xE7\x99\xBB\xE5\xBD\x95/\xC3\xA9?q=\xC3\xBC|http://s.test/",
         L"http://login.test/登录/é?q=ü", L"http://s.test/"},
        // Outside the basic plane: a surrogate pair.
        {"http://login.test/\xF0\x9F\x8E\xAE|http://s.test/", L"http://login.test/\xD83C\xDFAE", L"http://s.test/"},
        // A lone continuation byte, a cut sequence, an overlong slash and an
        // encoded surrogate are not UTF-8.
        {"http://login.test/\x80|http://s.test/", L"", L"http://s.test/"},
        {"http://login.test/\xE7\x99|http://s.test/", L"", L"http://s.test/"},
        {"http://login.test/\xC0\xAF|http://s.test/", L"", L"http://s.test/"},
        {"http://login.test/\xED\xA0\x80|http://s.test/", L"", L"http://s.test/"},
        {"http://login.test/|http://s.test/\xFF", L"http://login.test/", L""},
        // CP1252's reading of the same bytes is not taken either.
        {"http://login.test/caf\xE9|http://s.test/", L"", L"http://s.test/"},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(LoginAddressFromTrailer(c.trailer).Str(), c.login) << "from \"" << c.trailer << "\"";
        EXPECT_EQ(ServiceAddressFromTrailer(c.trailer).Str(), c.service) << "from \"" << c.trailer << "\"";
    }
}

struct ServiceCase {
    const char* name;
    std::string trailer;
    std::wstring expected;  // empty: nothing opens
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ServiceCase& c, std::ostream* os) { *os << c.name; }

class ServiceAddress : public ::testing::TestWithParam<ServiceCase> {};

TEST_P(ServiceAddress, IsTheSecondNonEmptyPiece) {
    EXPECT_EQ(ServiceAddressFromTrailer(GetParam().trailer).Str(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceAddress,
    ::testing::Values(
        ServiceCase{"TwoAddresses", "http://l.test/login|http://s.test/help", L"http://s.test/help"},
        ServiceCase{"TwoBarsInARow", "http://l.test/login||http://s.test/help", L"http://s.test/help"},
        ServiceCase{"LeadingBars", "||http://l.test/|http://s.test/", L"http://s.test/"},
        ServiceCase{"ThirdPieceIgnored", "a|b|c", L"b"},
        ServiceCase{"NoBar", "http://l.test/login", L""},
        ServiceCase{"OnePieceAndABar", "http://l.test/login|", L""},
        ServiceCase{"OnlyBars", "|||", L""},
        ServiceCase{"Empty", "", L""},
        ServiceCase{"Utf8", "http://l.test/|http://s.test/\xE5\xAE\xA2\xE6\x9C\x8D/\xC3\xA9", L"http://s.test/客服/é"},
        ServiceCase{"InvalidUtf8", "http://l.test/|http://s.test/\xC3(", L""}),
    [](const ::testing::TestParamInfo<ServiceCase>& info) { return std::string(info.param.name); });

}  // namespace
