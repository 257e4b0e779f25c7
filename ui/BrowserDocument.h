// What the browser control does to the HTML document the browser shows:
// taking over its host questions, styling its body, reading its script
// errors. Each step tolerates a document that lacks what it looks for.
#pragma once

#include <windows.h>

#include <exdisp.h>
#include <mshtmhst.h>

#include "ui/ComPtr.h"
#include "ui/DuiString.h"

// The browser's current top-level document, or empty (a browser that shows
// none answers S_FALSE).
ComPtr<IDispatch> GetTopLevelDocument(IWebBrowser2* pWebBrowser);

// The id of ICustomDoc, which the import libraries of every compiler do not
// carry; the value is the documented one.
extern const IID kIidCustomDoc;

// ICustomDoc::SetUIHandler; false when the document cannot take one.
bool InstallDocHostUIHandler(IDispatch* pDocument, IDocHostUIHandler* pHandler);

// No scroll bars and no border: scroll "no" on the body, overflow "hidden",
// border and borderStyle "none" in its style. False without a body.
bool StyleDocumentBody(IDispatch* pDocument);

// The script error that the document's window event describes.
struct ScriptErrorInfo {
    bool bFound = false;  // the event was there to be read
    long nLine = 0;
    long nCharacter = 0;
    long nCode = 0;
    CDuiString sMessage;
    CDuiString sUrl;
};
ScriptErrorInfo ReadScriptError(IUnknown* pDocument);
