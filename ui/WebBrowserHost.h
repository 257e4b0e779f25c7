// The COM side of a browser control: the one object that the hosted browser
// sees as its client site, in-place site and frame, event sink, document
// host, command target and service provider. It is reference counted on its
// own because the browser may hold it a little longer than the control
// lives; the control detaches itself first, and from then on the host
// answers with the defaults and reports nothing.
//
// Index
//   [SECTION] Ids the import libraries lack
//   [SECTION] The parts: one small class per interface
//   [SECTION] The host: identity, creation, placement, what the parts ask
#pragma once

#include <windows.h>

#include <docobj.h>
#include <downloadmgr.h>
#include <exdisp.h>
#include <guiddef.h>
#include <mshtmhst.h>
#include <oaidl.h>
#include <ocidl.h>
#include <oleidl.h>
#include <servprov.h>

#include "ui/ComPtr.h"
#include "ui/UIDefines.h"
#include "ui/WebBrowserEventHandler.h"

class CWebBrowserUI;
class WebBrowserHost;

//-----------------------------------------------------------------------------
// [SECTION] Ids the import libraries lack
//-----------------------------------------------------------------------------

// Interface and command-group ids of the browser's document host that the
// import libraries of every compiler do not carry; the values are the
// documented ones.
extern const IID kIidDownloadManager;
// The download manager is asked for as a service under the same id.
extern const GUID kSidDownloadManager;
extern const GUID kCgidDocHostCommandHandler;

//-----------------------------------------------------------------------------
// [SECTION] The parts: one small class per interface
//-----------------------------------------------------------------------------

// The interfaces that the browser asks of its host, one small class each.
// None of them counts references or answers QueryInterface itself: they all
// belong to one WebBrowserHost, which does both for all of them, so the
// browser sees a single object whatever interface it holds.
template <class Interface>
class WebBrowserHostPart : public Interface {
public:
    explicit WebBrowserHostPart(WebBrowserHost& host) : m_host(host) {}

    WebBrowserHostPart(const WebBrowserHostPart&) = delete;
    WebBrowserHostPart& operator=(const WebBrowserHostPart&) = delete;

    // Defined after the host, which answers them for every part.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

protected:
    WebBrowserHost& m_host;
};
class WebBrowserClientSite : public WebBrowserHostPart<IOleClientSite> {
public:
    using WebBrowserHostPart::WebBrowserHostPart;
    HRESULT STDMETHODCALLTYPE SaveObject() override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) override;
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** ppContainer) override;
    HRESULT STDMETHODCALLTYPE ShowObject() override;
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL fShow) override;
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override;
};

class WebBrowserInPlaceSite : public WebBrowserHostPart<IOleInPlaceSite> {
public:
    using WebBrowserHostPart::WebBrowserHostPart;
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL fEnterMode) override;
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override;
    HRESULT STDMETHODCALLTYPE OnUIActivate() override;
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                               LPRECT lprcPosRect, LPRECT lprcClipRect,
                                               LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
    HRESULT STDMETHODCALLTYPE Scroll(SIZE scrollExtant) override;
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL fUndoable) override;
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override;
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override;
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT lprcPosRect) override;
};

// The frame the browser believes it sits in: the paint window, with no
// menus, tool space or accelerators of its own.
class WebBrowserInPlaceFrame : public WebBrowserHostPart<IOleInPlaceFrame> {
public:
    using WebBrowserHostPart::WebBrowserHostPart;
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL fEnterMode) override;
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT lprectBorder) override;
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS pborderwidths) override;
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS pborderwidths) override;
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR pszObjName) override;
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) override;
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU hmenuShared, HOLEMENU holemenu, HWND hwndActiveObject) override;
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU hmenuShared) override;
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR pszStatusText) override;
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL fEnable) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG lpmsg, WORD wID) override;
};

// The browser's events (DWebBrowserEvents2) and the ambient properties the
// browser asks of its client site both arrive here.
class WebBrowserEventSink : public WebBrowserHostPart<IDispatch> {
public:
    using WebBrowserHostPart::WebBrowserHostPart;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                     UINT* puArgErr) override;
};

// The document host: host information is answered here, every other
// question goes to the installed event handler (or its defaults).
class WebBrowserDocHostUIHandler : public WebBrowserHostPart<IDocHostUIHandler> {
public:
    using WebBrowserHostPart::WebBrowserHostPart;
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved,
                                              IDispatch* pdispReserved) override;
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* pInfo) override;
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD dwID, IOleInPlaceActiveObject* pActiveObject,
                                     IOleCommandTarget* pCommandTarget, IOleInPlaceFrame* pFrame,
                                     IOleInPlaceUIWindow* pDoc) override;
    HRESULT STDMETHODCALLTYPE HideUI() override;
    HRESULT STDMETHODCALLTYPE UpdateUI() override;
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL fEnable) override;
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL fActivate) override;
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL fActivate) override;
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow,
                                           BOOL fRameWindow) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) override;
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* pchKey, DWORD dw) override;
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget* pDropTarget, IDropTarget** ppDropTarget) override;
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** ppDispatch) override;
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD dwTranslate, LPWSTR pchURLIn, LPWSTR* ppchURLOut) override;
    HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject* pDO, IDataObject** ppDORet) override;
};

// Script errors of the page are read and swallowed here, so no error
// dialog interrupts the player and the page's scripts go on running.
class WebBrowserCommandTarget : public WebBrowserHostPart<IOleCommandTarget> {
public:
    using WebBrowserHostPart::WebBrowserHostPart;
    HRESULT STDMETHODCALLTYPE QueryStatus(const GUID* pguidCmdGroup, ULONG cCmds, OLECMD prgCmds[],
                                          OLECMDTEXT* pCmdText) override;
    HRESULT STDMETHODCALLTYPE Exec(const GUID* pguidCmdGroup, DWORD nCmdID, DWORD nCmdexecopt, VARIANT* pvaIn,
                                   VARIANT* pvaOut) override;
};

class WebBrowserServiceProvider : public WebBrowserHostPart<IServiceProvider> {
public:
    using WebBrowserHostPart::WebBrowserHostPart;
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID guidService, REFIID riid, void** ppvObject) override;
};

class WebBrowserDownloadManager : public WebBrowserHostPart<IDownloadManager> {
public:
    using WebBrowserHostPart::WebBrowserHostPart;
    HRESULT STDMETHODCALLTYPE Download(IMoniker* pmk, IBindCtx* pbc, DWORD dwBindVerb, LONG grfBINDF,
                                       BINDINFO* pBindInfo, LPCOLESTR pszHeaders, LPCOLESTR pszRedir,
                                       UINT uiCP) override;
};

//-----------------------------------------------------------------------------
// [SECTION] The host: identity, creation, placement, what the parts ask
//-----------------------------------------------------------------------------

class WebBrowserHost final : public IUnknown, public ITranslateAccelerator {
public:
    // Starts with one reference, the owner's.
    explicit WebBrowserHost(CWebBrowserUI* pOwner);

    WebBrowserHost(const WebBrowserHost&) = delete;
    WebBrowserHost& operator=(const WebBrowserHost&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // Creation, in the order the control runs it. Each step needs the ones
    // before; a failed CreateObject leaves the host without a browser.
    bool CreateObject(const CLSID& clsid);
    void ActivateInPlace(HWND hWndParent, const RECT& rcPos);
    void TakeWebBrowser();
    void ConnectEvents();
    // Disconnects, closes, takes back both sites and releases the browser;
    // the owner is forgotten.
    void Destroy();

    bool HasBrowser() const { return static_cast<bool>(m_pOleObject); }
    IWebBrowser2* GetWebBrowser2() const { return m_pWebBrowser.Get(); }
    void SetObjectRects(const RECT& rcPos);
    void ShowInPlaceWindow(bool bShow);
    // The browser's own window, null before in-place activation.
    HWND GetInPlaceWindow() const;
    // Gives the page the keyboard; false without a browser window.
    bool TakeFocus();

    // Keys for the browser while the keyboard focus is in its windows.
    LRESULT TranslateAccelerator(MSG* pMsg) override;

    // What the parts ask of the host.
    HWND GetParentWindow() const { return m_hWndParent; }
    const RECT& GetObjectRect() const { return m_rcPos; }
    // The owner's handler, or null (events are then dropped).
    CWebBrowserEventHandler* GetEventHandler() const;
    // The owner's handler, or the interface's defaults when none is
    // installed: what the document host's questions are answered with.
    CWebBrowserEventHandler& GetQuestionHandler() const;
    CDuiString GetControlName() const;
    IDocHostUIHandler* GetDocHostUIHandler() { return &m_docHostUIHandler; }

private:
    ~WebBrowserHost() = default;

    LONG m_nRefCount = 1;
    CWebBrowserUI* m_pOwner;
    HWND m_hWndParent = nullptr;
    RECT m_rcPos = {0, 0, 0, 0};

    WebBrowserClientSite m_clientSite;
    WebBrowserInPlaceSite m_inPlaceSite;
    WebBrowserInPlaceFrame m_inPlaceFrame;
    WebBrowserEventSink m_eventSink;
    WebBrowserDocHostUIHandler m_docHostUIHandler;
    WebBrowserCommandTarget m_commandTarget;
    WebBrowserServiceProvider m_serviceProvider;
    WebBrowserDownloadManager m_downloadManager;

    ComPtr<IOleObject> m_pOleObject;
    ComPtr<IOleInPlaceObject> m_pInPlaceObject;
    ComPtr<IOleInPlaceActiveObject> m_pInPlaceActiveObject;
    ComPtr<IWebBrowser2> m_pWebBrowser;
    ComPtr<IConnectionPoint> m_pEventConnection;
    DWORD m_dwEventCookie = 0;
};

template <class Interface>
HRESULT STDMETHODCALLTYPE WebBrowserHostPart<Interface>::QueryInterface(REFIID riid, void** ppvObject) {
    return m_host.QueryInterface(riid, ppvObject);
}
template <class Interface>
ULONG STDMETHODCALLTYPE WebBrowserHostPart<Interface>::AddRef() {
    return m_host.AddRef();
}
template <class Interface>
ULONG STDMETHODCALLTYPE WebBrowserHostPart<Interface>::Release() {
    return m_host.Release();
}
