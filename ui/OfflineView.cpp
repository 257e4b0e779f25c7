// The offline view, in sections:
//
//   [SECTION] What a failure says   the allow-list of "cannot reach", and arrival
//   [SECTION] The schedule          the waits and the clock they are kept with
//   [SECTION] The browser's events  failure, arrival, and what a navigation posted
//   [SECTION] The view              built when first needed, in the browser's place
//   [SECTION] Retrying              the button, the timer, the window hidden
//   [SECTION] The network back      the system's word that cuts a wait short
#include "ui/OfflineView.h"

#include <netlistmgr.h>
#include <ocidl.h>

#include <cstring>

#include "ui/ButtonUI.h"
#include "ui/ContainerUI.h"
#include "ui/DialogBuilder.h"
#include "ui/PaintManagerUI.h"
#include "ui/WebBrowserEventHandler.h"
#include "ui/WebBrowserUI.h"

//-----------------------------------------------------------------------------
// [SECTION] What a failure says
//-----------------------------------------------------------------------------

namespace {

// The codes of a top-level NavigateError that mean the server cannot be
// reached: an allow-list, so that a code nobody thought of is never taken
// for an outage. URL moniker error codes:
// learn.microsoft.com/previous-versions/windows/internet-explorer/ie-developer/platform-apis/ms775145(v=vs.85)
constexpr long kUnreachableStatuses[] = {
    static_cast<long>(0x800C0004),  // INET_E_CANNOT_CONNECT: nothing answered the connection
    static_cast<long>(0x800C0005),  // INET_E_RESOURCE_NOT_FOUND: the host (or its proxy) was not found
    static_cast<long>(0x800C0007),  // INET_E_DATA_NOT_AVAILABLE: the connection gave no data
    // INET_E_DOWNLOAD_FAILURE: the download failed; what Wine's control
    // reports for a refused connection and for an unknown host alike.
    static_cast<long>(0x800C0008),
    static_cast<long>(0x800C000B),  // INET_E_CONNECTION_TIMEOUT: the server did not answer in time
    static_cast<long>(0x800C000E),  // INET_E_SECURITY_PROBLEM: the secure connection could not be made
    static_cast<long>(0x800C0019),  // INET_E_INVALID_CERTIFICATE: the server's certificate is not valid
};

// INET_E_CANNOT_INSTANTIATE_OBJECT: the page came, but no document could
// be made of it. Under Wine, which has no HTML engine, every page that
// arrives ends with it.
constexpr long kPageWithoutDocument = static_cast<long>(0x800C0010);

// An HTTP status: the server answered, even with 4xx or 5xx (a maintenance
// page is the operator's own).
bool IsHttpStatus(long status) { return status >= 100 && status <= 599; }

// The status as the event carries it: a 4-byte integer, by reference.
long StatusOf(VARIANT* statusCode) {
    const VARIANT* value = EventArgumentValue(statusCode);
    if (value == nullptr) return 0;
    if (value->vt == VT_I4) return value->lVal;
    if (value->vt == (VT_BYREF | VT_I4) && value->plVal != nullptr) return *value->plVal;
    return 0;
}

CDuiString AddressOf(VARIANT* url) {
    const BSTR text = EventArgumentString(EventArgumentValue(url));
    return text != nullptr ? CDuiString(text) : CDuiString();
}

}  // namespace

bool IsUnreachableStatus(long status) {
    for (long unreachable : kUnreachableStatuses) {
        if (status == unreachable) return true;
    }
    return false;
}

bool IsArrivalStatus(long status) { return IsHttpStatus(status) || status == kPageWithoutDocument; }

//-----------------------------------------------------------------------------
// [SECTION] The schedule
//-----------------------------------------------------------------------------

unsigned RetryWaitMs(unsigned retry, unsigned random) {
    constexpr unsigned kSteps = sizeof(kRetryWaitsMs) / sizeof(kRetryWaitsMs[0]);
    const unsigned base = kRetryWaitsMs[retry < kSteps ? retry : kSteps - 1];
    if (random >= kRetryRandomRange) random = kRetryRandomRange - 1;
    // At most 30 s * 65535 in 64 bits: no overflow.
    const unsigned long long extra = static_cast<unsigned long long>(base / 4) * random / kRetryRandomRange;
    return base + static_cast<unsigned>(extra);
}

namespace {

class SystemRetryClock : public RetryClock {
public:
    void Start(HWND hWnd, UINT_PTR id, UINT delayMs) override { ::SetTimer(hWnd, id, delayMs, nullptr); }
    void Stop(HWND hWnd, UINT_PTR id) override { ::KillTimer(hWnd, id); }
};

SystemRetryClock g_systemClock;
RetryClock* g_retryClock = &g_systemClock;

}  // namespace

RetryClock* SetRetryClock(RetryClock* clock) {
    RetryClock* previous = g_retryClock;
    g_retryClock = clock != nullptr ? clock : &g_systemClock;
    return previous;
}

//-----------------------------------------------------------------------------
// [SECTION] The browser's events
//-----------------------------------------------------------------------------

namespace {

bool HoldsPostData(const VARIANT* value) {
    if (value == nullptr || (value->vt & VT_ARRAY) == 0) return false;
    const SAFEARRAY* array = (value->vt & VT_BYREF) != 0 ? (value->pparray != nullptr ? *value->pparray : nullptr)
                                                         : value->parray;
    return array != nullptr && array->cDims == 1 && array->rgsabound[0].cElements > 0;
}

// A copy the view keeps beyond the event: the browser's own ends with it.
void Keep(ScopedVariant& kept, VARIANT* value) {
    VARIANT* target = kept.Receive();
    if (value != nullptr) ::VariantCopyInd(target, value);
}

}  // namespace

COfflineView::~COfflineView() {
    StopWatchingNetwork();
    if (m_pManager == nullptr) return;
    m_pManager->RemoveMessageFilter(this);
}

void COfflineView::Attach(CPaintManagerUI& manager, CWebBrowserUI& browser, const wchar_t* offlineText,
                          const wchar_t* retryCommand) {
    m_pManager = &manager;
    m_pBrowser = &browser;
    m_sOfflineText = offlineText;
    m_sRetryCommand = retryCommand;
    manager.AddMessageFilter(this);
}

bool COfflineView::IsTopFrame(IDispatch* pDisp) const {
    return m_pBrowser != nullptr && IsSameObject(pDisp, m_pBrowser->GetWebBrowser2());
}

void COfflineView::BeforeNavigate2(IDispatch* pDisp, VARIANT* url, VARIANT* postData, VARIANT* headers) {
    if (!IsTopFrame(pDisp)) return;
    m_sPendingAddress = AddressOf(url);
    VARIANT* post = EventArgumentValue(postData);
    if (HoldsPostData(post)) {
        Keep(m_pendingPostData, post);
        Keep(m_pendingHeaders, EventArgumentValue(headers));
    } else {
        m_pendingPostData.Receive();
        m_pendingHeaders.Receive();
    }
}

void COfflineView::NavigateError(IDispatch* pDisp, VARIANT* url, VARIANT* statusCode, VARIANT_BOOL* cancel) {
    // A frame's failure is the page's business; after the hand-over the
    // window's navigations are not the player's any more.
    if (m_bRetired || !IsTopFrame(pDisp)) return;
    const long status = StatusOf(statusCode);
    if (IsArrivalStatus(status)) {
        if (m_bShown) Hide();
        Forget();
        return;
    }
    // Everything else that is not on the list (a stopped or superseded
    // bind, an unknown protocol, an invalid address) is no outage: the
    // browser says what it says. While the view is up, it stays up.
    if (!IsUnreachableStatus(status)) {
        if (m_bShown && cancel != nullptr) *cancel = VARIANT_TRUE;
        return;
    }
    if (!m_bShown && !Build()) return;
    // No error page of the browser's: the view stands in its place.
    if (cancel != nullptr) *cancel = VARIANT_TRUE;
    const CDuiString address = AddressOf(url);
    if (!m_bShown || address != m_sFailedAddress) {
        m_sFailedAddress = address;
        const bool pending = address == m_sPendingAddress;
        Keep(m_failedPostData, pending ? m_pendingPostData.Get() : nullptr);
        Keep(m_failedHeaders, pending ? m_pendingHeaders.Get() : nullptr);
    }
    if (!m_bShown) {
        const HWND focus = ::GetFocus();
        const HWND page = BrowserWindow();
        m_nRetries = 0;
        Show(page != nullptr && focus != nullptr && (focus == page || ::IsChild(page, focus)));
    }
    ArmNextRetry();
}

void COfflineView::NavigateComplete2(IDispatch* pDisp) {
    if (m_bRetired || !IsTopFrame(pDisp)) return;
    if (m_bShown) Hide();
    Forget();
}

void COfflineView::Retire() {
    m_bRetired = true;
    StopTimer();
    StopWatchingNetwork();
}

// The page that failed is behind; what it posted goes with it.
void COfflineView::Forget() {
    StopTimer();
    StopWatchingNetwork();
    m_sFailedAddress.Empty();
    m_failedPostData.Receive();
    m_failedHeaders.Receive();
    m_nRetries = 0;
}

HWND COfflineView::BrowserWindow() const {
    IWebBrowser2* browser = m_pBrowser != nullptr ? m_pBrowser->GetWebBrowser2() : nullptr;
    if (browser == nullptr) return nullptr;
    ComPtr<IOleWindow> window;
    if (FAILED(browser->QueryInterface(IID_IOleWindow, window.ReceiveVoid())) || !window) return nullptr;
    HWND hWnd = nullptr;
    return SUCCEEDED(window->GetWindow(&hWnd)) ? hWnd : nullptr;
}

//-----------------------------------------------------------------------------
// [SECTION] The view
//-----------------------------------------------------------------------------

namespace {

// A package without offline.xml gets this look, from the same controls.
const char kDefaultLayout[] =
    "<Window>"
    "<VerticalLayout bkcolor=\"#FF0B1121\">"
    "<VerticalLayout />"
    "<Label name=\"offlineText\" height=\"40\" align=\"center\" textcolor=\"#FFF0DCAA\" />"
    "<HorizontalLayout height=\"32\">"
    "<VerticalLayout />"
    "<Button name=\"retrybtn\" width=\"120\" height=\"32\" align=\"center\" bkcolor=\"#FF2C3C68\""
    " textcolor=\"#FFFFEEB2\" />"
    "<VerticalLayout />"
    "</HorizontalLayout>"
    "<VerticalLayout />"
    "</VerticalLayout>"
    "</Window>";

struct NameSearch {
    const wchar_t* name;
};

CControlUI* MatchName(CControlUI* pControl, void* pData) {
    return pControl->GetName() == static_cast<NameSearch*>(pData)->name ? pControl : nullptr;
}

// Inside the view only: the window's own document may use the same names.
CControlUI* FindInside(CControlUI* root, const wchar_t* name) {
    NameSearch search{name};
    return root->FindControl(MatchName, &search, UIFIND_ALL);
}

}  // namespace

CControlUI* COfflineView::BuildFromSkin() {
    // No manager: the document's Window settings and fonts are the view's
    // own business, never its window's.
    CDialogBuilder builder;
    return builder.Create(kOfflineLayoutFile, nullptr, nullptr, nullptr);
}

CControlUI* COfflineView::BuildDefault() {
    CDialogBuilder builder;
    if (!builder.GetMarkup()->LoadFromMem(reinterpret_cast<const unsigned char*>(kDefaultLayout),
                                          std::strlen(kDefaultLayout))) {
        return nullptr;
    }
    CControlUI* root = builder.Create(static_cast<IDialogBuilderCallback*>(nullptr), nullptr);
    CControlUI* button = root != nullptr ? FindInside(root, kRetryButtonName) : nullptr;
    if (button != nullptr) button->SetText(m_sRetryCommand);
    return root;
}

bool COfflineView::Build() {
    if (m_pRoot != nullptr) return true;
    if (m_pBrowser == nullptr || m_pBrowser->GetParent() == nullptr) return false;
    CContainerUI* parent = static_cast<CContainerUI*>(m_pBrowser->GetParent()->GetInterface(L"Container"));
    if (parent == nullptr) return false;
    CControlUI* root = BuildFromSkin();
    if (root == nullptr) root = BuildDefault();
    if (root == nullptr) return false;
    root->SetVisible(false);
    // Right after the browser: hidden, it leaves its share of the layout to
    // the view.
    parent->AddAt(root, parent->GetItemIndex(m_pBrowser) + 1);
    m_pRoot = root;
    CControlUI* text = FindInside(root, kOfflineTextName);
    if (text != nullptr) text->SetText(m_sOfflineText);
    CControlUI* button = FindInside(root, kRetryButtonName);
    m_pRetryButton = button != nullptr ? static_cast<CButtonUI*>(button->GetInterface(L"Button")) : nullptr;
    if (m_pRetryButton != nullptr) m_pRetryButton->SetToolTip(m_sRetryCommand);
    return true;
}

void COfflineView::Show(bool pageHadFocus) {
    m_bShown = true;
    m_pBrowser->SetVisible(false);
    m_pRoot->SetVisible(true);
    // The page's place in the keys is the button's now, and where the keys
    // were in the page they are on the button, with its cue: the player
    // did not choose that place and must see it.
    m_pManager->SetPageStandIn(m_pRetryButton);
    if (pageHadFocus && m_pRetryButton != nullptr) m_pManager->FocusByKeyboard(m_pRetryButton);
}

void COfflineView::Hide() {
    m_bShown = false;
    const bool buttonHadFocus = m_pRetryButton != nullptr && m_pManager->GetFocus() == m_pRetryButton;
    // Hidden with its parent, the button would still take Space and Enter.
    if (buttonHadFocus) m_pManager->SetFocus(nullptr);
    m_pManager->SetPageStandIn(nullptr);
    m_pRoot->SetVisible(false);
    m_pBrowser->SetVisible(true);
    const HWND page = BrowserWindow();
    if (buttonHadFocus && page != nullptr) ::SetFocus(page);
}

//-----------------------------------------------------------------------------
// [SECTION] Retrying
//-----------------------------------------------------------------------------

bool COfflineView::RetryNow() {
    if (!m_bShown || m_sFailedAddress.IsEmpty() || m_pBrowser == nullptr) return false;
    IWebBrowser2* browser = m_pBrowser->GetWebBrowser2();
    if (browser == nullptr) return false;
    StopTimer();
    // The address again, not a refresh: a navigation that never became a
    // document has nothing to refresh.
    ScopedVariant address(m_sFailedAddress.GetData());
    ScopedVariant empty;
    ScopedVariant flags;
    browser->Navigate2(address.Get(), flags.Get(), empty.Get(), m_failedPostData.Get(), m_failedHeaders.Get());
    return true;
}

// Data a page posted is sent again only when the player asks: a second
// order, a second payment, is not the program's to make.
void COfflineView::ArmNextRetry(WindowState state) {
    if (m_bRetired || !m_bShown || HoldsPostData(&m_failedPostData.Value())) return;
    const HWND hWnd = m_pManager->GetPaintWindow();
    // WM_SHOWWINDOW comes before the window shows: it is not visible yet.
    if (hWnd == nullptr || (state != kWindowShowing && !::IsWindowVisible(hWnd))) return;
    g_retryClock->Start(hWnd, kRetryTimerId, RetryWaitMs(m_nRetries, NextRandom()));
    m_bTimerRunning = true;
    WatchNetwork();
}

void COfflineView::StopTimer() {
    if (!m_bTimerRunning) return;
    m_bTimerRunning = false;
    const HWND hWnd = m_pManager != nullptr ? m_pManager->GetPaintWindow() : nullptr;
    if (hWnd != nullptr) g_retryClock->Stop(hWnd, kRetryTimerId);
}

// xorshift32, seeded per view from what differs between clients.
unsigned COfflineView::NextRandom() {
    if (m_nRandomState == 0) {
        m_nRandomState = static_cast<std::uint32_t>(::GetTickCount()) ^
                         (static_cast<std::uint32_t>(::GetCurrentProcessId()) << 16) ^
                         static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this));
        if (m_nRandomState == 0) m_nRandomState = 1;
    }
    m_nRandomState ^= m_nRandomState << 13;
    m_nRandomState ^= m_nRandomState >> 17;
    m_nRandomState ^= m_nRandomState << 5;
    return m_nRandomState % kRetryRandomRange;
}

bool COfflineView::OnClick(CControlUI* sender) {
    if (sender == nullptr || sender != m_pRetryButton) return false;
    RetryNow();
    return true;
}

LRESULT COfflineView::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
    switch (uMsg) {
    case WM_TIMER: {
        if (wParam != kRetryTimerId) return 0;
        bHandled = true;
        // Only a wait that is still armed retries: one stopped just now may
        // have left its message in the queue.
        const bool armed = m_bTimerRunning;
        StopTimer();
        if (!armed || !m_bShown || m_bRetired) return 0;
        ++m_nRetries;
        RetryNow();
        return 0;
    }
    case WM_SHOWWINDOW:
        // Hidden (also with its minimised owner), the window waits for
        // nothing; shown again, it goes on where it was. A minimised window
        // is not hidden: the game window goes on retrying.
        if (wParam == FALSE) {
            StopTimer();
        } else if (!m_bTimerRunning) {
            ArmNextRetry(kWindowShowing);
        }
        return 0;
    case WM_DESTROY:
        StopTimer();
        StopWatchingNetwork();
        return 0;
    default:
        return 0;
    }
}

//-----------------------------------------------------------------------------
// [SECTION] The network back
//-----------------------------------------------------------------------------
// The system's network list tells its listeners when connectivity changes;
// a change to anything but "disconnected" cuts an armed wait short, so that
// a player whose network comes back does not sit out the rest of a 30 s
// wait. Asked for at the first armed wait, never at start-up. Wine 8 makes
// the object and takes the listener, but was not seen to call it.
// INetworkListManagerEvents: learn.microsoft.com/windows/win32/api/netlistmgr/nn-netlistmgr-inetworklistmanagerevents

class NetworkReturnWatch : public INetworkListManagerEvents {
public:
    // Advised for the view; null where the system has no network list.
    static NetworkReturnWatch* Start(COfflineView& view) {
        ComPtr<IConnectionPointContainer> container;
        if (FAILED(::CoCreateInstance(CLSID_NetworkListManager, nullptr, CLSCTX_ALL, IID_IConnectionPointContainer,
                                      container.ReceiveVoid())) ||
            !container) {
            return nullptr;
        }
        NetworkReturnWatch* watch = new NetworkReturnWatch(view);
        if (FAILED(container->FindConnectionPoint(IID_INetworkListManagerEvents, watch->m_point.Receive())) ||
            !watch->m_point || FAILED(watch->m_point->Advise(watch, &watch->m_dwCookie))) {
            watch->m_point.Reset();
            watch->Release();
            return nullptr;
        }
        return watch;
    }
    // Unadvised and let go; the view is never called again.
    void Stop() {
        m_pView = nullptr;
        if (m_point) m_point->Unadvise(m_dwCookie);
        m_point.Reset();
        Release();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_INetworkListManagerEvents) {
            *ppv = static_cast<INetworkListManagerEvents*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_nRefs)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG refs = ::InterlockedDecrement(&m_nRefs);
        if (refs == 0) delete this;
        return static_cast<ULONG>(refs);
    }
    HRESULT STDMETHODCALLTYPE ConnectivityChanged(NLM_CONNECTIVITY connectivity) override {
        if (m_pView != nullptr && connectivity != NLM_CONNECTIVITY_DISCONNECTED) m_pView->OnNetworkBack();
        return S_OK;
    }

private:
    explicit NetworkReturnWatch(COfflineView& view) : m_pView(&view) {}
    virtual ~NetworkReturnWatch() = default;

    COfflineView* m_pView;
    ComPtr<IConnectionPoint> m_point;
    DWORD m_dwCookie = 0;
    LONG m_nRefs = 1;
};

void COfflineView::WatchNetwork() {
    if (m_pNetworkWatch == nullptr) m_pNetworkWatch = NetworkReturnWatch::Start(*this);
}

void COfflineView::StopWatchingNetwork() {
    if (m_pNetworkWatch == nullptr) return;
    NetworkReturnWatch* watch = m_pNetworkWatch;
    m_pNetworkWatch = nullptr;
    watch->Stop();
}

void COfflineView::OnNetworkBack() {
    // Only an armed wait is cut short: none is armed for a page that posted
    // data, a hidden window or a retired view.
    if (!m_bTimerRunning || !m_bShown || m_bRetired) return;
    StopTimer();
    ++m_nRetries;
    RetryNow();
}
