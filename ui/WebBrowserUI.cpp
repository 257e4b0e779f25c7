#include "ui/WebBrowserUI.h"

#include <exdisp.h>

#include <algorithm>

#include "ui/ComPtr.h"
#include "ui/PaintManagerUI.h"
#include "ui/WebBrowserHost.h"
#include "ui/readers/AttributeValues.h"

namespace {

// Inverted rectangles count as empty too: {10, 10, 10, 50} is 40 high but has no width, so it is
// empty.
bool IsEmptyRect(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

// The bytes of a one-dimensional array of bytes; nothing for any other array.
std::vector<unsigned char> BytesOf(SAFEARRAY* pArray) {
    std::vector<unsigned char> bytes;
    if (pArray == nullptr || SafeArrayGetDim(pArray) != 1 || SafeArrayGetElemsize(pArray) != 1) return bytes;
    LONG lower = 0;
    LONG upper = -1;
    if (FAILED(SafeArrayGetLBound(pArray, 1, &lower)) || FAILED(SafeArrayGetUBound(pArray, 1, &upper)) ||
        upper < lower) {
        return bytes;
    }
    void* pData = nullptr;
    if (FAILED(SafeArrayAccessData(pArray, &pData))) return bytes;
    const unsigned char* first = static_cast<const unsigned char*>(pData);
    bytes.assign(first, first + (static_cast<size_t>(upper) - static_cast<size_t>(lower) + 1));
    SafeArrayUnaccessData(pArray);
    return bytes;
}

// The body as the browser's Navigate2 takes it: VT_ARRAY | VT_UI1.
// IWebBrowser2::Navigate2: learn.microsoft.com/previous-versions/windows/internet-explorer/ie-developer/platform-apis/aa752134(v=vs.85)
bool PutBody(const std::vector<unsigned char>& body, VARIANT* pTarget) {
    SAFEARRAY* pArray = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(body.size()));
    if (pArray == nullptr) return false;
    void* pData = nullptr;
    if (FAILED(SafeArrayAccessData(pArray, &pData))) {
        SafeArrayDestroy(pArray);
        return false;
    }
    std::copy(body.begin(), body.end(), static_cast<unsigned char*>(pData));
    SafeArrayUnaccessData(pArray);
    pTarget->vt = VT_ARRAY | VT_UI1;
    pTarget->parray = pArray;
    return true;
}

}  // namespace

NavigationPost NavigationPost::FromEvent(VARIANT* pPostData, VARIANT* pHeaders) {
    NavigationPost post;
    const VARIANT* pBody = EventArgumentValue(pPostData);
    if (pBody != nullptr && pBody->vt == (VT_ARRAY | VT_UI1)) post.m_body = BytesOf(pBody->parray);
    if (pBody != nullptr && pBody->vt == (VT_BYREF | VT_ARRAY | VT_UI1) && pBody->pparray != nullptr) {
        post.m_body = BytesOf(*pBody->pparray);
    }
    const BSTR headers = EventArgumentString(EventArgumentValue(pHeaders));
    if (headers != nullptr) post.m_sHeaders = headers;
    return post;
}

CWebBrowserUI::CWebBrowserUI() : m_clsid(CLSID_WebBrowser) {}

CWebBrowserUI::~CWebBrowserUI() {
    if (m_pHost == nullptr) return;
    // Unregistered first, while the host is certain to exist. Release then gives up just the
    // control's own reference; the browser may still hold others.
    if (m_pTranslateManager != nullptr) m_pTranslateManager->RemoveTranslateAccelerator(m_pHost);
    m_pHost->Destroy();
    m_pHost->Release();
    m_pHost = nullptr;
}

const wchar_t* CWebBrowserUI::GetClass() const { return L"WebBrowserUI"; }

void* CWebBrowserUI::GetInterface(const wchar_t* pstrName) {
    if (pstrName != nullptr && wcscmp(pstrName, L"WebBrowser") == 0) return static_cast<CWebBrowserUI*>(this);
    return CControlUI::GetInterface(pstrName);
}

void CWebBrowserUI::SetHomePage(const wchar_t* lpszUrl) { m_sHomePage = lpszUrl != nullptr ? lpszUrl : L""; }

bool CWebBrowserUI::SetClsid(const wchar_t* pstrCLSID) {
    if (pstrCLSID == nullptr) return false;
    // Parsed into a local, so text that is no class id leaves the earlier m_clsid in place.
    CLSID clsid = {};
    // Older headers take a writable pointer; the text is only read.
    if (FAILED(CLSIDFromString(const_cast<LPOLESTR>(pstrCLSID), &clsid))) return false;
    m_clsid = clsid;
    return true;
}

void CWebBrowserUI::SetWebBrowserEventHandler(CWebBrowserEventHandler* pEventHandler) {
    if (pEventHandler == nullptr || pEventHandler == m_pWebBrowserEventHandler) return;
    m_pWebBrowserEventHandler = pEventHandler;
}

HWND CWebBrowserUI::GetHostedWindow() { return m_pHost != nullptr ? m_pHost->GetInPlaceWindow() : nullptr; }

bool CWebBrowserUI::FocusHostedWindow() { return m_pHost != nullptr && IsVisible() && m_pHost->TakeFocus(); }

IWebBrowser2* CWebBrowserUI::GetWebBrowser2() { return m_pHost != nullptr ? m_pHost->GetWebBrowser2() : nullptr; }

void CWebBrowserUI::Navigate2(const wchar_t* lpszUrl) {
    IWebBrowser2* pWebBrowser = GetWebBrowser2();
    if (pWebBrowser == nullptr || lpszUrl == nullptr) return;
    ScopedVariant url(lpszUrl);
    // Stands in for the four optional arguments: flags, target frame, post data and headers.
    ScopedVariant empty;
    pWebBrowser->Navigate2(url.Get(), empty.Get(), empty.Get(), empty.Get(), empty.Get());
}

void CWebBrowserUI::Navigate2(const wchar_t* lpszUrl, const NavigationPost& post) {
    if (!post.HasBody()) {
        Navigate2(lpszUrl);
        return;
    }
    IWebBrowser2* pWebBrowser = GetWebBrowser2();
    if (pWebBrowser == nullptr || lpszUrl == nullptr) return;
    ScopedVariant url(lpszUrl);
    ScopedVariant empty;
    ScopedVariant body;
    // A body that cannot be made here is not replaced by a bare request:
    // the page would be asked for without what the player sent.
    if (!PutBody(post.Body(), body.Get())) return;
    ScopedVariant headers(post.Headers().GetData());
    pWebBrowser->Navigate2(url.Get(), empty.Get(), empty.Get(), body.Get(), headers.Get());
}

void CWebBrowserUI::Refresh2(int Level) {
    IWebBrowser2* pWebBrowser = GetWebBrowser2();
    if (pWebBrowser == nullptr) return;
    ScopedVariant level(static_cast<long>(Level));
    pWebBrowser->Refresh2(level.Get());
}

void CWebBrowserUI::SetAttribute(const wchar_t* pstrName, const wchar_t* pstrValue) {
    if (pstrName == nullptr) return;
    if (wcscmp(pstrName, L"clsid") == 0) {
        SetClsid(pstrValue);
    } else if (wcscmp(pstrName, L"autonavi") == 0) {
        SetAutoNavigation(ParseBoolean(pstrValue));
    } else if (wcscmp(pstrName, L"delaycreate") == 0) {
        SetDelayCreate(ParseBoolean(pstrValue));
    } else {
        CControlUI::SetAttribute(pstrName, pstrValue);
    }
}

void CWebBrowserUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    // The first layout with a real rectangle is when a delayed browser
    // comes to life; from then on its window follows the control.
    if (m_pHost == nullptr && m_bDelayCreate && !IsEmptyRect(m_rcItem)) CreateBrowser();
    if (m_pHost != nullptr) m_pHost->SetObjectRects(m_rcItem);
}

void CWebBrowserUI::SetVisible(bool bVisible) {
    CControlUI::SetVisible(bVisible);
    // Passes on IsVisible() and not bVisible, as CreateBrowser does, so the window follows the
    // state the control ends up in.
    if (m_pHost != nullptr) m_pHost->ShowInPlaceWindow(IsVisible());
}

void CWebBrowserUI::DoInit() {
    if (!m_bDelayCreate) CreateBrowser();
}

// The browser paints its own window; the control draws only what lies
// under it until then.
void CWebBrowserUI::DoPaint(HDC hDC, const RECT& rcPaint) { CControlUI::DoPaint(hDC, rcPaint); }

bool CWebBrowserUI::CreateBrowser() {
    if (m_pHost != nullptr) return m_pHost->HasBrowser();
    if (m_bCreationFailed || m_pManager == nullptr || m_pManager->GetPaintWindow() == nullptr) return false;

    WebBrowserHost* pHost = new WebBrowserHost(this);
    if (!pHost->CreateObject(m_clsid)) {
        // An object that cannot be made stays unmade: the control is empty
        // for good and asks no more.
        pHost->Destroy();
        pHost->Release();
        m_bCreationFailed = true;
        return false;
    }
    m_pHost = pHost;
    m_pManager->SendNotify(this, L"showactivex");
    m_pHost->ActivateInPlace(m_pManager->GetPaintWindow(), m_rcItem);
    if (!IsVisible()) m_pHost->ShowInPlaceWindow(false);
    m_pTranslateManager = m_pManager;
    m_pTranslateManager->AddTranslateAccelerator(m_pHost);
    m_pHost->TakeWebBrowser();
    if (m_bAutoNavi && !m_sHomePage.IsEmpty()) {
        Navigate2(L"about:blank");
        Navigate2(m_sHomePage, m_homePagePost);
    }
    // Connected last: the two first navigations are not reported.
    m_pHost->ConnectEvents();
    return true;
}
