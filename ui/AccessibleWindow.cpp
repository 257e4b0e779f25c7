// A skinned window for screen readers, in sections:
//
//   [SECTION] The children      which controls a reader sees, their ids, names, events
//   [SECTION] The object        the client object (IAccessible) of one window
//   [SECTION] The link          WM_GETOBJECT's answer, the action, the cut-off
#include "ui/AccessibleWindow.h"

#include <windows.h>

#include <oleacc.h>

#include "ui/ComPtr.h"
#include "ui/ControlUI.h"
#include "ui/PaintManagerUI.h"
#include "ui/SystemFunction.h"
#include "ui/UIDefines.h"

//-----------------------------------------------------------------------------
// [SECTION] The children
//-----------------------------------------------------------------------------

namespace {

struct ChildSearch {
    AccessibleChildList* children;
};

CControlUI* CollectChildProc(CControlUI* pControl, void* pData) {
    AccessibleChildList& children = *static_cast<ChildSearch*>(pData)->children;
    if (pControl->GetInterface(L"Button") != nullptr) {
        children.buttons.push_back(pControl);
    } else if (children.hosted == nullptr) {
        children.hosted = pControl->GetHostedWindow();
    }
    return nullptr;
}

}  // namespace

AccessibleChildList CollectAccessibleChildren(const CPaintManagerUI& manager) {
    AccessibleChildList children;
    if (manager.GetRoot() == nullptr) return children;
    ChildSearch search{&children};
    // Hidden controls, and the controls inside hidden containers, are no children.
    manager.GetRoot()->FindControl(CollectChildProc, &search, UIFIND_VISIBLE | UIFIND_ME_FIRST);
    if (children.hosted != nullptr && !::IsWindowVisible(children.hosted)) children.hosted = nullptr;
    return children;
}

LONG AccessibleChildId(const CPaintManagerUI& manager, const CControlUI* button) {
    if (button == nullptr) return 0;
    const AccessibleChildList children = CollectAccessibleChildren(manager);
    for (std::size_t i = 0; i < children.buttons.size(); ++i) {
        if (children.buttons[i] == button) return static_cast<LONG>(i + 1);
    }
    return 0;
}

// NotifyWinEvent is the user interface library's own: it costs a call into
// the system only when something changed, and nothing when nobody listens.
// NotifyWinEvent: learn.microsoft.com/windows/win32/api/winuser/nf-winuser-notifywinevent
void NotifyAccessibleButtonEvent(const CPaintManagerUI& manager, const CControlUI* button, DWORD event) {
    const HWND hWnd = manager.GetPaintWindow();
    if (hWnd == nullptr) return;
    const LONG id = AccessibleChildId(manager, button);
    if (id != 0) ::NotifyWinEvent(event, hWnd, OBJID_CLIENT, id);
}

void NotifyAccessibleNameChange(HWND hWnd) {
    if (hWnd != nullptr) ::NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, hWnd, OBJID_CLIENT, CHILDID_SELF);
}

std::wstring AccessibleButtonName(const CControlUI& button) {
    const CDuiString& tooltip = button.GetToolTip();
    std::wstring name = tooltip.IsEmpty() ? button.GetText().Str() : tooltip.Str();
    // The tooltip keeps its "<n>" as CR LF; a reader reads one line.
    for (std::size_t at = name.find(L"\r\n"); at != std::wstring::npos; at = name.find(L"\r\n", at + 1)) {
        name.replace(at, 2, L" ");
    }
    return name;
}

//-----------------------------------------------------------------------------
// [SECTION] The object
//-----------------------------------------------------------------------------

namespace {

using LresultFromObjectFunction = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using AccessibleObjectFromWindowFunction = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);

// The accessibility library serves screen readers alone: it is loaded at the
// first question one asks, never on the way to the first paint.
LresultFromObjectFunction LresultFromObjectEntry() {
    static const auto entry = SystemFunction<LresultFromObjectFunction>(L"oleacc.dll", "LresultFromObject");
    return entry;
}

// The system's object of a window (its frame, or a child window's whole).
ComPtr<IAccessible> StandardObjectOf(HWND hWnd, LONG objectId) {
    static const auto entry =
        SystemFunction<AccessibleObjectFromWindowFunction>(L"oleacc.dll", "AccessibleObjectFromWindow");
    ComPtr<IAccessible> object;
    if (entry != nullptr && hWnd != nullptr) {
        entry(hWnd, static_cast<DWORD>(objectId), IID_IAccessible, object.ReceiveVoid());
    }
    return object;
}

const wchar_t kPressAction[] = L"press";

VARIANT SelfId() {
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    return self;
}

void SetChildId(VARIANT* out, LONG id) {
    ::VariantInit(out);
    out->vt = VT_I4;
    out->lVal = id;
}

// A child window's object as a reader gets it back: an IDispatch of its own.
HRESULT SetChildObject(VARIANT* out, HWND hWnd) {
    ::VariantInit(out);
    ComPtr<IAccessible> object = StandardObjectOf(hWnd, OBJID_WINDOW);
    if (!object) return E_FAIL;
    out->vt = VT_DISPATCH;
    out->pdispVal = object.Detach();
    return S_OK;
}

HRESULT TextAnswer(const std::wstring& text, BSTR* out) {
    if (text.empty()) return S_FALSE;
    *out = ::SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

std::wstring TitleOf(HWND hWnd) {
    const int length = ::GetWindowTextLengthW(hWnd);
    if (length <= 0) return std::wstring();
    std::wstring title(static_cast<std::size_t>(length) + 1, L'\0');
    title.resize(static_cast<std::size_t>(::GetWindowTextW(hWnd, &title[0], length + 1)));
    return title;
}

RECT ScreenRect(HWND hWnd, RECT client) {
    ::MapWindowPoints(hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

}  // namespace

// The client object of one window. Its calls arrive on the window's thread
// (in its apartment, through the message loop), so the manager it reads is
// the live one until Disconnect.
class AccessibleWindowObject final : public IAccessible {
public:
    explicit AccessibleWindowObject(CPaintManagerUI* pManager) : m_pManager(pManager) {}

    AccessibleWindowObject(const AccessibleWindowObject&) = delete;
    AccessibleWindowObject& operator=(const AccessibleWindowObject&) = delete;

    void Disconnect() { m_pManager = nullptr; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) return E_POINTER;
        *ppvObject = nullptr;
        if (riid != IID_IUnknown && riid != IID_IDispatch && riid != IID_IAccessible) return E_NOINTERFACE;
        *ppvObject = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(::InterlockedIncrement(&m_nRefCount)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG count = ::InterlockedDecrement(&m_nRefCount);
        if (count == 0) delete this;
        return static_cast<ULONG>(count);
    }

    // IDispatch: readers call the interface itself; late binding is not
    // offered (no type information of its own).
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override {
        if (pctinfo == nullptr) return E_POINTER;
        *pctinfo = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override {
        if (ppTInfo != nullptr) *ppTInfo = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
        return E_NOTIMPL;
    }

    // IAccessible: the tree.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** ppdispParent) override {
        if (ppdispParent == nullptr) return E_POINTER;
        *ppdispParent = nullptr;
        if (m_pManager == nullptr) return E_FAIL;
        ComPtr<IAccessible> frame = StandardObjectOf(Window(), OBJID_WINDOW);
        if (!frame) return S_FALSE;
        *ppdispParent = frame.Detach();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* pcountChildren) override {
        if (pcountChildren == nullptr) return E_POINTER;
        *pcountChildren = 0;
        if (m_pManager == nullptr) return E_FAIL;
        *pcountChildren = CollectAccessibleChildren(*m_pManager).Count();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT varChild, IDispatch** ppdispChild) override {
        if (ppdispChild == nullptr) return E_POINTER;
        *ppdispChild = nullptr;
        const Target target = Resolve(varChild);
        switch (target.kind) {
        case Kind::Button:
            return S_FALSE;  // a simple element: its parent answers for it
        case Kind::Hosted: {
            ComPtr<IAccessible> object = StandardObjectOf(target.hosted, OBJID_WINDOW);
            if (!object) return E_FAIL;
            *ppdispChild = object.Detach();
            return S_OK;
        }
        default:
            return Failure(target);
        }
    }

    // IAccessible: what a child is.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT varChild, BSTR* pszName) override {
        if (pszName == nullptr) return E_POINTER;
        *pszName = nullptr;
        const Target target = Resolve(varChild);
        switch (target.kind) {
        case Kind::Self:
            return TextAnswer(TitleOf(m_pManager->GetAccessibleNameWindow()), pszName);
        case Kind::Button:
            return TextAnswer(AccessibleButtonName(*target.button), pszName);
        case Kind::Hosted:
            return OnHosted(target, [&](IAccessible* object) { return object->get_accName(SelfId(), pszName); });
        default:
            return Failure(target);
        }
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT varChild, VARIANT* pvarRole) override {
        if (pvarRole == nullptr) return E_POINTER;
        ::VariantInit(pvarRole);
        const Target target = Resolve(varChild);
        switch (target.kind) {
        case Kind::Self:
            SetChildId(pvarRole, ROLE_SYSTEM_CLIENT);
            return S_OK;
        case Kind::Button:
            SetChildId(pvarRole, ROLE_SYSTEM_PUSHBUTTON);
            return S_OK;
        case Kind::Hosted:
            return OnHosted(target, [&](IAccessible* object) { return object->get_accRole(SelfId(), pvarRole); });
        default:
            return Failure(target);
        }
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT varChild, VARIANT* pvarState) override {
        if (pvarState == nullptr) return E_POINTER;
        ::VariantInit(pvarState);
        const Target target = Resolve(varChild);
        if (target.kind == Kind::Hosted) {
            return OnHosted(target, [&](IAccessible* object) { return object->get_accState(SelfId(), pvarState); });
        }
        if (target.kind != Kind::Self && target.kind != Kind::Button) return Failure(target);
        const HWND hWnd = Window();
        const bool windowFocused = ::GetFocus() == hWnd;
        LONG state = STATE_SYSTEM_FOCUSABLE;
        if (!::IsWindowVisible(hWnd)) state |= STATE_SYSTEM_INVISIBLE;
        if (windowFocused && m_pManager->GetFocus() == target.button) state |= STATE_SYSTEM_FOCUSED;
        SetChildId(pvarState, state);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(LONG* pxLeft, LONG* pyTop, LONG* pcxWidth, LONG* pcyHeight,
                                          VARIANT varChild) override {
        if (pxLeft == nullptr || pyTop == nullptr || pcxWidth == nullptr || pcyHeight == nullptr) return E_POINTER;
        *pxLeft = *pyTop = *pcxWidth = *pcyHeight = 0;
        const Target target = Resolve(varChild);
        RECT rect = {0, 0, 0, 0};
        switch (target.kind) {
        case Kind::Self:
            ::GetClientRect(Window(), &rect);
            rect = ScreenRect(Window(), rect);
            break;
        case Kind::Button:
            rect = ScreenRect(Window(), target.button->GetPos());
            break;
        case Kind::Hosted:
            ::GetWindowRect(target.hosted, &rect);
            break;
        default:
            return Failure(target);
        }
        *pxLeft = rect.left;
        *pyTop = rect.top;
        *pcxWidth = rect.right - rect.left;
        *pcyHeight = rect.bottom - rect.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override {
        if (pszDefaultAction == nullptr) return E_POINTER;
        *pszDefaultAction = nullptr;
        const Target target = Resolve(varChild);
        if (target.kind == Kind::Button) return TextAnswer(kPressAction, pszDefaultAction);
        return target.kind == Kind::Self || target.kind == Kind::Hosted ? S_FALSE : Failure(target);
    }
    // Posted, not done here: a press may ask the player a question (the
    // exit question's box) or end the window, and the reader's call must
    // come back first.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT varChild) override {
        const Target target = Resolve(varChild);
        if (target.kind != Kind::Button) {
            return target.kind == Kind::Self || target.kind == Kind::Hosted ? DISP_E_MEMBERNOTFOUND : Failure(target);
        }
        const LPARAM button = reinterpret_cast<LPARAM>(target.button);
        return ::PostMessageW(Window(), kAccessibleActionMessage, 0, button) ? S_OK : E_FAIL;
    }

    // IAccessible: the focus, the point, the neighbours.
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* pvarChild) override {
        if (pvarChild == nullptr) return E_POINTER;
        ::VariantInit(pvarChild);
        if (m_pManager == nullptr) return E_FAIL;
        const HWND focus = ::GetFocus();
        if (focus == Window()) {
            const LONG id = AccessibleChildId(*m_pManager, m_pManager->GetFocus());
            SetChildId(pvarChild, id != 0 ? id : CHILDID_SELF);
            return S_OK;
        }
        const HWND hosted = CollectAccessibleChildren(*m_pManager).hosted;
        if (hosted != nullptr && focus != nullptr && (focus == hosted || ::IsChild(hosted, focus))) {
            return SetChildObject(pvarChild, hosted);
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(LONG xLeft, LONG yTop, VARIANT* pvarChild) override {
        if (pvarChild == nullptr) return E_POINTER;
        ::VariantInit(pvarChild);
        if (m_pManager == nullptr) return E_FAIL;
        const HWND hWnd = Window();
        POINT point = {xLeft, yTop};
        RECT client = {0, 0, 0, 0};
        ::GetClientRect(hWnd, &client);
        ::ScreenToClient(hWnd, &point);
        if (!::PtInRect(&client, point)) return S_FALSE;
        const AccessibleChildList children = CollectAccessibleChildren(*m_pManager);
        RECT hosted = {0, 0, 0, 0};
        if (children.hosted != nullptr && ::GetWindowRect(children.hosted, &hosted) &&
            ::PtInRect(&hosted, POINT{xLeft, yTop})) {
            return SetChildObject(pvarChild, children.hosted);
        }
        for (std::size_t i = 0; i < children.buttons.size(); ++i) {
            const RECT& rect = children.buttons[i]->GetPos();
            if (::PtInRect(&rect, point)) {
                SetChildId(pvarChild, static_cast<LONG>(i + 1));
                return S_OK;
            }
        }
        SetChildId(pvarChild, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(LONG navDir, VARIANT varStart, VARIANT* pvarEndUpAt) override {
        if (pvarEndUpAt == nullptr) return E_POINTER;
        ::VariantInit(pvarEndUpAt);
        const Target start = Resolve(varStart);
        if (start.kind == Kind::None || start.kind == Kind::Gone) return Failure(start);
        const AccessibleChildList children = CollectAccessibleChildren(*m_pManager);
        LONG to = 0;
        if (start.kind == Kind::Self && navDir == NAVDIR_FIRSTCHILD) to = 1;
        if (start.kind == Kind::Self && navDir == NAVDIR_LASTCHILD) to = children.Count();
        if (start.kind != Kind::Self && (navDir == NAVDIR_NEXT || navDir == NAVDIR_DOWN)) to = start.id + 1;
        if (start.kind != Kind::Self && (navDir == NAVDIR_PREVIOUS || navDir == NAVDIR_UP)) to = start.id - 1;
        if (to < 1 || to > children.Count()) return S_FALSE;
        if (to > static_cast<LONG>(children.buttons.size())) return SetChildObject(pvarEndUpAt, children.hosted);
        SetChildId(pvarEndUpAt, to);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* pvarChildren) override {
        if (pvarChildren == nullptr) return E_POINTER;
        ::VariantInit(pvarChildren);
        return m_pManager != nullptr ? S_FALSE : E_FAIL;
    }
    // A reader may move the focus onto a button (SELFLAG_TAKEFOCUS).
    HRESULT STDMETHODCALLTYPE accSelect(LONG flagsSelect, VARIANT varChild) override {
        const Target target = Resolve(varChild);
        if (target.kind == Kind::None || target.kind == Kind::Gone) return Failure(target);
        if (target.kind != Kind::Button || flagsSelect != SELFLAG_TAKEFOCUS) return E_INVALIDARG;
        m_pManager->SetFocus(target.button);
        return S_OK;
    }

    // IAccessible: what these windows do not have.
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT varChild, BSTR* pszValue) override {
        return NoText(varChild, pszValue);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT varChild, BSTR* pszDescription) override {
        return NoText(varChild, pszDescription);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT varChild, BSTR* pszHelp) override {
        return NoText(varChild, pszHelp);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override {
        return NoText(varChild, pszKeyboardShortcut);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* pszHelpFile, VARIANT varChild, LONG* pidTopic) override {
        if (pidTopic != nullptr) *pidTopic = 0;
        return NoText(varChild, pszHelpFile);
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    ~AccessibleWindowObject() = default;

    // Gone: the window has ended. None: no such child.
    enum class Kind { Self, Button, Hosted, None, Gone };
    struct Target {
        Kind kind;
        LONG id;
        CControlUI* button;
        HWND hosted;
    };

    HWND Window() const { return m_pManager->GetPaintWindow(); }

    Target Resolve(const VARIANT& child) const {
        if (m_pManager == nullptr) return Target{Kind::Gone, 0, nullptr, nullptr};
        if (child.vt != VT_I4) return Target{Kind::None, 0, nullptr, nullptr};
        const LONG id = child.lVal;
        if (id == CHILDID_SELF) return Target{Kind::Self, id, nullptr, nullptr};
        const AccessibleChildList children = CollectAccessibleChildren(*m_pManager);
        const LONG buttons = static_cast<LONG>(children.buttons.size());
        if (id >= 1 && id <= buttons) {
            return Target{Kind::Button, id, children.buttons[static_cast<std::size_t>(id - 1)], nullptr};
        }
        if (id == buttons + 1 && children.hosted != nullptr) return Target{Kind::Hosted, id, nullptr, children.hosted};
        return Target{Kind::None, 0, nullptr, nullptr};
    }

    static HRESULT Failure(const Target& target) { return target.kind == Kind::Gone ? E_FAIL : E_INVALIDARG; }

    template <typename Call>
    static HRESULT OnHosted(const Target& target, Call call) {
        ComPtr<IAccessible> object = StandardObjectOf(target.hosted, OBJID_WINDOW);
        return object ? call(object.Get()) : E_FAIL;
    }

    HRESULT NoText(const VARIANT& child, BSTR* out) const {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        const Target target = Resolve(child);
        return target.kind == Kind::None || target.kind == Kind::Gone ? Failure(target) : S_FALSE;
    }

    LONG m_nRefCount = 1;
    CPaintManagerUI* m_pManager;
};

//-----------------------------------------------------------------------------
// [SECTION] The link
//-----------------------------------------------------------------------------

LRESULT AccessibleWindowLink::AnswerClientObject(CPaintManagerUI& manager, WPARAM wParam) {
    const LresultFromObjectFunction lresultFromObject = LresultFromObjectEntry();
    if (lresultFromObject == nullptr) return 0;
    if (m_pObject == nullptr) m_pObject = new AccessibleWindowObject(&manager);
    // The answer holds a reference of its own (marshalled for another
    // process); a failed one is negative, which the system hands on as is.
    // LresultFromObject: learn.microsoft.com/windows/win32/api/oleacc/nf-oleacc-lresultfromobject
    const LRESULT answer = lresultFromObject(IID_IAccessible, wParam, static_cast<IAccessible*>(m_pObject));
    return answer > 0 ? answer : 0;
}

void AccessibleWindowLink::Disconnect() {
    if (m_pObject == nullptr) return;
    m_pObject->Disconnect();
    // Readers in other processes hold proxies: cut them off from the stub.
    // CoDisconnectObject: learn.microsoft.com/windows/win32/api/combaseapi/nf-combaseapi-codisconnectobject
    ::CoDisconnectObject(static_cast<IAccessible*>(m_pObject), 0);
    m_pObject->Release();
    m_pObject = nullptr;
}

void CarryOutAccessibleAction(CPaintManagerUI& manager, LPARAM button) {
    const AccessibleChildList children = CollectAccessibleChildren(manager);
    for (CControlUI* candidate : children.buttons) {
        // Last: the press may end the window, and the manager with it.
        if (reinterpret_cast<LPARAM>(candidate) == button) {
            candidate->Activate();
            return;
        }
    }
}
