// Hosts the system's web browser in a control's rectangle.
#pragma once

#include <windows.h>

#include <exdisp.h>

#include "ui/ControlUI.h"
#include "ui/WebBrowserEventHandler.h"

class WebBrowserHost;

class CWebBrowserUI : public CControlUI {
public:
    CWebBrowserUI();
    ~CWebBrowserUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* pstrName) override;

    void SetHomePage(const wchar_t* lpszUrl);
    const CDuiString& GetHomePage() const { return m_sHomePage; }
    void SetAutoNavigation(bool bAuto = true) { m_bAutoNavi = bAuto; }
    bool IsAutoNavigation() const { return m_bAutoNavi; }
    void SetDelayCreate(bool bDelayCreate = true) { m_bDelayCreate = bDelayCreate; }
    bool IsDelayCreate() const { return m_bDelayCreate; }
    // From "{8856F961-...}"; false if the text is no class id.
    bool SetClsid(const wchar_t* pstrCLSID);
    const CLSID& GetClsid() const { return m_clsid; }

    // A null handler, or the one already installed, changes nothing.
    void SetWebBrowserEventHandler(CWebBrowserEventHandler* pEventHandler);
    CWebBrowserEventHandler* GetWebBrowserEventHandler() const { return m_pWebBrowserEventHandler; }
    // The hosted browser, null before creation. Not add-ref'ed.
    IWebBrowser2* GetWebBrowser2();

    void Navigate2(const wchar_t* lpszUrl);
    void Refresh2(int Level);

    void SetAttribute(const wchar_t* pstrName, const wchar_t* pstrValue) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetVisible(bool bVisible = true) override;
    // The browser's own window, null before the browser exists.
    HWND GetHostedWindow() override;
    // Into the page, as a click into it would.
    bool FocusHostedWindow() override;
    void DoInit() override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;

    // Creates the browser now (the first layout does it when creation is delayed).
    bool CreateBrowser();

private:
    CLSID m_clsid;
    CDuiString m_sHomePage;
    bool m_bAutoNavi = false;
    bool m_bDelayCreate = true;
    CWebBrowserEventHandler* m_pWebBrowserEventHandler = nullptr;
    // Set once creation was tried and the object could not be made.
    bool m_bCreationFailed = false;
    // The COM side (client site, in-place site, event sink, document host)
    // lives in one reference-counted object so that the browser can hold it
    // beyond this control's destruction. Null until the browser exists.
    WebBrowserHost* m_pHost = nullptr;
    // The paint manager the host is registered with for keyboard translation.
    CPaintManagerUI* m_pTranslateManager = nullptr;
};
