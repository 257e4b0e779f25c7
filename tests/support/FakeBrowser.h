// A scripted browser object for the control's contract: it is what
// CoCreateInstance hands out under a test class id, records every call it
// gets in a CallLog, counts its references, fires events into the sink that
// advised, and lets the test reach the client site it was given.
#pragma once

#include <windows.h>

#include <ocidl.h>
#include <oleidl.h>

#include <string>
#include <vector>

#include "tests/support/CallLog.h"
#include "tests/support/FakeDocument.h"
#include "tests/support/StubWebBrowser2.h"

// {5C7A3E10-8F1B-4C4E-9B1D-2A6F0E4D7B31}: nothing else uses this class id.
extern const CLSID kFakeBrowserClsid;
extern const wchar_t kFakeBrowserClsidText[];

class FakeBrowser;

// DWebBrowserEvents2 only. An object of its own, counted on its own, so a
// reference kept on it cannot hide behind one given back too often on the
// browser.
class FakeConnectionPoint : public IConnectionPoint {
public:
    explicit FakeConnectionPoint(FakeBrowser& browser) : m_browser(browser) {}
    long References() const { return m_nReferences; }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* pIID) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* pUnkSink, DWORD* pdwCookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD dwCookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** ppEnum) override;

private:
    FakeBrowser& m_browser;
    long m_nReferences = 0;
};

class FakeBrowser : public IOleObject,
                    public IOleInPlaceObject,
                    public IOleInPlaceActiveObject,
                    public IOleControl,
                    public StubWebBrowser2,
                    public IConnectionPointContainer,
                    public IObjectWithSite {
public:
    explicit FakeBrowser(CallLog& log);
    ~FakeBrowser();

    // The document that get_Document answers with; null answers S_FALSE.
    void SetDocument(FakeDocument* pDocument) { m_pDocument = pDocument; }
    // Makes Navigate2 fire BeforeNavigate2 first, as the real browser does.
    void SetFiresBeforeNavigate(bool bFires) { m_bFiresBeforeNavigate = bFires; }
    // What TranslateAccelerator answers.
    void SetAcceleratorAnswer(HRESULT hr) { m_hrAccelerator = hr; }

    IOleClientSite* ClientSite() const { return m_pClientSite; }
    // What IObjectWithSite::SetSite gave, held like the real browser holds it.
    IUnknown* Site() const { return m_pSite; }
    IDispatch* Sink() const { return m_pSink; }
    HWND InPlaceWindow() const { return m_hWndInPlace; }
    // The focusable window inside the browser's window that stands for the
    // page; it goes with the browser's window.
    HWND PageWindow() const { return m_hWndPage; }
    long References() const { return m_nReferences; }
    long ConnectionPointReferences() const { return m_connectionPoint.References(); }

    // Invokes the advised sink the way the browser does: arguments given in
    // signature order, stored last first.
    HRESULT Fire(DISPID dispid, std::vector<VARIANT> arguments, REFIID riid = IID_NULL);

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* pClientSite) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** ppClientSite) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR szContainerApp, LPCOLESTR szContainerObj) override;
    HRESULT STDMETHODCALLTYPE Close(DWORD dwSaveOption) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DoVerb(LONG iVerb, LPMSG lpmsg, IOleClientSite* pActiveSite, LONG lindex,
                                     HWND hwndParent, LPCRECT lprcPosRect) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* phwnd) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT lprcPosRect, LPCRECT lprcClipRect) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG lpmsg) override;
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }

    // IOleControl
    HRESULT STDMETHODCALLTYPE GetControlInfo(CONTROLINFO*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnMnemonic(MSG*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnAmbientPropertyChange(DISPID) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE FreezeEvents(BOOL) override { return S_OK; }

    // IWebBrowser2, the few methods the control uses
    HRESULT STDMETHODCALLTYPE Navigate2(VARIANT* URL, VARIANT* Flags, VARIANT* TargetFrameName, VARIANT* PostData,
                                        VARIANT* Headers) override;
    HRESULT STDMETHODCALLTYPE Refresh2(VARIANT* Level) override;
    HRESULT STDMETHODCALLTYPE get_Document(IDispatch** ppDisp) override;
    // The automation object is the browser itself, as the real one answers.
    HRESULT STDMETHODCALLTYPE get_Application(IDispatch** ppDisp) override;
    HRESULT STDMETHODCALLTYPE put_RegisterAsBrowser(VARIANT_BOOL bRegister) override;

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override;

    // IObjectWithSite
    HRESULT STDMETHODCALLTYPE SetSite(IUnknown* pUnkSite) override;
    HRESULT STDMETHODCALLTYPE GetSite(REFIID riid, void** ppvSite) override;

private:
    friend class FakeConnectionPoint;

    CallLog& m_log;
    long m_nReferences = 0;
    FakeConnectionPoint m_connectionPoint;
    IOleClientSite* m_pClientSite = nullptr;
    IUnknown* m_pSite = nullptr;
    IDispatch* m_pSink = nullptr;
    HWND m_hWndInPlace = nullptr;
    HWND m_hWndPage = nullptr;
    FakeDocument* m_pDocument = nullptr;
    bool m_bFiresBeforeNavigate = false;
    HRESULT m_hrAccelerator = S_FALSE;
};

// Shows a document in the fake for as long as both live: declared after
// the document, it takes the document away before the document goes.
class ShownDocument {
public:
    ShownDocument(FakeBrowser& browser, FakeDocument* pDocument) : m_browser(browser) {
        m_browser.SetDocument(pDocument);
    }
    ~ShownDocument() { m_browser.SetDocument(nullptr); }
    ShownDocument(const ShownDocument&) = delete;
    ShownDocument& operator=(const ShownDocument&) = delete;

private:
    FakeBrowser& m_browser;
};

// Hands out one FakeBrowser for kFakeBrowserClsid while it is registered.
class FakeBrowserRegistration {
public:
    FakeBrowserRegistration(FakeBrowser& browser, CallLog& log);
    ~FakeBrowserRegistration();
    FakeBrowserRegistration(const FakeBrowserRegistration&) = delete;
    FakeBrowserRegistration& operator=(const FakeBrowserRegistration&) = delete;
    bool IsRegistered() const { return m_dwCookie != 0; }
    // The next object made is this browser instead, in the order queued
    // (a popup's browser after the page's own); then the first one again.
    void QueueBrowser(FakeBrowser& browser);

private:
    class Factory;
    Factory* m_pFactory;
    DWORD m_dwCookie = 0;
};
