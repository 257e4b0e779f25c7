// The program's entry point: brings the program up, runs the message loop
// until the login window is gone, and takes it down again.
#include <windows.h>

#include <ole2.h>

#include "app/ClientConfig.h"
#include "login/MicroClientLogin.h"
#include "skin/resource.h"
#include "ui/readers/Markup.h"
#include "ui/PaintManagerUI.h"
#include "ui/ScopedWin.h"

namespace {

// The toolkit takes the caption off again while the window is created.
constexpr DWORD kLoginWindowStyle = WS_POPUPWINDOW | WS_CAPTION | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
static_assert(kLoginWindowStyle == 0x96C80000);

// Shows the login window and runs the message loop until it is gone; answers
// the program's exit code.
int RunLoginWindow(CMicroClientLogin& login) {
    // Only exists while the program runs; nobody waits on it and a second
    // copy simply opens the same one.
    const ScopedHandle mutex(::CreateMutexW(nullptr, FALSE, GetClientConfig().clientName));

    if (login.Create(nullptr, GetClientConfig().WindowTitle(kShippedLoginWindowTitle), kLoginWindowStyle, 0, 0, 0, 0,
                     0) == nullptr) {
        // No window could ever post the quit message: end in order instead of
        // running a loop that nothing can stop.
        return -1;
    }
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
    // Before any window: a layout that cannot be loaded is reported in the
    // operator's words too.
    CPaintManagerUI::SetLayoutFailureMessage(GetClientConfig().Text(ConfigText::LayoutFailureText),
                                             GetClientConfig().Text(ConfigText::LayoutFailureCaption));

    CMicroClientLogin* login = CMicroClientLogin::GetInstance();
    if (login == nullptr) return -1;

    const int exitCode = RunLoginWindow(*login);
    ::CoUninitialize();
    return exitCode;
}
