// What the windows need of their layout documents, checked without any
// window: the control tree that the layout builder would make (the first
// control element under the root and, inside containers, the control
// elements below it; unknown elements are skipped with everything in them),
// and in it the controls each window looks up by name. Both builds of the
// branding tool run these checks, so that they give the same verdict.
#pragma once

#include <string>
#include <vector>

#include "app/LayoutNames.h"

class CMarkup;
class ZipArchive;

// Faults of one of the layout documents (by its file name), each a
// line starting with where: no control at all, or a control the window
// needs missing or of another kind.
std::vector<std::string> CheckLayoutControls(const CMarkup& document, const std::string& layout,
                                             const std::string& where);

// A text of the shipped layouts that a player sees: a control's tooltip
// (on a button also the name screen readers say) or its text. The shipped
// skin has tooltips only, on every button. The table is held to skin/ by
// tests/tools/ShippedLayoutTextTest.cpp, which fails when a shipped layout
// gains, loses or changes such a text that the table does not.
struct ShippedLayoutText {
    const wchar_t* layout;
    const wchar_t* control;
    // The attribute that holds it: "tooltip" or "text".
    const wchar_t* attribute;
    const wchar_t* text;
    // Where the player meets it, in the guide's words.
    const char* shownAt;
};
constexpr const wchar_t* kPlayerTextAttributes[] = {L"tooltip", L"text"};
constexpr ShippedLayoutText kShippedLayoutTexts[] = {
    {kLoginLayoutFile, kMinimiseButtonName, L"tooltip", L"最小化", "the login window's minimise button, at miniRect"},
    {kLoginLayoutFile, kCloseButtonName, L"tooltip", L"关闭", "the login window's close button, at closeRect"},
    {kGameLayoutFile, kServiceButtonName, L"tooltip", L"客服", "the game window's title bar: the service button"},
    {kGameLayoutFile, kRefreshButtonName, L"tooltip", L"刷新", "the game window's title bar: reload"},
    {kGameLayoutFile, kMinimiseButtonName, L"tooltip", L"最小化", "the game window's title bar: minimise"},
    {kGameLayoutFile, kRestoreButtonName, L"tooltip", L"还原", "the game window's title bar, while it is maximised"},
    {kGameLayoutFile, kMaximiseButtonName, L"tooltip", L"最大化", "the game window's title bar, while it is restored"},
    {kGameLayoutFile, kCloseButtonName, L"tooltip", L"关闭", "the game window's title bar: close"},
};

// A player-facing text of a built control: its element, its name, the
// attribute and the text (UTF-16 units in wchar_t, as the reader gives them).
struct LayoutText {
    std::wstring element;
    std::wstring control;
    std::wstring attribute;
    std::wstring text;
};
// Every non-empty kPlayerTextAttributes value of the controls the builder
// makes of the document, in document order.
std::vector<LayoutText> PlayerTextsOfLayout(const CMarkup& document);

// Warnings, one line each starting with file, for every control of the
// document whose tooltip or text is still one of kShippedLayoutTexts: the
// players would see the shipped language there.
std::vector<std::string> CheckShippedLayoutTexts(const CMarkup& document, const std::string& file);

// Warnings about the login window's background: a picture that covers the
// whole login window (a background of the controls that fill it, not drawn
// as a nine-grid) but is smaller than the window leaves part of it bare.
std::vector<std::string> CheckLoginBackground(const ZipArchive& package, int frameWidth, int frameHeight,
                                              const std::string& where);
