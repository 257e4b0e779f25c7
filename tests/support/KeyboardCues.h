// The system's "always show keyboard cues" setting, set for one test and
// given back after it. Wine starts with it on, which shows focus cues
// whatever a window's own keyboard-cue state says; a test that watches that
// state turns the setting off first. The setting reaches every process on
// the display, so a client started afterwards sees it too.
#pragma once

#include <windows.h>

class KeyboardCuesSetting {
public:
    explicit KeyboardCuesSetting(bool shown) {
        ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &m_previous, 0);
        Set(shown);
    }
    ~KeyboardCuesSetting() { Set(m_previous != FALSE); }
    KeyboardCuesSetting(const KeyboardCuesSetting&) = delete;
    KeyboardCuesSetting& operator=(const KeyboardCuesSetting&) = delete;

    static bool IsOn() {
        BOOL shown = FALSE;
        return ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &shown, 0) && shown;
    }

private:
    // The value travels in the pointer argument itself.
    // SPI_SETKEYBOARDCUES: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-systemparametersinfow
    static void Set(bool shown) {
        ::SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<PVOID>(static_cast<INT_PTR>(shown ? 1 : 0)),
                                SPIF_SENDCHANGE);
    }

    BOOL m_previous = FALSE;
};
