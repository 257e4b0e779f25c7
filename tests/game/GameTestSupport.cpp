/*
 * Puts the game window's tests in control of what lies outside the window. The recorder and the
 * redirect swap their functions into the program's hooks when built and put the earlier ones back
 * when destroyed. The message box watcher answers from its own thread, and the login window's
 * procedure is replaced so that a close request is noted, not obeyed. Hooks and window procedure
 * are plain functions without a context argument, so they find their state in the globals below,
 * which allows one recorder and one redirect at a time.
 */
#include "tests/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include "app/AddressTrailer.h"
#include "app/ClientConfig.h"
#include "app/ConfigSettings.h"
#include "login/MicroClientLogin.h"
#include "skin/resource.h"
#include "ui/readers/Markup.h"
#include "ui/PaintManagerUI.h"
#include "tests/support/EnglishBrand.h"
#include "ui/ScopedWin.h"
#include "ui/readers/Markup.h"

namespace game_test {

namespace {

// The program initialises OLE before any window, and its windows find the
// skin in the executable, which for the tests is the test executable.
class GameEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // OleInitialize answers S_FALSE when the thread already has OLE, and SUCCEEDED accepts
        // that too.
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
        CPaintManagerUI::SetResourceDll(::GetModuleHandleW(nullptr));
    }
    void TearDown() override { ::OleUninitialize(); }
};

::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new GameEnvironment);

// Null while no recorder lives; Record then hands the call straight to the shell.
NotifyIconRecorder* g_activeRecorder = nullptr;
// Set once by Instance and never deleted, because SubclassProc reads it for as long as the login
// window exists.
LoginWindowProbe* g_loginProbe = nullptr;

std::wstring g_trailerPath;
std::vector<std::wstring> g_openedAddresses;

void TrailerPathForTest(CDuiString& path) { path = g_trailerPath.c_str(); }
void RecordOpenedAddress(const wchar_t* address) { g_openedAddresses.push_back(address); }

// The zeroed buffer makes a box that has already gone read as an empty text; a text over 511
// characters is cut.
std::wstring DialogText(HWND box) {
    wchar_t text[512] = {};
    ::GetDlgItemTextW(box, 0xFFFF, text, 512);
    return text;
}

}  // namespace

PlainWindow::PlainWindow(DWORD style, const wchar_t* title) {
    // STATIC is a system class, so no window class has to be registered first.
    m_hWnd = ::CreateWindowExW(0, L"STATIC", title, style, 10, 10, 50, 50, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), nullptr);
}

PlainWindow::~PlainWindow() {
    // A test may already have destroyed the window itself, and a failed creation left a null
    // handle.
    if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

bool ShellHasIcon(HWND hWndOwner) {
    NOTIFYICONDATAW nid = {};
    nid.cbSize = sizeof nid;
    nid.hWnd = hWndOwner;
    nid.uID = 0;
    nid.uFlags = 0;
    // Calls the shell directly and not through the hook, so a living recorder neither counts this
    // question nor answers it.
    return ::Shell_NotifyIconW(NIM_MODIFY, &nid) != FALSE;
}

// ---- NotifyIconRecorder ----

NotifyIconRecorder::NotifyIconRecorder(Mode mode) : m_mode(mode), m_previous(SetShellNotifyIconProc(Record)) {
    // The hook went in with the initialiser list; a call arriving before this line would be
    // forwarded unrecorded.
    g_activeRecorder = this;
}

NotifyIconRecorder::~NotifyIconRecorder() {
    SetShellNotifyIconProc(m_previous);
    // Recorders do not nest: this clears the pointer and does not bring back an outer recorder.
    g_activeRecorder = nullptr;
}

std::vector<NotifyIconCall> NotifyIconRecorder::Calls(DWORD message) const {
    std::vector<NotifyIconCall> result;
    for (const NotifyIconCall& call : m_calls) {
        if (call.message == message) result.push_back(call);
    }
    return result;
}

BOOL WINAPI NotifyIconRecorder::Record(DWORD dwMessage, PNOTIFYICONDATAW lpData) {
    NotifyIconRecorder* self = g_activeRecorder;
    if (self == nullptr) return ::Shell_NotifyIconW(dwMessage, lpData);
    NotifyIconCall call;
    call.message = dwMessage;
    if (lpData != nullptr) {
        call.data = *lpData;
        // Looked up before the call is forwarded, so it tells whether the owner still lived when
        // the program made the call.
        call.ownerExisted = ::IsWindow(lpData->hWnd) != FALSE;
    }
    self->m_calls.push_back(call);
    switch (self->m_mode) {
    case kForwardToShell:
        return ::Shell_NotifyIconW(dwMessage, lpData);
    case kAnswerTrue:
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- MessageBoxWatcher ----

MessageBoxWatcher::MessageBoxWatcher(const wchar_t* caption, int answer)
    : m_caption(caption), m_answer(answer), m_thread([this] { Watch(); }) {}

MessageBoxWatcher::~MessageBoxWatcher() {
    m_stop = true;
    // The thread may still be waiting for an answered box to vanish, so the join can take up to
    // about ten seconds.
    m_thread.join();
}

std::vector<SeenMessageBox> MessageBoxWatcher::Boxes() const {
    // Watch appends from its own thread, so the list is copied under the lock and the caller's
    // copy stays fixed.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_boxes;
}

std::size_t MessageBoxWatcher::Count() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_boxes.size();
}

void MessageBoxWatcher::Watch() {
    while (!m_stop) {
        const HWND box = ::FindWindowW(L"#32770", m_caption.c_str());
        // A box is created before it is shown; one not yet visible is left for the next round.
        if (box == nullptr || !::IsWindowVisible(box)) {
            ::Sleep(10);
            continue;
        }
        SeenMessageBox seen;
        seen.text = DialogText(box);
        seen.owner = ::GetWindow(box, GW_OWNER);
        seen.hasYes = ::GetDlgItem(box, IDYES) != nullptr;
        seen.hasNo = ::GetDlgItem(box, IDNO) != nullptr;
        seen.hasOk = ::GetDlgItem(box, IDOK) != nullptr;
        {
            // The box is listed before it is answered, so whatever the program does with the
            // answer, the list already holds the box. For the same reason Count can rise while the
            // box is still open.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_boxes.push_back(seen);
        }
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(m_answer, BN_CLICKED), 0);
        // The answered box lingers a moment; it must not count twice.
        const DWORD start = ::GetTickCount();
        while (::IsWindow(box) && ::GetTickCount() - start < 10000) ::Sleep(5);
    }
}

// ---- LoginWindowProbe ----

LoginWindowProbe& LoginWindowProbe::Instance() {
    if (g_loginProbe == nullptr) g_loginProbe = new LoginWindowProbe();
    return *g_loginProbe;
}

LoginWindowProbe::LoginWindowProbe() {
    // Sized by the shipped configuration, as at start-up.
    CMarkup document;
    LoadConfigDocument(document, IDR_CONFIG_DOCUMENT);
    ReadClientConfig(document, GetClientConfig());
    // Hidden, as it is while the game runs.
    m_hWnd = CMicroClientLogin::GetInstance()->Create(nullptr, L"login window under test", WS_POPUP, 0, 0, 0, 0, 0);
    if (m_hWnd == nullptr) return;
    // Installed last: SubclassProc uses g_loginProbe, which Instance sets only after this
    // constructor returns, so no message may be dispatched to the window in between.
    m_original = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
}

std::vector<WPARAM> LoginWindowProbe::TakeCloseCodes() {
    std::vector<WPARAM> codes;
    // The swap empties the list, so a close code is handed out once and cannot be counted again by
    // a later test.
    codes.swap(m_closeCodes);
    return codes;
}

LRESULT CALLBACK LoginWindowProbe::SubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    LoginWindowProbe& self = *g_loginProbe;
    if (uMsg == WM_CLOSE) {
        self.m_closeCodes.push_back(wParam);
        // Not passing WM_CLOSE on is what keeps the window alive for the following tests.
        return 0;
    }
    return ::CallWindowProcW(self.m_original, hWnd, uMsg, wParam, lParam);
}

// ---- TrailerFile ----

TrailerFile::TrailerFile(const char* name) {
    wchar_t folder[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, folder);
    // The process id keeps test processes running side by side apart, the name keeps files within
    // one process apart: "game-trailer-1234-enter". Nothing is created until Write, so an
    // unwritten TrailerFile serves as a missing file.
    m_path = std::wstring(folder) + L"game-trailer-" + std::to_wstring(::GetCurrentProcessId()) + L"-";
    for (const char* c = name; *c != '\0'; ++c) m_path += static_cast<wchar_t>(*c);
}

TrailerFile::~TrailerFile() { ::DeleteFileW(m_path.c_str()); }

void TrailerFile::Write(const std::string& trailer) {
    // Filler that is never zero ahead of the text, and its zero byte after.
    std::string bytes(GetTrailerOffset(), 'M');
    bytes += trailer;
    bytes.push_back('\0');
    // CREATE_ALWAYS drops the earlier content, so a second Write leaves no tail of a longer first
    // text.
    ScopedHandle file(::CreateFileW(m_path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    // A failed assertion ends only Write; the calling test runs on.
    ASSERT_TRUE(file.IsValid());
    DWORD written = 0;
    ASSERT_TRUE(::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    ASSERT_EQ(written, bytes.size());
}

// ---- ServicePageRedirect ----

ServicePageRedirect::ServicePageRedirect(const std::wstring& trailerPath)
    : m_previousSource(SetTrailerPathSource(TrailerPathForTest)),
      m_previousOpener(SetServiceAddressOpener(RecordOpenedAddress)) {
    g_trailerPath = trailerPath;
    // The list outlives each redirect, so addresses from an earlier test are dropped here.
    g_openedAddresses.clear();
}

ServicePageRedirect::~ServicePageRedirect() {
    SetTrailerPathSource(m_previousSource);
    SetServiceAddressOpener(m_previousOpener);
}

const std::vector<std::wstring>& ServicePageRedirect::Opened() const { return g_openedAddresses; }

EnglishBrandTexts::EnglishBrandTexts() {
    const std::string text =
        std::string("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<microClient>\n") + english_brand::kTextElements +
        "</microClient>\n";
    CMarkup document;
    document.LoadFromMem(reinterpret_cast<const unsigned char*>(text.data()), text.size(), XMLFILE_ENCODING_UTF8);
    // This changes the one configuration record of the whole process, which is why the destructor
    // has to reset each text.
    m_bRead = ReadClientConfig(document, GetClientConfig());
}

EnglishBrandTexts::~EnglishBrandTexts() {
    // A text the program cannot show leaves the shipped one.
    for (const ConfigTextSetting& setting : kConfigTextSettings) GetClientConfig().SetConfigValue(setting.name, L"");
}

}  // namespace game_test
