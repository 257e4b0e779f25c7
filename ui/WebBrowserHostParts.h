// The interfaces that the browser asks of its host, one small class each.
// None of them counts references or answers QueryInterface itself: they all
// belong to one WebBrowserHost, which does both for all of them, so the
// browser sees a single object whatever interface it holds.
#pragma once

#include <windows.h>

#include <docobj.h>
#include <downloadmgr.h>
#include <mshtmhst.h>
#include <oaidl.h>
#include <ocidl.h>
#include <servprov.h>

// The parts hold nothing but a reference to the host, so the name is enough here; a source file
// that calls into the host, as WebBrowserSite.cpp does, includes WebBrowserHost.h as well.
class WebBrowserHost;

// Supplies the three IUnknown methods for whichever COM interface it derives from, which leaves a
// part with just that interface's own methods to write. Since the count is shared, an AddRef
// through one part is balanced by a Release through another.
template <class Interface>
class WebBrowserHostPart : public Interface {
public:
    // Binds both references without AddRef: a part that counted a reference on its own owner would
    // keep that owner alive for good. The owner must therefore outlive the part.
    WebBrowserHostPart(WebBrowserHost& host, IUnknown& outer) : m_host(host), m_outer(outer) {}

    // A copy would be a second interface pointer to the same owner, at an address the owner does
    // not know about.
    WebBrowserHostPart(const WebBrowserHostPart&) = delete;
    WebBrowserHostPart& operator=(const WebBrowserHostPart&) = delete;

    // riid goes on unchanged, so a part can be asked for an interface that it does not implement
    // itself.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        return m_outer.QueryInterface(riid, ppvObject);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return m_outer.AddRef(); }
    // This may drop the outer object's last reference and end the part with it, so nothing here
    // touches a member after the call.
    ULONG STDMETHODCALLTYPE Release() override { return m_outer.Release(); }

protected:
    WebBrowserHost& m_host;
    // Kept beside m_host because WebBrowserHost is still incomplete in this header: the inline
    // forwards above can call through IUnknown, but could not call through m_host.
    IUnknown& m_outer;
};

// Saving, monikers, a container and a new layout are refused, and the two show notifications are
// accepted. No answer depends on the host's state.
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

// Grants in-place activation and then, in GetWindowContext, hands over the frame, the parent
// window and the rectangle to fill. The activation notifications are accepted without recording
// anything.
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
    // The in-place site also has GetWindow and ContextSensitiveHelp, inherited like these from
    // IOleWindow; both GetWindow methods must name the same parent window.
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL fEnterMode) override;
    // The three border calls belong together: all of them answer that there is no tool space, so
    // the browser cannot reserve a strip of the window through one after being refused by another.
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
    // Two kinds of call come through Invoke, told apart by dispIdMember: an event brings its
    // arguments in pDispParams, while an ambient property wants its value in pVarResult. Event
    // arguments are stored in reverse order: of the seven that BeforeNavigate2 has, the first is
    // rgvarg[6] and the last, Cancel, is rgvarg[0].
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
    // The result decides who shows a menu: S_OK tells the browser that the host has dealt with it,
    // S_FALSE lets the browser show its own.
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD dwID, POINT* ppt, IUnknown* pcmdtReserved,
                                              IDispatch* pdispReserved) override;
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* pInfo) override;
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD dwID, IOleInPlaceActiveObject* pActiveObject,
                                     IOleCommandTarget* pCommandTarget, IOleInPlaceFrame* pFrame,
                                     IOleInPlaceUIWindow* pDoc) override;
    HRESULT STDMETHODCALLTYPE HideUI() override;
    HRESULT STDMETHODCALLTYPE UpdateUI() override;
    // IOleInPlaceFrame has a method with this very signature. In a class derived from both
    // interfaces one override would serve both; with a part for each, the frame and the document
    // host can answer differently.
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL fEnable) override;
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL fActivate) override;
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL fActivate) override;
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT prcBorder, IOleInPlaceUIWindow* pUIWindow,
                                           BOOL fRameWindow) override;
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG lpMsg, const GUID* pguidCmdGroup, DWORD nCmdID) override;
    // A string returned through pchKey must come from CoTaskMemAlloc, because the browser frees
    // it. The same holds for ppchURLOut in TranslateUrl.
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
    // nCmdID has a meaning only within its pguidCmdGroup, where null stands for the standard
    // group, so the group has to be checked before the number. For a script error, pvaOut carries
    // back whether the page's scripts go on.
    HRESULT STDMETHODCALLTYPE Exec(const GUID* pguidCmdGroup, DWORD nCmdID, DWORD nCmdexecopt, VARIANT* pvaIn,
                                   VARIANT* pvaOut) override;
};

// The browser comes here for services that are not part of the site's own interfaces. guidService
// names the service and riid the interface wanted on it, so the two can differ.
class WebBrowserServiceProvider : public WebBrowserHostPart<IServiceProvider> {
public:
    using WebBrowserHostPart::WebBrowserHostPart;
    HRESULT STDMETHODCALLTYPE QueryService(REFGUID guidService, REFIID riid, void** ppvObject) override;
};

// IDownloadManager is an interface the browser looks for through its host's IServiceProvider. pmk
// and pbc are borrowed for the length of the Download call; code that keeps either one longer must
// AddRef it.
class WebBrowserDownloadManager : public WebBrowserHostPart<IDownloadManager> {
public:
    using WebBrowserHostPart::WebBrowserHostPart;
    HRESULT STDMETHODCALLTYPE Download(IMoniker* pmk, IBindCtx* pbc, DWORD dwBindVerb, LONG grfBINDF,
                                       BINDINFO* pBindInfo, LPCOLESTR pszHeaders, LPCOLESTR pszRedir,
                                       UINT uiCP) override;
};
