#include "ui/RenderEngine.h"

#include <cstring>
#include <vector>

#include "ui/readers/AttributeValues.h"
#include "ui/ScopedWin.h"
#include "ui/readers/LayoutArithmetic.h"
#include "ui/readers/PngReader.h"

namespace {

struct Piece {
    RECT dest;
    RECT source;
};

int Width(const RECT& rc) { return SpanSize(rc.left, rc.right); }
int Height(const RECT& rc) { return SpanSize(rc.top, rc.bottom); }

RECT MakeRect(int left, int top, int right, int bottom) {
    RECT rc = {left, top, right, bottom};
    return rc;
}

// The nine parts of a nine-grid: corners keep their size, edges stretch
// along their edge, the centre both ways.
std::vector<Piece> NineGrid(const RECT& d, const RECT& s, const RECT& c) {
    // Corner widths come from the document as they are, so these saturate.
    const int dx[4] = {d.left, SpanEnd(d.left, c.left), SpanStart(d.right, c.right), d.right};
    const int dy[4] = {d.top, SpanEnd(d.top, c.top), SpanStart(d.bottom, c.bottom), d.bottom};
    const int sx[4] = {s.left, SpanEnd(s.left, c.left), SpanStart(s.right, c.right), s.right};
    const int sy[4] = {s.top, SpanEnd(s.top, c.top), SpanStart(s.bottom, c.bottom), s.bottom};
    std::vector<Piece> pieces;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            pieces.push_back(Piece{MakeRect(dx[column], dy[row], dx[column + 1], dy[row + 1]),
                                   MakeRect(sx[column], sy[row], sx[column + 1], sy[row + 1])});
        }
    }
    return pieces;
}

COLORREF ToColorRef(DWORD argb) {
    // The alpha byte plays no part in text drawing.
    return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
}

// GetObject need not tell a DIB section's row order (Wine gives its height
// back positive either way), so the bitmaps made here say it themselves:
// their unused resolution field carries this mark, and a bitmap with it is
// top-down BGRA made by CreateARGB32Bitmap.
const LONG kTopDownArgbMark = 0x7D0A4247;

BITMAPINFO TopDownArgbInfo(int cx, int cy) {
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = -cy;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    bmi.bmiHeader.biSizeImage = static_cast<DWORD>(cx) * static_cast<DWORD>(cy) * 4;
    bmi.bmiHeader.biXPelsPerMeter = kTopDownArgbMark;
    return bmi;
}

// The rows of the renderer's own bitmap selected into a DC; false for any
// other bitmap.
struct ArgbRows {
    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    LONG stride = 0;
    DWORD* Row(int y) const { return reinterpret_cast<DWORD*>(bits + static_cast<std::ptrdiff_t>(y) * stride); }
};

bool SelectedArgbRows(HDC dc, ArgbRows& rows) {
    const HGDIOBJ bitmap = ::GetCurrentObject(dc, OBJ_BITMAP);
    DIBSECTION section = {};
    if (bitmap == nullptr || ::GetObjectW(bitmap, sizeof(section), &section) != sizeof(section)) return false;
    if (section.dsBmih.biXPelsPerMeter != kTopDownArgbMark || section.dsBm.bmBits == nullptr ||
        section.dsBm.bmBitsPixel != 32) {
        return false;
    }
    rows.bits = static_cast<BYTE*>(section.dsBm.bmBits);
    rows.width = section.dsBm.bmWidth;
    rows.height = section.dsBm.bmHeight;
    rows.stride = section.dsBm.bmWidthBytes;
    return true;
}

// Device coordinates are logical ones: no origin moved, no scaling, no
// transform.
bool HasPlainCoordinates(HDC dc) {
    POINT viewport = {0, 0};
    POINT window = {0, 0};
    return ::GetMapMode(dc) == MM_TEXT && ::GetGraphicsMode(dc) == GM_COMPATIBLE && ::GetViewportOrgEx(dc, &viewport) &&
           ::GetWindowOrgEx(dc, &window) && viewport.x == 0 && viewport.y == 0 && window.x == 0 && window.y == 0;
}

// Premultiplied source over destination, rounded as the system's blend
// rounds: each channel is the source's plus the destination's scaled by
// what the source leaves.
DWORD BlendOver(DWORD destination, DWORD source) {
    const DWORD left = 255 - (source >> 24);
    DWORD result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        DWORD channel = ((source >> shift) & 0xFF) + (((destination >> shift) & 0xFF) * left + 127) / 255;
        if (channel > 255) channel = 255;  // only a source that is not premultiplied gets here
        result |= channel << shift;
    }
    return result;
}

// An unscaled blend between two of the renderer's bitmaps, done here: the
// system's blend weighs every pixel, while a skin picture is mostly opaque
// pixels (copied) and cut-out ones (left alone), and the login window's
// background alone is a million of them at its first paint. What this
// cannot do exactly (a scaled piece, other bitmaps, moved coordinates, a
// clip that is not one rectangle, a piece outside its picture) is left to
// the system.
bool BlendUnscaled(HDC hDC, HDC source, const RECT& d, const RECT& s) {
    if (Width(d) != Width(s) || Height(d) != Height(s)) return false;
    ArgbRows to;
    ArgbRows from;
    if (!SelectedArgbRows(hDC, to) || !SelectedArgbRows(source, from)) return false;
    if (!HasPlainCoordinates(hDC) || !HasPlainCoordinates(source)) return false;
    if (s.left < 0 || s.top < 0 || s.right > from.width || s.bottom > from.height) return false;
    RECT clip = {0, 0, 0, 0};
    const int clipKind = ::GetClipBox(hDC, &clip);
    if (clipKind == NULLREGION) return true;
    if (clipKind != SIMPLEREGION) return false;
    const RECT surface = {0, 0, to.width, to.height};
    RECT inClip = {0, 0, 0, 0};
    RECT drawn = {0, 0, 0, 0};
    if (!::IntersectRect(&inClip, &d, &clip) || !::IntersectRect(&drawn, &inClip, &surface)) return true;
    ::GdiFlush();  // what GDI still owes either bitmap lands first
    for (int y = drawn.top; y < drawn.bottom; ++y) {
        DWORD* target = to.Row(y) + drawn.left;
        const DWORD* picture = from.Row(s.top + (y - d.top)) + s.left + (drawn.left - d.left);
        for (int x = drawn.left; x < drawn.right; ++x, ++target, ++picture) {
            const DWORD pixel = *picture;
            if ((pixel >> 24) == 255) {
                *target = pixel;
            } else if (pixel != 0) {
                *target = BlendOver(*target, pixel);
            }
        }
    }
    return true;
}

void DrawPiece(HDC hDC, HDC source, const Piece& piece, bool bAlpha) {
    const RECT& d = piece.dest;
    const RECT& s = piece.source;
    if (Width(d) <= 0 || Height(d) <= 0 || Width(s) <= 0 || Height(s) <= 0) return;
    if (bAlpha && BlendUnscaled(hDC, source, d, s)) return;
    if (bAlpha) {
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        // gdi32's own entry of the system's blend: msimg32, which only
        // forwards to it, is not loaded at start-up for it.
        ::GdiAlphaBlend(hDC, d.left, d.top, Width(d), Height(d), source, s.left, s.top, Width(s), Height(s), blend);
    } else if (Width(d) == Width(s) && Height(d) == Height(s)) {
        ::BitBlt(hDC, d.left, d.top, Width(d), Height(d), source, s.left, s.top, SRCCOPY);
    } else {
        const int previousMode = ::SetStretchBltMode(hDC, HALFTONE);
        POINT previousOrigin = {0, 0};
        ::SetBrushOrgEx(hDC, 0, 0, &previousOrigin);  // HALFTONE requires it
        ::StretchBlt(hDC, d.left, d.top, Width(d), Height(d), source, s.left, s.top, Width(s), Height(s), SRCCOPY);
        ::SetBrushOrgEx(hDC, previousOrigin.x, previousOrigin.y, nullptr);
        ::SetStretchBltMode(hDC, previousMode);
    }
}

// The pixels of a bitmap as 32-bit top-down BGRA.
bool ReadBitmapPixels(HBITMAP bitmap, int cx, int cy, std::vector<DWORD>& pixels) {
    ScopedWindowDC screen(nullptr);
    BITMAPINFO bmi = TopDownArgbInfo(cx, cy);
    pixels.assign(static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy), 0);
    return ::GetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(cy), pixels.data(), &bmi, DIB_RGB_COLORS) == cy;
}

// Icons with an alpha channel carry straight alpha; older ones only the
// AND mask, whose set bits are the transparent pixels.
void IconPixelsToPremultiplied(std::vector<DWORD>& color, const std::vector<DWORD>& mask) {
    bool hasAlphaChannel = false;
    for (DWORD pixel : color) hasAlphaChannel = hasAlphaChannel || (pixel >> 24) != 0;
    for (std::size_t i = 0; i < color.size(); ++i) {
        unsigned char alpha = static_cast<unsigned char>(color[i] >> 24);
        if (!hasAlphaChannel) alpha = (mask[i] & 0x00FFFFFF) != 0 ? 0 : 255;
        const unsigned char red = Premultiply(static_cast<unsigned char>(color[i] >> 16), alpha);
        const unsigned char green = Premultiply(static_cast<unsigned char>(color[i] >> 8), alpha);
        const unsigned char blue = Premultiply(static_cast<unsigned char>(color[i]), alpha);
        color[i] = (static_cast<DWORD>(alpha) << 24) | (static_cast<DWORD>(red) << 16) |
                   (static_cast<DWORD>(green) << 8) | blue;
    }
}

// A picture's bitmap, made when the decoder knows the picture's size, so
// that the pixels are written into it once.
class BitmapTarget : public PictureTarget {
public:
    std::uint32_t* Pixels(int width, int height) override {
        m_bitmap = ScopedBitmap(CRenderEngine::CreateARGB32Bitmap(nullptr, width, height, &m_bits));
        m_width = width;
        m_height = height;
        return m_bitmap.IsValid() ? reinterpret_cast<std::uint32_t*>(m_bits) : nullptr;
    }

    TImageInfo* Release(bool bAlpha, DWORD mask) {
        if (!m_bitmap.IsValid() || m_bits == nullptr) return nullptr;
        TImageInfo* info = new TImageInfo;
        info->hBitmap = m_bitmap.Release();
        info->pBits = m_bits;
        info->nX = m_width;
        info->nY = m_height;
        info->bAlpha = bAlpha;
        info->dwMask = mask;
        return info;
    }

private:
    ScopedBitmap m_bitmap;
    BYTE* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};

TImageInfo* MakeImageInfo(const void* pixels, int cx, int cy, bool bAlpha, DWORD mask) {
    BitmapTarget target;
    std::uint32_t* bits = target.Pixels(cx, cy);
    if (bits == nullptr) return nullptr;
    std::memcpy(bits, pixels, static_cast<std::size_t>(cx) * static_cast<std::size_t>(cy) * 4);
    return target.Release(bAlpha, mask);
}

}  // namespace

TImageInfo* CRenderEngine::DecodeImage(const std::vector<unsigned char>& bytes, DWORD mask) {
    if (bytes.empty()) return nullptr;
    BitmapTarget target;
    bool hasAlpha = false;
    if (!DecodePictureTo(bytes.data(), bytes.size(), mask, false, target, hasAlpha)) return nullptr;
    return target.Release(hasAlpha, mask);
}

TImageInfo* CRenderEngine::LoadImageFromHICON(HICON hIcon) {
    if (hIcon == nullptr) return nullptr;
    ICONINFO icon = {};
    if (!::GetIconInfo(hIcon, &icon)) return nullptr;
    ScopedBitmap color(icon.hbmColor);
    ScopedBitmap mask(icon.hbmMask);
    if (!color.IsValid() || !mask.IsValid()) return nullptr;  // monochrome icons are not supported
    BITMAP info = {};
    if (::GetObjectW(color.Get(), sizeof(info), &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) {
        return nullptr;
    }
    std::vector<DWORD> colorPixels;
    std::vector<DWORD> maskPixels;
    if (!ReadBitmapPixels(color.Get(), info.bmWidth, info.bmHeight, colorPixels) ||
        !ReadBitmapPixels(mask.Get(), info.bmWidth, info.bmHeight, maskPixels)) {
        return nullptr;
    }
    IconPixelsToPremultiplied(colorPixels, maskPixels);
    return MakeImageInfo(colorPixels.data(), info.bmWidth, info.bmHeight, true, 0);
}

void CRenderEngine::FreeImage(TImageInfo* bitmap, bool bDelete) {
    if (bitmap == nullptr) return;
    if (bitmap->hBitmap != nullptr) ::DeleteObject(bitmap->hBitmap);
    bitmap->hBitmap = nullptr;
    bitmap->pBits = nullptr;
    if (bDelete) delete bitmap;
}

HBITMAP CRenderEngine::CreateARGB32Bitmap(HDC hDC, int cx, int cy, BYTE** ppBits) {
    if (ppBits != nullptr) *ppBits = nullptr;
    if (cx <= 0 || cy <= 0) return nullptr;
    BITMAPINFO bmi = TopDownArgbInfo(cx, cy);
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(hDC, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (ppBits != nullptr) *ppBits = static_cast<BYTE*>(bits);
    return bitmap;
}

namespace {

// The cue is a ring of two opaque lines along the button's edge, light
// outside and dark inside: one of the two stands out on any art, dark or
// light (the shipped title bar is dark, the login buttons sit on gold), and
// opaque pixels keep a layered window's surface whole where GDI's dotted
// focus rectangle would write alpha 0 and cut a hole or vanish.
const DWORD kFocusCueLight = 0xFFFFFFFF;
const DWORD kFocusCueDark = 0xFF000000;

DWORD FocusCuePixel(int x, int y, int width, int height) {
    int edge = x < y ? x : y;
    if (width - 1 - x < edge) edge = width - 1 - x;
    if (height - 1 - y < edge) edge = height - 1 - y;
    return edge == 0 ? kFocusCueLight : edge == 1 ? kFocusCueDark : 0;
}

}  // namespace

void CRenderEngine::DrawFocusCue(HDC hDC, const RECT& rcItem, const RECT& rcPaint) {
    const int width = Width(rcItem);
    const int height = Height(rcItem);
    RECT visible = {0, 0, 0, 0};
    if (width <= 0 || height <= 0 || !::IntersectRect(&visible, &rcItem, &rcPaint)) return;
    ScopedMemoryDC memory(hDC);
    BYTE* bits = nullptr;
    ScopedBitmap ring(CreateARGB32Bitmap(hDC, width, height, &bits));
    if (!ring.IsValid() || bits == nullptr) return;
    DWORD* pixel = reinterpret_cast<DWORD*>(bits);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) *pixel++ = FocusCuePixel(x, y, width, height);
    }
    ScopedSelectObject select(memory.Get(), ring.Get());
    const Piece piece = {visible, {visible.left - rcItem.left, visible.top - rcItem.top, visible.right - rcItem.left,
                                   visible.bottom - rcItem.top}};
    DrawPiece(hDC, memory.Get(), piece, true);
}

void CRenderEngine::DrawImage(HDC hDC, HBITMAP hBitmap, const RECT& rcDest, const RECT& rcPaint,
                              const RECT& rcBmpPart, const RECT& rcCorners, bool bAlpha) {
    if (hDC == nullptr || hBitmap == nullptr) return;
    RECT visible = {0, 0, 0, 0};
    if (!::IntersectRect(&visible, &rcDest, &rcPaint)) return;
    ScopedMemoryDC source(hDC);
    ScopedSelectObject select(source.Get(), hBitmap);

    const bool nineGrid = rcCorners.left != 0 || rcCorners.top != 0 || rcCorners.right != 0 || rcCorners.bottom != 0;
    const std::vector<Piece> pieces =
        nineGrid ? NineGrid(rcDest, rcBmpPart, rcCorners) : std::vector<Piece>{Piece{rcDest, rcBmpPart}};
    for (const Piece& piece : pieces) {
        RECT overlap = {0, 0, 0, 0};
        if (!::IntersectRect(&overlap, &piece.dest, &rcPaint)) continue;
        DrawPiece(hDC, source.Get(), piece, bAlpha);
    }
}

bool CRenderEngine::DrawImageString(HDC hDC, const TImageInfo* image, const ImageDescription& description,
                                    const RECT& rcItem, const RECT& rcPaint) {
    if (image == nullptr) return false;

    RECT source = {0, 0, image->nX, image->nY};
    if (!description.source.IsZero()) {
        source = MakeRect(description.source.left, description.source.top, description.source.right,
                          description.source.bottom);
        if (source.right > image->nX) source.right = image->nX;
        if (source.bottom > image->nY) source.bottom = image->nY;
    }
    const RECT corners =
        MakeRect(description.corner.left, description.corner.top, description.corner.right, description.corner.bottom);
    DrawImage(hDC, image->hBitmap, rcItem, rcPaint, source, corners, image->bAlpha);
    return true;
}

void CRenderEngine::DrawText(HDC hDC, HFONT hFont, RECT& rc, const wchar_t* pstrText, DWORD dwTextColor,
                             UINT uStyle) {
    if (hDC == nullptr || hFont == nullptr || pstrText == nullptr || *pstrText == L'\0') return;
    ScopedSaveDC saved(hDC);
    ::SetBkMode(hDC, TRANSPARENT);
    ::SetTextColor(hDC, ToColorRef(dwTextColor));
    ::SelectObject(hDC, hFont);
    ::DrawTextW(hDC, pstrText, -1, &rc, uStyle | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}
