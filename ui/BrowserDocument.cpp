/*
 * Reaches into the HTML document of a browser control through COM, asking at each step for the
 * interface the next one needs and giving up quietly when it is not there. The document comes in
 * as a plain IDispatch or IUnknown, and smart pointers release what was obtained on each early
 * return. Script error details are read by property name through IDispatch, then converted to a
 * number or a text.
 */
#include "ui/BrowserDocument.h"

#include <mshtml.h>

const IID kIidCustomDoc = {0x3050f3f0, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

ComPtr<IDispatch> GetTopLevelDocument(IWebBrowser2* pWebBrowser) {
    ComPtr<IDispatch> document;
    if (pWebBrowser == nullptr) return document;
    // S_FALSE passes SUCCEEDED, so the test is for S_OK itself; other answers give an empty
    // pointer.
    if (pWebBrowser->get_Document(document.Receive()) != S_OK) document.Reset();
    return document;
}

bool InstallDocHostUIHandler(IDispatch* pDocument, IDocHostUIHandler* pHandler) {
    if (pDocument == nullptr) return false;
    ComPtr<ICustomDoc> customDoc;
    if (FAILED(pDocument->QueryInterface(kIidCustomDoc, customDoc.ReceiveVoid())) || !customDoc) return false;
    return SUCCEEDED(customDoc->SetUIHandler(pHandler));
}

bool StyleDocumentBody(IDispatch* pDocument) {
    if (pDocument == nullptr) return false;
    ComPtr<IHTMLDocument2> document;
    if (FAILED(pDocument->QueryInterface(IID_IHTMLDocument2, document.ReceiveVoid())) || !document) return false;
    ComPtr<IHTMLElement> body;
    if (FAILED(document->get_body(body.Receive())) || !body) return false;

    // The body of a frameset page is not an IHTMLBodyElement. The scroll setting is then skipped,
    // and the style below is still applied.
    ComPtr<IHTMLBodyElement> bodyElement = body.As<IHTMLBodyElement>(IID_IHTMLBodyElement);
    if (bodyElement) bodyElement->put_scroll(ScopedBstr(L"no").Get());

    ComPtr<IHTMLStyle> style;
    if (SUCCEEDED(body->get_style(style.Receive())) && style) {
        style->put_overflow(ScopedBstr(L"hidden").Get());
        style->put_border(ScopedBstr(L"none").Get());
        style->put_borderStyle(ScopedBstr(L"none").Get());
    }
    // Tells that a body was found; the results of the single settings are not looked at.
    return true;
}

namespace {

// One property of a dispatch object, by name; empty when it has none.
bool ReadProperty(IDispatch* pObject, const wchar_t* pstrName, VARIANT* pResult) {
    DISPID dispid = DISPID_UNKNOWN;
    LPOLESTR names[] = {const_cast<LPOLESTR>(pstrName)};
    if (FAILED(pObject->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &dispid))) return false;
    DISPPARAMS noArguments = {nullptr, nullptr, 0, 0};
    return SUCCEEDED(pObject->Invoke(dispid, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &noArguments,
                                     pResult, nullptr, nullptr));
}

long ReadLongProperty(IDispatch* pObject, const wchar_t* pstrName) {
    ScopedVariant value;
    if (!ReadProperty(pObject, pstrName, value.Get())) return 0;
    ScopedVariant number;
    // Converts into a second variant, so each one is cleared by its own owner. A property that
    // holds the text "12" reads as 12, and one that cannot be converted reads as 0.
    if (FAILED(VariantChangeType(number.Get(), value.Get(), 0, VT_I4))) return 0;
    return number.Value().lVal;
}

CDuiString ReadTextProperty(IDispatch* pObject, const wchar_t* pstrName) {
    ScopedVariant value;
    if (!ReadProperty(pObject, pstrName, value.Get())) return CDuiString();
    ScopedVariant text;
    // A null BSTR is COM's way to write an empty string, so it is answered before the pointer is
    // used.
    if (FAILED(VariantChangeType(text.Get(), value.Get(), 0, VT_BSTR)) || text.Value().bstrVal == nullptr) {
        return CDuiString();
    }
    return CDuiString(text.Value().bstrVal);
}

}  // namespace

ScriptErrorInfo ReadScriptError(IUnknown* pDocument) {
    ScriptErrorInfo info;
    if (pDocument == nullptr) return info;
    ComPtr<IHTMLDocument2> document;
    if (FAILED(pDocument->QueryInterface(IID_IHTMLDocument2, document.ReceiveVoid())) || !document) return info;
    ComPtr<IHTMLWindow2> window;
    if (FAILED(document->get_parentWindow(window.Receive())) || !window) return info;
    ComPtr<IHTMLEventObj> event;
    if (FAILED(window->get_event(event.Receive())) || !event) return info;

    // Set before the properties are read: one that is missing leaves its field 0 or empty and does
    // not take the flag back.
    info.bFound = true;
    info.nLine = ReadLongProperty(event.Get(), L"errorLine");
    info.nCharacter = ReadLongProperty(event.Get(), L"errorCharacter");
    info.nCode = ReadLongProperty(event.Get(), L"errorCode");
    info.sMessage = ReadTextProperty(event.Get(), L"errorMessage");
    info.sUrl = ReadTextProperty(event.Get(), L"errorUrl");
    return info;
}
