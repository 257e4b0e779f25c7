// The browser host and every interface part of it. A navigation is reported
// to the handler, which may cancel it, in the event sink; the document
// host's questions reach the handler through the UI handler; script errors
// end in the command target.
//
// Index
//   [SECTION] Ids the import libraries lack
//   [SECTION] The host: identity and reference count
//   [SECTION] The host: creation and teardown
//   [SECTION] The host: placement and keys
//   [SECTION] The host: what the parts ask
//   [SECTION] Client site (IOleClientSite)
//   [SECTION] In-place site (IOleInPlaceSite)
//   [SECTION] In-place frame (IOleInPlaceFrame)
//   [SECTION] Event sink and ambient property (IDispatch): the DISPID table
//   [SECTION] Document host UI handler (IDocHostUIHandler)
//   [SECTION] Command target (IOleCommandTarget): script errors
//   [SECTION] Service provider and download manager
#include "ui/WebBrowserHost.h"

#include <exdispid.h>
#include <mshtmdid.h>
#include <ocidl.h>

#include "ui/BrowserDocument.h"
#include "ui/WebBrowserUI.h"

//-----------------------------------------------------------------------------
// [SECTION] Ids the import libraries lack
//-----------------------------------------------------------------------------

const IID kIidDownloadManager = {0x988934a4, 0x064b, 0x11d3, {0xbb, 0x80, 0x00, 0x10, 0x4b, 0x35, 0xe7, 0xf9}};
const GUID kSidDownloadManager = {0x988934a4, 0x064b, 0x11d3, {0xbb, 0x80, 0x00, 0x10, 0x4b, 0x35, 0xe7, 0xf9}};
const GUID kCgidDocHostCommandHandler = {0xf38bc242, 0xb950, 0x11d1, {0x89, 0x18, 0x00, 0xc0, 0x4f, 0xc2, 0xc8, 0x36}};

//-----------------------------------------------------------------------------
// [SECTION] The host: identity and reference count
//-----------------------------------------------------------------------------

WebBrowserHost::WebBrowserHost(CWebBrowserUI* pOwner)
    : m_pOwner(pOwner),
      m_clientSite(*this),
      m_inPlaceSite(*this),
      m_inPlaceFrame(*this),
      m_eventSink(*this),
      m_docHostUIHandler(*this),
      m_commandTarget(*this),
      m_serviceProvider(*this),
      m_downloadManager(*this) {}

HRESULT STDMETHODCALLTYPE WebBrowserHost::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    struct InterfaceEntry {
        const IID* iid;
        void* (*get)(WebBrowserHost& host);
    };
    // The event connection asks for the event interface itself; the
    // ambient properties are asked through plain IDispatch.
    static const InterfaceEntry kInterfaces[] = {
        {&IID_IUnknown, [](WebBrowserHost& h) -> void* { return static_cast<IUnknown*>(&h); }},
        {&IID_IOleClientSite, [](WebBrowserHost& h) -> void* { return static_cast<IOleClientSite*>(&h.m_clientSite); }},
        {&IID_IOleWindow, [](WebBrowserHost& h) -> void* { return static_cast<IOleWindow*>(&h.m_inPlaceSite); }},
        {&IID_IOleInPlaceSite, [](WebBrowserHost& h) -> void* { return static_cast<IOleInPlaceSite*>(&h.m_inPlaceSite); }},
        {&IID_IOleInPlaceUIWindow,
         [](WebBrowserHost& h) -> void* { return static_cast<IOleInPlaceUIWindow*>(&h.m_inPlaceFrame); }},
        {&IID_IOleInPlaceFrame,
         [](WebBrowserHost& h) -> void* { return static_cast<IOleInPlaceFrame*>(&h.m_inPlaceFrame); }},
        {&IID_IDispatch, [](WebBrowserHost& h) -> void* { return static_cast<IDispatch*>(&h.m_eventSink); }},
        {&DIID_DWebBrowserEvents2, [](WebBrowserHost& h) -> void* { return static_cast<IDispatch*>(&h.m_eventSink); }},
        {&IID_IDocHostUIHandler,
         [](WebBrowserHost& h) -> void* { return static_cast<IDocHostUIHandler*>(&h.m_docHostUIHandler); }},
        {&IID_IOleCommandTarget,
         [](WebBrowserHost& h) -> void* { return static_cast<IOleCommandTarget*>(&h.m_commandTarget); }},
        {&IID_IServiceProvider,
         [](WebBrowserHost& h) -> void* { return static_cast<IServiceProvider*>(&h.m_serviceProvider); }},
        {&kIidDownloadManager,
         [](WebBrowserHost& h) -> void* { return static_cast<IDownloadManager*>(&h.m_downloadManager); }},
    };
    for (const InterfaceEntry& entry : kInterfaces) {
        if (IsEqualIID(riid, *entry.iid)) {
            *ppvObject = entry.get(*this);
            AddRef();
            return S_OK;
        }
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE WebBrowserHost::AddRef() { return static_cast<ULONG>(InterlockedIncrement(&m_nRefCount)); }

ULONG STDMETHODCALLTYPE WebBrowserHost::Release() {
    LONG count = InterlockedDecrement(&m_nRefCount);
    if (count == 0) delete this;
    return static_cast<ULONG>(count);
}

//-----------------------------------------------------------------------------
// [SECTION] The host: creation and teardown
//-----------------------------------------------------------------------------

bool WebBrowserHost::CreateObject(const CLSID& clsid) {
    ComPtr<IOleControl> control;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IOleControl, control.ReceiveVoid())) || !control) {
        return false;
    }
    ComPtr<IOleObject> oleObject = control.As<IOleObject>(IID_IOleObject);
    if (!oleObject) return false;
    m_pOleObject = oleObject;
    m_pOleObject->SetClientSite(&m_clientSite);
    ComPtr<IPersistStreamInit> persist = m_pOleObject.As<IPersistStreamInit>(IID_IPersistStreamInit);
    if (persist) persist->InitNew();
    m_pOleObject->SetHostNames(L"UIActiveX", nullptr);
    return true;
}

void WebBrowserHost::ActivateInPlace(HWND hWndParent, const RECT& rcPos) {
    if (!m_pOleObject) return;
    m_hWndParent = hWndParent;
    m_rcPos = rcPos;
    m_pOleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &m_clientSite, 0, hWndParent, &m_rcPos);
    ComPtr<IObjectWithSite> withSite = m_pOleObject.As<IObjectWithSite>(IID_IObjectWithSite);
    if (withSite) withSite->SetSite(static_cast<IUnknown*>(this));
    m_pInPlaceObject = m_pOleObject.As<IOleInPlaceObject>(IID_IOleInPlaceObject);
    m_pInPlaceActiveObject = m_pOleObject.As<IOleInPlaceActiveObject>(IID_IOleInPlaceActiveObject);
}

void WebBrowserHost::TakeWebBrowser() { m_pWebBrowser = m_pOleObject.As<IWebBrowser2>(IID_IWebBrowser2); }

void WebBrowserHost::ConnectEvents() {
    ComPtr<IConnectionPointContainer> container =
        m_pOleObject.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
    if (!container) return;
    ComPtr<IConnectionPoint> connection;
    if (FAILED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, connection.Receive())) || !connection) return;
    DWORD cookie = 0;
    if (FAILED(connection->Advise(static_cast<IUnknown*>(this), &cookie))) return;
    m_pEventConnection = connection;
    m_dwEventCookie = cookie;
}

void WebBrowserHost::Destroy() {
    // Events first: nothing may reach the control while it goes away.
    m_pOwner = nullptr;
    if (m_pEventConnection) {
        m_pEventConnection->Unadvise(m_dwEventCookie);
        m_pEventConnection.Reset();
        m_dwEventCookie = 0;
    }
    m_pInPlaceActiveObject.Reset();
    m_pInPlaceObject.Reset();
    m_pWebBrowser.Reset();
    if (m_pOleObject) {
        // Closing drops the browser's window; taking both sites away makes
        // it give back its references to this host before its last release.
        m_pOleObject->Close(OLECLOSE_NOSAVE);
        ComPtr<IObjectWithSite> withSite = m_pOleObject.As<IObjectWithSite>(IID_IObjectWithSite);
        if (withSite) withSite->SetSite(nullptr);
        m_pOleObject->SetClientSite(nullptr);
        m_pOleObject.Reset();
    }
}

//-----------------------------------------------------------------------------
// [SECTION] The host: placement and keys
//-----------------------------------------------------------------------------

void WebBrowserHost::SetObjectRects(const RECT& rcPos) {
    m_rcPos = rcPos;
    if (m_pInPlaceObject) m_pInPlaceObject->SetObjectRects(&m_rcPos, &m_rcPos);
}

void WebBrowserHost::ShowInPlaceWindow(bool bShow) {
    HWND hWnd = GetInPlaceWindow();
    if (hWnd != nullptr) ShowWindow(hWnd, bShow ? SW_SHOWNA : SW_HIDE);
}

HWND WebBrowserHost::GetInPlaceWindow() const {
    HWND hWnd = nullptr;
    if (!m_pInPlaceObject || FAILED(m_pInPlaceObject->GetWindow(&hWnd))) return nullptr;
    return hWnd;
}

// UI activation is how a container hands the keyboard to a control: the
// browser then focuses its document as a click into it would. A browser
// that keeps the focus outside its window (one without a document yet)
// gets its window focused, so that the keys still reach the page.
// OLEIVERB_UIACTIVATE: learn.microsoft.com/windows/win32/api/oleidl/nf-oleidl-ioleobject-doverb
bool WebBrowserHost::TakeFocus() {
    const HWND hWndBrowser = GetInPlaceWindow();
    if (hWndBrowser == nullptr || !m_pOleObject) return false;
    m_pOleObject->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &m_clientSite, 0, m_hWndParent, &m_rcPos);
    const HWND hWndFocus = ::GetFocus();
    if (hWndFocus != hWndBrowser && !::IsChild(hWndBrowser, hWndFocus)) ::SetFocus(hWndBrowser);
    return true;
}

LRESULT WebBrowserHost::TranslateAccelerator(MSG* pMsg) {
    // WM_KEYDOWN to WM_SYSDEADCHAR and the one after it, the old WM_KEYLAST.
    const UINT kFirstKeyMessage = 0x0100;
    const UINT kLastKeyMessage = 0x0108;
    if (pMsg == nullptr || pMsg->message < kFirstKeyMessage || pMsg->message > kLastKeyMessage) return S_FALSE;
    if (!m_pInPlaceActiveObject) return S_FALSE;
    HWND hWndBrowser = GetInPlaceWindow();
    HWND hWndFocus = GetFocus();
    if (hWndBrowser == nullptr || hWndFocus == nullptr) return S_FALSE;
    if (hWndFocus != hWndBrowser && !IsChild(hWndBrowser, hWndFocus)) return S_FALSE;
    return m_pInPlaceActiveObject->TranslateAccelerator(pMsg);
}

//-----------------------------------------------------------------------------
// [SECTION] The host: what the parts ask
//-----------------------------------------------------------------------------

CWebBrowserEventHandler* WebBrowserHost::GetEventHandler() const {
    return m_pOwner != nullptr ? m_pOwner->GetWebBrowserEventHandler() : nullptr;
}

CWebBrowserEventHandler& WebBrowserHost::GetQuestionHandler() const {
    static CWebBrowserEventHandler defaults;
    CWebBrowserEventHandler* pHandler = GetEventHandler();
    return pHandler != nullptr ? *pHandler : defaults;
}

CDuiString WebBrowserHost::GetControlName() const {
    return m_pOwner != nullptr ? m_pOwner->GetName() : CDuiString();
}

//-----------------------------------------------------------------------------
// [SECTION] Client site (IOleClientSite)
//-----------------------------------------------------------------------------

// The client site, in-place site and frame: what the browser needs to put
// its window into the control's rectangle of the paint window.
HRESULT STDMETHODCALLTYPE WebBrowserClientSite::SaveObject() { return E_NOTIMPL; }

HRESULT STDMETHODCALLTYPE WebBrowserClientSite::GetMoniker(DWORD, DWORD, IMoniker** ppmk) {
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
HRESULT STDMETHODCALLTYPE WebBrowserClientSite::RequestNewObjectLayout() { return E_NOTIMPL; }

//-----------------------------------------------------------------------------
// [SECTION] In-place site (IOleInPlaceSite)
//-----------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::GetWindow(HWND* phwnd) {
    if (phwnd == nullptr) return E_POINTER;
    *phwnd = m_host.GetParentWindow();
    return *phwnd != nullptr ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::CanInPlaceActivate() { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::OnInPlaceActivate() { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::OnUIActivate() { return S_OK; }

HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::GetWindowContext(IOleInPlaceFrame** ppFrame,
                                                                  IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                                                  LPRECT lprcClipRect,
                                                                  LPOLEINPLACEFRAMEINFO lpFrameInfo) {
    if (ppFrame == nullptr || ppDoc == nullptr || lprcPosRect == nullptr || lprcClipRect == nullptr) {
        return E_POINTER;
    }
    m_host.QueryInterface(IID_IOleInPlaceFrame, reinterpret_cast<void**>(ppFrame));
    // No document window apart from the frame.
    *ppDoc = nullptr;
    *lprcPosRect = m_host.GetObjectRect();
    *lprcClipRect = m_host.GetObjectRect();
    if (lpFrameInfo != nullptr) {
        lpFrameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
        lpFrameInfo->fMDIApp = FALSE;
        lpFrameInfo->hwndFrame = m_host.GetParentWindow();
        lpFrameInfo->haccel = nullptr;
        lpFrameInfo->cAccelEntries = 0;
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::Scroll(SIZE) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::OnUIDeactivate(BOOL) { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::OnInPlaceDeactivate() { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::DiscardUndoState() { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::DeactivateAndUndo() { return E_NOTIMPL; }

// The control's layout decides where the browser sits, not the browser.
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceSite::OnPosRectChange(LPCRECT) { return S_OK; }

//-----------------------------------------------------------------------------
// [SECTION] In-place frame (IOleInPlaceFrame)
//-----------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::GetWindow(HWND* phwnd) {
    if (phwnd == nullptr) return E_POINTER;
    *phwnd = m_host.GetParentWindow();
    return *phwnd != nullptr ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::SetBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::SetActiveObject(IOleInPlaceActiveObject*, LPCOLESTR) { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::RemoveMenus(HMENU) { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::SetStatusText(LPCOLESTR) { return S_OK; }
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::EnableModeless(BOOL) { return S_OK; }
// The frame has no accelerators: keys go through the control's translation.
HRESULT STDMETHODCALLTYPE WebBrowserInPlaceFrame::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }

//-----------------------------------------------------------------------------
// [SECTION] Event sink and ambient property (IDispatch): the DISPID table
//-----------------------------------------------------------------------------

// The browser's events, by DISPID, and the one ambient property that the
// browser asks of its site.
namespace {

// DISPPARAMS hold the arguments last first; this reads them by their place
// in the event's signature, and never hands out a null where the handler
// is going to write.
// DISPPARAMS: learn.microsoft.com/windows/win32/api/oaidl/ns-oaidl-dispparams
class EventArguments {
public:
    explicit EventArguments(DISPPARAMS* pParams) : m_pParams(pParams) {}

    UINT Count() const { return m_pParams != nullptr && m_pParams->rgvarg != nullptr ? m_pParams->cArgs : 0; }

    VARIANT* At(UINT position) const { return &m_pParams->rgvarg[m_pParams->cArgs - 1 - position]; }

    IDispatch* Dispatch(UINT position) const {
        VARIANT* pArg = At(position);
        if (pArg->vt == VT_DISPATCH) return pArg->pdispVal;
        if (pArg->vt == (VT_BYREF | VT_DISPATCH) && pArg->ppdispVal != nullptr) return *pArg->ppdispVal;
        return nullptr;
    }

    VARIANT* Variant(UINT position) const { return EventArgumentValue(At(position)); }

    VARIANT_BOOL* BoolReference(UINT position, VARIANT_BOOL* pFallback) const {
        VARIANT* pArg = At(position);
        if (pArg->vt == (VT_BYREF | VT_BOOL) && pArg->pboolVal != nullptr) return pArg->pboolVal;
        return pFallback;
    }

    IDispatch** DispatchReference(UINT position, IDispatch** ppFallback) const {
        VARIANT* pArg = At(position);
        if (pArg->vt == (VT_BYREF | VT_DISPATCH) && pArg->ppdispVal != nullptr) return pArg->ppdispVal;
        return ppFallback;
    }

    long Long(UINT position) const {
        ScopedVariant number;
        if (FAILED(VariantChangeType(number.Get(), At(position), 0, VT_I4))) return 0;
        return number.Value().lVal;
    }

    BSTR Bstr(UINT position) const { return EventArgumentString(At(position)); }

private:
    DISPPARAMS* m_pParams;
};

void OnBeforeNavigate2(WebBrowserHost& host, const EventArguments& args) {
    CWebBrowserEventHandler* pHandler = host.GetEventHandler();
    if (pHandler == nullptr) return;
    VARIANT* pUrl = args.Variant(1);
    VARIANT* pFlags = args.Variant(2);
    VARIANT* pTargetFrameName = args.Variant(3);
    VARIANT* pPostData = args.Variant(4);
    VARIANT* pHeaders = args.Variant(5);
    VARIANT_BOOL ignoredCancel = VARIANT_FALSE;
    VARIANT_BOOL* pCancel = args.BoolReference(6, &ignoredCancel);
    pHandler->BeforeNavigate2(args.Dispatch(0), pUrl, pFlags, pTargetFrameName, pPostData, pHeaders, pCancel);
}

// The browser asks a document's host questions of the document's UI
// handler, so each new top-level document gets this host anew.
void OnNavigateComplete2(WebBrowserHost& host, const EventArguments& args) {
    ComPtr<IDispatch> document = GetTopLevelDocument(host.GetWebBrowser2());
    if (document) InstallDocHostUIHandler(document.Get(), host.GetDocHostUIHandler());
    CWebBrowserEventHandler* pHandler = host.GetEventHandler();
    if (pHandler == nullptr) return;
    VARIANT* pUrl = args.Variant(1);
    CDuiString name = host.GetControlName();
    pHandler->NavigateComplete2(args.Dispatch(0), pUrl, name.GetData());
}

// Frames complete too; the top-level document is styled again each time.
void OnDocumentComplete(WebBrowserHost& host, const EventArguments&) {
    ComPtr<IDispatch> document = GetTopLevelDocument(host.GetWebBrowser2());
    if (document) StyleDocumentBody(document.Get());
}

void OnNavigateError(WebBrowserHost& host, const EventArguments& args) {
    CWebBrowserEventHandler* pHandler = host.GetEventHandler();
    if (pHandler == nullptr) return;
    VARIANT* pUrl = args.Variant(1);
    VARIANT* pTargetFrameName = args.Variant(2);
    VARIANT* pStatusCode = args.Variant(3);
    VARIANT_BOOL ignoredCancel = VARIANT_FALSE;
    VARIANT_BOOL* pCancel = args.BoolReference(4, &ignoredCancel);
    pHandler->NavigateError(args.Dispatch(0), pUrl, pTargetFrameName, pStatusCode, pCancel);
}

void OnNewWindow3(WebBrowserHost& host, const EventArguments& args) {
    CWebBrowserEventHandler* pHandler = host.GetEventHandler();
    if (pHandler == nullptr) return;
    // A browser supplied into the fallback has nowhere to go: let it go.
    ComPtr<IDispatch> ignoredBrowser;
    IDispatch** ppDisp = args.DispatchReference(0, ignoredBrowser.Receive());
    VARIANT_BOOL ignoredCancel = VARIANT_FALSE;
    VARIANT_BOOL* pCancel = args.BoolReference(1, &ignoredCancel);
    pHandler->NewWindow3(ppDisp, pCancel, static_cast<DWORD>(args.Long(2)), args.Bstr(3), args.Bstr(4));
}

void OnCommandStateChange(WebBrowserHost& host, const EventArguments& args) {
    CWebBrowserEventHandler* pHandler = host.GetEventHandler();
    if (pHandler == nullptr) return;
    pHandler->CommandStateChange(args.Long(0), args.Long(1) != 0 ? VARIANT_TRUE : VARIANT_FALSE);
}

void OnStatusTextChange(WebBrowserHost&, const EventArguments&) {}

// The window events carry one number each: the handler is the same but for
// the operation, so the table names it.
template <void (CWebBrowserEventHandler::*Operation)(long)>
void OnWindowSet(WebBrowserHost& host, const EventArguments& args) {
    CWebBrowserEventHandler* pHandler = host.GetEventHandler();
    if (pHandler != nullptr) (pHandler->*Operation)(args.Long(0));
}

void OnTitleChange(WebBrowserHost& host, const EventArguments& args) {
    CWebBrowserEventHandler* pHandler = host.GetEventHandler();
    if (pHandler != nullptr) pHandler->TitleChange(args.Bstr(0));
}

void OnWindowClosing(WebBrowserHost& host, const EventArguments& args) {
    CWebBrowserEventHandler* pHandler = host.GetEventHandler();
    if (pHandler == nullptr) return;
    VARIANT_BOOL ignoredCancel = VARIANT_FALSE;
    VARIANT_BOOL* pCancel = args.BoolReference(1, &ignoredCancel);
    pHandler->WindowClosing(args.Long(0) != 0 ? VARIANT_TRUE : VARIANT_FALSE, pCancel);
}

const UINT kAnyArgumentCount = static_cast<UINT>(-1);

struct EventEntry {
    DISPID dispid;
    UINT argumentCount;
    void (*handle)(WebBrowserHost& host, const EventArguments& args);
};

const EventEntry kEvents[] = {
    {DISPID_BEFORENAVIGATE2, 7, OnBeforeNavigate2},
    {DISPID_NAVIGATECOMPLETE2, 2, OnNavigateComplete2},
    {DISPID_DOCUMENTCOMPLETE, kAnyArgumentCount, OnDocumentComplete},
    {DISPID_NAVIGATEERROR, 5, OnNavigateError},
    {DISPID_NEWWINDOW3, 5, OnNewWindow3},
    {DISPID_COMMANDSTATECHANGE, 2, OnCommandStateChange},
    {DISPID_STATUSTEXTCHANGE, kAnyArgumentCount, OnStatusTextChange},
    {DISPID_WINDOWSETLEFT, 1, OnWindowSet<&CWebBrowserEventHandler::WindowSetLeft>},
    {DISPID_WINDOWSETTOP, 1, OnWindowSet<&CWebBrowserEventHandler::WindowSetTop>},
    {DISPID_WINDOWSETWIDTH, 1, OnWindowSet<&CWebBrowserEventHandler::WindowSetWidth>},
    {DISPID_WINDOWSETHEIGHT, 1, OnWindowSet<&CWebBrowserEventHandler::WindowSetHeight>},
    {DISPID_TITLECHANGE, 1, OnTitleChange},
    {DISPID_WINDOWCLOSING, 2, OnWindowClosing},
};

}  // namespace

HRESULT STDMETHODCALLTYPE WebBrowserEventSink::GetTypeInfoCount(UINT* pctinfo) {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserEventSink::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD,
                                                      DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO*,
                                                      UINT*) {
    if (!IsEqualIID(riid, IID_NULL)) return E_INVALIDARG;
    if (dispIdMember == DISPID_AMBIENT_DLCONTROL) {
        if (pVarResult == nullptr) return E_POINTER;
        // Pictures and videos, but no background sounds.
        pVarResult->vt = VT_I4;
        pVarResult->lVal = DLCTL_DLIMAGES | DLCTL_VIDEOS;
        return S_OK;
    }
    for (const EventEntry& entry : kEvents) {
        if (entry.dispid != dispIdMember) continue;
        EventArguments args(pDispParams);
        if (entry.argumentCount != kAnyArgumentCount && args.Count() != entry.argumentCount) {
            return DISP_E_BADPARAMCOUNT;
        }
        // A handler may do anything, even drop the control: the host stays.
        ComPtr<IUnknown> keepAlive(static_cast<IUnknown*>(&m_host));
        entry.handle(m_host, args);
        return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
}

//-----------------------------------------------------------------------------
// [SECTION] Document host UI handler (IDocHostUIHandler)
//-----------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::ShowContextMenu(DWORD dwID, POINT* ppt,
                                                                      IUnknown* pcmdtReserved,
                                                                      IDispatch* pdispReserved) {
    return m_host.GetQuestionHandler().ShowContextMenu(dwID, ppt, pcmdtReserved, pdispReserved);
}

// Answered here, never by the handler: pages show neither a 3D border nor
// scroll bars, whatever handler is installed.
HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::GetHostInfo(DOCHOSTUIINFO* pInfo) {
    if (pInfo == nullptr) return E_POINTER;
    pInfo->cbSize = sizeof(DOCHOSTUIINFO);
    pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
    pInfo->dwFlags |= DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_SCROLL_NO;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::ShowUI(DWORD dwID, IOleInPlaceActiveObject* pActiveObject,
                                                             IOleCommandTarget* pCommandTarget,
                                                             IOleInPlaceFrame* pFrame, IOleInPlaceUIWindow* pDoc) {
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
    return m_host.GetQuestionHandler().TranslateAccelerator(lpMsg, pguidCmdGroup, nCmdID);
}

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::GetOptionKeyPath(LPOLESTR* pchKey, DWORD dw) {
    return m_host.GetQuestionHandler().GetOptionKeyPath(pchKey, dw);
}

// A refused question must not hand back what happened to lie in the
// browser's out-parameter: the handler's defaults leave it untouched.
HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::GetDropTarget(IDropTarget* pDropTarget,
                                                                    IDropTarget** ppDropTarget) {
    if (ppDropTarget != nullptr) *ppDropTarget = nullptr;
    return m_host.GetQuestionHandler().GetDropTarget(pDropTarget, ppDropTarget);
}

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::GetExternal(IDispatch** ppDispatch) {
    if (ppDispatch != nullptr) *ppDispatch = nullptr;
    return m_host.GetQuestionHandler().GetExternal(ppDispatch);
}

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::TranslateUrl(DWORD dwTranslate, LPWSTR pchURLIn,
                                                                   LPWSTR* ppchURLOut) {
    return m_host.GetQuestionHandler().TranslateUrl(dwTranslate, pchURLIn, ppchURLOut);
}

HRESULT STDMETHODCALLTYPE WebBrowserDocHostUIHandler::FilterDataObject(IDataObject* pDO, IDataObject** ppDORet) {
    return m_host.GetQuestionHandler().FilterDataObject(pDO, ppDORet);
}

//-----------------------------------------------------------------------------
// [SECTION] Command target (IOleCommandTarget): script errors
//-----------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE WebBrowserCommandTarget::QueryStatus(const GUID*, ULONG, OLECMD[], OLECMDTEXT*) {
    return OLECMDERR_E_NOTSUPPORTED;
}

HRESULT STDMETHODCALLTYPE WebBrowserCommandTarget::Exec(const GUID* pguidCmdGroup, DWORD nCmdID, DWORD,
                                                        VARIANT* pvaIn, VARIANT* pvaOut) {
    if (pguidCmdGroup == nullptr || !IsEqualGUID(*pguidCmdGroup, kCgidDocHostCommandHandler)) {
        return OLECMDERR_E_UNKNOWNGROUP;
    }
    if (nCmdID != OLECMDID_SHOWSCRIPTERROR) return OLECMDERR_E_NOTSUPPORTED;

    // The browser passes the document whose script failed; there is no log
    // to write the error to, so it is read and let go.
    // Microsoft KB 261003, "How to handle script errors as a WebBrowser control host"
    ComPtr<IUnknown> document;
    if (pvaIn != nullptr && (pvaIn->vt == VT_UNKNOWN || pvaIn->vt == VT_DISPATCH)) {
        document = ComPtr<IUnknown>(pvaIn->punkVal);
    }
    if (!document) {
        ComPtr<IDispatch> topLevel = GetTopLevelDocument(m_host.GetWebBrowser2());
        document = ComPtr<IUnknown>(topLevel.Get());
    }
    ReadScriptError(document.Get());

    // True: go on running the page's scripts, and show no dialog.
    if (pvaOut != nullptr) {
        pvaOut->vt = VT_BOOL;
        pvaOut->boolVal = VARIANT_TRUE;
    }
    return S_OK;
}

//-----------------------------------------------------------------------------
// [SECTION] Service provider and download manager
//-----------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE WebBrowserServiceProvider::QueryService(REFGUID guidService, REFIID riid,
                                                                  void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    if (!IsEqualGUID(guidService, kSidDownloadManager) || !IsEqualIID(riid, kIidDownloadManager)) {
        return E_NOINTERFACE;
    }
    return m_host.QueryInterface(riid, ppvObject);
}

HRESULT STDMETHODCALLTYPE WebBrowserDownloadManager::Download(IMoniker* pmk, IBindCtx* pbc, DWORD dwBindVerb,
                                                              LONG grfBINDF, BINDINFO* pBindInfo,
                                                              LPCOLESTR pszHeaders, LPCOLESTR pszRedir, UINT uiCP) {
    return m_host.GetQuestionHandler().Download(pmk, pbc, dwBindVerb, grfBINDF, pBindInfo, pszHeaders, pszRedir,
                                                uiCP);
}
