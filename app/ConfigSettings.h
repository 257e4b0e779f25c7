// Which children of the configuration document are settings: every child
// of the root whose first attribute is "value", in document order. Free of
// Windows types, so the operator's tools read a document exactly as the
// program does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cwchar>

#include "app/ConfigValue.h"
#include "ui/readers/Markup.h"

// The one home of every element name of the document: the program's reader
// and the operator's tools both take the names from here.
//
// The six settings, as the document spells them (names compare with case).
constexpr const wchar_t kLoginFrameSizeSetting[] = L"loginFrameSize";
constexpr const wchar_t kLoginWebRectSetting[] = L"loginWebRect";
constexpr const wchar_t kMiniRectSetting[] = L"miniRect";
constexpr const wchar_t kCloseRectSetting[] = L"closeRect";
constexpr const wchar_t kKeywordSetting[] = L"playGamekeyWord";
constexpr const wchar_t kClientNameSetting[] = L"clientName";
constexpr const wchar_t* kConfigSettingNames[] = {
    kLoginFrameSizeSetting, kLoginWebRectSetting, kMiniRectSetting, kCloseRectSetting, kKeywordSetting,
    kClientNameSetting,
};
// A setting's value is its element's first attribute, named so.
constexpr const wchar_t kSettingValueAttribute[] = L"value";
// The two values of a setting that is on or off.
constexpr const wchar_t kSettingOn[] = L"true";
constexpr const wchar_t kSettingOff[] = L"false";
constexpr std::size_t kConfigSettingCount = sizeof(kConfigSettingNames) / sizeof(kConfigSettingNames[0]);

// The texts a player sees, each an optional setting: a missing element, or a
// text the program cannot show (empty, or longer than kConfigTextBound
// characters), leaves the shipped text. Shown as given, never as a format.
struct ConfigTextSetting {
    const wchar_t* name;
    // The shipped text; none for the window title, where each place keeps
    // its own ("Corvanth" for the login window and the title label,
    // "Quilvar" for the game window).
    const wchar_t* shippedText;
};
constexpr ConfigTextSetting kConfigTextSettings[] = {
    {L"windowTitle", nullptr},
    {L"exitQuestion", L"正在游戏是否退出？"},
    {L"exitCaption", L"提示"},
    {L"trayShowCommand", L"显示游戏界面"},
    {L"trayExitCommand", L"退出游戏"},
    {L"layoutFailureText", L"加载资源文件失败"},
    {L"layoutFailureCaption", L"Duilib"},
    // Followed by the executable's path.
    {L"missingFileText", L"资源文件不存在，打开错误"},
    {L"missingFileCaption", L"提示"},
    // The view in a browser's place while its server cannot be reached, and
    // its retry button's tooltip and accessible name.
    {L"offlineText", L"无法连接到服务器，请检查网络。稍后会自动重试。"},
    {L"retryCommand", L"重试"},
};
constexpr std::size_t kConfigTextCount = sizeof(kConfigTextSettings) / sizeof(kConfigTextSettings[0]);
constexpr std::size_t kConfigTextBound = 255;

// The places of kConfigTextSettings, for the code that shows the texts.
enum class ConfigText : std::size_t {
    WindowTitle,
    ExitQuestion,
    ExitCaption,
    TrayShowCommand,
    TrayExitCommand,
    LayoutFailureText,
    LayoutFailureCaption,
    MissingFileText,
    MissingFileCaption,
    OfflineText,
    RetryCommand,
};

// Names compared as the reader compares them, at compile time: the places
// below and the table cannot drift apart.
constexpr bool SameConfigName(const wchar_t* left, const wchar_t* right) {
    while (*left != L'\0' && *left == *right) {
        ++left;
        ++right;
    }
    return *left == *right;
}

constexpr const ConfigTextSetting& ConfigTextSettingOf(ConfigText text) {
    return kConfigTextSettings[static_cast<std::size_t>(text)];
}

static_assert(kConfigTextCount == static_cast<std::size_t>(ConfigText::RetryCommand) + 1);
static_assert(SameConfigName(ConfigTextSettingOf(ConfigText::WindowTitle).name, L"windowTitle"));
static_assert(SameConfigName(ConfigTextSettingOf(ConfigText::ExitQuestion).name, L"exitQuestion"));
static_assert(SameConfigName(ConfigTextSettingOf(ConfigText::ExitCaption).name, L"exitCaption"));
static_assert(SameConfigName(ConfigTextSettingOf(ConfigText::TrayShowCommand).name, L"trayShowCommand"));
static_assert(SameConfigName(ConfigTextSettingOf(ConfigText::TrayExitCommand).name, L"trayExitCommand"));
static_assert(SameConfigName(ConfigTextSettingOf(ConfigText::LayoutFailureText).name, L"layoutFailureText"));
static_assert(SameConfigName(ConfigTextSettingOf(ConfigText::LayoutFailureCaption).name, L"layoutFailureCaption"));
static_assert(SameConfigName(ConfigTextSettingOf(ConfigText::MissingFileText).name, L"missingFileText"));
static_assert(SameConfigName(ConfigTextSettingOf(ConfigText::MissingFileCaption).name, L"missingFileCaption"));
static_assert(SameConfigName(ConfigTextSettingOf(ConfigText::OfflineText).name, L"offlineText"));
static_assert(SameConfigName(ConfigTextSettingOf(ConfigText::RetryCommand).name, L"retryCommand"));

// The window title's shipped texts, one for each place that shows it when
// the document gives none. "Quilvar" is also the class name of every
// window, which no document changes.
constexpr const wchar_t kShippedLoginWindowTitle[] = L"Corvanth";
constexpr const wchar_t kShippedTitleLabelText[] = L"Corvanth";
constexpr const wchar_t kShippedGameWindowTitle[] = L"Quilvar";
// The shipped clientName (skin/config.xml): a brand that changes it without
// giving windowTitle keeps the shipped titles above, which the tools warn of.
constexpr const wchar_t kShippedClientName[] = L"Corvanth";

// Whether the program can show a text the document gives: not empty, and
// no longer than the bound. Counted in UTF-16 units, as Windows holds the
// text, on every build: where wchar_t holds a character beyond the basic
// plane whole (the tools' Linux build), it counts twice there too.
constexpr bool IsShowableConfigText(const wchar_t* text) {
    std::size_t units = 0;
    for (; *text != L'\0'; ++text) {
        units += (static_cast<unsigned long>(*text) >> 16) != 0 ? 2 : 1;
        if (units > kConfigTextBound) return false;
    }
    return units > 0;
}

// Off unless its value is "true": a second start then brings the running
// copy's window to the front and ends.
constexpr const wchar_t kSingleInstanceSetting[] = L"singleInstance";

// With it on, the running copy is found by two kernel objects: a mutex
// named clientName and a mapping named clientName and this suffix. An
// object's name has fewer than MAX_PATH (260) characters, and a backslash
// would name a namespace, so the tools refuse a name that breaks either.
// CreateMutexW: learn.microsoft.com/windows/win32/api/synchapi/nf-synchapi-createmutexw
constexpr const wchar_t kRunningCopyNoticeSuffix[] = L" window";
constexpr std::size_t kMaxKernelObjectNameLength = 259;

// Where a window that a page asks for (a link with a target, a script's
// window.open) opens: "browser", the default, in the player's default
// browser (web addresses only); "inside", in a popup window of the program
// that holds the page's own browser. Any other value is refused by the
// tools and read as "browser" by the program.
constexpr const wchar_t kNewWindowsSetting[] = L"newWindows";
constexpr const wchar_t kNewWindowsInBrowser[] = L"browser";
constexpr const wchar_t kNewWindowsInside[] = L"inside";
enum class NewWindows { InBrowser, Inside };
constexpr bool IsNewWindowsValue(const wchar_t* value) {
    return SameConfigName(value, kNewWindowsInBrowser) || SameConfigName(value, kNewWindowsInside);
}
constexpr NewWindows NewWindowsFrom(const wchar_t* value) {
    return SameConfigName(value, kNewWindowsInside) ? NewWindows::Inside : NewWindows::InBrowser;
}

// Carried by the shipped document and used by nothing; accepted by the tools.
constexpr const wchar_t kUnusedLoginUrlSetting[] = L"loginURL";

// A size the document may give, with the program's own where it gives none
// the program can take: at least the least size, at most maxSide a side.
struct ConfigSizeSetting {
    const wchar_t* name;
    std::int32_t defaultWidth;
    std::int32_t defaultHeight;
    std::int32_t leastWidth;
    std::int32_t leastHeight;
    std::int32_t maxSide;
};
// The game window's restored size, its client area (the layout's own size
// is not used). The least size is what the shipped title bar's fixed parts
// take, 330 + 135 wide and 32 + 2 high; no screen is near the largest.
constexpr ConfigSizeSetting kGameWindowSizeSetting = {L"gameWindowSize", 1286, 768, 465, 34, 16384};

constexpr bool IsUsableConfigSize(const ConfigSizeSetting& setting, std::int32_t width, std::int32_t height) {
    return width >= setting.leastWidth && height >= setting.leastHeight && width <= setting.maxSide &&
           height <= setting.maxSide;
}

// The size the program takes from a value of the setting: the value as the
// configuration's integers read it when usable, the default otherwise.
inline void ReadConfigSize(const ConfigSizeSetting& setting, const wchar_t* value, std::int32_t& width,
                           std::int32_t& height) {
    std::int32_t size[2] = {0, 0};
    ParseConfigIntegers(value, size, 2);
    const bool usable = IsUsableConfigSize(setting, size[0], size[1]);
    width = usable ? size[0] : setting.defaultWidth;
    height = usable ? size[1] : setting.defaultHeight;
}

// Calls visit(name, value) with each setting's element name and value. False
// when the document holds nothing (not loaded, or rejected by the reader).
// A template rather than a std::function: the client is built without
// exceptions, and std::function's empty-call error would bring the run
// time's whole exception machinery back into it.
template <typename Visit>
bool VisitConfigSettings(const CMarkup& document, Visit visit) {
    if (!document.IsValid()) return false;
    const CMarkupNode root = document.GetRoot();
    for (CMarkupNode child = root.GetChild(); child.IsValid(); child = child.GetSibling()) {
        if (std::wcscmp(child.GetAttributeName(0), kSettingValueAttribute) == 0) visit(child.GetName(), child.GetAttributeValue(0));
    }
    return true;
}

// A configuration document holds a few settings and texts; one larger than
// this is refused like a malformed one, by the program and by the tools.
constexpr std::size_t kMaxConfigDocumentSize = 1024u * 1024u;
