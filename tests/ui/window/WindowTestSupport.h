// Helpers shared by the window tests: the skin's module, pumping the
// thread's messages the way the program's message loop does, and reading a
// window's geometry.
#pragma once

#include <windows.h>

#include <functional>

#include "app/ConfigSettings.h"
#include "ui/PaintManagerUI.h"
#include "ui/SkinPackage.h"

namespace window_test {

// The test executable carries the client's resources, icons and package.
// With the layout failure box in the program's shipped words, as its
// start-up sets them.
inline void UseOwnModuleForSkin() {
    CPaintManagerUI::SetInstance(::GetModuleHandleW(nullptr));
    CPaintManagerUI::SetResourceDll(::GetModuleHandleW(nullptr));
    SetLayoutFailureMessage(ConfigTextSettingOf(ConfigText::LayoutFailureText).shippedText,
                            ConfigTextSettingOf(ConfigText::LayoutFailureCaption).shippedText);
}

// One round of the program's message loop over what is queued now.
inline void PumpPending() {
    MSG msg = {};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

// Pumps until the condition holds or the time is up; answers the condition.
inline bool PumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 3000) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        PumpPending();
        if (done()) return true;
        if (::GetTickCount() - start > timeoutMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// For a wait on something that has no message to wait for (a request that
// must not reach a server, a tooltip that must not show after the system's
// hover delay): every caller says why a clock is the only thing to go by.
inline void PumpFor(DWORD ms) {
    PumpUntil([] { return false; }, ms);
}

// Handles what is queued now, and what handling it queued in turn, then
// returns: each round posts a marker behind the queue and ends when the
// marker comes out (or the queue is empty, when a modal loop inside a
// handler took the marker); a round that handled nothing else ends the
// wait. False if the queue never settled in time.
inline bool PumpQueued(DWORD timeoutMs = 3000) {
    static const UINT marker = ::RegisterWindowMessageW(L"window_test queue marker");
    const DWORD start = ::GetTickCount();
    for (;;) {
        ::PostThreadMessageW(::GetCurrentThreadId(), marker, 0, 0);
        int handled = 0;
        MSG msg = {};
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.hwnd == nullptr && msg.message == marker) break;
            ++handled;
            if (msg.message == WM_QUIT) continue;
            if (!CPaintManagerUI::TranslateMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessageW(&msg);
            }
        }
        if (handled == 0) return true;
        if (::GetTickCount() - start > timeoutMs) return false;
    }
}

inline RECT WindowRect(HWND hWnd) {
    RECT rc = {};
    ::GetWindowRect(hWnd, &rc);
    return rc;
}

inline SIZE ClientSize(HWND hWnd) {
    RECT rc = {};
    ::GetClientRect(hWnd, &rc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

inline RECT WorkArea() {
    RECT rc = {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &rc, 0);
    return rc;
}

}  // namespace window_test
