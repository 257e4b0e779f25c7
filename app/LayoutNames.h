// The program's layout documents and the controls of theirs it finds by
// name, in one table: the windows (GetLayoutFile, InitWindow, OnClick), the
// tools' list of layouts and their check of the controls each must hold all
// take the names from here. The names the toolkit acts on itself (a
// window's default buttons, the browser, the offline view's document) are
// the toolkit's (ui/ControlNames.h), named here from there. Windows-free, for
// the tools' Linux build.
#pragma once

#include "ui/ControlNames.h"

// The layout documents of the program's windows, as the skin package names them.
constexpr const wchar_t kLoginLayoutFile[] = L"login.xml";
constexpr const wchar_t kLoginPanelLayoutFile[] = L"loginWebWnd.xml";
constexpr const wchar_t kGameLayoutFile[] = L"playGameWindow.xml";

// The game window's own controls.
constexpr const wchar_t kServiceButtonName[] = L"kefubtn";
constexpr const wchar_t kRefreshButtonName[] = L"refreshbtn";
constexpr const wchar_t kLogoName[] = L"logo";
constexpr const wchar_t kTitleLabelName[] = L"titelLabel";

// Every layout document the windows load. An optional one may be absent;
// when it is there it is checked like the others.
struct LayoutDocumentFile {
    const wchar_t* name;
    bool optional;
};
constexpr LayoutDocumentFile kLayoutDocuments[] = {
    {kLoginLayoutFile, false},
    {kLoginPanelLayoutFile, false},
    {kGameLayoutFile, false},
    {kOfflineLayoutFile, true},
};

// The controls a layout must build for its window to work: its element,
// its name, and what the window does with it.
struct NeededControl {
    const wchar_t* layout;
    const wchar_t* element;
    const wchar_t* name;
    const char* role;
};
constexpr NeededControl kNeededControls[] = {
    {kLoginLayoutFile, L"Button", kMinimiseButtonName, "the minimise button, placed at miniRect"},
    {kLoginLayoutFile, L"Button", kCloseButtonName, "the close button, placed at closeRect"},
    {kLoginPanelLayoutFile, kWebBrowserName, kWebBrowserName, "the browser that shows the login page"},
    {kGameLayoutFile, kWebBrowserName, kWebBrowserName, "the browser that shows the game"},
    {kGameLayoutFile, L"Button", kServiceButtonName, "the service button"},
    {kGameLayoutFile, L"Button", kRefreshButtonName, "the refresh button"},
    {kGameLayoutFile, L"Button", kMinimiseButtonName, "the minimise button"},
    {kGameLayoutFile, L"Button", kRestoreButtonName, "the restore button"},
    {kGameLayoutFile, L"Button", kMaximiseButtonName, "the maximise button"},
    {kGameLayoutFile, L"Button", kCloseButtonName, "the close button"},
    {kOfflineLayoutFile, L"Label", kOfflineTextName, "the text of the view shown while a server cannot be reached"},
    {kOfflineLayoutFile, L"Button", kRetryButtonName, "the view's retry button"},
};
