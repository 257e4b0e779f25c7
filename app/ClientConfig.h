// The process-wide settings of one game's build, read once at start-up from
// the configuration document among the executable's resources.
#pragma once

#include <windows.h>

#include <cstddef>

#include "app/ConfigSettings.h"
#include "ui/DuiString.h"

class CMarkup;

struct ClientConfig {
    CDuiString playGamekeyWord;
    CDuiString clientName;
    RECT closeRect = {0, 0, 0, 0};
    RECT miniRect = {0, 0, 0, 0};
    RECT loginWebRect = {0, 0, 0, 0};
    SIZE loginFrameSize = {0, 0};
    // The game window's client size when restored (kGameWindowSizeSetting).
    SIZE gameWindowSize = {kGameWindowSizeSetting.defaultWidth, kGameWindowSizeSetting.defaultHeight};
    // The player-facing texts the document gives, in the order of
    // kConfigTextSettings; empty where it gives none the program can show.
    CDuiString texts[kConfigTextCount];
    // A second start brings this copy's window to the front and ends.
    bool singleInstance = false;
    // Where the windows that pages ask for open.
    NewWindows newWindows = NewWindows::InBrowser;

    // Stores one setting; a name that matches no field changes nothing.
    void SetConfigValue(const wchar_t* name, const wchar_t* value);

    // The document's text, or null when it gives none.
    const wchar_t* GivenText(ConfigText text) const;
    // The document's text, or the shipped one (none for the window title,
    // whose default is the place's own: see WindowTitle).
    const wchar_t* Text(ConfigText text) const;
    // The document's window title, or the default of the place that shows it.
    const wchar_t* WindowTitle(const wchar_t* placeDefault) const;
};

ClientConfig& GetClientConfig();

// Fills an empty document from the resource of type "XML" and the given id
// in the toolkit's resource module; on any failure the document stays empty.
void LoadConfigDocument(CMarkup& document, UINT resourceId);
// Fills an empty document from the bytes of a configuration document; one
// of more than kMaxConfigDocumentSize bytes leaves it empty, like a
// malformed one.
void LoadConfigDocumentBytes(CMarkup& document, const unsigned char* bytes, std::size_t size);

// Applies every usable child of the root. False when the document holds
// nothing (not loaded, or rejected by the reader).
bool ReadClientConfig(CMarkup& document, ClientConfig& config);

void ParseRect(const wchar_t* text, RECT& rect);
void ParseSize(const wchar_t* text, SIZE& size);
