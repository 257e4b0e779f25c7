// The document host: the UI handler installed in each document, the
// command target for script errors and the download manager service.
#include "ui/BrowserDocument.h"
#include "ui/BrowserGuids.h"
#include "ui/WebBrowserHost.h"
#include "ui/WebBrowserHostParts.h"

// ---- IDocHostUIHandler ----

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::ShowContextMenu(DWORD dwID, POINT* ppt,
                                                                      IUnknown* pcmdtReserved,
                                                                      IDispatch* pdispReserved) {
    // Like most answers in this section, the handler's result goes back to the browser unchanged.
    // The default S_OK tells it that the host has dealt with the menu, so the browser's own menu
    // stays away.
    return m_host.GetQuestionHandler().ShowContextMenu(dwID, ppt, pcmdtReserved, pdispReserved);
}

// Answered here, never by the handler: pages show neither a 3D border nor
// scroll bars, whatever handler is installed.
HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::GetHostInfo(DOCHOSTUIINFO* pInfo) {
    // The structure belongs to the browser and is filled in place, so without one there is nothing
    // to answer.
    if (pInfo == nullptr) return E_POINTER;
    pInfo->cbSize = sizeof(DOCHOSTUIINFO);
    pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    // Or-ed in, so flags already present in the structure survive. An override of GetHostInfo in a
    // handler is not consulted on this path.
    pInfo->dwFlags |= DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::ShowUI(DWORD dwID, IOleInPlaceActiveObject* pActiveObject,
                                                             IOleCommandTarget* pCommandTarget,
                                                             IOleInPlaceFrame* pFrame, IOleInPlaceUIWindow* pDoc) {
    // The default S_FALSE means that the host shows no menus or toolbars of its own, which leaves
    // the browser free to show its own; S_OK would claim that the host has done so.
    return m_host.GetQuestionHandler().ShowUI(dwID, pActiveObject, pCommandTarget, pFrame, pDoc);
}

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::HideUI() { return m_host.GetQuestionHandler().HideUI(); }

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::UpdateUI() { return m_host.GetQuestionHandler().UpdateUI(); }

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::EnableModeless(BOOL fEnable) {
    return m_host.GetQuestionHandler().EnableModeless(fEnable);
}

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::OnDocWindowActivate(BOOL fActivate) {
    return m_host.GetQuestionHandler().OnDocWindowActivate(fActivate);
}

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::OnFrameWindowActivate(BOOL fActivate) {
    return m_host.GetQuestionHandler().OnFrameWindowActivate(fActivate);
}

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow,
                                                                   BOOL fRameWindow) {
    return m_host.GetQuestionHandler().ResizeBorder(prcBorder, pUIWindow, fRameWindow);
}

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::TranslateAccelerator(LPMSG lpMsg, const GUID* pguidCmdGroup,
                                                                           DWORD nCmdID) {
    // S_OK swallows the key. The default S_FALSE hands it back, so the browser goes on to treat it
    // as usual.
    return m_host.GetQuestionHandler().TranslateAccelerator(lpMsg, pguidCmdGroup, nCmdID);
}

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::GetOptionKeyPath(LPOLESTR* pchKey, DWORD dw) {
    // The default sets the key to null. A handler that supplies a path must allocate it with
    // CoTaskMemAlloc, because the browser frees it.
    return m_host.GetQuestionHandler().GetOptionKeyPath(pchKey, dw);
}

// A refused question must not hand back what happened to lie in the
// browser's out-parameter: the handler's defaults leave it untouched.
HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::GetDropTarget(IDropTarget* pDropTarget,
                                                                    IDropTarget** ppDropTarget) {
    if (ppDropTarget != nullptr) *ppDropTarget = nullptr;
    // The default E_NOTIMPL leaves the browser with its own drop target. A handler that supplies
    // another must hand out a counted reference, as COM asks of any out-parameter.
    return m_host.GetQuestionHandler().GetDropTarget(pDropTarget, ppDropTarget);
}

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::GetExternal(IDispatch** ppDispatch) {
    if (ppDispatch != nullptr) *ppDispatch = nullptr;
    // The same order as in GetDropTarget: null first, then the question, so an object set by the
    // handler is not wiped out.
    return m_host.GetQuestionHandler().GetExternal(ppDispatch);
}

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::TranslateUrl(DWORD dwTranslate, LPWSTR pchURLIn,
                                                                   LPWSTR* ppchURLOut) {
    // The out-parameter is not cleared here, because the handler's default sets it to null itself.
    // An override takes over that duty, also when it leaves the address as it is.
    return m_host.GetQuestionHandler().TranslateUrl(dwTranslate, pchURLIn, ppchURLOut);
}

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::FilterDataObject(IDataObject* pDO, IDataObject** ppDORet) {
    // As with TranslateUrl, the handler writes the null that means "no replacement object", so an
    // override must set ppDORet itself.
    return m_host.GetQuestionHandler().FilterDataObject(pDO, ppDORet);
}

// ---- IOleCommandTarget ----

HRESULT STDMETHODCALLTYPE WebBrowserCommandTarget::QueryStatus(const GUID*, ULONG, OLECMD[], OLECMDTEXT*) {
    // No command is announced as supported, not even the script error command that Exec accepts.
    return OLECMDERR_E_NOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE WebBrowserCommandTarget::Exec(const GUID* pguidCmdGroup, DWORD nCmdID, DWORD,
                                                        VARIANT* pvaIn, VARIANT* pvaOut) {
    // The group is checked before the number, since a command number has a meaning only within its
    // group. A null group stands for the standard commands, and those are refused as well.
    if (pguidCmdGroup == nullptr || !IsEqualGUID(*pguidCmdGroup, kCgidDocHostCommandHandler)) {
        return OLECMDERR_E_UNKNOWNGROUP;
    }
    if (nCmdID != OLECMDID_SHOWSCRIPTERROR) return OLECMDERR_E_NOTSUPPORTED;

    // The browser passes the document whose script failed; there is no log
    // to write the error to, so it is read and let go.
    ComPtr<IUnknown> document;
    // Both variant types can be read through punkVal: the members share one union, and IDispatch
    // derives from IUnknown.
    if (pvaIn != nullptr && (pvaIn->vt == VT_UNKNOWN || pvaIn->vt == VT_DISPATCH)) {
        document = ComPtr<IUnknown>(pvaIn->punkVal);
    }
    // Without a usable argument the top-level document stands in, which for a script in a frame is
    // not the frame's own document.
    if (!document) {
        ComPtr<IDispatch> topLevel = GetTopLevelDocument(m_host.GetWebBrowser2());
        document = ComPtr<IUnknown>(topLevel.Get());
    }
    // The document may still be null here, when the browser passed none and has no top-level
    // document either.
    ReadScriptError(document.Get());

    // True: go on running the page's scripts, and show no dialog.
    if (pvaOut != nullptr) {
        pvaOut->vt = VT_BOOL;
        pvaOut->boolVal = VARIANT_TRUE;
    }
    // The command counts as handled even when no document was found or the caller wanted no result
    // value.
    return S_OK;
}

// ---- IServiceProvider ----

HRESULT STDMETHODCALLTYPE WebBrowserServiceProvider::QueryService(REFGUID guidService, REFIID riid,
                                                                  void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    // Both ids must match: asking the download service for a different interface is refused, and
    // so is any other service, even with the right interface.
    if (!IsEqualGUID(guidService, kSidDownloadManager) || !IsEqualIID(riid, kIidDownloadManager)) {
        return E_NOINTERFACE;
    }
    // Asks the outer object instead of handing out a pointer directly, so the reference the
    // browser receives follows that object's own counting and identity.
    return m_outer.QueryInterface(riid, ppvObject);
}

// ---- IDownloadManager ----

HRESULT STDMETHODCALLTYPE WebBrowserDownloadManager::Download(IMoniker* pmk, IBindCtx* pbc, DWORD dwBindVerb,
                                                              LONG grfBINDF, BINDINFO* pBindInfo,
                                                              LPCOLESTR pszHeaders, LPCOLESTR pszRedir, UINT uiCP) {
    // The default S_OK ends the matter without saving anything. The moniker, the bind context and
    // the strings are only lent for the call; a handler that goes on with the download later must
    // add its own references and copy the texts.
    return m_host.GetQuestionHandler().Download(pmk, pbc, dwBindVerb, grfBINDF, pBindInfo, pszHeaders, pszRedir,
                                                uiCP);
}
