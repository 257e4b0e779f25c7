// The built client branded for a second game by the Windows build of the
// branding tool, then run and watched from outside: the login window, its
// buttons, the instance mutex, the login page and the keyword all come from
// the brand folder made here, and `brand inspect` prints what was put in.
// Before <windows.h>, which would otherwise bring the older winsock.h.
#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/support/AsciiText.h"
#include "tests/e2e/support/BrandWorkspace.h"
#include "tests/e2e/support/ClientLocation.h"
#include "tests/e2e/support/ClientProcess.h"
#include "tests/e2e/support/OutsideView.h"
#include "tests/e2e/support/Polling.h"
#include "tests/e2e/support/ToolRun.h"
#include "ui/ScopedWin.h"

namespace e2e {
namespace {

// The second game's configuration, unlike the shipped one in every value.
constexpr LONG kFrameWidth = 900;
constexpr LONG kFrameHeight = 600;
// Right and bottom lie outside the button, as usual for a RECT: x = 829 still hits it and x = 830
// does not. Both rectangles must agree with miniRect and closeRect in the configuration put into
// the brand folder.
constexpr RECT kMinimiseButton = {800, 20, 830, 50};
constexpr RECT kCloseButton = {840, 20, 870, 50};
// Must equal playGamekeyWord of the configuration. The hand-over test appends it to the login
// address as its query.
const char kKeyword[] = "realm=north";
const wchar_t kClientName[] = L"NorthRealm";
const wchar_t kShippedClientName[] = L"Corvanth";
constexpr std::uint32_t kBackgroundColour = 0x336699;
constexpr std::uint32_t kIconColour = 0xCC3300;
// Over the opaque background, clear of the buttons and the web panel.
constexpr POINT kBackgroundPoint = {100, 300};

// The login window and the game window share this class, so a search by class has to check the
// title as well.
const wchar_t kWindowClass[] = L"Quilvar";
const wchar_t kLoginTitle[] = L"Corvanth";
const wchar_t kGameTitle[] = L"Quilvar";
const char kLoginPath[] = "/north/client/login";
const char kServiceAddress[] = "http://127.0.0.1:9/north/ServiceCenter";

// The tool's exit code when it declines to brand; a successful run ends with 0.
constexpr DWORD kExitRefused = 2;

// The version file of the second game, as an operator writes it in Notepad.
const char kVersionFile[] =
    "\xEF\xBB\xBF; North Realm\r\n"
    "[version]\r\n"
    "Language = 1033\r\n"
    "FileDescription = North Realm Client\r\n"
    "ProductName = North Realm\r\n"
    "CompanyName = North Games Ltd.\r\n"
    "LegalCopyright = (c) 2026 North Games Ltd.\r\n"
    "FileVersion = 2.3.4.5\r\n"
    "ProductVersion = 2.3.0.0\r\n"
    "OriginalFilename = North.exe\r\n"
    "InternalName = North\r\n";

// Each image of the icon has a colour of its own, so that the image the
// system picks can be told by its pixels.
const IconImageSpec kIconImages[] = {
    {48, 0x114477}, {32, 0x22AA33}, {16, 0xDD2211}, {24, 0x7733CC}, {64, kIconColour},
};

// The colour of the icon's centre pixel, 0 when it cannot be read.
std::uint32_t CentreColourOf(HICON icon, int& width) {
    // GetIconInfo creates new bitmaps that the caller must delete, so both go straight into scoped
    // owners, the mask too although it is not read.
    ICONINFO info = {};
    if (!::GetIconInfo(icon, &info)) return 0;
    const ScopedBitmap colour(info.hbmColor);
    const ScopedBitmap mask(info.hbmMask);
    BITMAP bitmap = {};
    // A monochrome icon has no colour bitmap. This return, like the one above, leaves width as the
    // caller set it.
    if (!colour.IsValid() || ::GetObjectW(colour.Get(), sizeof(bitmap), &bitmap) == 0) return 0;
    width = bitmap.bmWidth;
    BITMAPINFO format = {};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = bitmap.bmWidth;
    // A negative height asks for rows from the top down, so that the row index below counts from
    // the upper edge. At 32 bits a pixel fills one element and rows need no padding.
    format.bmiHeader.biHeight = -bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(bitmap.bmWidth) * bitmap.bmHeight);
    const HDC screen = ::GetDC(nullptr);
    const int rows = ::GetDIBits(screen, colour.Get(), 0, bitmap.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    // GetDIBits returns the number of rows it copied; fewer than asked for means the pixels cannot
    // be relied on.
    if (rows != bitmap.bmHeight) return 0;
    // The mask drops the top byte, which is not part of the colour. For a 48 x 48 image the index
    // is 24 * 48 + 24 = 1176.
    return pixels[static_cast<std::size_t>(bitmap.bmHeight / 2) * bitmap.bmWidth + bitmap.bmWidth / 2] & 0xFFFFFF;
}

std::wstring VersionString(const Bytes& block, const wchar_t* key) {
    void* value = nullptr;
    UINT length = 0;
    // The string table is named by language and code page in hexadecimal: 0409 is 1033 and 04b0 is
    // 1200, the pair the version test expects in the translation entry.
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904b0\\") + key;
    // The placeholder differs from every expected value, so a missing key shows up as a readable
    // mismatch. The pointer found leads into the block and is copied into the returned string.
    if (!::VerQueryValueW(block.data(), path.c_str(), &value, &length) || value == nullptr) return L"(none)";
    return static_cast<const wchar_t*>(value);
}

POINT CentreOf(const RECT& rect) { return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}; }

// OpenMutexW finds an existing mutex and never creates one, so asking cannot bring the name into
// being. The handle is scoped to the call, since one kept open would itself keep the mutex alive.
bool MutexExists(const wchar_t* name) {
    const ScopedHandle mutex(::OpenMutexW(SYNCHRONIZE, FALSE, name));
    return mutex.IsValid();
}

// Gives each test its own workspace, listening server and brand folder. A test may add files to
// the folder first, then calls Brand, then starts the result with StartBranded or
// WaitForLoginWindow; m_branded is empty before Brand and m_client is null before a start.
class BrandedClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests can take the
        // folder and the server for granted.
        ASSERT_TRUE(m_workspace.Failure().empty()) << m_workspace.Failure();
        ASSERT_TRUE(m_server.IsListening());
        // The picture has the size of the frame, and its bytes are kept because the inspect test
        // compares their count with the size the tool reports.
        m_background = SolidPng(kFrameWidth, kFrameHeight, kBackgroundColour);
        m_folder = m_workspace.MakeBrandFolder(L"north", BuiltClientPath(), kNorthRealmConfig, m_background,
                                               SolidIcon(kIconColour));
        ASSERT_FALSE(m_folder.empty()) << m_workspace.Failure();
    }

    // Brands the built client with the folder and the two addresses.
    void Brand(const std::string& login) {
        // Kept so that the inspect test can look for exactly the address that was branded in.
        m_sLogin = login;
        m_branded = m_workspace.OutputPath(L"North.exe");
        const ToolRun run = RunTool(BuiltToolPath(L"brand.exe"),
                                    {BuiltClientPath(), m_folder, m_branded, Wide(login), Wide(kServiceAddress)});
        // A fatal assertion leaves just this helper, not the test that called it. Callers
        // therefore wrap the helpers in ASSERT_NO_FATAL_FAILURE, without which they would go on
        // with no branded program.
        ASSERT_TRUE(run.finished) << run.output;
        ASSERT_EQ(run.exitCode, 0u) << run.output;
        ASSERT_TRUE(FileExists(m_branded));
    }

    void StartBranded() {
        // Needs the path set by Brand. The object is stored before the check, so the fixture owns
        // it even when the start failed.
        m_client = std::make_unique<ClientProcess>(m_branded);
        ASSERT_TRUE(m_client->IsStarted()) << "CreateProcessW failed with " << m_client->StartError();
    }

    // The login window once it has been painted: the layered style comes
    // with the first paint, and only then are the controls laid out.
    void WaitForLoginWindow() {
        ASSERT_NO_FATAL_FAILURE(StartBranded());
        // Looks for a window without an owner, which rules out owned popups of the same class; the
        // title is checked next because the game window shares the class too.
        m_hLogin = m_client->WaitForVisibleUnownedWindow(kWindowClass, kDefaultDeadlineMs);
        ASSERT_NE(m_hLogin, nullptr) << "no login window appeared";
        ASSERT_EQ(TextOf(m_hLogin), kLoginTitle);
        ASSERT_TRUE(WaitUntil([&] { return (ExtendedStyleOf(m_hLogin) & WS_EX_LAYERED) != 0; }))
            << "the login window was never painted";
        ASSERT_TRUE(AnswersMessages(m_hLogin));
    }

    // Looks once and returns null while no such window exists, so callers have to poll. It uses
    // m_client without a check and needs a started client.
    HWND GameWindow() const {
        for (HWND window : m_client->WindowsOfClass(kWindowClass)) {
            if (OwnerOf(window) == nullptr && TextOf(window) == kGameTitle) return window;
        }
        return nullptr;
    }

    // Builds the address from the fixture's own server, so that requests for the page arrive where
    // WasRequested can see them.
    std::string LoginAddress(const std::string& pathAndQuery) const {
        return Narrow(m_server.Url(Wide(pathAndQuery)));
    }

    // Declared first, so the client is gone before its files are deleted.
    BrandWorkspace m_workspace;
    LoopbackHttpServer m_server;
    Bytes m_background;
    std::wstring m_folder;
    std::wstring m_branded;
    std::string m_sLogin;
    std::unique_ptr<ClientProcess> m_client;
    HWND m_hLogin = nullptr;
};

TEST_F(BrandedClientTest, InspectPrintsWhatTheBrandFolderPutIn) {
    ASSERT_NO_FATAL_FAILURE(Brand(LoginAddress(kLoginPath)));
    const ToolRun run = RunTool(BuiltToolPath(L"brand.exe"), {L"inspect", m_branded});
    ASSERT_TRUE(run.finished);
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    // The values repeat the brand folder's configuration and pictures as the tool prints them. The
    // icon size can be worked out: a 40 byte header, 64 * 64 * 4 = 16384 bytes of pixels and 64 *
    // 64 / 8 = 512 bytes of mask make 16936.
    const std::string lines[] = {
        "config loginFrameSize = 900,600",
        "config loginWebRect = 300,120,780,560",
        "config miniRect = 800,20,830,50",
        "config closeRect = 840,20,870,50",
        "config playGamekeyWord = realm=north",
        "config clientName = NorthRealm",
        "entry loginBg.png " + std::to_string(m_background.size()) + " bytes",
        "icon 64 x 64, 32 bits per pixel, 0 colours, 16936 bytes, bitmap with mask, image 1",
        "login address " + m_sLogin,
        std::string("service address ") + kServiceAddress,
        "signed no",
    };
    for (const std::string& line : lines) EXPECT_TRUE(HasLine(run.output, line)) << line << "\n" << run.output;
}

TEST_F(BrandedClientTest, TheSystemReadsTheVersionFieldsOfTheVersionFile) {
    // The file must be in the folder before Brand runs, for the tool reads it then. One is taken
    // off the size to leave out the literal's closing zero.
    ASSERT_TRUE(m_workspace.PutFile(m_folder, L"version.ini", Bytes(kVersionFile, kVersionFile + sizeof(kVersionFile) - 1)));
    ASSERT_NO_FATAL_FAILURE(Brand(LoginAddress(kLoginPath)));

    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(m_branded.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version resource, error " << ::GetLastError();
    Bytes block(size);
    ASSERT_TRUE(::GetFileVersionInfoW(m_branded.c_str(), 0, size, block.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The query returns a pointer into block, not a copy, so block has to outlive each value read
    // from it.
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020003u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00040005u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00020003u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    WORD* translation = nullptr;
    ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                                 &length));
    // Four bytes are one pair of language and code page. A longer entry would list further
    // translations.
    ASSERT_EQ(length, 4u);
    EXPECT_EQ(translation[0], 1033);
    EXPECT_EQ(translation[1], 1200);

    const struct {
        const wchar_t* key;
        const wchar_t* value;
    } strings[] = {
        {L"FileDescription", L"North Realm Client"}, {L"ProductName", L"North Realm"},
        {L"CompanyName", L"North Games Ltd."},       {L"LegalCopyright", L"(c) 2026 North Games Ltd."},
        {L"FileVersion", L"2.3.4.5"},                {L"ProductVersion", L"2.3.0.0"},
        {L"OriginalFilename", L"North.exe"},         {L"InternalName", L"North"},
    };
    // The key goes into the failure message, since the loop would otherwise not tell which field
    // differed.
    for (const auto& string : strings) EXPECT_EQ(VersionString(block, string.key), string.value) << Narrow(string.key);
}

TEST_F(BrandedClientTest, TheSystemPicksEachImageOfTheIconGroupAtItsSize) {
    const std::vector<IconImageSpec> images(std::begin(kIconImages), std::end(kIconImages));
    // Replaces the single-image icon made in SetUp, so it has to come before Brand.
    ASSERT_TRUE(m_workspace.PutFile(m_folder, L"app.ico", SolidIconImages(images)));
    ASSERT_NO_FATAL_FAILURE(Brand(LoginAddress(kLoginPath)));

    // Loaded as data, the program is mapped for its resources without any of its code being run.
    const HMODULE module = ::LoadLibraryExW(m_branded.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr) << "error " << ::GetLastError();
    // Type 14 is a group icon, the directory that lists the images, and 103 is the group's number.
    // LoadImageW below is given the same number and picks an image through that directory.
    const HRSRC group = ::FindResourceW(module, MAKEINTRESOURCEW(103), MAKEINTRESOURCEW(14));
    ASSERT_NE(group, nullptr);
    // The locked memory belongs to the module: it is not freed separately and stays valid until
    // FreeLibrary.
    const unsigned char* directory = static_cast<const unsigned char*>(::LockResource(::LoadResource(module, group)));
    ASSERT_NE(directory, nullptr);
    // The image count is a 16 bit little-endian number at offset 4, behind the reserved and type
    // words. Five images give the bytes 5 and 0.
    EXPECT_EQ(directory[4] | directory[5] << 8, static_cast<int>(images.size())) << "images in group 103";
    for (const IconImageSpec& image : images) {
        SCOPED_TRACE(testing::Message() << image.side << " x " << image.side);
        // Without LR_SHARED each call makes an icon of its own, which the scoped owner destroys at
        // the end of the pass.
        const ScopedIcon icon(static_cast<HICON>(
            ::LoadImageW(module, MAKEINTRESOURCEW(103), IMAGE_ICON, image.side, image.side, LR_DEFAULTCOLOR)));
        ASSERT_TRUE(icon.IsValid()) << "error " << ::GetLastError();
        int width = 0;
        // The colour tells which image was picked, the width that it was not scaled. This line
        // must come first because the call fills in width.
        EXPECT_EQ(CentreColourOf(icon.Get(), width), image.rgb) << "another image was picked";
        EXPECT_EQ(width, image.side);
    }
    ::FreeLibrary(module);
}

TEST_F(BrandedClientTest, LoginWindowHasTheNewSizeAndAnswersAtTheNewButtonRectangles) {
    ASSERT_NO_FATAL_FAILURE(Brand(LoginAddress(kLoginPath)));
    ASSERT_NO_FATAL_FAILURE(WaitForLoginWindow());

    const SIZE client = ClientSizeOf(m_hLogin);
    EXPECT_EQ(client.cx, kFrameWidth);
    EXPECT_EQ(client.cy, kFrameHeight);
    struct Case {
        POINT point;
        LRESULT expected;
        const char* where;
    };
    // Points come in pairs on both sides of an edge, which catches a rectangle that is off by one:
    // (829, 49) is the last pixel of the minimise button, while (815, 50) already belongs to the
    // background and answers as caption.
    const Case cases[] = {
        {kBackgroundPoint, HTCAPTION, "background"},
        {{800, 20}, HTCLIENT, "minbtn, top-left pixel"},
        {{829, 49}, HTCLIENT, "minbtn, bottom-right pixel"},
        {{799, 35}, HTCAPTION, "left of minbtn"},
        {{815, 50}, HTCAPTION, "below minbtn"},
        {{840, 20}, HTCLIENT, "closebtn, top-left pixel"},
        {{869, 49}, HTCLIENT, "closebtn, bottom-right pixel"},
        {{870, 35}, HTCAPTION, "right of closebtn"},
        {{855, 19}, HTCAPTION, "above closebtn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.where << " (" << c.point.x << ", " << c.point.y << ")");
        EXPECT_EQ(HitTestAt(m_hLogin, c.point), c.expected);
    }
}

TEST_F(BrandedClientTest, ButtonsMinimiseAndCloseAtTheNewRectangles) {
    ASSERT_NO_FATAL_FAILURE(Brand(LoginAddress(kLoginPath)));
    ASSERT_NO_FATAL_FAILURE(WaitForLoginWindow());

    ClickWithMouse(m_hLogin, CentreOf(kMinimiseButton));
    ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(m_hLogin) != FALSE; })) << "the new miniRect did not minimise";
    // No taskbar here to restore a window by: the restore is the system's
    // command.
    PostSystemCommand(m_hLogin, SC_RESTORE);
    ASSERT_TRUE(WaitUntil([&] { return ::IsIconic(m_hLogin) == FALSE; }));
    ASSERT_TRUE(AnswersMessages(m_hLogin));

    // Right after a restore a click can be lost while Wine settles the
    // window and the pointer with the X server: the restored window in
    // front and the pointer over the button first, as a hand comes to it.
    ASSERT_TRUE(WaitUntil([&] { return ::GetForegroundWindow() == m_hLogin; })) << "the login window is not in front";
    MovePointerTo(ClientToScreenPoint(m_hLogin, CentreOf(kCloseButton)));
    ASSERT_TRUE(AnswersMessages(m_hLogin));
    ClickWithMouse(m_hLogin, CentreOf(kCloseButton));
    const bool ended = WaitUntil([&] { return !m_client->IsRunning(); });
    ASSERT_TRUE(ended) << "the new closeRect did not end the program";
    DWORD exitCode = 0xFFFF;
    ASSERT_TRUE(m_client->WaitForExit(kDefaultDeadlineMs, exitCode));
    EXPECT_EQ(exitCode, 0u);
}

TEST_F(BrandedClientTest, HoldsTheMutexOfTheNewNameAndItsPanelAsksTheNewLoginAddress) {
    ASSERT_NO_FATAL_FAILURE(Brand(LoginAddress(kLoginPath)));
    ASSERT_NO_FATAL_FAILURE(WaitForLoginWindow());

    // The login page is requested some time after the window is painted, so the server's record is
    // polled instead of being read once.
    EXPECT_TRUE(WaitUntil([&] { return m_server.WasRequested(kLoginPath); }))
        << "the panel did not ask the branded login address";
    EXPECT_TRUE(MutexExists(kClientName)) << "no mutex named after the new clientName";
    // Mutex names are visible to other processes, so a copy under the shipped name running in the
    // same session would make this fail as well.
    EXPECT_FALSE(MutexExists(kShippedClientName)) << "the shipped name is still in use";
    EXPECT_TRUE(m_client->IsRunning());

    // The system closes the handles of a terminated process, and the mutex disappears with its
    // last handle. That may happen a moment after the call, so the check below polls.
    m_client->Terminate();
    EXPECT_TRUE(WaitUntil([&] { return !MutexExists(kClientName); })) << "the mutex outlived the program";
}

TEST_F(BrandedClientTest, ALoginAddressWithTheNewKeywordHandsOverToTheGameWindow) {
    // The panel cancels the login page at once: the game window's browser
    // then asks for it.
    const std::string path = std::string(kLoginPath) + "?" + kKeyword;
    ASSERT_NO_FATAL_FAILURE(Brand(LoginAddress(path)));
    // Does not wait for the login window, because this test is about the game window that follows
    // the hand-over.
    ASSERT_NO_FATAL_FAILURE(StartBranded());

    HWND game = nullptr;
    // The window can exist before it is maximised, so both are awaited together, and the handle is
    // looked up afresh on each try.
    EXPECT_TRUE(WaitUntil([&] {
        game = GameWindow();
        return game != nullptr && ::IsZoomed(game);
    })) << "the new keyword did not hand the login page over";
    // The path includes the query, so a request for the login page without the keyword does not
    // count.
    EXPECT_TRUE(WaitUntil([&] { return m_server.WasRequested(path); })) << "the game window did not ask the address";
}

// The faults that only the Windows build finds, for it has the toolkit's
// layout builder, and its own way of keeping an existing output.
TEST_F(BrandedClientTest, TheWindowsToolRefusesWhatCannotBeBrandedAndWritesNothing) {
    struct Case {
        const char* name;
        const wchar_t* file;  // replaced in the brand folder, or null
        std::string content;
        bool outputExists;
        const char* message;
    };
    // The first case spoils one file of an otherwise good folder. The second leaves the folder
    // alone and puts a file where the output should go.
    const Case cases[] = {
        {"a layout that builds no control", L"login.xml",
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Window><Kontainer><Button name=\"minbtn\"/></Kontainer></Window>\n",
         false, "login.xml builds no control"},
        {"an output that exists", nullptr, std::string(), true, "North.exe: already exists"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A workspace for each case keeps the output file of one from deciding the result of
        // another.
        BrandWorkspace workspace;
        const std::wstring folder = workspace.MakeBrandFolder(L"case", BuiltClientPath(), kNorthRealmConfig, m_background,
                                                              SolidIcon(kIconColour));
        ASSERT_FALSE(folder.empty()) << workspace.Failure();
        if (c.file != nullptr) {
            ASSERT_TRUE(workspace.PutFile(folder, c.file, Bytes(c.content.begin(), c.content.end())));
        }
        const std::wstring output = workspace.OutputPath(L"North.exe");
        const Bytes kept = {'k', 'e', 'e', 'p'};
        if (c.outputExists) {
            // PutFile takes a folder and a name, so the output path is cut at its last backslash
            // to get the folder.
            ASSERT_TRUE(workspace.PutFile(output.substr(0, output.find_last_of(L'\\')), L"North.exe", kept));
        }

        const ToolRun run = RunTool(BuiltToolPath(L"brand.exe"), {BuiltClientPath(), folder, output,
                                                                  Wide(LoginAddress(kLoginPath)), Wide(kServiceAddress)});
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, kExitRefused) << run.output;
        // The text is checked along with the exit code, so that a refusal for some other reason
        // does not pass.
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
        Bytes after;
        // Reading has to succeed exactly when the file was there before: the first case must leave
        // no output, the second must still have its four bytes.
        EXPECT_EQ(ReadFileBytes(output, after), c.outputExists) << "an output appeared";
        if (c.outputExists) {
            EXPECT_EQ(after, kept) << "the existing output was changed";
        }
        WIN32_FIND_DATAW found;
        // The pattern matches any name that starts with the output's name followed by ".branding".
        // FindFirstFileW reports no match with INVALID_HANDLE_VALUE, not null, and a search that
        // did find something has to be closed.
        const HANDLE search = ::FindFirstFileW((output + L".branding*").c_str(), &found);
        EXPECT_EQ(search, INVALID_HANDLE_VALUE) << "a temporary file was left behind";
        if (search != INVALID_HANDLE_VALUE) ::FindClose(search);
    }
}

}  // namespace
}  // namespace e2e
