/*
 * Answers the HTML document interfaces with scripted objects, so a test can watch what a browser
 * host asks of a page and sets on it. A caller starts at the document and walks to the body and
 * its style, or to the window and its error event; each step hands out a counted reference that
 * the caller has to release. Setters and event name lookups write text to the shared CallLog, so
 * the order of calls across objects can be checked. Releasing to zero deletes nothing here.
 */
#include "tests/support/FakeDocument.h"

#include "ui/BrowserDocument.h"

namespace {

// A null BSTR is logged as "(null)", which keeps it apart from an empty string in the log.
std::wstring Text(BSTR value) { return value != nullptr ? std::wstring(value) : std::wstring(L"(null)"); }

// Callers cast to the wanted base first, because the conversion to void* keeps exactly the address
// it is given; passing the bare object could yield the wrong vtable.
template <class Interface>
HRESULT Hand(Interface* pInterface, void** ppvObject) {
    *ppvObject = pInterface;
    pInterface->AddRef();
    return S_OK;
}

}  // namespace

// ---- FakeStyle ----

HRESULT STDMETHODCALLTYPE FakeStyle::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IHTMLStyle)) {
        return Hand(static_cast<IHTMLStyle*>(this), ppvObject);
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE FakeStyle::put_overflow(BSTR v) {
    m_log.Add(L"style.overflow=" + Text(v));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeStyle::put_border(BSTR v) {
    m_log.Add(L"style.border=" + Text(v));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeStyle::put_borderStyle(BSTR v) {
    m_log.Add(L"style.borderStyle=" + Text(v));
    return S_OK;
}

// ---- FakeBody ----

HRESULT STDMETHODCALLTYPE FakeBody::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    // The body has two IDispatch bases, so IUnknown and IDispatch go through IHTMLElement each
    // time. COM compares objects by their IUnknown pointer, which therefore has to stay the same.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IHTMLElement)) {
        return Hand(static_cast<IHTMLElement*>(this), ppvObject);
    }
    if (IsEqualIID(riid, IID_IHTMLBodyElement)) return Hand(static_cast<IHTMLBodyElement*>(this), ppvObject);
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

// A body without a style still succeeds and gives null, so the caller has to test the pointer as
// well as the result.
HRESULT STDMETHODCALLTYPE FakeBody::get_style(IHTMLStyle** p) {
    if (p == nullptr) return E_POINTER;
    *p = m_pStyle;
    if (m_pStyle != nullptr) m_pStyle->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeBody::put_scroll(BSTR v) {
    m_log.Add(L"body.scroll=" + Text(v));
    return S_OK;
}

// ---- FakeEvent ----

FakeEvent::~FakeEvent() {
    // String properties own their BSTR, which the map's own destructor would not free.
    for (auto& property : m_properties) VariantClear(&property.second);
}

void FakeEvent::SetProperty(const std::wstring& name, long value) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_I4;
    variant.lVal = value;
    // For a new name, operator[] makes a zeroed VARIANT, which is VT_EMPTY and clears harmlessly;
    // for a known name this frees the old string before it is overwritten.
    VariantClear(&m_properties[name]);
    m_properties[name] = variant;
}

void FakeEvent::SetProperty(const std::wstring& name, const wchar_t* text) {
    VARIANT variant;
    VariantInit(&variant);
    variant.vt = VT_BSTR;
    variant.bstrVal = SysAllocString(text);
    VariantClear(&m_properties[name]);
    m_properties[name] = variant;
}

HRESULT STDMETHODCALLTYPE FakeEvent::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IHTMLEventObj)) {
        return Hand(static_cast<IHTMLEventObj*>(this), ppvObject);
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

// DISPIDs are the properties' places in the sorted map, counted from 1.
HRESULT STDMETHODCALLTYPE FakeEvent::GetIDsOfNames(REFIID, LPOLESTR* rgszNames, UINT cNames, LCID, DISPID* rgDispId) {
    if (rgszNames == nullptr || rgDispId == nullptr || cNames != 1) return E_INVALIDARG;
    // Logged before the search, so a lookup that fails shows up too.
    m_log.Add(std::wstring(L"event.find ") + rgszNames[0]);
    DISPID dispid = 1;
    for (const auto& property : m_properties) {
        // The match is case sensitive. With "errorLine" and "errorMessage" set, they get 1 and 2;
        // adding "errorCharacter" later would move them to 2 and 3, so set all properties before
        // ids are looked up.
        if (property.first == rgszNames[0]) {
            rgDispId[0] = dispid;
            return S_OK;
        }
        ++dispid;
    }
    rgDispId[0] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT STDMETHODCALLTYPE FakeEvent::Invoke(DISPID dispIdMember, REFIID, LCID, WORD wFlags, DISPPARAMS*,
                                            VARIANT* pVarResult, EXCEPINFO*, UINT*) {
    if (!(wFlags & DISPATCH_PROPERTYGET) || pVarResult == nullptr) return DISP_E_MEMBERNOTFOUND;
    DISPID dispid = 1;
    for (const auto& property : m_properties) {
        // Counts through the map in the same order as GetIDsOfNames. VariantCopy clears the target
        // first, so the caller must have initialised it, and a string arrives as a copy the caller
        // frees.
        if (dispid == dispIdMember) return VariantCopy(pVarResult, const_cast<VARIANT*>(&property.second));
        ++dispid;
    }
    return DISP_E_MEMBERNOTFOUND;
}

// ---- FakeWindow ----

HRESULT STDMETHODCALLTYPE FakeWindow::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IHTMLWindow2)) {
        return Hand(static_cast<IHTMLWindow2*>(this), ppvObject);
    }
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE FakeWindow::get_event(IHTMLEventObj** p) {
    if (p == nullptr) return E_POINTER;
    *p = m_pEvent;
    if (m_pEvent != nullptr) m_pEvent->AddRef();
    return S_OK;
}

// ---- FakeDocument ----

HRESULT STDMETHODCALLTYPE FakeDocument::QueryInterface(REFIID riid, void** ppvObject) {
    if (ppvObject == nullptr) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, IID_IHTMLDocument) ||
        IsEqualIID(riid, IID_IHTMLDocument2)) {
        return Hand(static_cast<IHTMLDocument2*>(this), ppvObject);
    }
    if (IsEqualIID(riid, kIidCustomDoc)) return Hand(static_cast<ICustomDoc*>(this), ppvObject);
    *ppvObject = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE FakeDocument::get_body(IHTMLElement** p) {
    if (p == nullptr) return E_POINTER;
    *p = m_pBody;
    if (m_pBody != nullptr) m_pBody->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeDocument::get_parentWindow(IHTMLWindow2** p) {
    if (p == nullptr) return E_POINTER;
    *p = m_pWindow;
    // Unlike a missing body, a missing window is a failure, with the out pointer already null.
    if (m_pWindow == nullptr) return E_FAIL;
    m_pWindow->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE FakeDocument::SetUIHandler(IDocHostUIHandler* pUIHandler) {
    m_log.Add(pUIHandler != nullptr ? L"document.SetUIHandler" : L"document.SetUIHandler null");
    // The new handler is referenced before the old one is dropped, so setting the same handler
    // again cannot let its count reach zero in between.
    if (pUIHandler != nullptr) pUIHandler->AddRef();
    DropUIHandler();
    m_pUIHandler = pUIHandler;
    return S_OK;
}

void FakeDocument::DropUIHandler() {
    IDocHostUIHandler* pOld = m_pUIHandler;
    // The member is emptied before Release, so code that runs during the release and comes back
    // here finds null and does not release twice.
    m_pUIHandler = nullptr;
    if (pOld != nullptr) pOld->Release();
}
