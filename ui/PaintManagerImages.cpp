// A window's font table and picture table.
#include <cwchar>

#include "ui/AttributeValues.h"
#include "ui/PaintManagerEntries.h"

namespace {

const int kMaxFaceLength = LF_FACESIZE - 1;

}  // namespace

HFONT CPaintManagerUI::AddFont(const wchar_t* pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                               bool bDefault) {
    // The face and the few settings a Font element gives; everything else
    // is the system's default GUI font.
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    std::wcsncpy(lf.lfFaceName, pStrFontName != nullptr ? pStrFontName : L"", kMaxFaceLength);
    lf.lfFaceName[kMaxFaceLength] = L'\0';
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfHeight = SaturateToInt(-static_cast<long long>(nSize));  // a character height of nSize pixels
    if (bBold) lf.lfWeight += FW_BOLD;
    if (bUnderline) lf.lfUnderline = TRUE;
    if (bItalic) lf.lfItalic = TRUE;
    HFONT font = ::CreateFontIndirectW(&lf);
    if (font == nullptr) return nullptr;
    std::unique_ptr<FontEntry> entry(new FontEntry);
    entry->font.Reset(font);
    m_aFonts.push_back(std::move(entry));
    if (bDefault) m_hDefaultFont = font;
    return font;
}

HFONT CPaintManagerUI::GetFont(int index) const {
    if (index < 0 || index >= GetFontCount()) return GetDefaultFont();
    return m_aFonts[static_cast<std::size_t>(index)]->font.Get();
}

HFONT CPaintManagerUI::GetDefaultFont() const {
    return m_hDefaultFont != nullptr ? m_hDefaultFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

int CPaintManagerUI::GetFontTextHeight(int index) const {
    ScopedWindowDC screen(nullptr);
    if (screen.Get() == nullptr) return 0;
    ScopedSelectObject select(screen.Get(), GetFont(index));
    TEXTMETRICW metrics = {};
    if (!::GetTextMetricsW(screen.Get(), &metrics)) return 0;
    return metrics.tmHeight;
}

const TImageInfo* CPaintManagerUI::GetImage(const wchar_t* bitmap) const {
    if (bitmap == nullptr) return nullptr;
    auto it = m_mImages.find(bitmap);
    return it != m_mImages.end() ? it->second->info : nullptr;
}

const TImageInfo* CPaintManagerUI::GetImageEx(const wchar_t* bitmap, const wchar_t* type, DWORD mask) {
    if (bitmap == nullptr || *bitmap == L'\0') return nullptr;
    std::unique_ptr<ImageEntry>& slot = m_mImages[bitmap];
    if (!slot) slot.reset(new ImageEntry(nullptr));
    ImageEntry& entry = *slot;
    // The first use decides the mask: later uses get the cached picture. A
    // picture that failed stays failed for this window, so that a missing
    // or broken one costs its load once, not at every paint.
    if (entry.info != nullptr || entry.loads > 0) return entry.info;
    ++entry.loads;
    entry.info = CRenderEngine::LoadImage(bitmap, type, mask);
    if (entry.info != nullptr && m_bLayered) entry.info->bAlpha = true;
    return entry.info;
}

const TImageInfo* CPaintManagerUI::AddImage(const wchar_t* bitmap, HBITMAP hBitmap, int iWidth, int iHeight,
                                            bool bAlpha) {
    // On failure the bitmap stays the caller's. A name whose loading failed
    // may still be given a picture.
    if (bitmap == nullptr || *bitmap == L'\0' || hBitmap == nullptr || GetImage(bitmap) != nullptr) return nullptr;
    TImageInfo* info = new TImageInfo;
    info->hBitmap = hBitmap;
    info->nX = iWidth;
    info->nY = iHeight;
    info->bAlpha = bAlpha;
    std::unique_ptr<ImageEntry>& slot = m_mImages[bitmap];
    if (!slot) slot.reset(new ImageEntry(nullptr));
    slot->info = info;
    return info;
}

std::map<std::wstring, int> CPaintManagerUI::GetImageLoadCounts() const {
    std::map<std::wstring, int> counts;
    for (const auto& image : m_mImages) {
        if (image.second->loads > 0) counts[image.first] = image.second->loads;
    }
    return counts;
}
