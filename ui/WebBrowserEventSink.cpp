// The browser's events, by DISPID, and the one ambient property that the
// browser asks of its site.
#include <exdispid.h>
#include <mshtmdid.h>

#include "ui/BrowserDocument.h"
#include "ui/ComPtr.h"
#include "ui/WebBrowserHost.h"
#include "ui/WebBrowserHostParts.h"

namespace {

// DISPPARAMS hold the arguments last first; this reads them by their place
// in the event's signature, and never hands out a null where the handler
// is going to write.
class EventArguments {
public:
    // Only borrows the browser's structure, so an instance must not outlive the Invoke call that
    // made it. Null is accepted, and Count() then answers 0.
    explicit EventArguments(DISPPARAMS* pParams) : m_pParams(pParams) {}

    // Must be checked before At() or any reader below is used, because they index the array
    // without a test of their own. Invoke does this once for the whole event.
    UINT Count() const { return m_pParams != nullptr && m_pParams->rgvarg != nullptr ? m_pParams->cArgs : 0; }

    // With 7 arguments, position 0 reads rgvarg[6] and position 6 reads rgvarg[0]. A position must
    // be below cArgs, or the unsigned subtraction wraps around.
    VARIANT* At(UINT position) const { return &m_pParams->rgvarg[m_pParams->cArgs - 1 - position]; }

    // The pointer is lent, with no reference added. An argument of another type gives null, which
    // handlers have to expect.
    IDispatch* Dispatch(UINT position) const {
        VARIANT* pArg = At(position);
        if (pArg->vt == VT_DISPATCH) return pArg->pdispVal;
        if (pArg->vt == (VT_BYREF | VT_DISPATCH) && pArg->ppdispVal != nullptr) return *pArg->ppdispVal;
        return nullptr;
    }

    // The browser passes its VARIANT arguments by reference.
    VARIANT* Variant(UINT position) const {
        VARIANT* pArg = At(position);
        // One level of reference is followed, so handlers see the value itself. If the argument is
        // no such reference, it is returned as it stands and is never null.
        if (pArg->vt == (VT_BYREF | VT_VARIANT) && pArg->pvarVal != nullptr) return pArg->pvarVal;
        return pArg;
    }

    // Gives the browser's own variable where there is one, so that a handler's write reaches the
    // browser. Otherwise the write lands in the caller's fallback and is dropped.
    VARIANT_BOOL* BoolReference(UINT position, VARIANT_BOOL* pFallback) const {
        VARIANT* pArg = At(position);
        if (pArg->vt == (VT_BYREF | VT_BOOL) && pArg->pboolVal != nullptr) return pArg->pboolVal;
        return pFallback;
    }

    // Works like BoolReference, but what a handler stores here is a counted reference, so the
    // fallback needs an owner that releases it.
    IDispatch** DispatchReference(UINT position, IDispatch** ppFallback) const {
        VARIANT* pArg = At(position);
        if (pArg->vt == (VT_BYREF | VT_DISPATCH) && pArg->ppdispVal != nullptr) return pArg->ppdispVal;
        return ppFallback;
    }

    long Long(UINT position) const {
        ScopedVariant number;
        // Converts into a separate variant, so the browser's argument is not altered, and other
        // numeric types are accepted too. A value that cannot be converted reads as 0.
        if (FAILED(VariantChangeType(number.Get(), At(position), 0, VT_I4))) return 0;
        return number.Value().lVal;
    }

    // The string still belongs to the event: a handler must neither free it nor keep the pointer
    // after the call.
    BSTR Bstr(UINT position) const {
        VARIANT* pArg = At(position);
        if (pArg->vt == VT_BSTR) return pArg->bstrVal;
        if (pArg->vt == (VT_BYREF | VT_BSTR) && pArg->pbstrVal != nullptr) return *pArg->pbstrVal;
        return nullptr;
    }

private:
    DISPPARAMS* m_pParams;
};

void OnBeforeNavigate2(WebBrowserHost& host, const EventArguments& args) {
    CWebBrowserEventHandler* pHandler = host.GetEventHandler();
    if (pHandler == nullptr) return;
    // Kept in named variables because the handler takes references to pointers, to which a
    // temporary could not be bound.
    VARIANT* pUrl = args.Variant(1);
    VARIANT* pFlags = args.Variant(2);
    VARIANT* pTargetFrameName = args.Variant(3);
    VARIANT* pPostData = args.Variant(4);
    VARIANT* pHeaders = args.Variant(5);
    VARIANT_BOOL ignoredCancel = VARIANT_FALSE;
    // Position 6 is the last of the 7 arguments and thus rgvarg[0]. Writing VARIANT_TRUE through
    // the pointer cancels the navigation.
    VARIANT_BOOL* pCancel = args.BoolReference(6, &ignoredCancel);
    pHandler->BeforeNavigate2(args.Dispatch(0), pUrl, pFlags, pTargetFrameName, pPostData, pHeaders, pCancel);
}

// The browser asks a document's host questions of the document's UI
// handler, so each new top-level document gets this host anew.
void OnNavigateComplete2(WebBrowserHost& host, const EventArguments& args) {
    ComPtr<IDispatch> document = GetTopLevelDocument(host.GetWebBrowser2());
    // Done before the event handler is looked up, so the document gets its UI handler even when no
    // window listens.
    if (document) InstallDocHostUIHandler(document.Get(), host.GetDocHostUIHandler());
    CWebBrowserEventHandler* pHandler = host.GetEventHandler();
    if (pHandler == nullptr) return;
    VARIANT* pUrl = args.Variant(1);
    // This local keeps the text alive while the handler uses the pointer to it.
    CDuiString name = host.GetControlName();
    pHandler->NavigateComplete2(args.Dispatch(0), pUrl, name.GetData());
}

// Frames complete too; the top-level document is styled again each time.
void OnDocumentComplete(WebBrowserHost& host, const EventArguments&) {
    // Takes the document from the browser and not from the event, so no argument is read and the
    // table need not check their number.
    ComPtr<IDispatch> document = GetTopLevelDocument(host.GetWebBrowser2());
    if (document) StyleDocumentBody(document.Get());
}

void OnNavigateError(WebBrowserHost& host, const EventArguments& args) {
    CWebBrowserEventHandler* pHandler = host.GetEventHandler();
    if (pHandler == nullptr) return;
    VARIANT* pUrl = args.Variant(1);
    VARIANT* pTargetFrameName = args.Variant(2);
    VARIANT* pStatusCode = args.Variant(3);
    VARIANT_BOOL ignoredCancel = VARIANT_FALSE;
    // Cancelling here stops the browser from going on to its own error page.
    VARIANT_BOOL* pCancel = args.BoolReference(4, &ignoredCancel);
    pHandler->NavigateError(args.Dispatch(0), pUrl, pTargetFrameName, pStatusCode, pCancel);
}

void OnNewWindow3(WebBrowserHost& host, const EventArguments& args) {
    CWebBrowserEventHandler* pHandler = host.GetEventHandler();
    if (pHandler == nullptr) return;
    // A browser supplied into the fallback has nowhere to go: let it go.
    ComPtr<IDispatch> ignoredBrowser;
    // The handler writes the browser for the new window through this pointer: normally into the
    // event's variable, otherwise into the local, which releases it on return.
    IDispatch** ppDisp = args.DispatchReference(0, ignoredBrowser.Receive());
    VARIANT_BOOL ignoredCancel = VARIANT_FALSE;
    VARIANT_BOOL* pCancel = args.BoolReference(1, &ignoredCancel);
    pHandler->NewWindow3(ppDisp, pCancel, static_cast<DWORD>(args.Long(2)), args.Bstr(3), args.Bstr(4));
}

void OnCommandStateChange(WebBrowserHost& host, const EventArguments& args) {
    CWebBrowserEventHandler* pHandler = host.GetEventHandler();
    if (pHandler == nullptr) return;
    // Reduces any non-zero number to VARIANT_TRUE, which is -1; a boolean argument already arrives
    // from the conversion as -1 or 0.
    pHandler->CommandStateChange(args.Long(0), args.Long(1) != 0 ? VARIANT_TRUE : VARIANT_FALSE);
}

// Has a row in the table all the same, so that this event is answered with S_OK and not as an
// unknown member.
void OnStatusTextChange(WebBrowserHost&, const EventArguments&) {}

// The largest UINT, 4294967295, which no real argument count reaches.
const UINT kAnyArgumentCount = static_cast<UINT>(-1);

struct EventEntry {
    DISPID dispid;
    // An exact count, not a minimum. It is what allows a handler to read its positions without
    // checking them.
    UINT argumentCount;
    void (*handle)(WebBrowserHost& host, const EventArguments& args);
};

// Each fixed count is one more than the highest position its handler reads: OnNavigateError reads
// 0 to 4, hence 5. A handler that reads arguments must therefore not be listed with
// kAnyArgumentCount. To add an event, write its function and give it a row here.
const EventEntry kEvents[] = {
    {DISPID_BEFORENAVIGATE2, 7, OnBeforeNavigate2},
    {DISPID_NAVIGATECOMPLETE2, 2, OnNavigateComplete2},
    {DISPID_DOCUMENTCOMPLETE, kAnyArgumentCount, OnDocumentComplete},
    {DISPID_NAVIGATEERROR, 5, OnNavigateError},
    {DISPID_NEWWINDOW3, 5, OnNewWindow3},
    {DISPID_COMMANDSTATECHANGE, 2, OnCommandStateChange},
    {DISPID_STATUSTEXTCHANGE, kAnyArgumentCount, OnStatusTextChange},
};

}  // namespace

// Zero type descriptions, in keeping with GetTypeInfo, which has none to give.
HRESULT STDMETHODCALLTYPE WebBrowserEventSink::GetTypeInfoCount(UINT* pctinfo) {
    if (pctinfo == nullptr) return E_POINTER;
    *pctinfo = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE WebBrowserEventSink::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
    if (ppTInfo != nullptr) *ppTInfo = nullptr;
    return E_NOTIMPL;
}

// Names are not resolved; a caller has to know the DISPID, as the browser does for its events.
HRESULT STDMETHODCALLTYPE WebBrowserEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE WebBrowserEventSink::Invoke(DISPID dispIdMember, REFIID riid, LCID, WORD,
                                                      DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO*,
                                                      UINT*) {
    // The interface id is a reserved parameter of IDispatch and has to be IID_NULL.
    if (!IsEqualIID(riid, IID_NULL)) return E_INVALIDARG;
    // Handled ahead of the table because it is a question with a result, not an event: the answer
    // goes back in pVarResult.
    if (dispIdMember == DISPID_AMBIENT_DLCONTROL) {
        if (pVarResult == nullptr) return E_POINTER;
        // Pictures and videos, but no background sounds.
        pVarResult->vt = VT_I4;
        pVarResult->lVal = DLCTL_DLIMAGES | DLCTL_VIDEOS;
        return S_OK;
    }
    for (const EventEntry& entry : kEvents) {
        if (entry.dispid != dispIdMember) continue;
        EventArguments args(pDispParams);
        // Checked before the handler runs. A call with null parameters counts as 0 arguments and
        // is refused here for every event with a fixed count.
        if (entry.argumentCount != kAnyArgumentCount && args.Count() != entry.argumentCount) {
            return DISP_E_BADPARAMCOUNT;
        }
        // A handler may do anything, even drop the control: the host stays.
        ComPtr<IUnknown> keepAlive(&m_outer);
        entry.handle(m_host, args);
        // The handlers return nothing, so the event succeeds whatever they did; their answers
        // travel through the Cancel and browser pointers.
        return S_OK;
    }
    // Events without a row end here, and no handler hears of them.
    return DISP_E_MEMBERNOTFOUND;
}
