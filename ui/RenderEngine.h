// Picture decoding and the drawing primitives controls paint with.
#pragma once

#include <windows.h>

#include <vector>

#include "ui/DuiString.h"
#include "ui/UIDefines.h"

struct ImageDescription;

class CRenderEngine {
public:
    // A picture's bytes (as the skin store reads them) decoded to
    // premultiplied BGRA with the mask applied; null on failure. Touches
    // nothing but its arguments, so it may run on any thread.
    static TImageInfo* DecodeImage(const std::vector<unsigned char>& bytes, DWORD mask);
    // A new image record of the icon's pixels, or null.
    static TImageInfo* LoadImageFromHICON(HICON hIcon);
    static void FreeImage(TImageInfo* bitmap, bool bDelete = true);
    // A 32-bit top-down DIB section; *ppBits receives its pixels.
    static HBITMAP CreateARGB32Bitmap(HDC hDC, int cx, int cy, BYTE** ppBits);

    // Draws source rectangle rcBmpPart of the picture into rcDest, with a
    // nine-grid when rcCorners is not empty; blended by per-pixel alpha when
    // bAlpha, else copied with halftone stretching.
    static void DrawImage(HDC hDC, HBITMAP hBitmap, const RECT& rcDest, const RECT& rcPaint, const RECT& rcBmpPart,
                          const RECT& rcCorners, bool bAlpha);
    // Draws the picture over rcItem as its description says (the part of
    // the picture, its nine-grid corners); false without a picture.
    static bool DrawImageString(HDC hDC, const TImageInfo* image, const ImageDescription& description,
                                const RECT& rcItem, const RECT& rcPaint);
    // The toolkit's own focus cue around rcItem, blended with its alpha so
    // that it shows on a layered window's surface as on any other.
    static void DrawFocusCue(HDC hDC, const RECT& rcItem, const RECT& rcPaint);
    // One line of text in that font, centred vertically in rc.
    static void DrawText(HDC hDC, HFONT hFont, RECT& rc, const wchar_t* pstrText, DWORD dwTextColor, UINT uStyle);
};
