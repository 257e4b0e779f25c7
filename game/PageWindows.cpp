#include "game/PageWindows.h"

#include <algorithm>
#include <string>

#include "app/ClientConfig.h"
#include "game/ServicePage.h"
#include "ui/ControlNames.h"
#include "ui/ControlUI.h"
#include "ui/WebBrowserUI.h"

namespace {

// Owned, so it has no taskbar button of its own and is never taken for the
// game window (single instance looks for the one other unowned window of
// the class); shown once it is placed.
constexpr DWORD kPopupStyle = WS_POPUP | WS_SYSMENU;
static_assert(kPopupStyle == 0x80080000);

// The layout below: the title bar's height and the edge around the page,
// which a size the page asks for does not include.
constexpr int kTitleBarHeight = 32;
constexpr int kPageEdge = 2;
// A page that asks for less still gets its title bar and a page to see.
constexpr int kMinPopupWidth = 160;
constexpr int kMinPopupHeight = 120;
// Of the work area, each way, until the page asks for a size.
constexpr int kDefaultSharePercent = 80;

const wchar_t kTitleLabelName[] = L"titleLabel";

// The game window's pictures and colours, so that the popup looks like the
// rest of the skin; a package without them gives a plain popup that works.
std::wstring PopupLayout() {
    std::wstring title;
    AppendDecimal(kTitleBarHeight, title);
    std::wstring edge;
    AppendDecimal(kPageEdge, edge);
    return L"<Window caption=\"0,0,0," + title + L"\" sizebox=\"4,4,6,6\" roundcorner=\"5,5\">"
           L"<VerticalLayout bkimage=\"file='PlayGameBg.png' corner='10,32,10,10' mask='0xffff00ff'\">"
           L"<HorizontalLayout height=\"" + title + L"\">"
           L"<VerticalLayout width=\"10\"/>"
           L"<Label name=\"" + std::wstring(kTitleLabelName) + L"\" textcolor=\"#00FFFBF0\"/>"
           L"<VerticalLayout width=\"4\"/>"
           L"<VerticalLayout width=\"27\"><VerticalLayout/>"
           L"<Button name=\"" + std::wstring(kCloseButtonName) + L"\" tooltip=\"关闭\" width=\"27\" height=\"27\" "
           L"normalimage=\"file='closebtn.png' source='0,0,27,27'\" "
           L"hotimage=\"file='closebtn.png' source='27,0,54,27'\" "
           L"pushedimage=\"file='closebtn.png' source='54,0,81,27'\"/>"
           L"<VerticalLayout/></VerticalLayout>"
           L"<VerticalLayout width=\"6\"/>"
           L"</HorizontalLayout>"
           L"<HorizontalLayout>"
           L"<VerticalLayout width=\"" + edge + L"\"/>"
           L"<WebBrowser name=\"" + std::wstring(kWebBrowserName) + L"\" delaycreate=\"true\"/>"
           L"<VerticalLayout width=\"" + edge + L"\"/>"
           L"</HorizontalLayout>"
           L"<VerticalLayout height=\"" + edge + L"\"/>"
           L"</VerticalLayout></Window>";
}

int g_openPopups = 0;

// The side of the window: the page's own side with the frame around it, or
// the default share of the area; never beyond the area.
int PopupSide(const std::optional<long>& page, int frame, int minimum, int area) {
    const long wanted = page.has_value() ? *page + frame : static_cast<long>(area) * kDefaultSharePercent / 100;
    const long clamped = std::max<long>(wanted, std::min(minimum, area));
    return static_cast<int>(std::min<long>(clamped, area));
}

// Where the page asked to be, or centred; moved back inside the area.
int PopupStart(const std::optional<long>& asked, int side, int areaStart, int areaSide) {
    const long wanted = asked.has_value() ? *asked : areaStart + (areaSide - side) / 2;
    return static_cast<int>(std::clamp<long>(wanted, areaStart, areaStart + areaSide - side));
}

}  // namespace

void OpenPageWindow(HWND hWndAsking, const CWebBrowserUI& asking, IDispatch** ppDisp, VARIANT_BOOL* pCancel,
                    BSTR bstrUrl) {
    if (pCancel == nullptr) return;
    // Left to itself the control opens the system's browser, without the
    // game's login and cookies; nothing a page asks for may go that way.
    *pCancel = VARIANT_TRUE;
    if (GetClientConfig().newWindows != NewWindows::Inside) {
        OpenInDefaultBrowser(bstrUrl);
        return;
    }
    if (ppDisp == nullptr || g_openPopups >= kMaxPagePopups) return;
    CPagePopupFrame* popup = CPagePopupFrame::Open(hWndAsking, asking.GetClsid(), bstrUrl);
    if (popup == nullptr) return;
    IDispatch* application = popup->TakeApplication();
    if (application == nullptr) {
        ::DestroyWindow(popup->GetHWND());
        return;
    }
    // The browser navigates the new window itself, with the opener's
    // cookies and the page's script link to it intact.
    *ppDisp = application;
    *pCancel = VARIANT_FALSE;
}

int OpenPagePopupCount() { return g_openPopups; }

CPagePopupFrame::CPagePopupFrame(const CLSID& clsid, const wchar_t* title) : m_clsid(clsid), m_sTitle(title) {}

CPagePopupFrame::~CPagePopupFrame() {
    if (m_pEnded != nullptr) *m_pEnded = true;
}

CPagePopupFrame* CPagePopupFrame::Open(HWND hWndOwner, const CLSID& clsid, const wchar_t* address) {
    // Until the page names itself, the address it was opened for; a script
    // that writes its own page gives none, and the program's name stands.
    const wchar_t* title = address != nullptr && *address != L'\0'
                               ? address
                               : GetClientConfig().WindowTitle(kShippedGameWindowTitle);
    CPagePopupFrame* frame = new CPagePopupFrame(clsid, title);
    bool ended = false;
    frame->m_pEnded = &ended;
    const HWND hWnd = frame->Create(hWndOwner, title, kPopupStyle, 0, 0, 0, 0, 0);
    if (ended) return nullptr;
    frame->m_pEnded = nullptr;
    if (hWnd == nullptr) {
        // Refused before the window existed: nothing else will end the object.
        delete frame;
        return nullptr;
    }
    if (frame->m_pWebBrowser == nullptr) {
        ::DestroyWindow(hWnd);
        return nullptr;
    }
    frame->m_bCounted = true;
    ++g_openPopups;
    frame->Place();
    ::ShowWindow(hWnd, SW_SHOWNORMAL);
    return frame;
}

void CPagePopupFrame::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    if (m_bCounted) --g_openPopups;
    delete this;
}

CControlUI* CPagePopupFrame::BuildLayout(CDialogBuilder& builder) {
    const std::wstring layout = PopupLayout();
    if (!builder.GetMarkup()->Load(layout.c_str())) return nullptr;
    return builder.Create(this, &m_PaintManager);
}

// NewWindow3 wants the browser while the event is handled, not at the
// first paint: it is made here, at its class, before any event can come.
void CPagePopupFrame::InitWindow() {
    m_pTitleLabel = m_PaintManager.FindControl(kTitleLabelName);
    if (m_pTitleLabel != nullptr) m_pTitleLabel->SetText(m_sTitle);
    CControlUI* control = m_PaintManager.FindControl(kWebBrowserName);
    CWebBrowserUI* browser =
        control != nullptr ? static_cast<CWebBrowserUI*>(control->GetInterface(L"WebBrowser")) : nullptr;
    if (browser == nullptr) return;
    browser->SetClsid(m_clsid);
    browser->SetWebBrowserEventHandler(this);
    if (!browser->CreateBrowser() || browser->GetWebBrowser2() == nullptr) return;
    // A registered browser is the one the page's window.open and named
    // targets find again, instead of asking for yet another window.
    // RegisterAsBrowser: learn.microsoft.com/previous-versions/windows/internet-explorer/ie-developer/platform-apis/aa768188(v=vs.85)
    browser->GetWebBrowser2()->put_RegisterAsBrowser(VARIANT_TRUE);
    m_pWebBrowser = browser;
}

IDispatch* CPagePopupFrame::TakeApplication() const {
    IWebBrowser2* browser = m_pWebBrowser != nullptr ? m_pWebBrowser->GetWebBrowser2() : nullptr;
    IDispatch* application = nullptr;
    if (browser == nullptr || FAILED(browser->get_Application(&application))) return nullptr;
    return application;
}

void CPagePopupFrame::NewWindow3(IDispatch** pDisp, VARIANT_BOOL*& Cancel, DWORD, BSTR, BSTR bstrUrl) {
    if (m_pWebBrowser != nullptr) OpenPageWindow(m_hWnd, *m_pWebBrowser, pDisp, Cancel, bstrUrl);
}

void CPagePopupFrame::WindowSetLeft(long nLeft) {
    m_left = nLeft;
    Place();
}

void CPagePopupFrame::WindowSetTop(long nTop) {
    m_top = nTop;
    Place();
}

void CPagePopupFrame::WindowSetWidth(long nWidth) {
    m_pageWidth = nWidth;
    Place();
}

void CPagePopupFrame::WindowSetHeight(long nHeight) {
    m_pageHeight = nHeight;
    Place();
}

// An empty title is a page without one: the last title stays.
void CPagePopupFrame::TitleChange(BSTR bstrText) {
    if (bstrText != nullptr && *bstrText != L'\0') ShowTitle(bstrText);
}

// The browser would otherwise close itself and leave an empty window; the
// popup goes instead, after the event.
void CPagePopupFrame::WindowClosing(VARIANT_BOOL, VARIANT_BOOL*& Cancel) {
    if (Cancel != nullptr) *Cancel = VARIANT_TRUE;
    Close(IDCANCEL);
}

void CPagePopupFrame::Place() {
    const HWND owner = ::GetWindow(m_hWnd, GW_OWNER);
    const RECT area = WorkAreaOfMonitorOf(owner != nullptr ? owner : m_hWnd);
    const int areaWidth = area.right - area.left;
    const int areaHeight = area.bottom - area.top;
    const int width = PopupSide(m_pageWidth, 2 * kPageEdge, kMinPopupWidth, areaWidth);
    const int height = PopupSide(m_pageHeight, kTitleBarHeight + kPageEdge, kMinPopupHeight, areaHeight);
    const int left = PopupStart(m_left, width, area.left, areaWidth);
    const int top = PopupStart(m_top, height, area.top, areaHeight);
    ::SetWindowPos(m_hWnd, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window's title is what a screen reader names the popup by.
void CPagePopupFrame::ShowTitle(const wchar_t* title) {
    m_sTitle = title;
    ::SetWindowTextW(m_hWnd, title);
    if (m_pTitleLabel != nullptr) m_pTitleLabel->SetText(title);
}
