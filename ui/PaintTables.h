// A window's font table and picture table: what its controls paint with,
// kept apart from the paint manager that owns them so that the renderer is
// handed the decoded picture and the font, and never asks back for either.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/ScopedWin.h"
#include "ui/UIDefines.h"

// Font elements' fonts, index 0 first.
class CFontTable {
public:
    // A font of that face and character height (pixels), the rest the
    // system's default GUI font; null when the system makes none.
    HFONT Add(const wchar_t* pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic);
    // Null for an index outside the table.
    HFONT Get(int index) const;
    int Count() const { return static_cast<int>(m_fonts.size()); }
    void Clear() { m_fonts.clear(); }

private:
    std::vector<std::unique_ptr<ScopedFont>> m_fonts;
};

// Decoded pictures keyed by the file text as a layout writes it, each
// loaded (its bytes from the skin store, then the renderer's decoder) at
// its first use, or decoded ahead on a thread of the system's pool.
class CPictureTable {
public:
    CPictureTable();
    ~CPictureTable();
    CPictureTable(const CPictureTable&) = delete;
    CPictureTable& operator=(const CPictureTable&) = delete;

    // The picture the table holds under that text, or null.
    const TImageInfo* Find(const wchar_t* bitmap) const;
    // The held picture, or the picture loaded now with that mask (the first
    // use decides it); null when it cannot be loaded, which is remembered.
    // Every picture of a layered window is drawn by its alpha.
    const TImageInfo* Load(const wchar_t* bitmap, DWORD mask, bool bLayered);
    // Takes ownership of the bitmap; fails (and leaves it the caller's) if
    // the name has a picture.
    const TImageInfo* Add(const wchar_t* bitmap, HBITMAP hBitmap, int iWidth, int iHeight, bool bAlpha);
    // Starts decoding the picture on the pool, unless the table knows the
    // text already; its first Load takes the result. False when its bytes
    // cannot be read (its first Load finds out).
    bool DecodeAhead(const std::wstring& bitmap, DWORD mask);
    // Each text the table has loaded a picture for, successfully or not,
    // with how often: once for its whole life (a decoding ahead is that once).
    std::map<std::wstring, int> LoadCounts() const;
    void Clear();

private:
    struct Entry;
    std::map<std::wstring, std::unique_ptr<Entry>> m_entries;
};
