// A bare window for the layout tests: a popup whose whole area is client
// area, with its own paint manager, built from document bytes, forwarding
// every message to the manager as a skinned window would. It records the
// notifications its controls send.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/ControlUI.h"
#include "ui/DialogBuilder.h"
#include "ui/PaintManagerUI.h"

namespace layout_test {

struct Notification {
    std::wstring type;
    std::wstring sender;  // the sending control's name
};

class LayoutTestWindow : public INotifyUI {
public:
    LayoutTestWindow() = default;
    ~LayoutTestWindow();
    LayoutTestWindow(const LayoutTestWindow&) = delete;
    LayoutTestWindow& operator=(const LayoutTestWindow&) = delete;

    // A popup of exactly this size at (x, y) in screen coordinates; shown
    // only when asked, without activation.
    bool Create(int x, int y, int width, int height, bool show = false);
    // Builds from the bytes of a layout document (UTF-8, a byte-order mark
    // allowed) and attaches the root; false when the builder gives no root.
    bool Build(const std::string& document, IDialogBuilderCallback* callback = nullptr);

    HWND Handle() const { return m_hWnd; }
    CPaintManagerUI& Manager() { return m_manager; }
    CControlUI* Find(const wchar_t* name) const { return m_manager.FindControl(name); }
    void Resize(int width, int height);
    // Lays out and paints the tree into a client-sized DIB cleared to
    // background (0x00RRGGBB); returns its pixels, top-down rows.
    std::vector<DWORD> Render(DWORD background);

    void Notify(TNotifyUI& msg) override;
    const std::vector<Notification>& Notifications() const { return m_notifications; }
    int Count(const wchar_t* type, const wchar_t* sender) const;
    void ClearNotifications() { m_notifications.clear(); }

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

    HWND m_hWnd = nullptr;
    CPaintManagerUI m_manager;
    CDialogBuilder m_builder;
    std::vector<Notification> m_notifications;
};

// What the program's message loop does for a window it knows: key messages
// meet the paint manager's pre-message handler before dispatch.
void PumpPending(LayoutTestWindow& window);
bool PumpUntil(LayoutTestWindow& window, const std::function<bool()>& done, DWORD timeoutMs = 3000);

// A layout document of the skin folder, read from the source tree.
std::string ReadSkinDocument(const char* name);

// A control by its path of child indices from the root ("/" the root,
// "/0/2" the root's first child's third child), or by name otherwise.
CControlUI* Locate(LayoutTestWindow& window, const std::wstring& locator);

inline bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Describe(const RECT& rc);

}  // namespace layout_test
