// The records behind a paint manager's font and picture tables; shared by
// the paint manager's source files only.
#pragma once

#include <windows.h>

#include <memory>

#include "ui/GdiHandles.h"
#include "ui/PaintManagerUI.h"
#include "ui/RenderEngine.h"

struct CPaintManagerUI::FontEntry {
    ScopedFont font;
};

// A file text of the picture table: its picture, or null once loading it
// has failed, and how often the window loaded it.
struct CPaintManagerUI::ImageEntry {
    explicit ImageEntry(TImageInfo* picture) : info(picture) {}
    ~ImageEntry() { CRenderEngine::FreeImage(info, true); }
    ImageEntry(const ImageEntry&) = delete;
    ImageEntry& operator=(const ImageEntry&) = delete;

    TImageInfo* info;
    int loads = 0;
};
