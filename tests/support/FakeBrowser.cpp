#include "tests/support/FakeBrowser.h"

#include <exdisp.h>
#include <exdispid.h>

#include <deque>

// The binary and the text form below spell the same identifier and must be changed together.
const CLSID kFakeBrowserClsid = {0x5c7a3e10, 0x8f1b, 0x4c4e, {0x9b, 0x1d, 0x2a, 0x6f, 0x0e, 0x4d, 0x7b, 0x31}};
const wchar_t kFakeBrowserClsidText[] = L"{5C7A3E10-8F1B-4C4E-9B1D-2A6F0E4D7B31}";

namespace {

// Gives the four edges, not a position and size: a 100 by 200 rectangle at 10,20 reads
// "10,20,110,220".
std::wstring RectText(const RECT& rc) {
    return std::to_wstring(rc.left) + L"," + std::to_wstring(rc.top) + L"," + std::to_wstring(rc.right) + L"," +
           std::to_wstring(rc.bottom);
}

// Keeps the odd cases apart in the log: no VARIANT gives "(none)", a null BSTR counts as an empty
// string, and any other type shows its number, such as "(vt 3)" for VT_I4.
std::wstring UrlText(const VARIANT* pUrl) {
    if (pUrl == nullptr) return L"(none)";
    if (pUrl->vt == VT_BSTR) return pUrl->bstrVal != nullptr ? pUrl->bstrVal : L"";
    return L"(vt " + std::to_wstring(pUrl->vt) + L")";
}

}  // namespace

// ---- FakeConnectionPoint ----

HRESULT STDMETHODCALLTYPE FakeConnectionPoint::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IConnectionPoint)) {
        *ppvObject = static_cast<IConnectionPoint*>(this);
        AddRef();
        return S_OK;
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE FakeConnectionPoint::AddRef() { return static_cast<ULONG>(++m_nReferences); }
// Reaching zero frees nothing, because the connection point is part of the browser and lives as
// long as it does.
ULONG STDMETHODCALLTYPE FakeConnectionPoint::Release() { return static_cast<ULONG>(--m_nReferences); }

HRESULT STDMETHODCALLTYPE FakeConnectionPoint::GetConnectionInterface(IID* pIID) {
    if (pIID == nullptr) return E_POINTER;
    *pIID = DIID_DWebBrowserEvents2;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeConnectionPoint::GetConnectionPointContainer(IConnectionPointContainer** ppCPC) {
    if (ppCPC == nullptr) return E_POINTER;
    *ppCPC = &m_browser;
    // The caller receives a counted pointer and has to release it.
    m_browser.AddRef();
    return S_OK;
}

// Like the real browser, the sink is asked for the event interface.
HRESULT STDMETHODCALLTYPE FakeConnectionPoint::Advise(IUnknown* pUnkSink, DWORD* pdwCookie) {
    // Logged before the checks, so a refused attempt shows up in the sequence as well.
    m_browser.m_log.Add(L"Advise");
    if (pUnkSink == nullptr || pdwCookie == nullptr) return E_POINTER;
    // There is room for one sink. A second Advise is refused until Unadvise has cleared the first.
    if (m_browser.m_pSink != nullptr) return CONNECT_E_ADVISELIMIT;
    IDispatch* pSink = nullptr;
    // The reference that QueryInterface adds is the one kept in m_pSink until Unadvise. The event
    // interface is a dispinterface, so its pointer can be used as a plain IDispatch.
    if (FAILED(pUnkSink->QueryInterface(DIID_DWebBrowserEvents2, reinterpret_cast<void**>(&pSink)))) {
        return CONNECT_E_CANNOTCONNECT;
    }
    m_browser.m_pSink = pSink;
    *pdwCookie = 7;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeConnectionPoint::Unadvise(DWORD dwCookie) {
    m_browser.m_log.Add(L"Unadvise " + std::to_wstring(dwCookie));
    // With a single sink a fixed cookie is enough. A wrong cookie or a second Unadvise is refused
    // and leaves the state as it was.
    if (dwCookie != 7 || m_browser.m_pSink == nullptr) return CONNECT_E_NOCONNECTION;
    IDispatch* pSink = m_browser.m_pSink;
    // Cleared before the release, which may run the sink's destructor: any call that comes back
    // here from it already finds no sink.
    m_browser.m_pSink = nullptr;
    pSink->Release();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeConnectionPoint::EnumConnections(IEnumConnections** ppEnum) {
    if (ppEnum != nullptr) *ppEnum = nullptr;
    return E_NOTIMPL;
}

// ---- FakeBrowser ----

FakeBrowser::FakeBrowser(CallLog& log) : m_log(log), m_connectionPoint(*this) {}

FakeBrowser::~FakeBrowser() {
    // Covers a test that ends without Close. Destroying this window also destroys the page window
    // inside it.
    if (m_hWndInPlace != nullptr) DestroyWindow(m_hWndInPlace);
}

// Sends one event to the connected sink and returns what its Invoke returned. Callers list the
// arguments in their declared order. The VARIANTs are copied shallowly, so strings stay owned by
// the caller, and what the sink writes through a reference, such as a cancel flag, reaches the
// caller's variable.
HRESULT FakeBrowser::Fire(DISPID dispid, std::vector<VARIANT> arguments, REFIID riid) {
    if (m_pSink == nullptr) return E_UNEXPECTED;
    // DISPPARAMS holds arguments from last to first: a, b, c must be passed as c, b, a.
    std::vector<VARIANT> lastFirst(arguments.rbegin(), arguments.rend());
    DISPPARAMS params = {lastFirst.empty() ? nullptr : lastFirst.data(), nullptr,
                         static_cast<UINT>(lastFirst.size()), 0};
    return m_pSink->Invoke(dispid, riid, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

// The casts matter, since each interface has its own address within the object. IUnknown is always
// answered through IOleObject, because COM compares that pointer to tell whether two interfaces
// belong to one object. IOleWindow is a base of both in-place interfaces, so one of them has to be
// picked.
HRESULT STDMETHODCALLTYPE FakeBrowser::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    *ppvObject = nullptr;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleObject)) {
        *ppvObject = static_cast<IOleObject*>(this);
    } else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceObject)) {
        *ppvObject = static_cast<IOleInPlaceObject*>(this);
    } else if (IsEqualIID(riid, IID_IOleInPlaceActiveObject)) {
        *ppvObject = static_cast<IOleInPlaceActiveObject*>(this);
    } else if (IsEqualIID(riid, IID_IOleControl)) {
        *ppvObject = static_cast<IOleControl*>(this);
    } else if (IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IWebBrowser) ||
               IsEqualIID(riid, IID_IWebBrowserApp) || IsEqualIID(riid, IID_IWebBrowser2)) {
        // Of all the interfaces only this one is logged; the other queries leave no trace.
        if (IsEqualIID(riid, IID_IWebBrowser2)) m_log.Add(L"QueryInterface IWebBrowser2");
        *ppvObject = static_cast<IWebBrowser2*>(this);
    } else if (IsEqualIID(riid, IID_IConnectionPointContainer)) {
        *ppvObject = static_cast<IConnectionPointContainer*>(this);
    } else if (IsEqualIID(riid, IID_IObjectWithSite)) {
        *ppvObject = static_cast<IObjectWithSite*>(this);
    } else {
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE FakeBrowser::AddRef() { return static_cast<ULONG>(++m_nReferences); }
ULONG STDMETHODCALLTYPE FakeBrowser::Release() { return static_cast<ULONG>(--m_nReferences); }

HRESULT STDMETHODCALLTYPE FakeBrowser::SetClientSite(IOleClientSite* pClientSite) {
    m_log.Add(pClientSite != nullptr ? L"SetClientSite" : L"SetClientSite null");
    // The new site is counted before the old one is released, so setting the same site again can't
    // drop its last reference in between.
    if (pClientSite != nullptr) pClientSite->AddRef();
    IOleClientSite* pOld = m_pClientSite;
    m_pClientSite = pClientSite;
    if (pOld != nullptr) pOld->Release();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeBrowser::GetClientSite(IOleClientSite** ppClientSite) {
    if (ppClientSite == nullptr) return E_POINTER;
    *ppClientSite = m_pClientSite;
    if (m_pClientSite != nullptr) m_pClientSite->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeBrowser::SetHostNames(LPCOLESTR szContainerApp, LPCOLESTR szContainerObj) {
    // A container name of Game with an object name gives "SetHostNames Game object"; the object's
    // own name isn't recorded.
    m_log.Add(std::wstring(L"SetHostNames ") + (szContainerApp != nullptr ? szContainerApp : L"(null)") +
              (szContainerObj != nullptr ? L" object" : L""));
    return S_OK;
}

// Closing drops the document, and with it the UI handler the document held.
HRESULT STDMETHODCALLTYPE FakeBrowser::Close(DWORD dwSaveOption) {
    m_log.Add(L"Close " + std::to_wstring(dwSaveOption));
    if (m_pDocument != nullptr) m_pDocument->DropUIHandler();
    if (m_hWndInPlace != nullptr) {
        // This takes the page window with it, so both handles are cleared. Otherwise
        // SetObjectRects would move windows that no longer exist.
        DestroyWindow(m_hWndInPlace);
        m_hWndInPlace = nullptr;
        m_hWndPage = nullptr;
    }
    return S_OK;
}

// In-place activation the way a windowed control does it: ask the site for
// its window and rectangle, and open a child window there.
HRESULT STDMETHODCALLTYPE FakeBrowser::DoVerb(LONG iVerb, LPMSG, IOleClientSite* pActiveSite, LONG, HWND hwndParent,
                                              LPCRECT lprcPosRect) {
    m_log.Add(L"DoVerb " + std::to_wstring(iVerb) + L" " +
              (lprcPosRect != nullptr ? RectText(*lprcPosRect) : std::wstring(L"(no rect)")));
    // UI activation of an active browser gives its page the keyboard.
    if (iVerb == OLEIVERB_UIACTIVATE && m_hWndPage != nullptr) {
        SetFocus(m_hWndPage);
        return S_OK;
    }
    if (iVerb != OLEIVERB_INPLACEACTIVATE || pActiveSite == nullptr) return E_NOTIMPL;
    IOleInPlaceSite* pSite = nullptr;
    if (FAILED(pActiveSite->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&pSite)))) return E_FAIL;
    HWND hWndSite = nullptr;
    pSite->GetWindow(&hWndSite);
    IOleInPlaceFrame* pFrame = nullptr;
    IOleInPlaceUIWindow* pDoc = nullptr;
    RECT rcPos = {0, 0, 0, 0};
    RECT rcClip = {0, 0, 0, 0};
    OLEINPLACEFRAMEINFO frameInfo = {sizeof(OLEINPLACEFRAMEINFO), FALSE, nullptr, nullptr, 0};
    pSite->OnInPlaceActivate();
    pSite->GetWindowContext(&pFrame, &pDoc, &rcPos, &rcClip, &frameInfo);
    m_log.Add(L"site window " + std::wstring(hWndSite == hwndParent ? L"is parent" : L"differs") + L", context " +
              RectText(rcPos) + (pFrame != nullptr ? L" with frame" : L" without frame"));
    if (pFrame != nullptr) pFrame->Release();
    if (pDoc != nullptr) pDoc->Release();
    pSite->Release();
    m_hWndInPlace = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, rcPos.left, rcPos.top,
                                    rcPos.right - rcPos.left, rcPos.bottom - rcPos.top, hwndParent, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
    // The page: a window inside the browser's that takes the focus when
    // clicked and keeps whatever is typed into it, Tab and Enter included,
    // as a form on a page would.
    if (m_hWndInPlace != nullptr) {
        m_hWndPage = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, 0, 0,
                                     rcPos.right - rcPos.left, rcPos.bottom - rcPos.top, m_hWndInPlace, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeBrowser::GetWindow(HWND* phwnd) {
    if (phwnd == nullptr) return E_POINTER;
    *phwnd = m_hWndInPlace;
    // Until DoVerb has made the window, and again after Close, the caller gets a null handle and
    // E_FAIL.
    return m_hWndInPlace != nullptr ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE FakeBrowser::InPlaceDeactivate() {
    m_log.Add(L"InPlaceDeactivate");
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeBrowser::SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) {
    // Checked before logging, unlike in most methods here, because the log text reads both
    // rectangles.
    if (lprcPosRect == nullptr || lprcClipRect == nullptr) return E_POINTER;
    m_log.Add(L"SetObjectRects " + RectText(*lprcPosRect) + L" clip " + RectText(*lprcClipRect));
    if (m_hWndInPlace != nullptr) {
        MoveWindow(m_hWndInPlace, lprcPosRect->left, lprcPosRect->top, lprcPosRect->right - lprcPosRect->left,
                   lprcPosRect->bottom - lprcPosRect->top, FALSE);
    }
    if (m_hWndPage != nullptr) {
        // Child coordinates start at the parent's corner, so the page keeps 0,0 and takes only the
        // size: for 10,20,110,220 it becomes 100 by 200.
        MoveWindow(m_hWndPage, 0, 0, lprcPosRect->right - lprcPosRect->left, lprcPosRect->bottom - lprcPosRect->top,
                   FALSE);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeBrowser::TranslateAccelerator(LPMSG lpmsg) {
    m_log.Add(L"TranslateAccelerator " + std::to_wstring(lpmsg != nullptr ? lpmsg->message : 0));
    // The answer comes from a field, so a test can choose whether the browser claims the key.
    return m_hrAccelerator;
}

HRESULT STDMETHODCALLTYPE FakeBrowser::Navigate2(VARIANT* URL, VARIANT*, VARIANT*, VARIANT* PostData,
                                                  VARIANT* Headers) {
    std::wstring url = UrlText(URL);
    m_log.Add(L"Navigate2 " + url);
    // What a navigation sends besides its address, in entries of their own.
    if (PostData != nullptr && PostData->vt == (VT_ARRAY | VT_UI1) && PostData->parray != nullptr) {
        m_log.Add(L"Navigate2 post data " + std::to_wstring(PostData->parray->rgsabound[0].cElements) + L" bytes");
    }
    if (Headers != nullptr && Headers->vt == VT_BSTR && Headers->bstrVal != nullptr) {
        m_log.Add(std::wstring(L"Navigate2 headers ") + Headers->bstrVal);
    }
    if (!m_bFiresBeforeNavigate || m_pSink == nullptr) return S_OK;

    VARIANT urlValue;
    VariantInit(&urlValue);
    urlValue.vt = VT_BSTR;
    urlValue.bstrVal = SysAllocString(url.c_str());
    VARIANT empty[4];
    for (VARIANT& v : empty) VariantInit(&v);
    VARIANT_BOOL cancel = VARIANT_FALSE;
    std::vector<VARIANT> arguments(7);
    for (VARIANT& v : arguments) VariantInit(&v);
    arguments[0].vt = VT_DISPATCH;
    arguments[0].pdispVal = static_cast<IWebBrowser2*>(this);
    arguments[1].vt = VT_BYREF | VT_VARIANT;
    arguments[1].pvarVal = &urlValue;
    for (int i = 0; i < 4; ++i) {
        arguments[2 + i].vt = VT_BYREF | VT_VARIANT;
        arguments[2 + i].pvarVal = &empty[i];
    }
    arguments[6].vt = VT_BYREF | VT_BOOL;
    arguments[6].pboolVal = &cancel;
    Fire(DISPID_BEFORENAVIGATE2, arguments);
    VariantClear(&urlValue);
    if (cancel == VARIANT_TRUE) m_log.Add(L"Navigate2 cancelled " + url);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeBrowser::Refresh2(VARIANT* Level) {
    if (Level == nullptr) return E_POINTER;
    // The type is logged next to the number, so a test can check that the level came as the
    // VARIANT type it expects.
    m_log.Add(L"Refresh2 vt " + std::to_wstring(Level->vt) + L" " + std::to_wstring(Level->lVal));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeBrowser::get_Document(IDispatch** ppDisp) {
    if (ppDisp == nullptr) return E_POINTER;
    m_log.Add(L"get_Document");
    if (m_pDocument == nullptr) {
        *ppDisp = nullptr;
        // S_FALSE is a success code, so a caller that tests only with FAILED must still check the
        // pointer for null.
        return S_FALSE;
    }
    *ppDisp = static_cast<IHTMLDocument2*>(m_pDocument);
    m_pDocument->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeBrowser::get_Application(IDispatch** ppDisp) {
    if (ppDisp == nullptr) return E_POINTER;
    m_log.Add(L"get_Application");
    *ppDisp = static_cast<IWebBrowser2*>(this);
    AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeBrowser::put_RegisterAsBrowser(VARIANT_BOOL bRegister) {
    m_log.Add(L"put_RegisterAsBrowser " + std::to_wstring(bRegister));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeBrowser::FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) {
    if (ppCP == nullptr) return E_POINTER;
    *ppCP = nullptr;
    // The browser's event set is the only one offered. For any other the output stays null.
    if (!IsEqualIID(riid, DIID_DWebBrowserEvents2)) return CONNECT_E_NOCONNECTION;
    *ppCP = &m_connectionPoint;
    m_connectionPoint.AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeBrowser::SetSite(IUnknown* pUnkSite) {
    m_log.Add(pUnkSite != nullptr ? L"SetSite" : L"SetSite null");
    // Same order as in SetClientSite, for the same reason; this site is kept separately from the
    // client site.
    if (pUnkSite != nullptr) pUnkSite->AddRef();
    IUnknown* pOld = m_pSite;
    m_pSite = pUnkSite;
    if (pOld != nullptr) pOld->Release();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeBrowser::GetSite(REFIID riid, void** ppvSite) {
    if (ppvSite == nullptr) return E_POINTER;
    *ppvSite = nullptr;
    if (m_pSite == nullptr) return E_FAIL;
    // QueryInterface adds the reference that the caller then owns.
    return m_pSite->QueryInterface(riid, ppvSite);
}

// ---- FakeBrowserRegistration ----

// Final: the registration deletes it through its own type.
class FakeBrowserRegistration::Factory final : public IClassFactory {
public:
    Factory(FakeBrowser& browser, CallLog& log) : m_browser(browser), m_log(log) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppvObject = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppvObject = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++m_nReferences); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--m_nReferences); }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppvObject) override {
        m_log.Add(std::wstring(L"CreateInstance ") + (IsEqualIID(riid, IID_IOleControl) ? L"IOleControl" : L"other"));
        if (pUnkOuter != nullptr) return CLASS_E_NOAGGREGATION;
        if (!m_queued.empty()) {
            FakeBrowser& next = *m_queued.front();
            m_queued.pop_front();
            return next.QueryInterface(riid, ppvObject);
        }
        return m_browser.QueryInterface(riid, ppvObject);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
    void Queue(FakeBrowser& browser) { m_queued.push_back(&browser); }

private:
    FakeBrowser& m_browser;
    std::deque<FakeBrowser*> m_queued;
    CallLog& m_log;
    long m_nReferences = 0;
};

FakeBrowserRegistration::FakeBrowserRegistration(FakeBrowser& browser, CallLog& log)
    : m_pFactory(new Factory(browser, log)) {
    // REGCLS_MULTIPLEUSE lets one registration serve repeated creations. COM must already be
    // initialised on this thread.
    if (FAILED(CoRegisterClassObject(kFakeBrowserClsid, m_pFactory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE,
                                     &m_dwCookie))) {
        // Zero marks a failed registration, and the destructor then has nothing to revoke. The
        // constructor itself doesn't report the failure.
        m_dwCookie = 0;
    }
}

void FakeBrowserRegistration::QueueBrowser(FakeBrowser& browser) { m_pFactory->Queue(browser); }

FakeBrowserRegistration::~FakeBrowserRegistration() {
    // Revoking comes first, because COM holds a pointer to the factory and releases it here.
    // Deleting earlier would leave that pointer dangling.
    if (m_dwCookie != 0) CoRevokeClassObject(m_dwCookie);
    delete m_pFactory;
}
