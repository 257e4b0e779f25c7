// What the game window's tests share: observers that see the program from
// outside (the shell's icons, message boxes, the login window's messages)
// and stand-ins for what must not leave the test (the shell's calls, the
// service page's trailer and browser).
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/AddressTrailer.h"
#include "game/ServicePage.h"
#include "game/TrayIcon.h"

namespace game_test {

// A plain top-level window of the test's own, destroyed at the end.
class PlainWindow {
public:
    PlainWindow(DWORD style, const wchar_t* title);
    ~PlainWindow();
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;
    HWND Get() const { return m_hWnd; }

private:
    HWND m_hWnd = nullptr;
};

// Whether the shell knows an icon of this window with id 0: modifying
// nothing succeeds only for an icon that is there.
bool ShellHasIcon(HWND hWndOwner);

// One call that reached the shell through the records.
struct NotifyIconCall {
    DWORD message = 0;
    NOTIFYICONDATAW data = {};
    bool ownerExisted = false;  // IsWindow of data.hWnd at the time of the call
};

// Sees every shell call of the records while it lives; passes each on to
// the real shell, or answers for it.
class NotifyIconRecorder {
public:
    enum Mode { kForwardToShell, kAnswerTrue, kAnswerFalse };
    explicit NotifyIconRecorder(Mode mode);
    ~NotifyIconRecorder();
    NotifyIconRecorder(const NotifyIconRecorder&) = delete;
    NotifyIconRecorder& operator=(const NotifyIconRecorder&) = delete;

    std::vector<NotifyIconCall> Calls(DWORD message) const;
    std::size_t Count() const { return m_calls.size(); }

private:
    static BOOL WINAPI Record(DWORD dwMessage, PNOTIFYICONDATAW lpData);

    Mode m_mode;
    std::vector<NotifyIconCall> m_calls;
    ShellNotifyIconProc m_previous;
};

// A message box as the watcher found it, before it answered.
struct SeenMessageBox {
    std::wstring text;
    HWND owner = nullptr;
    bool hasYes = false;
    bool hasNo = false;
    bool hasOk = false;
};

// Watches, from a thread of its own, for message boxes with the caption and
// answers each one with the given button id.
class MessageBoxWatcher {
public:
    MessageBoxWatcher(const wchar_t* caption, int answer);
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    std::vector<SeenMessageBox> Boxes() const;
    std::size_t Count() const;

private:
    void Watch();

    std::wstring m_caption;
    int m_answer;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::vector<SeenMessageBox> m_boxes;
    std::thread m_thread;  // last: it starts on the members above
};

// The program's login window, made once per test process. It keeps the
// WM_CLOSE messages it gets to itself, so it outlives every test.
class LoginWindowProbe {
public:
    static LoginWindowProbe& Instance();
    HWND Handle() const { return m_hWnd; }
    // The wParam of each WM_CLOSE since the last call.
    std::vector<WPARAM> TakeCloseCodes();

private:
    LoginWindowProbe();
    static LRESULT CALLBACK SubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    WNDPROC m_original = nullptr;
    std::vector<WPARAM> m_closeCodes;
};

// A file with the given trailer text at the offset where the running
// executable's headers place the trailer; removed at the end.
class TrailerFile {
public:
    explicit TrailerFile(const char* name);
    ~TrailerFile();
    TrailerFile(const TrailerFile&) = delete;
    TrailerFile& operator=(const TrailerFile&) = delete;

    void Write(const std::string& trailer);
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
};

// The trailer is read from a test's path and the service page opens
// nothing: the addresses it would open are recorded.
class ServicePageRedirect {
public:
    explicit ServicePageRedirect(const std::wstring& trailerPath);
    ~ServicePageRedirect();
    ServicePageRedirect(const ServicePageRedirect&) = delete;
    ServicePageRedirect& operator=(const ServicePageRedirect&) = delete;

    const std::vector<std::wstring>& Opened() const;

private:
    TrailerPathSource m_previousSource;
    AddressOpener m_previousOpener;
};

// The program's configuration record holds an English brand's texts, read
// from a document the way start-up reads its own, until the end of the
// scope: then every text is the shipped one again.
class EnglishBrandTexts {
public:
    EnglishBrandTexts();
    ~EnglishBrandTexts();
    EnglishBrandTexts(const EnglishBrandTexts&) = delete;
    EnglishBrandTexts& operator=(const EnglishBrandTexts&) = delete;

    bool IsRead() const { return m_bRead; }

private:
    bool m_bRead = false;
};

}  // namespace game_test
