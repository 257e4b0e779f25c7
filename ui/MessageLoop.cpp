// The thread's message loop, and the first look at each message that it
// gives the toolkit's windows: hosted browsers translate their keys, and a
// window's pre-message filters see the messages of the window and of all
// its child windows (the browser's included) before they are dispatched.
#include <algorithm>
#include <vector>

#include "ui/PaintManagerUI.h"

namespace {

// The one piece of process-wide state the loop needs: which managers are
// alive. Managers come and go with their windows, on the one UI thread.
std::vector<CPaintManagerUI*>& LiveManagers() {
    static std::vector<CPaintManagerUI*> managers;
    return managers;
}

CPaintManagerUI* ManagerOfWindow(HWND hWnd) {
    for (CPaintManagerUI* manager : LiveManagers()) {
        if (manager->GetPaintWindow() == hWnd) return manager;
    }
    return nullptr;
}

// The manager of the window itself or of its nearest ancestor that has
// one. Only the parent chain counts: an owned popup is a window of its own.
CPaintManagerUI* ManagerFor(HWND hWnd) {
    const HWND desktop = ::GetDesktopWindow();
    for (HWND current = hWnd; current != nullptr && current != desktop;
         current = ::GetAncestor(current, GA_PARENT)) {
        CPaintManagerUI* manager = ManagerOfWindow(current);
        if (manager != nullptr) return manager;
    }
    return nullptr;
}

bool IsKeyMessage(UINT message) { return message >= WM_KEYDOWN && message <= 0x0108; }

}  // namespace

void CPaintManagerUI::RegisterManager(CPaintManagerUI* pManager) {
    if (pManager == nullptr) return;
    std::vector<CPaintManagerUI*>& managers = LiveManagers();
    if (std::find(managers.begin(), managers.end(), pManager) == managers.end()) managers.push_back(pManager);
}

void CPaintManagerUI::UnregisterManager(CPaintManagerUI* pManager) {
    std::vector<CPaintManagerUI*>& managers = LiveManagers();
    managers.erase(std::remove(managers.begin(), managers.end(), pManager), managers.end());
}

bool CPaintManagerUI::TranslateMessage(const MSG* pMsg) {
    if (pMsg == nullptr || pMsg->hwnd == nullptr) return false;
    MSG msg = *pMsg;
    if (IsKeyMessage(msg.message)) {
        CPaintManagerUI* manager = ManagerFor(msg.hwnd);
        if (manager != nullptr && manager->TranslateAccelerator(&msg)) return true;
    }
    // Looked up again: translating a key may have closed a window.
    CPaintManagerUI* manager = ManagerFor(msg.hwnd);
    if (manager == nullptr) return false;
    LRESULT result = 0;
    return manager->PreMessageHandler(msg.message, msg.wParam, msg.lParam, result);
}

void CPaintManagerUI::MessageLoop() {
    MSG msg = {};
    // GetMessage answers -1 on a bad call: that ends the loop like WM_QUIT.
    // GetMessageW: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-getmessagew
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}
