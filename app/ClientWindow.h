// What every window of the program answers alike, whatever it shows: its
// class, where its layout comes from (the skin package in the resources),
// and that no default key is its business. The toolkit's WindowImplBase
// keeps its own defaults (Escape closes) for windows that want them.
#pragma once

#include "app/WindowClass.h"
#include "skin/resource.h"
#include "ui/WindowImplBase.h"

class CClientWindow : public WindowImplBase {
public:
    const wchar_t* GetWindowClassName() const override { return kClientWindowClass; }

protected:
    CDuiString GetLayoutFolder() override { return L".\\"; }
    UILIB_RESOURCETYPE GetResourceType() const override { return UILIB_ZIPRESOURCE; }
    UINT GetResourceID() const override { return IDR_SKIN_PACKAGE; }
    // Neither Enter nor Escape acts on a window of the program by itself:
    // Escape in the login page would lose what the player typed there, it
    // must not close the game, and a game's page may use it; Enter presses
    // only a button the player focused.
    LRESULT ResponseDefaultKeyEvent(WPARAM) override { return 0; }
};
