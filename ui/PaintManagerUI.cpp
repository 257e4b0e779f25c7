// The paint manager, in sections:
//
//   [SECTION] Window settings          the manager's life, the Window element's settings
//   [SECTION] Controls and finding     the control tree, names, hit-testing, notifications
//   [SECTION] Focus and input          keyboard focus and Tab, message filters,
//                                      mouse and keyboard for the controls
//   [SECTION] The message loop         the live managers and the first look at each message
//   [SECTION] Tooltip                  one tracking tooltip control per window
//   [SECTION] Painting                 layout at paint time, double-buffered or layered paint
//   [SECTION] Images and fonts         the window's font and picture tables (ui/PaintTables)
//   [SECTION] Process-wide settings    the modules and the package, kept by the skin store
#include "ui/PaintManagerUI.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "ui/readers/AttributeValues.h"
#include "ui/ControlUI.h"
#include "ui/RenderEngine.h"
#include "ui/ScopedWin.h"
#include "ui/SkinPackage.h"
#include "ui/SystemFunction.h"

//-----------------------------------------------------------------------------
// [SECTION] Window settings
//-----------------------------------------------------------------------------

CPaintManagerUI::CPaintManagerUI() {
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfCharSet = DEFAULT_CHARSET;
    m_systemDefaultFont.Reset(::CreateFontIndirectW(&lf));
    m_hDefaultFont = m_systemDefaultFont.Get();
}

CPaintManagerUI::~CPaintManagerUI() {
    m_accessible.Disconnect();
    DetachFromMessageLoop();
    // Controls report their end to the manager, so the tables must still exist.
    delete m_pRoot;
    m_pRoot = nullptr;
    DestroyToolTip();
    m_pictures.Clear();
    m_fonts.Clear();
}

SIZE CPaintManagerUI::GetClientSize() const {
    RECT rc = {0, 0, 0, 0};
    if (m_hWndPaint != nullptr) ::GetClientRect(m_hWndPaint, &rc);
    SIZE size = {rc.right - rc.left, rc.bottom - rc.top};
    return size;
}

void CPaintManagerUI::SetWindowAttribute(const wchar_t* pstrName, const wchar_t* pstrValue) {
    if (pstrName == nullptr) return;
    if (pstrValue == nullptr) pstrValue = L"";
    int pair[2] = {0, 0};
    IntRect rect;
    if (std::wcscmp(pstrName, L"size") == 0) {
        if (ParseIntegerList(pstrValue, pair, 2)) SetInitSize(pair[0], pair[1]);
    } else if (std::wcscmp(pstrName, L"sizebox") == 0) {
        if (ParseIntegerRect(pstrValue, rect)) m_rcSizeBox = RECT{rect.left, rect.top, rect.right, rect.bottom};
    } else if (std::wcscmp(pstrName, L"caption") == 0) {
        if (ParseIntegerRect(pstrValue, rect)) m_rcCaption = RECT{rect.left, rect.top, rect.right, rect.bottom};
    } else if (std::wcscmp(pstrName, L"roundcorner") == 0) {
        if (ParseIntegerList(pstrValue, pair, 2)) SetRoundCorner(pair[0], pair[1]);
    } else if (std::wcscmp(pstrName, L"bktrans") == 0) {
        SetBackgroundTransparent(ParseBoolean(pstrValue));
    }
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
    m_szInitWindowSize.cx = cx;
    m_szInitWindowSize.cy = cy;
    if (m_hWndPaint != nullptr) {
        ::SetWindowPos(m_hWndPaint, nullptr, 0, 0, cx, cy, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
    }
}

void CPaintManagerUI::SetRoundCorner(int cx, int cy) {
    m_szRoundCorner.cx = cx;
    m_szRoundCorner.cy = cy;
}

//-----------------------------------------------------------------------------
// [SECTION] Controls and finding
//-----------------------------------------------------------------------------

namespace {

template <typename T>
bool AddUnique(std::vector<T*>& list, T* item) {
    if (item == nullptr || std::find(list.begin(), list.end(), item) != list.end()) return false;
    list.push_back(item);
    return true;
}

template <typename T>
bool RemoveItem(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

CControlUI* HitTestProc(CControlUI* pControl, void* /*pData*/) {
    return pControl;
}

struct NameRegistration {
    std::map<std::wstring, CControlUI*>* names;
};

CControlUI* RegisterNameProc(CControlUI* pControl, void* pData) {
    const CDuiString& name = pControl->GetName();
    // Names are unique in a document; should one repeat, the first stays.
    if (!name.IsEmpty()) static_cast<NameRegistration*>(pData)->names->emplace(name.Str(), pControl);
    return nullptr;
}

}  // namespace

bool CPaintManagerUI::AttachDialog(CControlUI* pControl) {
    if (pControl == nullptr) return false;
    if (m_pRoot != nullptr && m_pRoot != pControl) delete m_pRoot;
    m_pRoot = pControl;
    m_pFocus = nullptr;
    m_pEventHover = nullptr;
    m_pEventClick = nullptr;
    m_mNameHash.clear();
    m_bUpdateNeeded = true;
    m_bFirstLayout = true;
    m_bWindowFocusNeeded = true;
    const bool initialised = InitControls(pControl);
    DecodeBackgroundAhead();
    return initialised;
}

bool CPaintManagerUI::InitControls(CControlUI* pControl, CControlUI* pParent) {
    if (pControl == nullptr) return false;
    pControl->SetManager(this, pParent != nullptr ? pParent : pControl->GetParent(), true);
    NameRegistration registration{&m_mNameHash};
    pControl->FindControl(RegisterNameProc, &registration, UIFIND_ALL);
    return true;
}

void CPaintManagerUI::ReapObjects(CControlUI* pControl) {
    if (pControl == nullptr) return;
    if (pControl == m_pEventHover) m_pEventHover = nullptr;
    if (pControl == m_pEventClick) m_pEventClick = nullptr;
    if (pControl == m_pFocus) m_pFocus = nullptr;
    if (pControl == m_pTooltipControl) HideToolTip();
    if (pControl == m_pRoot) m_pRoot = nullptr;
    for (auto it = m_mNameHash.begin(); it != m_mNameHash.end();) {
        it = it->second == pControl ? m_mNameHash.erase(it) : std::next(it);
    }
}

CControlUI* CPaintManagerUI::FindControl(const wchar_t* pstrName) const {
    if (pstrName == nullptr) return nullptr;
    auto it = m_mNameHash.find(pstrName);
    return it != m_mNameHash.end() ? it->second : nullptr;
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
    if (m_pRoot == nullptr) return nullptr;
    return m_pRoot->FindControl(HitTestProc, &pt, UIFIND_VISIBLE | UIFIND_ENABLED | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

bool CPaintManagerUI::AddNotifier(INotifyUI* pControl) { return AddUnique(m_aNotifiers, pControl); }

bool CPaintManagerUI::RemoveNotifier(INotifyUI* pControl) { return RemoveItem(m_aNotifiers, pControl); }

void CPaintManagerUI::SendNotify(TNotifyUI& Msg) {
    Msg.dwTimestamp = ::GetTickCount();
    Msg.ptMouse = m_ptLastMousePos;
    // A listener may add or remove listeners while it is told.
    const std::vector<INotifyUI*> listeners = m_aNotifiers;
    for (INotifyUI* listener : listeners) listener->Notify(Msg);
}

void CPaintManagerUI::SendNotify(CControlUI* pControl, const wchar_t* pstrMessage, WPARAM wParam, LPARAM lParam) {
    TNotifyUI msg;
    msg.sType = pstrMessage;
    msg.pSender = pControl;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg);
}

//-----------------------------------------------------------------------------
// [SECTION] Focus and input
//-----------------------------------------------------------------------------
// Keyboard focus and Tab, the window's message filters, and mouse and
// keyboard input for its controls: hover tracking, the press that a release
// must complete, the cursor, and keys for the control that has the focus.

namespace {

CControlUI* CollectFocusableProc(CControlUI* pControl, void* pData) {
    if (pControl->IsKeyboardFocusable()) static_cast<std::vector<CControlUI*>*>(pData)->push_back(pControl);
    return nullptr;
}

CControlUI* HostsWindowProc(CControlUI* pControl, void*) {
    return pControl->GetHostedWindow() != nullptr ? pControl : nullptr;
}

// Defined with the message loop, which keeps the live managers.
CPaintManagerUI* ManagerOfWindow(HWND hWnd);

// With the system's keyboard cues on, cues show whatever the window's state.
// SPI_GETKEYBOARDCUES: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-systemparametersinfow
bool KeyboardCuesAlwaysShown() {
    BOOL shown = FALSE;
    return ::SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &shown, 0) && shown;
}

const WORD kUIStateFlags = UISF_HIDEFOCUS | UISF_HIDEACCEL | UISF_ACTIVE;

// A change of the keyboard-cue state, as the system applies it to a
// top-level window. UIS_INITIALIZE stands for "as the last input left it";
// the toolkit takes it as a press of the mouse, which hides the cues.
WORD NextUIState(WORD state, WORD action, WORD flags) {
    flags &= kUIStateFlags;
    switch (action) {
    case UIS_SET:
    case UIS_INITIALIZE:
        return static_cast<WORD>(state | flags);
    case UIS_CLEAR:
        return static_cast<WORD>(state & ~flags);
    default:
        return state;
    }
}

WORD KeyStateFromMouse(WPARAM wParam) { return static_cast<WORD>(wParam & 0xFFFF); }

}  // namespace

void CPaintManagerUI::SetFocus(CControlUI* pControl) {
    // Also for the control that kept the focus while the keys were in the
    // page: coming back, it is told to readers again.
    const bool takesWindowFocus = pControl != nullptr && m_hWndPaint != nullptr && ::GetFocus() != m_hWndPaint;
    if (takesWindowFocus) ::SetFocus(m_hWndPaint);
    if (pControl == m_pFocus) {
        if (takesWindowFocus) NotifyAccessibleButtonEvent(*this, pControl, EVENT_OBJECT_FOCUS);
        return;
    }
    if (m_pFocus != nullptr) {
        CControlUI* previous = m_pFocus;
        m_pFocus = nullptr;
        SendEvent(previous, UIEVENT_KILLFOCUS, m_ptLastMousePos, 0);
        SendNotify(previous, L"killfocus");
    }
    if (pControl != nullptr && pControl->GetManager() == this && pControl->IsVisible() && pControl->IsEnabled()) {
        m_pFocus = pControl;
        SendEvent(pControl, UIEVENT_SETFOCUS, m_ptLastMousePos, 0);
        SendNotify(pControl, L"setfocus");
        NotifyAccessibleButtonEvent(*this, pControl, EVENT_OBJECT_FOCUS);
    }
}

std::vector<CControlUI*> CPaintManagerUI::FocusableControls() const {
    std::vector<CControlUI*> focusable;
    if (m_pRoot != nullptr) {
        m_pRoot->FindControl(CollectFocusableProc, &focusable, UIFIND_VISIBLE | UIFIND_ENABLED | UIFIND_ME_FIRST);
    }
    return focusable;
}

bool CPaintManagerUI::SetNextTabControl(bool bForward) {
    const std::vector<CControlUI*> focusable = FocusableControls();
    if (focusable.empty()) return FocusPage();
    const int count = static_cast<int>(focusable.size());
    auto current = std::find(focusable.begin(), focusable.end(), m_pFocus);
    int next = bForward ? 0 : count - 1;
    if (current != focusable.end()) {
        const int index = static_cast<int>(current - focusable.begin());
        next = bForward ? index + 1 : index - 1;
        if (next < 0 || next >= count) {
            if (FocusPage()) return true;
            if (m_pFocus == m_pPageStandIn && !HasButtonsBesidesPageStandIn()) {
                CPaintManagerUI* owner = ManagerOfWindow(::GetWindow(m_hWndPaint, GW_OWNER));
                if (owner != nullptr && owner->FocusEndButtonByKeyboard(bForward)) {
                    SetFocus(nullptr);
                    return true;
                }
            }
            next = (next + count) % count;
        }
    }
    return FocusByKeyboard(focusable[static_cast<std::size_t>(next)]);
}

bool CPaintManagerUI::FocusByKeyboard(CControlUI* pControl) {
    if (pControl == nullptr) return false;
    ChangeUIState(UIS_CLEAR, UISF_HIDEFOCUS);
    SetFocus(pControl);
    return m_pFocus == pControl;
}

bool CPaintManagerUI::FocusFirstButtonByKeyboard() { return FocusEndButtonByKeyboard(true); }

bool CPaintManagerUI::FocusEndButtonByKeyboard(bool bFirst) {
    const std::vector<CControlUI*> focusable = FocusableControls();
    if (focusable.empty()) return false;
    return FocusByKeyboard(bFirst ? focusable.front() : focusable.back());
}

bool CPaintManagerUI::HasButtonsBesidesPageStandIn() const {
    for (CControlUI* control : FocusableControls()) {
        if (control != m_pPageStandIn) return true;
    }
    return false;
}

bool CPaintManagerUI::FocusPage() {
    CPaintManagerUI* pageManager = m_hWndPage != nullptr ? ManagerOfWindow(m_hWndPage) : this;
    if (pageManager == nullptr || pageManager->m_pRoot == nullptr) return false;
    CControlUI* page = pageManager->m_pRoot->FindControl(HostsWindowProc, nullptr, UIFIND_VISIBLE | UIFIND_ME_FIRST);
    if (page == nullptr) {
        // A page hidden behind the offline view: its button takes the keys.
        CControlUI* standIn = pageManager->m_pPageStandIn;
        if (standIn == nullptr || standIn == pageManager->m_pFocus || !standIn->IsVisible()) return false;
        if (pageManager != this) SetFocus(nullptr);
        return pageManager->FocusByKeyboard(standIn);
    }
    // The buttons let go: coming back from the page starts at the first.
    SetFocus(nullptr);
    return page->FocusHostedWindow();
}

void CPaintManagerUI::SwitchBetweenButtonsAndPage(HWND hWndKey) {
    const bool onPageStandIn = m_pPageStandIn != nullptr && m_pFocus == m_pPageStandIn;
    if (hWndKey == m_hWndPaint && !onPageStandIn) {
        FocusPage();
        return;
    }
    // From the page (or what stands in for it) back to the buttons it goes
    // with: this window's, or, for a window without any (the panel), its
    // owner's.
    CPaintManagerUI* buttons = this;
    if (!HasButtonsBesidesPageStandIn()) buttons = ManagerOfWindow(::GetWindow(m_hWndPaint, GW_OWNER));
    if (buttons == nullptr || !buttons->FocusFirstButtonByKeyboard()) return;
    // The stand-in lets go, so that the keys can come back to it.
    if (buttons != this) SetFocus(nullptr);
}

bool CPaintManagerUI::IsFocusCueShown(const CControlUI* pControl) const {
    if (pControl == nullptr || pControl != m_pFocus || m_hWndPaint == nullptr || ::GetFocus() != m_hWndPaint) {
        return false;
    }
    return (m_wUIState & UISF_HIDEFOCUS) == 0 || KeyboardCuesAlwaysShown();
}

// Outside dialogs the system sends no keyboard-cue changes of its own: the
// toolkit sends them, keys clearing the hidden focus and mouse presses
// setting it, as the dialog manager does.
// WM_CHANGEUISTATE: learn.microsoft.com/windows/win32/menurc/wm-changeuistate
void CPaintManagerUI::ChangeUIState(WORD action, WORD flags) {
    if (m_hWndPaint != nullptr) ::SendMessageW(m_hWndPaint, WM_CHANGEUISTATE, MAKEWPARAM(action, flags), 0);
}

// Wine 8's DefWindowProc takes WM_CHANGEUISTATE and WM_UPDATEUISTATE and
// keeps nothing: WM_QUERYUISTATE answers 0 whatever was set or cleared (seen
// with a bare window of the default procedure, top-level and child). So
// the toolkit keeps the state itself and does what DefWindowProc does for
// a top-level window on Windows: a change that changes something comes
// back as WM_UPDATEUISTATE, which then goes on to the system, and so to
// the child windows.
void CPaintManagerUI::OnChangeUIState(WPARAM wParam) {
    if (NextUIState(m_wUIState, LOWORD(wParam), HIWORD(wParam)) == m_wUIState) return;
    ::SendMessageW(m_hWndPaint, WM_UPDATEUISTATE, wParam, 0);
}

void CPaintManagerUI::OnUpdateUIState(WPARAM wParam) {
    m_wUIState = NextUIState(m_wUIState, LOWORD(wParam), HIWORD(wParam));
    if (m_pFocus != nullptr) m_pFocus->Invalidate();
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* pFilter) { return AddUnique(m_aPreMessageFilters, pFilter); }

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* pFilter) {
    return RemoveItem(m_aPreMessageFilters, pFilter);
}

bool CPaintManagerUI::AddKeyFilter(IKeyFilterUI* pFilter) { return AddUnique(m_aKeyFilters, pFilter); }

bool CPaintManagerUI::RemoveKeyFilter(IKeyFilterUI* pFilter) { return RemoveItem(m_aKeyFilters, pFilter); }

// Over a copy: a filter may add or remove filters while it runs.
bool CPaintManagerUI::TakeKey(const MSG& msg) {
    const std::vector<IKeyFilterUI*> filters = m_aKeyFilters;
    for (IKeyFilterUI* filter : filters) {
        if (filter->TakeKey(msg)) return true;
    }
    return false;
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* pFilter) { return AddUnique(m_aMessageFilters, pFilter); }

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* pFilter) { return RemoveItem(m_aMessageFilters, pFilter); }

bool CPaintManagerUI::AddTranslateAccelerator(ITranslateAccelerator* pTranslateAccelerator) {
    return AddUnique(m_aTranslateAccelerators, pTranslateAccelerator);
}

bool CPaintManagerUI::RemoveTranslateAccelerator(ITranslateAccelerator* pTranslateAccelerator) {
    return RemoveItem(m_aTranslateAccelerators, pTranslateAccelerator);
}

bool CPaintManagerUI::TranslateAccelerator(MSG* pMsg) {
    const std::vector<ITranslateAccelerator*> translators = m_aTranslateAccelerators;
    for (ITranslateAccelerator* translator : translators) {
        if (translator->TranslateAccelerator(pMsg) == S_OK) return true;
    }
    return false;
}

// Over a copy: a filter may add or remove filters while it runs.
bool CPaintManagerUI::RunFilters(std::vector<IMessageFilterUI*> filters, UINT uMsg, WPARAM wParam, LPARAM lParam,
                                 LRESULT& lRes) {
    for (IMessageFilterUI* filter : filters) {
        bool handled = false;
        const LRESULT result = filter->MessageHandler(uMsg, wParam, lParam, handled);
        if (handled) {
            lRes = result;
            return true;
        }
    }
    return false;
}

bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    if (RunFilters(m_aPreMessageFilters, uMsg, wParam, lParam, lRes)) return true;
    // Key messages of a child window (the browser's) arrive while that child
    // has the focus; Tab there belongs to the page.
    if (uMsg == WM_KEYDOWN && wParam == VK_TAB && ::GetFocus() == m_hWndPaint) {
        SetNextTabControl(::GetKeyState(VK_SHIFT) >= 0);
        lRes = 0;
        return true;
    }
    return false;
}

bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    if (m_hWndPaint == nullptr) return false;
    if (RunFilters(m_aMessageFilters, uMsg, wParam, lParam, lRes)) return true;
    const POINT pt = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    switch (uMsg) {
    case WM_PAINT:
        lRes = 0;
        return OnPaint();
    case WM_SIZE:
        if (m_pRoot != nullptr) m_pRoot->NeedUpdate();
        m_bUpdateNeeded = true;
        return false;
    case WM_MOUSEMOVE:
        OnMouseMove(pt, wParam);
        return false;
    case WM_MOUSEHOVER:
        OnMouseHover(pt);
        return false;
    case WM_MOUSELEAVE:
        OnMouseLeave();
        return false;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnButtonDown(uMsg, pt, wParam);
        return false;
    case WM_LBUTTONUP:
        OnButtonUp(pt, wParam);
        return false;
    case WM_SETCURSOR:
        return OnSetCursor(lParam, lRes);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        OnKey(uMsg, wParam);
        return false;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // The cue follows the window's hold on the system's focus.
        if (m_pFocus != nullptr) m_pFocus->Invalidate();
        return false;
    case WM_CHANGEUISTATE:
        OnChangeUIState(wParam);
        lRes = 0;
        return true;
    case WM_UPDATEUISTATE:
        OnUpdateUIState(wParam);
        return false;
    case WM_QUERYUISTATE:
        lRes = m_wUIState;
        return true;
    case WM_GETOBJECT:
        // Only the client area is the toolkit's: the frame and every other
        // object are the system's.
        if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT) return false;
        lRes = m_accessible.AnswerClientObject(*this, wParam);
        return lRes != 0;
    case kAccessibleActionMessage:
        lRes = 0;
        // Last: the press may end the window, and this manager with it.
        CarryOutAccessibleAction(*this, lParam);
        return true;
    case WM_DESTROY:
        DestroyToolTip();
        m_accessible.Disconnect();
        return false;
    default:
        return false;
    }
}

void CPaintManagerUI::SendEvent(CControlUI* pControl, int type, POINT pt, WPARAM wParam) {
    if (pControl == nullptr) return;
    TEventUI event;
    event.Type = type;
    event.pSender = pControl;
    event.dwTimestamp = ::GetTickCount();
    event.ptMouse = pt;
    event.wKeyState = KeyStateFromMouse(wParam);
    event.wParam = wParam;
    pControl->DoEvent(event);
}

void CPaintManagerUI::TrackMouse() {
    if (m_bMouseTracking) return;
    TRACKMOUSEEVENT tme = {};
    tme.cbSize = sizeof(tme);
    tme.dwFlags = TME_HOVER | TME_LEAVE;
    tme.hwndTrack = m_hWndPaint;
    tme.dwHoverTime = GetHoverTime();
    if (::TrackMouseEvent(&tme)) m_bMouseTracking = true;
}

void CPaintManagerUI::OnMouseMove(POINT pt, WPARAM wParam) {
    TrackMouse();
    m_ptLastMousePos = pt;
    CControlUI* hover = FindControl(pt);
    if (hover != m_pEventHover) {
        HideToolTip();
        CControlUI* previous = m_pEventHover;
        m_pEventHover = hover;
        SendEvent(previous, UIEVENT_MOUSELEAVE, pt, wParam);
        SendEvent(hover, UIEVENT_MOUSEENTER, pt, wParam);
    }
    // While a press is held, its control follows the pointer everywhere.
    if (m_pEventClick != nullptr) {
        SendEvent(m_pEventClick, UIEVENT_MOUSEMOVE, pt, wParam);
    } else {
        SendEvent(hover, UIEVENT_MOUSEMOVE, pt, wParam);
    }
}

void CPaintManagerUI::OnMouseHover(POINT pt) {
    // Hover tracking ends with this message; the next move arms it again,
    // then with the tooltip control's own delay.
    m_bMouseTracking = false;
    m_ptLastMousePos = pt;
    CControlUI* hover = FindControl(pt);
    if (hover == nullptr || hover->GetToolTip().IsEmpty()) return;
    ShowToolTip(hover, pt);
}

void CPaintManagerUI::OnMouseLeave() {
    m_bMouseTracking = false;
    HideToolTip();
    CControlUI* previous = m_pEventHover;
    m_pEventHover = nullptr;
    SendEvent(previous, UIEVENT_MOUSELEAVE, m_ptLastMousePos, 0);
}

void CPaintManagerUI::OnButtonDown(UINT uMsg, POINT pt, WPARAM wParam) {
    m_ptLastMousePos = pt;
    HideToolTip();
    ChangeUIState(UIS_SET, UISF_HIDEFOCUS);
    CControlUI* control = FindControl(pt);
    if (control == nullptr) return;
    SetFocus(control);
    if (control->GetManager() != this) return;  // the focus change removed it
    m_pEventClick = control;
    ::SetCapture(m_hWndPaint);
    // The second press of a double click arrives as WM_LBUTTONDBLCLK.
    SendEvent(control, uMsg == WM_LBUTTONDBLCLK ? UIEVENT_DBLCLICK : UIEVENT_BUTTONDOWN, pt, wParam);
}

void CPaintManagerUI::OnButtonUp(POINT pt, WPARAM wParam) {
    m_ptLastMousePos = pt;
    CControlUI* control = m_pEventClick;
    if (control == nullptr) return;
    m_pEventClick = nullptr;
    ::ReleaseCapture();
    // Last: a click may end the window, and this manager with it.
    SendEvent(control, UIEVENT_BUTTONUP, pt, wParam);
}

bool CPaintManagerUI::OnSetCursor(LPARAM lParam, LRESULT& lRes) {
    if (LOWORD(lParam) != HTCLIENT) return false;
    POINT pt = {0, 0};
    ::GetCursorPos(&pt);
    ::ScreenToClient(m_hWndPaint, &pt);
    CControlUI* control = FindControl(pt);
    if (control == nullptr) return false;
    SendEvent(control, UIEVENT_SETCURSOR, pt, 0);
    lRes = TRUE;
    return true;
}

void CPaintManagerUI::OnKey(UINT uMsg, WPARAM wParam) {
    if (m_pFocus == nullptr) return;
    TEventUI event;
    event.Type = uMsg == WM_KEYDOWN ? UIEVENT_KEYDOWN : uMsg == WM_KEYUP ? UIEVENT_KEYUP : UIEVENT_CHAR;
    event.pSender = m_pFocus;
    event.dwTimestamp = ::GetTickCount();
    event.ptMouse = m_ptLastMousePos;
    event.chKey = static_cast<wchar_t>(wParam);
    event.wParam = wParam;
    m_pFocus->DoEvent(event);
}

//-----------------------------------------------------------------------------
// [SECTION] The message loop
//-----------------------------------------------------------------------------
// The thread's message loop, and the first look at each message that it
// gives the toolkit's windows: hosted browsers translate their keys, and a
// window's pre-message filters see the messages of the window and of all
// its child windows (the browser's included) before they are dispatched.

namespace {

// Which managers are alive: the loop's one piece of process-wide state.
// Managers come and go with their windows, on the one UI thread; Init is
// where a manager joins, DetachFromMessageLoop where it leaves.
std::vector<CPaintManagerUI*>& LiveManagers() {
    static std::vector<CPaintManagerUI*> managers;
    return managers;
}

CPaintManagerUI* ManagerOfWindow(HWND hWnd) {
    for (CPaintManagerUI* manager : LiveManagers()) {
        if (manager->GetPaintWindow() == hWnd) return manager;
    }
    return nullptr;
}

// The manager of the window itself or of its nearest ancestor that has
// one. Only the parent chain counts: an owned popup is a window of its own.
CPaintManagerUI* ManagerFor(HWND hWnd) {
    const HWND desktop = ::GetDesktopWindow();
    for (HWND current = hWnd; current != nullptr && current != desktop;
         current = ::GetAncestor(current, GA_PARENT)) {
        CPaintManagerUI* manager = ManagerOfWindow(current);
        if (manager != nullptr) return manager;
    }
    return nullptr;
}

bool IsKeyMessage(UINT message) { return message >= WM_KEYDOWN && message <= 0x0108; }

}  // namespace

void CPaintManagerUI::Init(HWND hWnd) {
    m_hWndPaint = hWnd;
    std::vector<CPaintManagerUI*>& managers = LiveManagers();
    if (std::find(managers.begin(), managers.end(), this) == managers.end()) managers.push_back(this);
}

void CPaintManagerUI::OnTitleChanged() const {
    for (const CPaintManagerUI* manager : LiveManagers()) {
        if (manager->GetAccessibleNameWindow() == m_hWndPaint) NotifyAccessibleNameChange(manager->m_hWndPaint);
    }
}

void CPaintManagerUI::DetachFromMessageLoop() {
    std::vector<CPaintManagerUI*>& managers = LiveManagers();
    managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
}

bool CPaintManagerUI::TranslateMessage(const MSG* pMsg) {
    if (pMsg == nullptr || pMsg->hwnd == nullptr) return false;
    MSG msg = *pMsg;
    // F6 moves between a window's buttons and its page, and is taken before
    // the browser sees it, so that no page can keep the keyboard.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_F6) {
        CPaintManagerUI* manager = ManagerFor(msg.hwnd);
        if (manager != nullptr) {
            manager->SwitchBetweenButtonsAndPage(msg.hwnd);
            return true;
        }
    }
    if (IsKeyMessage(msg.message)) {
        CPaintManagerUI* manager = ManagerFor(msg.hwnd);
        if (manager != nullptr && manager->TakeKey(msg)) return true;
        // Looked up again: taking a key may have closed a window.
        manager = ManagerFor(msg.hwnd);
        if (manager != nullptr && manager->TranslateAccelerator(&msg)) return true;
    }
    // Looked up again: translating a key may have closed a window.
    CPaintManagerUI* manager = ManagerFor(msg.hwnd);
    if (manager == nullptr) return false;
    LRESULT result = 0;
    return manager->PreMessageHandler(msg.message, msg.wParam, msg.lParam, result);
}

void CPaintManagerUI::MessageLoop() {
    MSG msg = {};
    // GetMessage answers -1 on a bad call: that ends the loop like WM_QUIT.
    // GetMessageW: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-getmessagew
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
    }
}

//-----------------------------------------------------------------------------
// [SECTION] Tooltip
//-----------------------------------------------------------------------------
// One system tooltip control per window, shown by hand (tracking) when the
// hover time has passed over a control with a tooltip text, and hidden when
// the pointer leaves the window or that control.

namespace {

const DWORD kFirstHoverTime = 400;  // milliseconds
const LPARAM kMaxTipWidth = 300;    // pixels; also what makes "<n>" break lines
const UINT_PTR kToolId = 1;

// The version-5 structure size is understood by both common-controls
// generations; the full size is refused where no manifest asks for version 6.
TOOLINFOW MakeToolInfo(HWND hWnd, const wchar_t* text) {
    TOOLINFOW info = {};
    info.cbSize = TTTOOLINFOW_V2_SIZE;
    info.uFlags = TTF_TRACK | TTF_ABSOLUTE;
    info.hwnd = hWnd;
    info.uId = kToolId;
    info.lpszText = const_cast<wchar_t*>(text);
    return info;
}

// The common controls serve the tooltip alone, so they are loaded when the
// first tooltip is made: their start-up (every class of theirs registered,
// theming) stays off the way to the login window's first paint. The
// program's manifest picks version 6 for this load too. The library stays
// for the process: its class must outlive every tooltip made from it.
bool RegisterTooltipClass() {
    using InitFunction = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
    const auto init = SystemFunction<InitFunction>(L"comctl32.dll", "InitCommonControlsEx");
    if (init == nullptr) return false;
    INITCOMMONCONTROLSEX classes = {sizeof(classes), ICC_TAB_CLASSES};
    return init(&classes) != FALSE;
}

HWND CreateToolTipWindow(HWND owner) {
    if (!RegisterTooltipClass()) return nullptr;
    HWND tooltip = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                     CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                     ::GetModuleHandleW(nullptr), nullptr);
    if (tooltip == nullptr) return nullptr;
    TOOLINFOW info = MakeToolInfo(owner, L"");
    ::SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    ::SendMessageW(tooltip, TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    return tooltip;
}

}  // namespace

DWORD CPaintManagerUI::GetHoverTime() const {
    if (!m_bFirstTooltipShown || m_hwndTooltip == nullptr) return kFirstHoverTime;
    const LRESULT delay = ::SendMessageW(m_hwndTooltip, TTM_GETDELAYTIME, TTDT_INITIAL, 0);
    return delay > 0 ? static_cast<DWORD>(delay) : kFirstHoverTime;
}

void CPaintManagerUI::ShowToolTip(CControlUI* pControl, POINT pt) {
    if (m_hwndTooltip == nullptr) m_hwndTooltip = CreateToolTipWindow(m_hWndPaint);
    if (m_hwndTooltip == nullptr) return;
    m_sToolTipText = pControl->GetToolTip().Str();
    TOOLINFOW info = MakeToolInfo(m_hWndPaint, m_sToolTipText.c_str());
    ::SendMessageW(m_hwndTooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));

    // Below the pointer, where the pointer does not cover it.
    POINT screen = pt;
    ::ClientToScreen(m_hWndPaint, &screen);
    screen.y += ::GetSystemMetrics(SM_CYCURSOR) / 2;
    ::SendMessageW(m_hwndTooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(screen.x, screen.y));
    ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    m_pTooltipControl = pControl;
    m_bFirstTooltipShown = true;
}

void CPaintManagerUI::HideToolTip() {
    if (m_pTooltipControl == nullptr) return;
    m_pTooltipControl = nullptr;
    if (m_hwndTooltip == nullptr) return;
    TOOLINFOW info = MakeToolInfo(m_hWndPaint, m_sToolTipText.c_str());
    ::SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
}

void CPaintManagerUI::DestroyToolTip() {
    m_pTooltipControl = nullptr;
    if (m_hwndTooltip != nullptr && ::IsWindow(m_hwndTooltip)) ::DestroyWindow(m_hwndTooltip);
    m_hwndTooltip = nullptr;
}

//-----------------------------------------------------------------------------
// [SECTION] Painting
//-----------------------------------------------------------------------------
// Layout at paint time and the two ways a window paints: double-buffered
// through an off-screen bitmap, or, with bktrans, as a layered window whose
// per-pixel alpha comes from the pictures.

namespace {

CControlUI* CollectUpdateNeededProc(CControlUI* pControl, void* pData) {
    if (pControl->IsUpdateNeeded()) static_cast<std::vector<CControlUI*>*>(pData)->push_back(pControl);
    return nullptr;
}

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

void CPaintManagerUI::LayoutIfNeeded() {
    if (!m_bUpdateNeeded || m_pRoot == nullptr || m_hWndPaint == nullptr) return;
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWndPaint, &rcClient);
    // A window without area keeps its pending layout for when it gets one.
    if (::IsRectEmpty(&rcClient)) return;
    m_bUpdateNeeded = false;

    if (m_pRoot->IsUpdateNeeded() || !SameRect(m_pRoot->GetPos(), rcClient)) {
        m_pRoot->SetPos(rcClient);
    } else {
        // Only what changed: each marked container lays its children out
        // again inside the rectangle it already has.
        std::vector<CControlUI*> marked;
        m_pRoot->FindControl(CollectUpdateNeededProc, &marked, UIFIND_VISIBLE | UIFIND_ME_FIRST);
        for (CControlUI* control : marked) control->SetPos(control->GetPos());
    }

    if (m_bFirstLayout) {
        m_bFirstLayout = false;
        SendNotify(m_pRoot, L"windowinit");
    }
}

void CPaintManagerUI::RenderTo(HDC hDC, const RECT& rcPaint) {
    LayoutIfNeeded();
    if (m_pRoot != nullptr) m_pRoot->DoPaint(hDC, rcPaint);
}

void CPaintManagerUI::Invalidate(const RECT& rcItem) {
    if (m_hWndPaint != nullptr) ::InvalidateRect(m_hWndPaint, &rcItem, FALSE);
}

bool CPaintManagerUI::OnPaint() {
    if (m_pRoot == nullptr) {
        ScopedPaint validate(m_hWndPaint);
        return true;
    }
    if (m_bLayered) {
        const LONG_PTR exStyle = ::GetWindowLongPtrW(m_hWndPaint, GWL_EXSTYLE);
        if ((exStyle & WS_EX_LAYERED) == 0) ::SetWindowLongPtrW(m_hWndPaint, GWL_EXSTYLE, exStyle | WS_EX_LAYERED);
    }
    // Layout before BeginPaint: what it invalidates joins this paint.
    LayoutIfNeeded();
    // A window with buttons takes the system's focus at its first paint, so
    // that the player's keys reach it; none of its buttons takes the focus.
    if (m_bWindowFocusNeeded) {
        m_bWindowFocusNeeded = false;
        if (::GetFocus() != m_hWndPaint && !FocusableControls().empty()) ::SetFocus(m_hWndPaint);
    }

    ScopedPaint paint(m_hWndPaint);
    if (m_bLayered) {
        PaintLayered();
    } else {
        PaintDoubleBuffered(paint.Get(), paint.PaintRect());
    }
    return true;
}

void CPaintManagerUI::PaintLayered() {
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWndPaint, &rcClient);
    const int width = rcClient.right - rcClient.left;
    const int height = rcClient.bottom - rcClient.top;
    if (width <= 0 || height <= 0) return;

    ScopedMemoryDC memory(nullptr);
    BYTE* bits = nullptr;
    ScopedBitmap surface(CRenderEngine::CreateARGB32Bitmap(memory.Get(), width, height, &bits));
    if (!surface.IsValid() || bits == nullptr) return;
    // A fresh, fully transparent surface each time: nothing of an earlier
    // paint may show through translucent pixels.
    std::memset(bits, 0, static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    ScopedSelectObject select(memory.Get(), surface.Get());
    RenderTo(memory.Get(), rcClient);

    RECT rcWindow = {0, 0, 0, 0};
    ::GetWindowRect(m_hWndPaint, &rcWindow);
    POINT ptDestination = {rcWindow.left, rcWindow.top};
    POINT ptSource = {0, 0};
    SIZE size = {width, height};
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(m_hWndPaint, nullptr, &ptDestination, &size, memory.Get(), &ptSource, 0, &blend,
                          ULW_ALPHA);
}

void CPaintManagerUI::PaintDoubleBuffered(HDC hDC, const RECT& rcPaint) {
    RECT rcClient = {0, 0, 0, 0};
    ::GetClientRect(m_hWndPaint, &rcClient);
    const int width = rcClient.right - rcClient.left;
    const int height = rcClient.bottom - rcClient.top;
    if (width <= 0 || height <= 0 || ::IsRectEmpty(&rcPaint)) return;

    ScopedMemoryDC memory(hDC);
    BYTE* bits = nullptr;
    ScopedBitmap buffer(CRenderEngine::CreateARGB32Bitmap(hDC, width, height, &bits));
    if (!buffer.IsValid()) {
        RenderTo(hDC, rcPaint);  // better flicker than nothing
        return;
    }
    ScopedSelectObject select(memory.Get(), buffer.Get());
    RenderTo(memory.Get(), rcPaint);
    ::BitBlt(hDC, rcPaint.left, rcPaint.top, rcPaint.right - rcPaint.left, rcPaint.bottom - rcPaint.top,
             memory.Get(), rcPaint.left, rcPaint.top, SRCCOPY);
}

//-----------------------------------------------------------------------------
// [SECTION] Images and fonts
//-----------------------------------------------------------------------------
// The tables themselves live in ui/PaintTables; the manager answers for
// them with the operations the controls and the builder know.

HFONT CPaintManagerUI::AddFont(const wchar_t* pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
                               bool bDefault) {
    HFONT font = m_fonts.Add(pStrFontName, nSize, bBold, bUnderline, bItalic);
    if (font != nullptr && bDefault) m_hDefaultFont = font;
    return font;
}

HFONT CPaintManagerUI::GetFont(int index) const {
    HFONT font = m_fonts.Get(index);
    return font != nullptr ? font : GetDefaultFont();
}

HFONT CPaintManagerUI::GetDefaultFont() const {
    return m_hDefaultFont != nullptr ? m_hDefaultFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

int CPaintManagerUI::GetFontTextHeight(int index) const {
    ScopedWindowDC screen(nullptr);
    if (screen.Get() == nullptr) return 0;
    ScopedSelectObject select(screen.Get(), GetFont(index));
    TEXTMETRICW metrics = {};
    if (!::GetTextMetricsW(screen.Get(), &metrics)) return 0;
    return metrics.tmHeight;
}

const TImageInfo* CPaintManagerUI::GetImage(const wchar_t* bitmap) const { return m_pictures.Find(bitmap); }

const TImageInfo* CPaintManagerUI::GetImageEx(const wchar_t* bitmap, const wchar_t* /*type*/, DWORD mask) {
    return m_pictures.Load(bitmap, mask, m_bLayered);
}

const TImageInfo* CPaintManagerUI::AddImage(const wchar_t* bitmap, HBITMAP hBitmap, int iWidth, int iHeight,
                                            bool bAlpha) {
    return m_pictures.Add(bitmap, hBitmap, iWidth, iHeight, bAlpha);
}

namespace {

CControlUI* HasBackgroundPicture(CControlUI* pControl, LPVOID) {
    return pControl->GetBkImage().IsEmpty() ? nullptr : pControl;
}

}  // namespace

// The window's background is its biggest picture, and the first one its
// first paint draws. Its decoding starts as soon as the layout is attached
// and runs on a pool thread while the rest of the window is made (the
// window's InitWindow, the windows it owns, showing it), so that the first
// paint finds it done or nearly. It stays provisional until that paint asks
// for it: a picture given with AddImage before then still comes first.
void CPaintManagerUI::DecodeBackgroundAhead() {
    if (m_pRoot == nullptr) return;
    // Depth first, parents before their children, hidden ones left out: the
    // first background the first paint draws.
    CControlUI* owner = m_pRoot->FindControl(HasBackgroundPicture, nullptr, UIFIND_VISIBLE | UIFIND_ME_FIRST);
    if (owner == nullptr) return;
    const ImageDescription description = ParseImageDescription(owner->GetBkImage().GetData());
    m_pictures.DecodeAhead(description.file, description.mask);  // a failure is the paint's to find
}

std::map<std::wstring, int> CPaintManagerUI::GetImageLoadCounts() const { return m_pictures.LoadCounts(); }

//-----------------------------------------------------------------------------
// [SECTION] Process-wide settings
//-----------------------------------------------------------------------------
// The toolkit's own names for the modules and the package, kept by the skin
// store (ui/SkinPackage.cpp).

void CPaintManagerUI::SetInstance(HINSTANCE instance) { SetSkinInstance(instance); }

HINSTANCE CPaintManagerUI::GetInstance() { return SkinInstance(); }

void CPaintManagerUI::SetResourceDll(HINSTANCE instance) { SetSkinResourceModule(instance); }

HINSTANCE CPaintManagerUI::GetResourceDll() { return SkinResourceModule(); }

void CPaintManagerUI::SetResourceZip(const void* pVoid, unsigned int len) { OpenSkinPackage(pVoid, len); }
