// One running copy of a game, when its configuration asks for it. The
// running copy publishes its login window under a name made from its
// instance mutex's name; a second start finds the copy there (never by a
// window class or title, which every game's windows share) and brings that
// copy's window to the front instead of showing its own. Any local program
// can make that name first or write over the record, so a copy publishes
// only into a mapping it made, and a second start trusts a record only when
// the recorded process runs this same executable file.
#pragma once

#include <windows.h>

#include "ui/ScopedWin.h"

// What the running copy publishes, for as long as it holds the object.
class RunningCopyNotice {
public:
    // Nothing is published for an empty name: every unnamed game would
    // share it.
    explicit RunningCopyNotice(const wchar_t* mutexName);

    RunningCopyNotice(const RunningCopyNotice&) = delete;
    RunningCopyNotice& operator=(const RunningCopyNotice&) = delete;

    // The login window lives for the whole run; the game window, once it is
    // there, is found beside it.
    void Publish(HWND loginWindow);

private:
    ScopedHandle m_mapping;
    ScopedFileView m_view;
};

// Waits up to waitMs for the copy that holds the mutex of that name to
// publish its window, then restores that copy's shown window (the login
// window, or the game window after the hand-over) if it is minimised and
// brings it to the front. False when no copy published a window in time,
// or when what was published names a window of another program.
bool BringRunningCopyToFront(const wchar_t* mutexName, DWORD waitMs);
