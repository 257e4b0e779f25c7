// What a window implements to hear its browser's events and to answer the
// document host's questions. Every operation has a default, so a window
// overrides only what it cares about.
#pragma once

#include <windows.h>

#include <docobj.h>
#include <exdisp.h>
#include <mshtmhst.h>
#include <oaidl.h>
#include <urlmon.h>

class CWebBrowserEventHandler {
public:
    CWebBrowserEventHandler() = default;
    virtual ~CWebBrowserEventHandler() = default;

    // Events.
    virtual void BeforeNavigate2(IDispatch* /*pDisp*/, VARIANT*& /*url*/, VARIANT*& /*Flags*/,
                                 VARIANT*& /*TargetFrameName*/, VARIANT*& /*PostData*/, VARIANT*& /*Headers*/,
                                 VARIANT_BOOL*& /*Cancel*/) {}
    virtual void NavigateError(IDispatch* /*pDisp*/, VARIANT*& /*url*/, VARIANT*& /*TargetFrameName*/,
                               VARIANT*& /*StatusCode*/, VARIANT_BOOL*& /*Cancel*/) {}
    virtual void NavigateComplete2(IDispatch* /*pDisp*/, VARIANT*& /*url*/, const wchar_t* /*pstrControlName*/) {}
    virtual void ProgressChange(LONG /*nProgress*/, LONG /*nProgressMax*/) {}
    virtual void NewWindow3(IDispatch** /*pDisp*/, VARIANT_BOOL*& /*Cancel*/, DWORD /*dwFlags*/,
                            BSTR /*bstrUrlContext*/, BSTR /*bstrUrl*/) {}
    virtual void CommandStateChange(long /*Command*/, VARIANT_BOOL /*Enable*/) {}
    // What the page asks of the window it has to itself (window.open's
    // features, moveTo, resizeTo): its place on the screen and the size of
    // its page, in pixels.
    virtual void WindowSetLeft(long /*nLeft*/) {}
    virtual void WindowSetTop(long /*nTop*/) {}
    virtual void WindowSetWidth(long /*nWidth*/) {}
    virtual void WindowSetHeight(long /*nHeight*/) {}
    virtual void TitleChange(BSTR /*bstrText*/) {}
    // The page's window.close(); setting *Cancel keeps the window.
    virtual void WindowClosing(VARIANT_BOOL /*bIsChildWindow*/, VARIANT_BOOL*& /*Cancel*/) {}

    // The document host's questions.
    virtual HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD /*dwID*/, POINT* /*pptPosition*/,
                                                      IUnknown* /*pCommandTarget*/, IDispatch* /*pDispatchObjectHit*/) {
        return S_OK;
    }
    virtual HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* pInfo) {
        if (pInfo != nullptr) pInfo->dwFlags |= DOCHOSTUIFLAG_NO3DBORDER;
        return S_OK;
    }
    virtual HRESULT STDMETHODCALLTYPE ShowUI(DWORD /*dwID*/, IOleInPlaceActiveObject* /*pActiveObject*/,
                                             IOleCommandTarget* /*pCommandTarget*/, IOleInPlaceFrame* /*pFrame*/,
                                             IOleInPlaceUIWindow* /*pDoc*/) {
        return S_FALSE;
    }
    virtual HRESULT STDMETHODCALLTYPE HideUI() { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE UpdateUI() { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE EnableModeless(BOOL /*fEnable*/) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL /*fActivate*/) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL /*fActivate*/) { return S_OK; }
    virtual HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT /*prcBorder*/, IOleInPlaceUIWindow* /*pUIWindow*/,
                                                   BOOL /*fRameWindow*/) {
        return S_OK;
    }
    virtual HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG /*lpMsg*/, const GUID* /*pguidCmdGroup*/,
                                                           DWORD /*nCmdID*/) {
        return S_FALSE;
    }
    virtual HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* pchKey, DWORD /*dw*/) {
        if (pchKey != nullptr) *pchKey = nullptr;
        return S_OK;
    }
    virtual HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget* /*pDropTarget*/, IDropTarget** /*ppDropTarget*/) {
        return E_NOTIMPL;
    }
    virtual HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** /*ppDispatch*/) { return E_NOTIMPL; }
    virtual HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD /*dwTranslate*/, OLECHAR* /*pchURLIn*/, OLECHAR** ppchURLOut) {
        if (ppchURLOut != nullptr) *ppchURLOut = nullptr;
        return S_OK;
    }
    virtual HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject* /*pDO*/, IDataObject** ppDORet) {
        if (ppDORet != nullptr) *ppDORet = nullptr;
        return S_OK;
    }

    // The download manager's question: S_OK takes the download over, and
    // nothing is saved.
    virtual HRESULT STDMETHODCALLTYPE Download(IMoniker* /*pmk*/, IBindCtx* /*pbc*/, DWORD /*dwBindVerb*/,
                                               LONG /*grfBINDF*/, BINDINFO* /*pBindInfo*/, LPCOLESTR /*pszHeaders*/,
                                               LPCOLESTR /*pszRedir*/, UINT /*uiCP*/) {
        return S_OK;
    }
};

// An event's arguments as a handler receives them, read the same way by the
// event sink and by every handler.

// The browser passes its VARIANT arguments by reference (VT_BYREF |
// VT_VARIANT): the value behind one, or the argument itself when it is no
// reference. Null stays null.
inline VARIANT* EventArgumentValue(VARIANT* pArgument) {
    if (pArgument == nullptr) return nullptr;
    if (pArgument->vt == (VT_BYREF | VT_VARIANT) && pArgument->pvarVal != nullptr) return pArgument->pvarVal;
    return pArgument;
}

// The string an argument holds, itself or by reference; null when it holds none.
inline BSTR EventArgumentString(const VARIANT* pArgument) {
    if (pArgument == nullptr) return nullptr;
    if (pArgument->vt == VT_BSTR) return pArgument->bstrVal;
    if (pArgument->vt == (VT_BYREF | VT_BSTR) && pArgument->pbstrVal != nullptr) return *pArgument->pbstrVal;
    return nullptr;
}
