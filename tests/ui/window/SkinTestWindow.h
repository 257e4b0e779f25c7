// A skinned test window built from a layout of the client's skin package,
// shaped like the program's windows: created with new, deleting itself
// after its last message, and reporting what it saw to a probe that the
// test owns (so the probe can be read after the object is gone).
#pragma once

#include <windows.h>

#include <vector>

#include "skin/resource.h"
#include "ui/WindowImplBase.h"

namespace window_test {

struct WindowProbe {
    bool initWindowRan = false;
    std::vector<WPARAM> closeCodes;   // wParam of every WM_CLOSE
    std::vector<WPARAM> keysAsked;    // keys given to ResponseDefaultKeyEvent
    std::vector<WPARAM> keysDown;     // WM_KEYDOWN that reached the window
    bool deleted = false;
};

struct SkinTestOptions {
    const wchar_t* layout = L"playGameWindow.xml";
    UINT resourceId = IDR_SKIN_PACKAGE;
    bool defaultKeys = true;    // false: ResponseDefaultKeyEvent answers 0
    bool keepOnClose = false;   // true: WM_CLOSE is recorded and stops there
};

class SkinTestWindow : public WindowImplBase {
public:
    SkinTestWindow(WindowProbe* probe, const SkinTestOptions& options) : m_probe(probe), m_options(options) {}
    ~SkinTestWindow() override { m_probe->deleted = true; }

    // The game window's creation: no owner, WS_OVERLAPPEDWINDOW, position
    // and size 0 (the layout's size applies while it is built).
    static SkinTestWindow* Open(WindowProbe* probe, const SkinTestOptions& options,
                                DWORD style = WS_OVERLAPPEDWINDOW) {
        SkinTestWindow* window = new SkinTestWindow(probe, options);
        if (window->Create(nullptr, L"Quilvar", style, 0, 0, 0, 0, 0) == nullptr) {
            // A creation that got as far as the final message deleted it.
            if (!probe->deleted) delete window;
            return nullptr;
        }
        return window;
    }

protected:
    const wchar_t* GetWindowClassName() const override { return L"Quilvar"; }
    CDuiString GetLayoutFolder() override { return L".\\"; }
    CDuiString GetLayoutFile() override { return m_options.layout; }
    UILIB_RESOURCETYPE GetResourceType() const override { return UILIB_ZIPRESOURCE; }
    UINT GetResourceID() const override { return m_options.resourceId; }

    void InitWindow() override { m_probe->initWindowRan = true; }

    LRESULT ResponseDefaultKeyEvent(WPARAM wParam) override {
        m_probe->keysAsked.push_back(wParam);
        return m_options.defaultKeys ? WindowImplBase::ResponseDefaultKeyEvent(wParam) : 0;
    }

    LRESULT OnClose(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
        m_probe->closeCodes.push_back(wParam);
        if (m_options.keepOnClose) return 0;
        return WindowImplBase::OnClose(uMsg, wParam, lParam, bHandled);
    }

    LRESULT OnKeyDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
        m_probe->keysDown.push_back(wParam);
        return WindowImplBase::OnKeyDown(uMsg, wParam, lParam, bHandled);
    }

    void OnFinalMessage(HWND hWnd) override {
        WindowImplBase::OnFinalMessage(hWnd);
        delete this;
    }

private:
    WindowProbe* m_probe;
    SkinTestOptions m_options;
};

// Destroys whatever window is left at the end of a test.
class WindowGuard {
public:
    explicit WindowGuard(HWND hWnd) : m_hWnd(hWnd) {}
    ~WindowGuard() {
        if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    }
    WindowGuard(const WindowGuard&) = delete;
    WindowGuard& operator=(const WindowGuard&) = delete;

private:
    HWND m_hWnd;
};

}  // namespace window_test
