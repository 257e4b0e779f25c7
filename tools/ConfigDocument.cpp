#include "tools/ConfigDocument.h"

#include <cstdint>
#include <cwchar>

#include "app/ConfigSettings.h"
#include "tools/BrandFolder.h"
#include "tools/Utf8Text.h"
#include "ui/readers/Markup.h"
#include "ui/readers/PngReader.h"

namespace {

constexpr const wchar_t* kWindowTitleSetting = ConfigTextSettingOf(ConfigText::WindowTitle).name;
constexpr const wchar_t* kRectangleSettings[] = {kLoginWebRectSetting, kMiniRectSetting, kCloseRectSetting};
constexpr std::size_t kRectangleNumbers = 4;
constexpr std::size_t kSizeNumbers = 2;

bool Same(const wchar_t* a, const wchar_t* b) { return std::wcscmp(a, b) == 0; }

bool IsRequiredSetting(const wchar_t* name) {
    for (const wchar_t* setting : kConfigSettingNames) {
        if (Same(name, setting)) return true;
    }
    return false;
}

const ConfigTextSetting* FindTextSetting(const wchar_t* name) {
    for (const ConfigTextSetting& text : kConfigTextSettings) {
        if (Same(name, text.name)) return &text;
    }
    return nullptr;
}

bool IsSetting(const wchar_t* name) {
    return IsRequiredSetting(name) || FindTextSetting(name) != nullptr || Same(name, kSingleInstanceSetting) ||
           Same(name, kNewWindowsSetting) || Same(name, kUnusedLoginUrlSetting) ||
           Same(name, kGameWindowSizeSetting.name);
}

// The length in UTF-16 units, as Windows counts it, on every build.
std::size_t UnitCount(const wchar_t* text) {
    std::size_t units = 0;
    for (; *text != 0; ++text) units += (static_cast<unsigned long>(*text) >> 16) != 0 ? 2 : 1;
    return units;
}

// Whether the program shows this text rather than its own.
bool IsShowableText(const wchar_t* value) {
    const std::size_t length = std::wcslen(value);
    return length >= 1 && length <= kConfigTextBound;
}

bool IsBlank(wchar_t ch) { return ch == L' ' || ch == L'\t'; }

// Exactly count whole numbers separated by commas, blanks allowed around
// each, every one within 32 bits. Stricter than the program's reader, which
// takes any text: what it would misread is refused here.
bool ReadWholeNumbers(const wchar_t* text, std::int64_t* numbers, std::size_t count) {
    const wchar_t* p = text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) {
            if (*p != L',') return false;
            ++p;
        }
        while (IsBlank(*p)) ++p;
        bool negative = false;
        if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
        if (*p < L'0' || *p > L'9') return false;
        std::int64_t magnitude = 0;
        while (*p >= L'0' && *p <= L'9') {
            magnitude = magnitude * 10 + (*p++ - L'0');
            if (magnitude > INT64_C(2147483648)) return false;
        }
        numbers[i] = negative ? -magnitude : magnitude;
        if (numbers[i] > INT32_MAX || numbers[i] < INT32_MIN) return false;
        while (IsBlank(*p)) ++p;
    }
    return *p == 0;
}

std::string NumbersText(const std::int64_t* numbers, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += ',';
        text += std::to_string(numbers[i]);
    }
    return text;
}

// A name the document gives, as a fault line shows it.
std::string Shown(const wchar_t* name) { return PrintableText(Utf8FromWide(name)); }

// Appended piece by piece: GCC 12 at -O3 warns of a false overlap when a
// literal is prefixed to a temporary string (-Wrestrict).
std::string Quoted(const wchar_t* value) {
    std::string quoted(1, '"');
    quoted += PrintableText(Utf8FromWide(value));
    quoted += '"';
    return quoted;
}

class DocumentChecker {
public:
    DocumentChecker(const CMarkup& document, const std::string& fileName) : m_document(document), m_sFile(fileName) {}

    ConfigCheck Run() {
        std::vector<std::wstring> seen;
        for (CMarkupNode child = m_document.GetRoot().GetChild(); child.IsValid(); child = child.GetSibling()) {
            const wchar_t* name = child.GetName();
            if (!IsSetting(name)) {
                Fault(Shown(name) + " is not a setting (names compare with case)");
                continue;
            }
            bool repeated = false;
            for (const std::wstring& earlier : seen) repeated = repeated || earlier == name;
            if (repeated) {
                Fault(Shown(name) + " is given twice");
                continue;
            }
            seen.push_back(name);
            if (!Same(child.GetAttributeName(0), kSettingValueAttribute)) {
                Fault(Shown(name) + ": its first attribute is not value, so the program skips it");
                continue;
            }
            m_values.push_back({name, child.GetAttributeValue(0)});
        }
        for (const wchar_t* setting : kConfigSettingNames) {
            if (Find(setting) == nullptr && !HasElement(seen, setting)) {
                Fault("gives no " + Utf8FromWide(setting) +
                      " (an element of that name, with case, whose first attribute is value)");
            }
        }
        CheckFrameSize();
        CheckGameWindowSize();
        for (const wchar_t* rectangle : kRectangleSettings) CheckRectangle(rectangle);
        const wchar_t* keyword = Find(kKeywordSetting);
        if (keyword != nullptr && *keyword == 0) {
            Fault("playGamekeyWord is empty; an empty keyword is found in every address, so the first page "
                  "would count as the game's");
        }
        CheckTexts();
        if (Find(kUnusedLoginUrlSetting) != nullptr) {
            Warn("loginURL is read by nothing; the login page is the login address (addresses.txt or the arguments)");
        }
        const wchar_t* name = Find(kClientNameSetting);
        if (name != nullptr && !Same(name, kShippedClientName) && Find(kWindowTitleSetting) == nullptr) {
            Warn("clientName is " + Quoted(name) + " but windowTitle is not given: the windows will still be titled \"" +
                 Utf8FromWide(kShippedLoginWindowTitle) + "\" and \"" + Utf8FromWide(kShippedGameWindowTitle) +
                 "\" (give windowTitle)");
        }
        const wchar_t* single = Find(kSingleInstanceSetting);
        if (single != nullptr && !Same(single, kSettingOn) && !Same(single, kSettingOff)) {
            Fault("singleInstance " + Quoted(single) + " is neither true nor false");
        }
        if (single != nullptr && Same(single, kSettingOn)) CheckRunningCopyName();
        const wchar_t* newWindows = Find(kNewWindowsSetting);
        if (newWindows != nullptr && !IsNewWindowsValue(newWindows)) {
            Fault("newWindows " + Quoted(newWindows) + " is neither browser nor inside");
        }
        return m_result;
    }

private:
    static bool HasElement(const std::vector<std::wstring>& seen, const wchar_t* name) {
        for (const std::wstring& element : seen) {
            if (element == name) return true;
        }
        return false;
    }

    const wchar_t* Find(const wchar_t* name) const {
        for (const auto& value : m_values) {
            if (value.first == name) return value.second.c_str();
        }
        return nullptr;
    }

    void Fault(const std::string& line) { m_result.faults.push_back(m_sFile + ": " + line); }
    void Warn(const std::string& line) { m_result.warnings.push_back(m_sFile + ": " + line); }

    void CheckFrameSize() {
        const wchar_t* value = Find(kLoginFrameSizeSetting);
        std::int64_t size[kSizeNumbers] = {};
        if (value == nullptr) return;
        if (!ReadWholeNumbers(value, size, kSizeNumbers)) {
            Fault("loginFrameSize " + Quoted(value) + " is not 2 whole numbers (width,height)");
            return;
        }
        const std::string text = "loginFrameSize " + NumbersText(size, kSizeNumbers);
        if (size[0] <= 0 || size[1] <= 0) {
            Fault(text + " is empty");
        } else if (size[0] > kMaxPictureSide || size[1] > kMaxPictureSide) {
            Fault(text + " is wider or taller than " + std::to_string(kMaxPictureSide) +
                  ", more than a picture may be, so the window could have no background");
        } else if (static_cast<std::uint64_t>(size[0] * size[1]) > kMaxPicturePixels) {
            Fault(text + " has " + std::to_string(size[0] * size[1]) + " pixels; a picture has at most " +
                  std::to_string(kMaxPicturePixels) + ", so the window could have no background");
        } else {
            m_result.frameWidth = static_cast<int>(size[0]);
            m_result.frameHeight = static_cast<int>(size[1]);
        }
    }

    void CheckGameWindowSize() {
        const ConfigSizeSetting& setting = kGameWindowSizeSetting;
        const wchar_t* value = Find(setting.name);
        std::int64_t size[kSizeNumbers] = {};
        if (value == nullptr) return;
        const std::string name = Utf8FromWide(setting.name);
        if (!ReadWholeNumbers(value, size, kSizeNumbers)) {
            Fault(name + " " + Quoted(value) + " is not 2 whole numbers (width,height)");
            return;
        }
        const std::string text = name + " " + NumbersText(size, kSizeNumbers);
        if (size[0] < setting.leastWidth || size[1] < setting.leastHeight) {
            Fault(text + " is smaller than " + std::to_string(setting.leastWidth) + " x " +
                  std::to_string(setting.leastHeight) + ", the least the game window takes (its title bar's buttons)");
        } else if (size[0] > setting.maxSide || size[1] > setting.maxSide) {
            Fault(text + " is wider or taller than " + std::to_string(setting.maxSide) +
                  ", the most the game window takes");
        }
    }

    void CheckRectangle(const wchar_t* name) {
        const wchar_t* value = Find(name);
        std::int64_t rect[kRectangleNumbers] = {};
        if (value == nullptr) return;
        if (!ReadWholeNumbers(value, rect, kRectangleNumbers)) {
            Fault(Utf8FromWide(name) + " " + Quoted(value) + " is not 4 whole numbers (left,top,right,bottom)");
            return;
        }
        const std::string text = Utf8FromWide(name) + " " + NumbersText(rect, kRectangleNumbers);
        if (rect[2] <= rect[0] || rect[3] <= rect[1]) {
            Fault(text + " is inverted or empty (right must exceed left, bottom must exceed top)");
        } else if (m_result.frameWidth > 0 &&
                   (rect[0] < 0 || rect[1] < 0 || rect[2] > m_result.frameWidth || rect[3] > m_result.frameHeight)) {
            Fault(text + " reaches outside the login window (" + std::to_string(m_result.frameWidth) + " x " +
                  std::to_string(m_result.frameHeight) + ", loginFrameSize)");
        }
    }

    // The name that a second start finds the running copy by.
    void CheckRunningCopyName() {
        const wchar_t* name = Find(kClientNameSetting);
        if (name == nullptr) return;
        const std::string consequence = "; the system cannot name the running copy's objects by it, so every start "
                                        "would run a copy of its own";
        bool blank = true;
        for (const wchar_t* p = name; *p != 0; ++p) {
            blank = blank && (*p == L' ' || *p == L'\t' || *p == L'\r' || *p == L'\n');
        }
        const std::size_t noticeLength = UnitCount(name) + UnitCount(kRunningCopyNoticeSuffix);
        if (*name == 0) {
            Fault("clientName is empty with singleInstance true" + consequence);
        } else if (blank) {
            Fault("clientName " + Quoted(name) + " is blank with singleInstance true" + consequence);
        } else if (std::wcschr(name, L'\\') != nullptr) {
            Fault("clientName " + Quoted(name) + " holds a backslash with singleInstance true" + consequence);
        } else if (noticeLength > kMaxKernelObjectNameLength) {
            Fault("clientName has " + std::to_string(UnitCount(name)) + " characters; with \"" +
                  Utf8FromWide(kRunningCopyNoticeSuffix) + "\" the running copy's name would have " +
                  std::to_string(noticeLength) + ", more than the " + std::to_string(kMaxKernelObjectNameLength) +
                  " an object's name may have" + consequence);
        }
    }

    void CheckTexts() {
        for (const ConfigTextSetting& text : kConfigTextSettings) {
            const wchar_t* value = Find(text.name);
            if (value == nullptr) continue;
            const std::size_t length = std::wcslen(value);
            if (length > kConfigTextBound) {
                Fault(Utf8FromWide(text.name) + " has " + std::to_string(length) + " characters; a text has at most " +
                      std::to_string(kConfigTextBound));
            } else if (length == 0) {
                Warn(Utf8FromWide(text.name) + " is empty; the program shows its own text");
            } else if (Same(text.name, kWindowTitleSetting)) {
                m_result.windowTitle = Utf8FromWide(value);
            }
        }
    }

    const CMarkup& m_document;
    std::string m_sFile;
    std::vector<std::pair<std::wstring, std::wstring>> m_values;
    ConfigCheck m_result;
};

// The five entities of the reader, and nothing else.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out.push_back(c);
        }
    }
    return out;
}

void AppendLine(Bytes& out, const std::string& line) {
    out.insert(out.end(), line.begin(), line.end());
    out.push_back('\r');
    out.push_back('\n');
}

void AppendElement(Bytes& out, const std::string& name, const std::string& value) {
    AppendLine(out, "\t<" + name + " value=\"" + Escaped(value) + "\"/>");
}

}  // namespace

ConfigCheck CheckConfigDocument(const Bytes& document, const std::string& fileName) {
    CMarkup markup;
    if (!markup.LoadFromMem(document.data(), document.size(), XMLFILE_ENCODING_UTF8)) {
        ConfigCheck result;
        result.faults.push_back(fileName + ": is not a document the program can read (" +
                                Utf8FromWide(markup.GetLastErrorMessage()) + ")");
        return result;
    }
    return DocumentChecker(markup, fileName).Run();
}

bool ReadConfigValues(const Bytes& document, ConfigValues& values) {
    CMarkup markup;
    if (!markup.LoadFromMem(document.data(), document.size(), XMLFILE_ENCODING_UTF8)) return false;
    std::vector<std::pair<std::wstring, std::wstring>> given;
    VisitConfigSettings(markup, [&given](const wchar_t* name, const wchar_t* value) {
        for (auto& earlier : given) {
            if (earlier.first == name) {
                earlier.second = value;
                return;
            }
        }
        given.push_back({name, value});
    });
    auto find = [&given](const wchar_t* name) -> const wchar_t* {
        for (const auto& setting : given) {
            if (setting.first == name) return setting.second.c_str();
        }
        return nullptr;
    };
    values = ConfigValues();
    for (const wchar_t* setting : kConfigSettingNames) {
        const wchar_t* value = find(setting);
        if (value != nullptr) values.settings.push_back({Utf8FromWide(setting), Utf8FromWide(value)});
    }
    const wchar_t* loginUrl = find(kUnusedLoginUrlSetting);
    values.hasUnusedLoginUrl = loginUrl != nullptr;
    if (loginUrl != nullptr) values.unusedLoginUrl = Utf8FromWide(loginUrl);
    for (const ConfigTextSetting& text : kConfigTextSettings) {
        const wchar_t* value = find(text.name);
        const wchar_t* shown = value != nullptr && IsShowableText(value) ? value : text.shippedText;
        if (shown == nullptr) continue;
        if (Same(text.name, kWindowTitleSetting)) values.hasWindowTitle = true;
        values.texts.push_back({Utf8FromWide(text.name), Utf8FromWide(shown)});
    }
    const wchar_t* single = find(kSingleInstanceSetting);
    values.singleInstance = single != nullptr && Same(single, kSettingOn);
    const wchar_t* newWindows = find(kNewWindowsSetting);
    const bool inside = newWindows != nullptr && NewWindowsFrom(newWindows) == NewWindows::Inside;
    values.newWindows = Utf8FromWide(inside ? kNewWindowsInside : kNewWindowsInBrowser);
    std::int32_t width = kGameWindowSizeSetting.defaultWidth;
    std::int32_t height = kGameWindowSizeSetting.defaultHeight;
    const wchar_t* gameSize = find(kGameWindowSizeSetting.name);
    if (gameSize != nullptr) ReadConfigSize(kGameWindowSizeSetting, gameSize, width, height);
    values.gameWindowSize = std::to_string(width) + "," + std::to_string(height);
    return true;
}

Bytes WriteConfigDocument(const ConfigValues& values) {
    Bytes out = {0xEF, 0xBB, 0xBF};
    AppendLine(out, "<?xml version=\"1.0\" encoding=\"utf-8\"?>");
    AppendLine(out, "<microClient>");
    for (const auto& setting : values.settings) AppendElement(out, setting.first, setting.second);
    if (values.hasUnusedLoginUrl) {
        // A comment ends at the first "--".
        std::string value = values.unusedLoginUrl;
        for (std::size_t dashes = value.find("--"); dashes != std::string::npos; dashes = value.find("--", dashes)) {
            value.replace(dashes, 2, "- -");
        }
        AppendLine(out, "\t<!-- " + Utf8FromWide(kUnusedLoginUrlSetting) + " \"" + value +
                            "\" was carried and is read by nothing: the login page is the trailer's first address -->");
    }
    if (!values.hasWindowTitle) {
        AppendLine(out, "\t<!-- <" + Utf8FromWide(kWindowTitleSetting) +
                            " value=\"...\"/> is not given: the login window and the title label show \"Corvanth\", "
                            "the game window \"Quilvar\" -->");
    }
    for (const auto& text : values.texts) AppendElement(out, text.first, text.second);
    AppendElement(out, Utf8FromWide(kGameWindowSizeSetting.name), values.gameWindowSize);
    AppendElement(out, Utf8FromWide(kSingleInstanceSetting), values.singleInstance ? "true" : "false");
    AppendElement(out, Utf8FromWide(kNewWindowsSetting), values.newWindows);
    AppendLine(out, "</microClient>");
    return out;
}
