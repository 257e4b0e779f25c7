// The client site, in-place site and frame: what the browser needs to put
// its window into the control's rectangle of the paint window.
#include "ui/WebBrowserHost.h"
#include "ui/WebBrowserHostParts.h"

// ---- IOleClientSite ----

HRESULT STDMETHODCALLTYPE WebBrowserClientSite::SaveObject() { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE WebBrowserClientSite::GetMoniker(DWORD, DWORD, IMoniker** ppmk) {
    // The out pointer is cleared even though the call fails, as COM expects, so a caller that
    // looks at it anyway finds null and not a stray value.
    if (ppmk != nullptr) *ppmk = nullptr;
    return E_NOTIMPL;
}

// There is no container document: the browser is the window's only object.
HRESULT STDMETHODCALLTYPE WebBrowserClientSite::GetContainer(IOleContainer** ppContainer) {
    if (ppContainer != nullptr) *ppContainer = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE WebBrowserClientSite::ShowObject() { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserClientSite::OnShowWindow(BOOL) { return S_OK; }
// The browser cannot negotiate another size: its rectangle comes from the control's layout.
HRESULT STDMETHODCALLTYPE WebBrowserClientSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// ---- IOleInPlaceSite ----

HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::GetWindow(HWND* phwnd) {
    if (phwnd == nullptr) return E_POINTER;
    *phwnd = m_host.GetParentWindow();
    // With no parent window the caller gets both a null handle and E_FAIL, so it cannot take the
    // null for a usable parent.
    return *phwnd != nullptr ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
// S_OK is the permission itself; S_FALSE would stop the browser from activating in place.
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::CanInPlaceActivate() { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::OnInPlaceActivate() { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::OnUIActivate() { return S_OK; }

// Position and clip rectangle are the same, so nothing of the browser is clipped: an object
// rectangle of {10, 20, 410, 320} gives a 400 by 300 window that is visible in full.
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::GetWindowContext(IOleInPlaceFrame** ppFrame,
                                                                  IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                                                  LPRECT lprcClipRect,
                                                                  LPOLEINPLACEFRAMEINFO lpFrameInfo) {
    // Checked before anything is written, so a call that fails here leaves every out parameter
    // untouched. lpFrameInfo is not among them, because it may be null and is then skipped.
    if (ppFrame == nullptr || ppDoc == nullptr || lprcPosRect == nullptr || lprcClipRect == nullptr) {
        return E_POINTER;
    }
    // Going through QueryInterface gives the caller a counted reference to the frame, which the
    // caller must release.
    m_host.QueryInterface(IID_IOleInPlaceFrame, reinterpret_cast<void**>(ppFrame));
    // No document window apart from the frame.
    *ppDoc = nullptr;
    *lprcPosRect = m_host.GetObjectRect();
    *lprcClipRect = m_host.GetObjectRect();
    if (lpFrameInfo != nullptr) {
        lpFrameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
        lpFrameInfo->fMDIApp = FALSE;
        lpFrameInfo->hwndFrame = m_host.GetParentWindow();
        // The null table and the count of 0 go together: the browser has no frame accelerators to
        // look up.
        lpFrameInfo->haccel = nullptr;
        lpFrameInfo->cAccelEntries = 0;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::Scroll(SIZE) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::OnUIDeactivate(BOOL) { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::OnInPlaceDeactivate() { return S_OK; }
// No undo state is kept for the browser, so there is none to discard here or to go back to in
// DeactivateAndUndo.
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::DiscardUndoState() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::DeactivateAndUndo() { return E_NOTIMPL; }

// The control's layout decides where the browser sits, not the browser.
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::OnPosRectChange(LPCRECT) { return S_OK; }

// ---- IOleInPlaceFrame ----

HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::GetWindow(HWND* phwnd) {
    // Gives the same window as the in-place site and as hwndFrame in GetWindowContext; the three
    // must stay in step.
    if (phwnd == nullptr) return E_POINTER;
    *phwnd = m_host.GetParentWindow();
    return *phwnd != nullptr ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::SetBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
// The active object is accepted but not stored, so no reference to it is held that would need
// releasing later.
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }
// The three menu calls report success without doing anything, since the frame has no menu bar to
// merge with.
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::RemoveMenus(HMENU) { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::SetStatusText(LPCOLESTR) { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::EnableModeless(BOOL) { return S_OK; }
// The frame has no accelerators: keys go through the control's translation.
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }
