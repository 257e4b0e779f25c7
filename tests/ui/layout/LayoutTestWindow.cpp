/*
 * Hosts a popup window around a paint manager so that tests can build a layout, drive it and read
 * back its pixels. Create has to succeed before Build, because it gives the manager its window
 * handle; Render and Locate then work on the attached tree. WindowProc offers window messages to
 * the manager first and falls back to the default procedure, while control notifications come back
 * through Notify into a list that Count searches. The pumps run the thread's message queue between
 * these steps.
 */
#include "tests/ui/layout/LayoutTestWindow.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "ui/ContainerUI.h"
#include "ui/RenderEngine.h"
#include "ui/ScopedWin.h"

namespace layout_test {

namespace {

const wchar_t kClassName[] = L"LayoutTestWindow";

void RegisterClassOnce(WNDPROC proc) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    // Without CS_DBLCLKS the system would send the window no double-click messages.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);  // a second registration fails harmlessly
}

bool IsKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

}  // namespace

LayoutTestWindow::~LayoutTestWindow() {
    // The members still exist while this body runs, so the manager can handle the messages that
    // DestroyWindow sends.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
}

bool LayoutTestWindow::Create(int x, int y, int width, int height, bool show) {
    RegisterClassOnce(&LayoutTestWindow::WindowProc);
    const DWORD style = WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | (show ? WS_VISIBLE : 0);
    m_hWnd = ::CreateWindowExW(0, kClassName, L"layout test", style, x, y, width, height, nullptr, nullptr,
                               ::GetModuleHandleW(nullptr), this);
    if (m_hWnd == nullptr) return false;
    m_manager.Init(m_hWnd);
    m_manager.AddNotifier(this);
    return true;
}

bool LayoutTestWindow::Build(const std::string& document, IDialogBuilderCallback* callback) {
    if (!m_builder.GetMarkup()->LoadFromMem(reinterpret_cast<const unsigned char*>(document.data()),
                                            document.size())) {
        return false;
    }
    CControlUI* root = m_builder.Create(callback, &m_manager);
    if (root == nullptr) return false;
    return m_manager.AttachDialog(root);
}

void LayoutTestWindow::Resize(int width, int height) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

std::vector<DWORD> LayoutTestWindow::Render(DWORD background) {
    const SIZE size = m_manager.GetClientSize();
    std::vector<DWORD> pixels;
    if (size.cx <= 0 || size.cy <= 0) return pixels;
    ScopedMemoryDC memory(nullptr);
    BYTE* bits = nullptr;
    ScopedBitmap surface(CRenderEngine::CreateARGB32Bitmap(memory.Get(), size.cx, size.cy, &bits));
    if (!surface.IsValid()) return pixels;
    DWORD* first = reinterpret_cast<DWORD*>(bits);
    const std::size_t count = static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy);
    for (std::size_t i = 0; i < count; ++i) first[i] = background;
    {
        // The block ends the selection before the pixels are copied, and GdiFlush completes
        // batched drawing, which matters because the bits are read straight from memory and not
        // through GDI.
        ScopedSelectObject select(memory.Get(), surface.Get());
        RECT rc = {0, 0, size.cx, size.cy};
        m_manager.RenderTo(memory.Get(), rc);
        ::GdiFlush();
    }
    pixels.assign(first, first + count);
    return pixels;
}

void LayoutTestWindow::Notify(TNotifyUI& msg) {
    // A notification without a sender is stored with an empty name, so Count finds it under L"",
    // together with those of unnamed controls.
    const std::wstring sender = msg.pSender != nullptr ? msg.pSender->GetName().Str() : std::wstring();
    m_notifications.push_back(Notification{msg.sType.Str(), sender});
}

int LayoutTestWindow::Count(const wchar_t* type, const wchar_t* sender) const {
    int count = 0;
    for (const Notification& n : m_notifications) {
        if (n.type == type && n.sender == sender) ++count;
    }
    return count;
}

LRESULT CALLBACK LayoutTestWindow::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    // The last argument of CreateWindowExW arrives here; kept in the window's user data, it leads
    // later messages back to their object.
    if (uMsg == WM_NCCREATE) {
        const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    LayoutTestWindow* self = reinterpret_cast<LayoutTestWindow*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    // m_hWnd is set only once CreateWindowExW has returned, so messages sent during creation,
    // WM_CREATE among them, take the default path and do not reach a manager that has no window
    // yet.
    if (self != nullptr && self->m_hWnd == hWnd) {
        LRESULT result = 0;
        if (self->m_manager.MessageHandler(uMsg, wParam, lParam, result)) return result;
        if (uMsg == WM_NCDESTROY) self->m_hWnd = nullptr;
    }
    return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

void PumpPending(LayoutTestWindow& window) {
    MSG msg = {};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // A quit message is dropped, so it does not end the pump or the test's later pumping.
        if (msg.message == WM_QUIT) continue;
        if (msg.hwnd == window.Handle() && IsKeyMessage(msg.message)) {
            LRESULT result = 0;
            // A key the manager takes here is neither translated nor dispatched, so it produces no
            // character message.
            if (window.Manager().PreMessageHandler(msg.message, msg.wParam, msg.lParam, result)) continue;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

bool PumpUntil(LayoutTestWindow& window, const std::function<bool()>& done, DWORD timeoutMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        PumpPending(window);
        if (done()) return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32 ms. As done() is asked first, even a timeout of 0 pumps and checks once.
        if (::GetTickCount() - start > timeoutMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

std::string ReadSkinDocument(const char* name) {
    // This file lives in tests/ui/layout/ of the source tree; the skin in skin/.
    std::string path = __FILE__;
    // The four cuts remove the file name, layout, ui and tests, so
    // "/src/tests/ui/layout/LayoutTestWindow.cpp" leaves "/src". A relative path that starts at
    // "tests/" has no slash left for the fourth cut and gives an empty string, as a file that
    // cannot be opened does.
    for (int level = 0; level < 4; ++level) {
        const std::size_t slash = path.find_last_of("/\\");
        if (slash == std::string::npos) return std::string();
        path.erase(slash);
    }
    path += "/skin/";
    path += name;
    std::ifstream file(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

CControlUI* Locate(LayoutTestWindow& window, const std::wstring& locator) {
    if (locator.empty() || locator[0] != L'/') return window.Find(locator.c_str());
    CControlUI* control = window.Manager().GetRoot();
    std::wstringstream steps(locator.substr(1));
    std::wstring step;
    while (control != nullptr && std::getline(steps, step, L'/')) {
        // Empty steps are skipped, so "/" stays at the root. Other steps must start with a number,
        // or std::stoi throws.
        if (step.empty()) continue;
        CContainerUI* container = static_cast<CContainerUI*>(control->GetInterface(L"Container"));
        // A step into a control that is no container gives null, which also ends the loop.
        control = container != nullptr ? container->GetItemAt(std::stoi(step)) : nullptr;
    }
    return control;
}

std::string Describe(const RECT& rc) {
    // Four 32-bit values of at most 11 characters, three commas and the terminator need 48 bytes.
    char text[64];
    std::snprintf(text, sizeof(text), "%ld,%ld,%ld,%ld", static_cast<long>(rc.left), static_cast<long>(rc.top),
                  static_cast<long>(rc.right), static_cast<long>(rc.bottom));
    return text;
}

}  // namespace layout_test
