#include "ui/WebBrowserHost.h"

#include <ocidl.h>

#include "ui/BrowserGuids.h"
#include "ui/WebBrowserUI.h"

WebBrowserHost::WebBrowserHost(CWebBrowserUI* pOwner)
    : m_pOwner(pOwner),
      m_clientSite(*this, *this),
      m_inPlaceSite(*this, *this),
      m_inPlaceFrame(*this, *this),
      m_eventSink(*this, *this),
      m_docHostUIHandler(*this, *this),
      m_commandTarget(*this, *this),
      m_serviceProvider(*this, *this),
      m_downloadManager(*this, *this) {}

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
