#include "tests/e2e/support/OutsideView.h"

#include "tests/e2e/support/Polling.h"
#include "ui/ScopedWin.h"

namespace e2e {

namespace {

// A client that stops answering must fail the case, not hang it.
constexpr UINT kAnswerDeadlineMs = 5000;

// The casts keep the low 16 bits, so negative coordinates, as on a monitor left of the primary
// one, survive: (-10, 20) packs to 0x0014FFF6, and the receiver extends the sign again.
LPARAM PointParameter(POINT point) {
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

// Moves the pointer there and waits until the window's top-left corner is
// at corner. The move is repeated now and then, as a hand that keeps the
// pointer there would, so that a stray position the move loop took in
// between (see above) does not have the last word.
bool MovePointerAndAwaitWindow(HWND window, POINT screen, POINT corner) {
    const DWORD kRepeatMs = 250;
    DWORD lastMove = ::GetTickCount();
    MovePointerTo(screen);
    return WaitUntil([&] {
        const RECT now = WindowRectOf(window);
        if (now.left == corner.x && now.top == corner.y) return true;
        // The unsigned difference stays right when the tick count wraps around to zero.
        if (::GetTickCount() - lastMove >= kRepeatMs) {
            MovePointerTo(screen);
            lastMove = ::GetTickCount();
        }
        return false;
    });
}

struct BoxSearch {
    DWORD processId;
    const wchar_t* caption;
    HWND found;
};

BOOL CALLBACK MatchMessageBox(HWND window, LPARAM context) {
    BoxSearch& search = *reinterpret_cast<BoxSearch*>(context);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    // "#32770" is the class of system dialogs in general, so the caption has to tell the message
    // box from the others. Returning FALSE ends the enumeration at the first match.
    if (owner == search.processId && ClassNameOf(window) == L"#32770" &&
        TextOf(window) == search.caption) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

struct ClassSearch {
    const wchar_t* className;
    std::vector<HWND> found;
};

BOOL CALLBACK MatchClass(HWND window, LPARAM context) {
    ClassSearch& search = *reinterpret_cast<ClassSearch*>(context);
    if (ClassNameOf(window) == search.className) search.found.push_back(window);
    return TRUE;
}

// EnumWindows reports top-level windows only, so the descendants of each are searched here, with
// the same context collecting both.
BOOL CALLBACK MatchClassWithChildren(HWND window, LPARAM context) {
    MatchClass(window, context);
    ::EnumChildWindows(window, MatchClass, context);
    return TRUE;
}

}  // namespace

// A window that is gone by now gives an empty name, so it matches no class in the searches rather
// than stopping them.
std::wstring ClassNameOf(HWND window) {
    wchar_t name[256] = {};
    const int length = ::GetClassNameW(window, name, 256);
    return std::wstring(name, length > 0 ? length : 0);
}

std::wstring TextOf(HWND window) {
    wchar_t text[512] = {};
    const int length = ::GetWindowTextW(window, text, 512);
    return std::wstring(text, length > 0 ? length : 0);
}

HWND OwnerOf(HWND window) {
    return ::GetWindow(window, GW_OWNER);
}

RECT WindowRectOf(HWND window) {
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    return rect;
}

SIZE ClientSizeOf(HWND window) {
    RECT rect = {};
    ::GetClientRect(window, &rect);
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

DWORD StyleOf(HWND window) {
    return static_cast<DWORD>(::GetWindowLongW(window, GWL_STYLE));
}

DWORD ExtendedStyleOf(HWND window) {
    return static_cast<DWORD>(::GetWindowLongW(window, GWL_EXSTYLE));
}

RECT WorkArea() {
    RECT rect = {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rect, 0);
    return rect;
}

POINT ClientToScreenPoint(HWND window, POINT client) {
    ::ClientToScreen(window, &client);
    return client;
}

// WM_NCHITTEST expects screen coordinates, hence the conversion. The answer is -1 if the window
// does not reply in time.
LRESULT HitTestAt(HWND window, POINT client) {
    const POINT screen = ClientToScreenPoint(window, client);
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutW(window, WM_NCHITTEST, 0, PointParameter(screen), SMTO_ABORTIFHUNG,
                               kAnswerDeadlineMs, &answer)) {
        return -1;
    }
    return static_cast<LRESULT>(answer);
}

LRESULT UIStateOf(HWND window) {
    DWORD_PTR answer = 0;
    if (!::SendMessageTimeoutW(window, WM_QUERYUISTATE, 0, 0, SMTO_ABORTIFHUNG, kAnswerDeadlineMs, &answer)) {
        return -1;
    }
    return static_cast<LRESULT>(answer);
}

bool ShowsFocusCues(HWND window) {
    const LRESULT state = UIStateOf(window);
    return state >= 0 && (state & UISF_HIDEFOCUS) == 0;
}

std::vector<DWORD> ScreenPixelsOf(HWND window, const RECT& client) {
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    std::vector<DWORD> pixels;
    if (width <= 0 || height <= 0) return pixels;
    const POINT origin = ClientToScreenPoint(window, POINT{client.left, client.top});
    ScopedWindowDC screen(nullptr);
    ScopedMemoryDC memory(screen.Get());
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ScopedBitmap bitmap(::CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap.IsValid() || bits == nullptr) return pixels;
    ScopedSelectObject select(memory.Get(), bitmap.Get());
    if (!::BitBlt(memory.Get(), 0, 0, width, height, screen.Get(), origin.x, origin.y, SRCCOPY)) return pixels;
    ::GdiFlush();
    const DWORD* first = static_cast<const DWORD*>(bits);
    pixels.assign(first, first + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (DWORD& pixel : pixels) pixel &= 0xFFFFFF;
    return pixels;
}

// WM_NULL has no effect on the window, so a reply shows only that its thread handles messages.
bool AnswersMessages(HWND window) {
    DWORD_PTR ignored = 0;
    return ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, kAnswerDeadlineMs,
                                 &ignored) != 0;
}

bool HasNoPendingPaint(HWND window) {
    // Without a rectangle and with erasing off, the call merely asks and leaves the update region
    // as it is.
    return ::GetUpdateRect(window, nullptr, FALSE) == FALSE;
}

// Each message is handled before the next is sent, so on true the client has finished with the
// click. On false the remaining messages are not sent, and a button press may be left without its
// release.
bool SendClick(HWND window, POINT client) {
    const LPARAM at = PointParameter(client);
    DWORD_PTR ignored = 0;
    for (const UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}) {
        const WPARAM keys = message == WM_LBUTTONDOWN ? MK_LBUTTON : 0;
        if (!::SendMessageTimeoutW(window, message, keys, at, SMTO_ABORTIFHUNG, kAnswerDeadlineMs, &ignored)) {
            return false;
        }
    }
    return true;
}

void PostKey(HWND window, UINT virtualKey) {
    // The scan code belongs in bits 16 to 23. For Escape, scan code 1, the key-down carries
    // 0x00010001 and the key-up 0xC0010001.
    const LPARAM scanCode = static_cast<LPARAM>(::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC)) << 16;
    // Repeat count 1; the key-up also carries the previous-state and
    // transition bits, as the system's own messages do.
    ::PostMessageW(window, WM_KEYDOWN, virtualKey, scanCode | 1);
    ::PostMessageW(window, WM_KEYUP, virtualKey, scanCode | 1 | static_cast<LPARAM>(0xC0000000u));
}

void PostSystemCommand(HWND window, WPARAM command) {
    ::PostMessageW(window, WM_SYSCOMMAND, command, 0);
}

void ClickWithMouse(HWND window, POINT client) { ClickAtScreenPoint(ClientToScreenPoint(window, client)); }

void DoubleClickAtScreenPoint(POINT screen) {
    ClickAtScreenPoint(screen);
    SendMouseInput(MOUSEEVENTF_LEFTDOWN, screen);
    SendMouseInput(MOUSEEVENTF_LEFTUP, screen);
}

// GetFocus knows only the caller's own thread, so the focus is read from the GUI state of the
// window's thread. Null means either that no window there has the focus or that the query failed.
HWND FocusOfThreadOf(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    if (thread == 0 || !::GetGUIThreadInfo(thread, &info)) return nullptr;
    return info.hwndFocus;
}

bool DragWithMouse(HWND window, POINT client, POINT offset) {
    const POINT start = ClientToScreenPoint(window, client);
    const RECT original = WindowRectOf(window);
    MovePointerTo(start);
    SendMouseInput(MOUSEEVENTF_LEFTDOWN, start);
    // Several steps, as a hand would move, each awaited: the system's move
    // loop in the client follows one position at a time.
    const int kSteps = 4;
    bool followed = true;
    for (int step = 1; step <= kSteps && followed; ++step) {
        // Multiplying before dividing makes the last step land exactly on the offset: for 10
        // pixels the shifts are 2, 5, 7 and 10. They count from the position before the press, so
        // rounding does not add up.
        const POINT shift = {offset.x * step / kSteps, offset.y * step / kSteps};
        followed = MovePointerAndAwaitWindow(window, POINT{start.x + shift.x, start.y + shift.y},
                                             POINT{original.left + shift.x, original.top + shift.y});
    }
    // Released even when the window did not follow, or the button would stay down for the next
    // case.
    SendMouseInput(MOUSEEVENTF_LEFTUP, POINT{start.x + offset.x, start.y + offset.y});
    return followed;
}

std::vector<HWND> WindowsOfClassAnywhere(const wchar_t* className) {
    ClassSearch search{className, {}};
    ::EnumWindows(MatchClassWithChildren, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindMessageBox(DWORD processId, const wchar_t* caption) {
    BoxSearch search{processId, caption, nullptr};
    ::EnumWindows(MatchMessageBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindPopupMenu(DWORD processId) {
    // "#32768" is the system's class for menus. The search covers the windows of all processes, so
    // the owner is checked here, and a hidden menu window does not count.
    for (HWND menu : WindowsOfClassAnywhere(L"#32768")) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(menu, &owner);
        if (owner == processId && ::IsWindowVisible(menu)) return menu;
    }
    return nullptr;
}

HWND WaitForFilledMessageBox(DWORD processId, const wchar_t* caption, DWORD deadlineMs) {
    HWND box = nullptr;
    // At the deadline box may hold a window that is still hidden or has no text yet, so filled
    // decides whether it is returned.
    const bool filled = WaitUntil(
        [&] {
            box = FindMessageBox(processId, caption);
            return box != nullptr && ::IsWindowVisible(box) && !MessageBoxText(box).empty();
        },
        deadlineMs);
    return filled ? box : nullptr;
}

std::wstring MessageBoxText(HWND box) {
    wchar_t text[1024] = {};
    // The text of the message is read from the control with id 0xFFFF inside the box; beyond 1023
    // characters it is cut off.
    const UINT length = ::GetDlgItemTextW(box, 0xFFFF, text, 1024);
    return std::wstring(text, length);
}

// False means that the box has no such button or that the click was not handled in time. The click
// goes to the button itself, so neither the pointer nor the box's position matters.
bool PressMessageBoxButton(HWND box, int buttonId) {
    const HWND button = ::GetDlgItem(box, buttonId);
    if (button == nullptr) return false;
    DWORD_PTR ignored = 0;
    return ::SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, kAnswerDeadlineMs,
                                 &ignored) != 0;
}

}  // namespace e2e
