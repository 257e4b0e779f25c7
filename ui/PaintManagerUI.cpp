// One window's paint manager: its window settings, its controls, keyboard
// focus, notifications and message filters. Painting, input, tooltips and
// the font and picture tables live in the other PaintManager*.cpp files.
#include "ui/PaintManagerUI.h"

#include <algorithm>
#include <cwchar>

#include "ui/AttributeValues.h"
#include "ui/ControlUI.h"
#include "ui/PaintManagerEntries.h"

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

CControlUI* HitTestProc(CControlUI* pControl, void* pData) {
    (void)pData;
    return pControl;
}

CControlUI* CollectFocusableProc(CControlUI* pControl, void* pData) {
    if (pControl->IsKeyboardFocusable()) static_cast<std::vector<CControlUI*>*>(pData)->push_back(pControl);
    return nullptr;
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

CPaintManagerUI::CPaintManagerUI() {
    LOGFONTW lf = {};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfCharSet = DEFAULT_CHARSET;
    m_hSystemDefaultFont = ::CreateFontIndirectW(&lf);
    m_hDefaultFont = m_hSystemDefaultFont;
}

CPaintManagerUI::~CPaintManagerUI() {
    UnregisterManager(this);
    // Controls report their end to the manager, so the tables must still exist.
    delete m_pRoot;
    m_pRoot = nullptr;
    DestroyToolTip();
    m_mImages.clear();
    m_aFonts.clear();
    if (m_hSystemDefaultFont != nullptr) ::DeleteObject(m_hSystemDefaultFont);
}

void CPaintManagerUI::Init(HWND hWnd) {
    m_hWndPaint = hWnd;
    RegisterManager(this);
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
    m_bFocusNeeded = true;
    return InitControls(pControl);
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

void CPaintManagerUI::SetFocus(CControlUI* pControl) {
    if (pControl != nullptr && pControl != m_pFocus && m_hWndPaint != nullptr && ::GetFocus() != m_hWndPaint) {
        ::SetFocus(m_hWndPaint);
    }
    if (pControl == m_pFocus) return;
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
    }
}

bool CPaintManagerUI::SetNextTabControl(bool bForward) {
    m_bFocusNeeded = false;
    if (m_pRoot == nullptr) return false;
    std::vector<CControlUI*> focusable;
    m_pRoot->FindControl(CollectFocusableProc, &focusable, UIFIND_VISIBLE | UIFIND_ENABLED | UIFIND_ME_FIRST);
    if (focusable.empty()) return false;
    const int count = static_cast<int>(focusable.size());
    auto current = std::find(focusable.begin(), focusable.end(), m_pFocus);
    int next = bForward ? 0 : count - 1;
    if (current != focusable.end()) {
        const int index = static_cast<int>(current - focusable.begin());
        next = bForward ? (index + 1) % count : (index + count - 1) % count;
    }
    SetFocus(focusable[static_cast<std::size_t>(next)]);
    return true;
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

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* pFilter) { return AddUnique(m_aPreMessageFilters, pFilter); }

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* pFilter) {
    return RemoveItem(m_aPreMessageFilters, pFilter);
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
    case WM_DESTROY:
        DestroyToolTip();
        return false;
    default:
        return false;
    }
}
