#include "tests/support/RealInput.h"

void SendKeyInput(UINT virtualKey, DWORD flags) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = static_cast<WORD>(virtualKey);
    input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags;
    ::SendInput(1, &input, sizeof(input));
}

void PressKeyWithInput(UINT virtualKey, bool alt) {
    if (alt) SendKeyInput(VK_MENU, 0);
    SendKeyInput(virtualKey, 0);
    SendKeyInput(virtualKey, KEYEVENTF_KEYUP);
    if (alt) SendKeyInput(VK_MENU, KEYEVENTF_KEYUP);
}

void SendMouseInput(DWORD flags, POINT screen) {
    // Absolute input spans the primary screen as 0..65535; rounding up makes
    // the system's truncating conversion land on the wanted pixel.
    const LONG width = ::GetSystemMetrics(SM_CXSCREEN);
    const LONG height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = static_cast<LONG>((static_cast<LONGLONG>(screen.x) * 65536 + width - 1) / width);
    input.mi.dy = static_cast<LONG>((static_cast<LONGLONG>(screen.y) * 65536 + height - 1) / height);
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof(input));
}

// Under Wine the X server's pointer and the system's cursor are separate,
// and the system's move loop may start from a stale X position when it
// grabs the pointer. Setting the position as well keeps the two together
// where the driver allows it.
void MovePointerTo(POINT screen) {
    ::SetCursorPos(screen.x, screen.y);
    SendMouseInput(MOUSEEVENTF_MOVE, screen);
}

void ClickAtScreenPoint(POINT screen) {
    MovePointerTo(screen);
    SendMouseInput(MOUSEEVENTF_LEFTDOWN, screen);
    SendMouseInput(MOUSEEVENTF_LEFTUP, screen);
}

void RightClickAtScreenPoint(POINT screen) {
    MovePointerTo(screen);
    SendMouseInput(MOUSEEVENTF_RIGHTDOWN, screen);
    SendMouseInput(MOUSEEVENTF_RIGHTUP, screen);
}
