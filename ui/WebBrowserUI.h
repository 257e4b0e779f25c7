// Hosts the system's web browser in a control's rectangle.
#pragma once

#include <windows.h>

#include <exdisp.h>

#include "ui/ControlUI.h"
#include "ui/WebBrowserEventHandler.h"

#include <vector>

class WebBrowserHost;

// What a navigation sends besides its address: a form's body and the
// request headers that go with it. Copied out of the event that announced
// them, so that another browser can send them after the event is over.
class NavigationPost {
public:
    // From BeforeNavigate2's PostData (a SAFEARRAY of bytes, as the event
    // passes it: by reference or not) and Headers. Anything else, or an
    // empty array, is a navigation that posts nothing.
    static NavigationPost FromEvent(VARIANT* pPostData, VARIANT* pHeaders);

    bool HasBody() const { return !m_body.empty(); }
    const std::vector<unsigned char>& Body() const { return m_body; }
    const CDuiString& Headers() const { return m_sHeaders; }

private:
    std::vector<unsigned char> m_body;
    CDuiString m_sHeaders;
};

class CWebBrowserUI : public CControlUI {
public:
    CWebBrowserUI();
    ~CWebBrowserUI() override;

    const wchar_t* GetClass() const override;
    void* GetInterface(const wchar_t* pstrName) override;

    void SetHomePage(const wchar_t* lpszUrl);
    const CDuiString& GetHomePage() const { return m_sHomePage; }
    // What the automatic navigation to the home page sends with it; a post
    // without a body sends nothing more than the address.
    void SetHomePagePost(const NavigationPost& post) { m_homePagePost = post; }
    const NavigationPost& GetHomePagePost() const { return m_homePagePost; }
    void SetAutoNavigation(bool bAuto = true) { m_bAutoNavi = bAuto; }
    bool IsAutoNavigation() const { return m_bAutoNavi; }
    void SetDelayCreate(bool bDelayCreate = true) { m_bDelayCreate = bDelayCreate; }
    bool IsDelayCreate() const { return m_bDelayCreate; }
    // From "{8856F961-...}"; false if the text is no class id.
    bool SetClsid(const wchar_t* pstrCLSID);
    void SetClsid(const CLSID& clsid) { m_clsid = clsid; }
    const CLSID& GetClsid() const { return m_clsid; }

    // A null handler, or the one already installed, changes nothing.
    void SetWebBrowserEventHandler(CWebBrowserEventHandler* pEventHandler);
    CWebBrowserEventHandler* GetWebBrowserEventHandler() const { return m_pWebBrowserEventHandler; }
    // The hosted browser, null before creation. Not add-ref'ed.
    IWebBrowser2* GetWebBrowser2();

    void Navigate2(const wchar_t* lpszUrl);
    // With the post's body and headers, when it has a body.
    void Navigate2(const wchar_t* lpszUrl, const NavigationPost& post);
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
    NavigationPost m_homePagePost;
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
