// The COM side of a browser control: the one object that the hosted browser
// sees as its client site, in-place site and frame, event sink, document
// host, command target and service provider. It is reference counted on its
// own because the browser may hold it a little longer than the control
// lives; the control detaches itself first, and from then on the host
// answers with the defaults and reports nothing.
#pragma once

#include <windows.h>

#include <exdisp.h>
#include <oleidl.h>

#include "ui/ComPtr.h"
#include "ui/UIDefines.h"
#include "ui/WebBrowserEventHandler.h"
#include "ui/WebBrowserHostParts.h"

class CWebBrowserUI;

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
