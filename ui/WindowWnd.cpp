/*
 * Wraps a Win32 window in a CWindowWnd object: registers its class, creates the window, sizes and
 * places it, and routes its messages. Create passes the object through CreateWindowExW, and
 * __WndProc ties it to the handle at WM_NCCREATE by way of m_hWnd and GWLP_USERDATA. From then on
 * messages go to the virtual HandleMessage, whose base version hands them to m_OldWndProc.
 * WM_NCDESTROY undoes the tie and ends with OnFinalMessage. Monitor lookups are shared here too,
 * and centring goes through a replaceable one.
 */
#include "ui/WindowWnd.h"

#include "ui/PaintManagerUI.h"

namespace {

// Registration and creation both take the instance from here, because the system finds a program's
// class by name and instance together.
HINSTANCE WindowInstance() {
    const HINSTANCE instance = CPaintManagerUI::GetInstance();
    return instance != nullptr ? instance : ::GetModuleHandleW(nullptr);
}

// A class that another window kind registered first is ours to share: all
// program windows use one class name.
// RegisterClassExW: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-registerclassexw
bool RegisteredOrShared(ATOM atom) { return atom != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS; }

RECT SystemWorkArea(HWND hWnd) { return NearestMonitorInfo(hWnd).rcWork; }

WorkAreaLookup g_workAreaLookup = SystemWorkArea;

// Keeps a span of the given length starting at `start` inside [low, high).
int ClampSpan(int start, int length, int low, int high) {
    // With a work area of 0 to 1920, a span of 400 starting at 1700 would end at 2100, so it is
    // moved back to 1520.
    if (start < low) return low;
    if (start + length > high) return high - length;
    return start;
}

}  // namespace

// MonitorFromWindow: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-monitorfromwindow
MONITORINFO NearestMonitorInfo(HWND hWnd) {
    MONITORINFO monitor = {};
    // GetMonitorInfoW needs the size filled in beforehand. If the call fails, the rectangles stay
    // empty from the initialisation above.
    monitor.cbSize = sizeof(monitor);
    ::GetMonitorInfoW(::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor;
}

RECT WorkAreaOfMonitorOf(HWND hWnd) { return g_workAreaLookup(hWnd); }

// Returns the lookup that was in force, so a caller can put it back later; null restores the
// system's own work area.
WorkAreaLookup SetWorkAreaLookup(WorkAreaLookup lookup) {
    const WorkAreaLookup previous = g_workAreaLookup;
    g_workAreaLookup = lookup != nullptr ? lookup : SystemWorkArea;
    return previous;
}

bool CWindowWnd::RegisterWindowClass() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = GetClassStyle();
    wc.lpfnWndProc = CWindowWnd::__WndProc;
    wc.hInstance = WindowInstance();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = GetWindowClassName();
    return RegisteredOrShared(::RegisterClassExW(&wc));
}

// Copies the existing class under the window's own name, with __WndProc in front of the original
// procedure. Style and extra bytes stay as the original procedure expects them.
bool CWindowWnd::RegisterSuperclass() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    // System classes live in no module; a program's own in ours.
    if (!::GetClassInfoExW(nullptr, GetSuperClassName(), &wc) &&
        !::GetClassInfoExW(WindowInstance(), GetSuperClassName(), &wc)) {
        return false;
    }
    // Kept per object and fetched even when the class is already registered, since each new object
    // needs the original procedure for HandleMessage.
    m_OldWndProc = wc.lpfnWndProc;
    wc.lpfnWndProc = CWindowWnd::__WndProc;
    wc.hInstance = WindowInstance();
    wc.lpszClassName = GetWindowClassName();
    return RegisteredOrShared(::RegisterClassExW(&wc));
}

// WM_CREATE is handled inside CreateWindowExW, so a derived window's creation handler has already
// run when this returns.
HWND CWindowWnd::Create(HWND hwndParent, const wchar_t* pstrName, DWORD dwStyle, DWORD dwExStyle, int x, int y,
                        int cx, int cy, HMENU hMenu) {
    if (m_hWnd != nullptr) return nullptr;  // one object, one window
    const bool registered = GetSuperClassName() != nullptr ? RegisterSuperclass() : RegisterWindowClass();
    if (!registered) return nullptr;
    // WM_NCCREATE stores the window in m_hWnd; a creation that fails after
    // it (WM_CREATE answering -1) has already cleared it again at WM_NCDESTROY.
    // WM_CREATE: learn.microsoft.com/windows/win32/winmsg/wm-create
    ::CreateWindowExW(dwExStyle, GetWindowClassName(), pstrName, dwStyle, x, y, cx, cy, hwndParent, hMenu,
                      WindowInstance(), this);
    return m_hWnd;
}

HWND CWindowWnd::Create(HWND hwndParent, const wchar_t* pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT rc,
                        HMENU hMenu) {
    return Create(hwndParent, pstrName, dwStyle, dwExStyle, rc.left, rc.top, rc.right - rc.left,
                  rc.bottom - rc.top, hMenu);
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
    if (!::IsWindow(m_hWnd)) return;
    ::ShowWindow(m_hWnd, bShow ? (bTakeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

// Posted, not sent: the caller finishes its own work before WM_CLOSE is handled. nRet travels as
// that message's wParam.
void CWindowWnd::Close(UINT nRet) {
    if (!::IsWindow(m_hWnd)) return;
    ::PostMessageW(m_hWnd, WM_CLOSE, static_cast<WPARAM>(nRet), 0);
}

void CWindowWnd::CenterWindow() {
    if (!::IsWindow(m_hWnd)) return;
    // A child window's position is its parent's business.
    if ((::GetWindowLongW(m_hWnd, GWL_STYLE) & WS_CHILD) != 0) return;

    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    // A hidden or minimised owner gives no useful place to centre on, so the work area serves
    // instead.
    const bool overOwner = owner != nullptr && ::IsWindowVisible(owner) && !::IsIconic(owner);
    const RECT area = WorkAreaOfMonitorOf(overOwner ? owner : m_hWnd);
    RECT around = area;
    if (overOwner) ::GetWindowRect(owner, &around);

    RECT window = {};
    ::GetWindowRect(m_hWnd, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // An owner from 200 to 1000 has its middle at 600; a window 400 wide then starts at 400.
    int x = (around.left + around.right) / 2 - width / 2;
    int y = (around.top + around.bottom) / 2 - height / 2;
    x = ClampSpan(x, width, area.left, area.right);
    y = ClampSpan(y, height, area.top, area.bottom);
    ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::SetIcon(UINT nRes) {
    if (!::IsWindow(m_hWnd)) return;
    const HINSTANCE instance = CPaintManagerUI::GetInstance();
    const HICON big = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(nRes), IMAGE_ICON,
                                                      ::GetSystemMetrics(SM_CXICON),
                                                      ::GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    const HICON small = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(nRes), IMAGE_ICON,
                                                        ::GetSystemMetrics(SM_CXSMICON),
                                                        ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    // Only now is the window done with the previous pair.
    m_hIconBig.Reset(big);
    m_hIconSmall.Reset(small);
}

// Sizes the window so that its client area becomes cx by cy; -1 keeps that dimension as it is.
void CWindowWnd::ResizeClient(int cx, int cy) {
    if (!::IsWindow(m_hWnd)) return;
    RECT rc = {};
    if (!::GetClientRect(m_hWnd, &rc)) return;
    if (cx != -1) rc.right = cx;
    if (cy != -1) rc.bottom = cy;
    const DWORD style = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE));
    // For a child window the menu slot holds its control identifier, so GetMenu is asked only for
    // other windows.
    const BOOL hasMenu = (style & WS_CHILD) == 0 && ::GetMenu(m_hWnd) != nullptr;
    // The rectangle grows outwards and its left and top can turn negative, which is why the size
    // below is taken from differences.
    if (!::AdjustWindowRectEx(&rc, style, hasMenu, exStyle)) return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                   SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return ::CallWindowProcW(m_OldWndProc, m_hWnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK CWindowWnd::__WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CWindowWnd* self = nullptr;
    if (uMsg == WM_NCCREATE) {
        // A window of our class made without Create has no object.
        const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // Create passed its this pointer as a CWindowWnd*, so the cast back must name that same
        // type, even for classes with several bases.
        self = create != nullptr ? static_cast<CWindowWnd*>(create->lpCreateParams) : nullptr;
        if (self != nullptr) {
            // Set before the first HandleMessage call, as handlers already use m_hWnd during
            // creation.
            self->m_hWnd = hWnd;
            ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        }
    } else {
        self = reinterpret_cast<CWindowWnd*>(::GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    }
    // Messages before WM_NCCREATE (WM_GETMINMAXINFO) and after the object
    // let go of the window have no object to go to.
    // CreateWindowExW: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-createwindowexw
    if (self == nullptr) return ::DefWindowProcW(hWnd, uMsg, wParam, lParam);

    // The handler may destroy the window and the object with it, so self is not touched after this
    // call.
    if (uMsg != WM_NCDESTROY) return self->HandleMessage(uMsg, wParam, lParam);

    // Runs while m_hWnd is still set, because the base handler passes it to CallWindowProcW.
    const LRESULT result = self->HandleMessage(uMsg, wParam, lParam);
    // Detach before OnFinalMessage: the object may delete itself there, and
    // nothing may reach it afterwards.
    ::SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    self->m_hWnd = nullptr;
    // The handle is passed along because m_hWnd is already cleared. The result sits in a local, so
    // returning it needs no object.
    self->OnFinalMessage(hWnd);
    return result;
}
