// The program's entry point: brings the program up, runs the message loop
// until the login window is gone, and takes it down again.
#include <windows.h>

#include <ole2.h>

#include "app/ClientConfig.h"
#include "app/SingleInstance.h"
#include "login/MicroClientLogin.h"
#include "skin/resource.h"
#include "ui/readers/Markup.h"
#include "ui/PaintManagerUI.h"
#include "ui/ScopedWin.h"
#include "ui/SkinPackage.h"

namespace {

// The toolkit takes the caption off again while the window is created.
constexpr DWORD kLoginWindowStyle = WS_POPUPWINDOW | WS_CAPTION | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
static_assert(kLoginWindowStyle == 0x96C80000);

// How long a second start waits for a copy that is still starting to
// publish its window.
constexpr DWORD kRunningCopyWaitMs = 5000;

// Shows the login window and runs the message loop until it is gone; answers
// the program's exit code.
int RunLoginWindow(CMicroClientLogin& login) {
    const ClientConfig& config = GetClientConfig();
    // Only exists while the program runs; nobody waits on it and a second
    // copy simply opens the same one.
    const HANDLE created = ::CreateMutexW(nullptr, FALSE, config.clientName);
    const bool anotherCopyRuns = created != nullptr && ::GetLastError() == ERROR_ALREADY_EXISTS;
    const ScopedHandle mutex(created);
    // With one copy asked for, a second start shows the player the copy
    // that runs. A copy that publishes no window in time (one built without
    // the setting, or one held up in its start) leaves this one to run as
    // its own.
    if (config.singleInstance && anotherCopyRuns && BringRunningCopyToFront(config.clientName, kRunningCopyWaitMs)) {
        return 0;
    }
    RunningCopyNotice notice(config.singleInstance ? config.clientName.GetData() : nullptr);

    if (login.Create(nullptr, config.WindowTitle(kShippedLoginWindowTitle), kLoginWindowStyle, 0, 0, 0, 0, 0) ==
        nullptr) {
        // No window could ever post the quit message: end in order instead of
        // running a loop that nothing can stop.
        return -1;
    }
    notice.Publish(login.GetHWND());
    login.CenterWindow();
    ::ShowWindow(login.GetHWND(), SW_SHOWNORMAL);
    // The skin first: the panel's first paint makes its browser, and
    // loading the browser's engine would hold up the login window's
    // picture if the loop handled that paint first. The login window is
    // not layered before this paint, so it still gets WM_PAINT here.
    ::UpdateWindow(login.GetHWND());
    CPaintManagerUI::MessageLoop();
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    ::CoInitialize(nullptr);
    ::OleInitialize(nullptr);
    CPaintManagerUI::SetInstance(instance);
    CPaintManagerUI::SetResourceDll(instance);

    CMarkup document;
    LoadConfigDocument(document, IDR_CONFIG_DOCUMENT);
    ReadClientConfig(document, GetClientConfig());
    // Everything the program needs is in ClientConfig now; the parsed
    // document would otherwise stay resident until exit.
    document.Release();
    // Before any window: a layout that cannot be loaded is reported in the
    // operator's words too.
    SetLayoutFailureMessage(GetClientConfig().Text(ConfigText::LayoutFailureText),
                            GetClientConfig().Text(ConfigText::LayoutFailureCaption));

    CMicroClientLogin* login = CMicroClientLogin::GetInstance();
    if (login == nullptr) return -1;

    const int exitCode = RunLoginWindow(*login);
    ::CoUninitialize();
    return exitCode;
}
