/*
 * Gives browser tests their surroundings and writes down what the control does in them. A global
 * test environment initialises OLE, BrowserTestWindow routes window messages through its paint
 * manager, and RecordingHandler turns events into log lines with the help of VariantText.
 * PumpMessagesUntil keeps the thread's messages moving while a test waits for a result.
 */
#include "tests/ui/browser/BrowserTestSupport.h"

namespace {

// The browser needs OLE on the thread (the program initialises it at
// start-up); once for the whole test process.
class OleEnvironment : public ::testing::Environment {
public:
    // S_FALSE, for a thread that already has COM initialised, passes as success too and needs its
    // OleUninitialize just the same.
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
    void TearDown() override { OleUninitialize(); }
};

::testing::Environment* const g_oleEnvironment = ::testing::AddGlobalTestEnvironment(new OleEnvironment);

const wchar_t kWindowClass[] = L"BrowserTestWindow";

}  // namespace

// Converts into a local VARIANT, so the caller's value stays as it is: an integer 404 gives "404".
// A value that does not convert yields its type number instead.
std::wstring VariantText(const VARIANT* pValue) {
    if (pValue == nullptr) return L"(null)";
    VARIANT text;
    VariantInit(&text);
    std::wstring result = L"(vt " + std::to_wstring(pValue->vt) + L")";
    if (SUCCEEDED(VariantChangeType(&text, const_cast<VARIANT*>(pValue), 0, VT_BSTR))) {
        // A null BSTR stands for an empty string, but a std::wstring must not be assigned from a
        // null pointer.
        result = text.bstrVal != nullptr ? text.bstrVal : L"";
    }
    VariantClear(&text);
    return result;
}

BrowserTestWindow::BrowserTestWindow(int width, int height) {
    WNDCLASSEXW windowClass = {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kWindowClass;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassExW(&windowClass);  // fails harmlessly for the second window
    // Without WS_VISIBLE the window is created hidden, and without a frame its client area has the
    // full width and height.
    m_hWnd = CreateWindowExW(0, kWindowClass, L"browser test", WS_POPUP | WS_CLIPCHILDREN, 40, 40, width, height,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    m_manager.Init(m_hWnd);
    // WindowProc finds the manager only from here on; messages sent during creation, such as
    // WM_CREATE, go to DefWindowProcW.
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&m_manager));
}

BrowserTestWindow::~BrowserTestWindow() {
    // Cleared first, so that the messages DestroyWindow sends no longer reach the manager.
    SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, 0);
    DestroyWindow(m_hWnd);
}

LRESULT CALLBACK BrowserTestWindow::WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CPaintManagerUI* pManager = reinterpret_cast<CPaintManagerUI*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    LRESULT lResult = 0;
    if (pManager != nullptr && pManager->MessageHandler(uMsg, wParam, lParam, lResult)) return lResult;
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

void RecordingHandler::BeforeNavigate2(IDispatch*, VARIANT*& url, VARIANT*&, VARIANT*&, VARIANT*&, VARIANT*&,
                                       VARIANT_BOOL*& Cancel) {
    std::wstring address = VariantText(url);
    m_log.Add(L"BeforeNavigate2 " + address);
    // An empty text is found in any address, so without the first test the default would cancel
    // every navigation.
    if (!sCancelWhenUrlContains.empty() && address.find(sCancelWhenUrlContains) != std::wstring::npos) {
        *Cancel = VARIANT_TRUE;
    }
}

void RecordingHandler::NavigateError(IDispatch*, VARIANT*& url, VARIANT*& TargetFrameName, VARIANT*& StatusCode,
                                     VARIANT_BOOL*&) {
    m_log.Add(L"NavigateError " + VariantText(url) + L" frame=" + VariantText(TargetFrameName) +
              L" status=" + VariantText(StatusCode));
}

void RecordingHandler::NavigateComplete2(IDispatch*, VARIANT*& url, const wchar_t* pstrControlName) {
    m_log.Add(L"NavigateComplete2 " + VariantText(url) + L" " +
              (pstrControlName != nullptr ? pstrControlName : L"(null)"));
}

void RecordingHandler::NewWindow3(IDispatch** pDisp, VARIANT_BOOL*& Cancel, DWORD dwFlags, BSTR bstrUrlContext,
                                  BSTR bstrUrl) {
    // Logs only whether a place for the new browser was passed; nothing is put there, and Cancel
    // is set each time.
    m_log.Add(L"NewWindow3 flags=" + std::to_wstring(dwFlags) + L" " +
              (bstrUrlContext != nullptr ? bstrUrlContext : L"(null)") + L" " +
              (bstrUrl != nullptr ? bstrUrl : L"(null)") + (pDisp != nullptr ? L" place" : L" noplace"));
    *Cancel = VARIANT_TRUE;
}

void RecordingHandler::CommandStateChange(long Command, VARIANT_BOOL Enable) {
    // VARIANT_TRUE is -1, so enabling command 1 is logged as "CommandStateChange 1 -1".
    m_log.Add(L"CommandStateChange " + std::to_wstring(Command) + L" " + std::to_wstring(Enable));
}

HRESULT STDMETHODCALLTYPE RecordingHandler::ShowContextMenu(DWORD dwID, POINT*, IUnknown*, IDispatch*) {
    m_log.Add(L"ShowContextMenu " + std::to_wstring(dwID));
    return hrShowContextMenu;
}

HRESULT STDMETHODCALLTYPE RecordingHandler::GetHostInfo(DOCHOSTUIINFO*) {
    m_log.Add(L"GetHostInfo");
    return E_FAIL;
}

HRESULT STDMETHODCALLTYPE RecordingHandler::Download(IMoniker*, IBindCtx*, DWORD dwBindVerb, LONG, BINDINFO*,
                                                     LPCOLESTR, LPCOLESTR, UINT) {
    m_log.Add(L"Download " + std::to_wstring(dwBindVerb));
    return hrDownload;
}

bool PumpMessagesUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    // Unsigned subtraction keeps the elapsed time right even when the tick count wraps to 0 during
    // the wait.
    DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Tested before the deadline, so even a timeout of 0 empties the queue and checks the
        // condition once.
        if (condition()) return true;
        if (GetTickCount() - start >= timeoutMs) return false;
        // Sleeps until input arrives, but 20 ms at most, so that a condition which changes without
        // a message is noticed too.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}
