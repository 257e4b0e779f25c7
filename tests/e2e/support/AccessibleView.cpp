#include "tests/e2e/support/AccessibleView.h"

#include <oleacc.h>

#include "ui/ComPtr.h"

namespace e2e {

namespace {

VARIANT Child(LONG id) {
    VARIANT child;
    ::VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = id;
    return child;
}

std::wstring NameOf(IAccessible* object, LONG id) {
    ScopedBstr name;
    return object->get_accName(Child(id), name.Receive()) == S_OK ? std::wstring(name.Text()) : std::wstring();
}

LONG NumberOf(IAccessible* object, LONG id, HRESULT (STDMETHODCALLTYPE IAccessible::*property)(VARIANT, VARIANT*)) {
    ScopedVariant value;
    if (FAILED((object->*property)(Child(id), value.Receive())) || value.Get()->vt != VT_I4) return -1;
    return value.Get()->lVal;
}

AccessibleElement ElementOf(IAccessible* object, LONG id) {
    AccessibleElement element;
    element.name = NameOf(object, id);
    element.role = NumberOf(object, id, &IAccessible::get_accRole);
    element.state = NumberOf(object, id, &IAccessible::get_accState);
    LONG x = 0, y = 0, cx = 0, cy = 0;
    if (SUCCEEDED(object->accLocation(&x, &y, &cx, &cy, Child(id)))) element.location = RECT{x, y, x + cx, y + cy};
    return element;
}

ComPtr<IAccessible> ClientObjectOf(HWND window) {
    ComPtr<IAccessible> object;
    ::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, object.ReceiveVoid());
    return object;
}

WinEventListener* g_pListener = nullptr;

}  // namespace

AccessibleWindowView ReadAccessibleWindow(HWND window) {
    AccessibleWindowView view;
    ComPtr<IAccessible> object = ClientObjectOf(window);
    if (!object) {
        view.failure = "AccessibleObjectFromWindow gave no object";
        return view;
    }
    view.name = NameOf(object.Get(), CHILDID_SELF);
    view.role = NumberOf(object.Get(), CHILDID_SELF, &IAccessible::get_accRole);
    LONG count = 0;
    const HRESULT counted = object->get_accChildCount(&count);
    if (FAILED(counted)) {
        view.failure = "get_accChildCount failed with " + std::to_string(static_cast<unsigned long>(counted));
        return view;
    }
    for (LONG id = 1; id <= count; ++id) {
        // Asked of the parent, as readers ask: Wine's object of a child
        // window has no place of its own to give.
        AccessibleElement element = ElementOf(object.Get(), id);
        ComPtr<IDispatch> child;
        element.isObject = object->get_accChild(Child(id), child.Receive()) == S_OK && child &&
                           child.As<IAccessible>(IID_IAccessible);
        view.children.push_back(element);
    }
    return view;
}

HRESULT DoDefaultActionOfChild(HWND window, LONG childId) {
    ComPtr<IAccessible> object = ClientObjectOf(window);
    return object ? object->accDoDefaultAction(Child(childId)) : E_NOINTERFACE;
}

WinEventListener::WinEventListener(DWORD processId, DWORD event) {
    g_pListener = this;
    m_hook = ::SetWinEventHook(event, event, nullptr, &WinEventListener::OnEvent, processId, 0, WINEVENT_OUTOFCONTEXT);
}

WinEventListener::~WinEventListener() {
    if (m_hook != nullptr) ::UnhookWinEvent(m_hook);
    g_pListener = nullptr;
}

void CALLBACK WinEventListener::OnEvent(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
    if (g_pListener != nullptr) g_pListener->m_heard.push_back(HeardEvent{window, object, child});
}

bool WinEventListener::WaitForClientEvent(HWND window, LONG child, DWORD deadlineMs) {
    const DWORD start = ::GetTickCount();
    for (;;) {
        MSG msg = {};
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        for (const HeardEvent& heard : m_heard) {
            if (heard.window == window && heard.object == OBJID_CLIENT && heard.child == child) return true;
        }
        if (::GetTickCount() - start > deadlineMs) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

}  // namespace e2e
