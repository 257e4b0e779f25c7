// The control names the toolkit itself gives meaning to, Windows-free so
// that the operator's tools check a layout by the very names the toolkit
// acts on: the buttons its windows answer by default, the browser element,
// and the offline view's document with the controls it looks up there. The
// program's own names are its table's (app/LayoutNames.h).
#pragma once

// A window's default buttons (WindowImplBase::OnClick).
constexpr const wchar_t kCloseButtonName[] = L"closebtn";
constexpr const wchar_t kMinimiseButtonName[] = L"minbtn";
constexpr const wchar_t kMaximiseButtonName[] = L"maxbtn";
constexpr const wchar_t kRestoreButtonName[] = L"restorebtn";

// The browser control's element, which the shipped layouts also use as its
// name.
constexpr const wchar_t kWebBrowserName[] = L"WebBrowser";

// The offline view's layout document, and the controls it looks up in it.
constexpr const wchar_t kOfflineLayoutFile[] = L"offline.xml";
constexpr const wchar_t kOfflineTextName[] = L"offlineText";
constexpr const wchar_t kRetryButtonName[] = L"retrybtn";
