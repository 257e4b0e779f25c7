#include "app/ClientConfig.h"

#include <cwchar>

#include "app/ConfigSettings.h"
#include "app/ConfigValue.h"
#include "ui/readers/Markup.h"
#include "ui/PaintManagerUI.h"
#include "ui/SkinPackage.h"

namespace {

ClientConfig g_clientConfig;

}  // namespace

ClientConfig& GetClientConfig() { return g_clientConfig; }

void ClientConfig::SetConfigValue(const wchar_t* name, const wchar_t* value) {
    if (std::wcscmp(name, kLoginWebRectSetting) == 0) {
        ParseRect(value, loginWebRect);
    } else if (std::wcscmp(name, kCloseRectSetting) == 0) {
        ParseRect(value, closeRect);
    } else if (std::wcscmp(name, kMiniRectSetting) == 0) {
        ParseRect(value, miniRect);
    } else if (std::wcscmp(name, kLoginFrameSizeSetting) == 0) {
        ParseSize(value, loginFrameSize);
    } else if (std::wcscmp(name, kGameWindowSizeSetting.name) == 0) {
        // A size the window cannot take leaves the default, also over an
        // earlier element of the same name.
        std::int32_t width = 0;
        std::int32_t height = 0;
        ReadConfigSize(kGameWindowSizeSetting, value, width, height);
        gameWindowSize.cx = width;
        gameWindowSize.cy = height;
    } else if (std::wcscmp(name, kKeywordSetting) == 0) {
        playGamekeyWord = value;
    } else if (std::wcscmp(name, kClientNameSetting) == 0) {
        clientName = value;
    } else if (std::wcscmp(name, kSingleInstanceSetting) == 0) {
        singleInstance = std::wcscmp(value, kSettingOn) == 0;
    } else if (std::wcscmp(name, kNewWindowsSetting) == 0) {
        newWindows = NewWindowsFrom(value);
    } else {
        for (std::size_t i = 0; i < kConfigTextCount; ++i) {
            if (std::wcscmp(name, kConfigTextSettings[i].name) != 0) continue;
            // A text that cannot be shown leaves the shipped one, also over
            // an earlier element of the same name.
            texts[i] = IsShowableConfigText(value) ? value : L"";
            return;
        }
    }
}

const wchar_t* ClientConfig::GivenText(ConfigText text) const {
    const CDuiString& given = texts[static_cast<std::size_t>(text)];
    return given.IsEmpty() ? nullptr : given.GetData();
}

const wchar_t* ClientConfig::Text(ConfigText text) const {
    const wchar_t* given = GivenText(text);
    return given != nullptr ? given : ConfigTextSettingOf(text).shippedText;
}

const wchar_t* ClientConfig::WindowTitle(const wchar_t* placeDefault) const {
    const wchar_t* given = GivenText(ConfigText::WindowTitle);
    return given != nullptr ? given : placeDefault;
}

// The numbers are edges, not a width and height: "1239,144,1276,180" gives a rectangle 37 wide and
// 36 high. A short value zeroes the missing edges instead of keeping the old ones.
void ParseRect(const wchar_t* text, RECT& rect) {
    int32_t values[4] = {0, 0, 0, 0};
    ParseConfigIntegers(text, values, 4);
    rect.left = values[0];
    rect.top = values[1];
    rect.right = values[2];
    rect.bottom = values[3];
}

void ParseSize(const wchar_t* text, SIZE& size) {
    int32_t values[2] = {0, 0};
    ParseConfigIntegers(text, values, 2);
    size.cx = values[0];
    size.cy = values[1];
}

// CPaintManagerUI::SetResourceDll must have run first, since the lookup uses that module.
void LoadConfigDocument(CMarkup& document, UINT resourceId) {
    ResourceBytes resource;
    if (!FindResourceBytes(CPaintManagerUI::GetResourceDll(), resourceId, L"xml", resource)) return;
    LoadConfigDocumentBytes(document, resource.data, resource.size);
}

void LoadConfigDocumentBytes(CMarkup& document, const unsigned char* bytes, std::size_t size) {
    // Parsing a document far larger than any real one would only cost the
    // start-up its time and memory.
    if (size > kMaxConfigDocumentSize) return;
    document.LoadFromMem(bytes, size, XMLFILE_ENCODING_UTF8);
}

// True means only that the document was valid; it may still have held no known setting.
bool ReadClientConfig(CMarkup& document, ClientConfig& config) {
    return VisitConfigSettings(document,
                               [&config](const wchar_t* name, const wchar_t* value) { config.SetConfigValue(name, value); });
}
