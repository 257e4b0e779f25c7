// Generated from the platform headers (every method of the interface and of
// the interfaces it extends): the fakes derive from these and implement
// only what the code under test calls.
#pragma once

#include <windows.h>

#include <exdisp.h>
#include <mshtml.h>

// Answers every IDispatch and IHTMLElement method with E_NOTIMPL, so a call that a fake did not
// expect comes back as a failed HRESULT instead of a made-up value. QueryInterface, AddRef and
// Release are not defined here, so the class stays abstract until a derived fake supplies them
// together with its own lifetime rule. It holds no state, and no method writes through an output
// pointer. The override keyword makes the compiler reject a signature that differs from the
// platform header; the interface, not the order of these lines, fixes the vtable layout.
class StubHTMLElement : public IHTMLElement {
public:
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *) override { return E_NOTIMPL; }
    // The ITypeInfo pointer is not set, so after this failure the caller has nothing to release.
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    // Names do not resolve to DISPIDs, so late-bound access, as from script, stops here before it
    // reaches Invoke. A fake that is driven by name has to override both methods and use the same
    // DISPIDs in each.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return E_NOTIMPL; }
    // Nothing here forwards to the typed methods below. A fake that overrides get_id, for example,
    // still fails when the same property is asked for through Invoke, and the EXCEPINFO stays
    // unfilled, which leaves the HRESULT as the only answer.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *) override { return E_NOTIMPL; }
    // IHTMLElement
    HRESULT STDMETHODCALLTYPE setAttribute(BSTR, VARIANT, LONG) override { return E_NOTIMPL; }
    // The VARIANT keeps whatever the caller had in it. A caller that clears it afterwards must
    // have run VariantInit first, because this failure does not set it to VT_EMPTY.
    HRESULT STDMETHODCALLTYPE getAttribute(BSTR, LONG, VARIANT *) override { return E_NOTIMPL; }
    // The VARIANT_BOOL stays unset, so the HRESULT has to be checked before it is read.
    HRESULT STDMETHODCALLTYPE removeAttribute(BSTR, LONG, VARIANT_BOOL *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_className(BSTR) override { return E_NOTIMPL; }
    // By COM convention a BSTR handed out belongs to the caller, who frees it with SysFreeString.
    // A fake that overrides a string getter should therefore allocate a fresh BSTR for each call,
    // not return a literal or its own member.
    HRESULT STDMETHODCALLTYPE get_className(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_id(BSTR) override { return E_NOTIMPL; }
    // A value given to put_id is dropped, so reading it back needs a fake that overrides both
    // halves of the pair and keeps the string between them. The same holds for the other put and
    // get pairs.
    HRESULT STDMETHODCALLTYPE get_id(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_tagName(BSTR *) override { return E_NOTIMPL; }
    // A walk up the ancestors ends here with a failure, which is not the same as success with a
    // null parent. A fake for the top of a tree that should end the walk normally has to override
    // this and set the pointer to null itself.
    HRESULT STDMETHODCALLTYPE get_parentElement(IHTMLElement **) override { return E_NOTIMPL; }
    // A fake element that has a style returns an IHTMLStyle from here, with a reference added for
    // the caller, who releases it.
    HRESULT STDMETHODCALLTYPE get_style(IHTMLStyle **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onhelp(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onhelp(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onclick(VARIANT) override { return E_NOTIMPL; }
    // Handlers passed to the event setters are neither kept nor given a reference, so nothing can
    // be read back here or fired later.
    HRESULT STDMETHODCALLTYPE get_onclick(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ondblclick(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ondblclick(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onkeydown(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onkeydown(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onkeyup(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onkeyup(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onkeypress(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onkeypress(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onmouseout(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onmouseout(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onmouseover(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onmouseover(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onmousemove(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onmousemove(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onmousedown(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onmousedown(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onmouseup(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onmouseup(VARIANT *) override { return E_NOTIMPL; }
    // The result is typed as IDispatch, so callers normally go on to QueryInterface for a document
    // interface; a fake's document has to answer that as well.
    HRESULT STDMETHODCALLTYPE get_document(IDispatch **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_title(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_title(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_language(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_language(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onselectstart(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onselectstart(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE scrollIntoView(VARIANT) override { return E_NOTIMPL; }
    // In an override, a true answer is VARIANT_TRUE, which is -1 and not 1; code that compares
    // with VARIANT_TRUE would take 1 for something else.
    HRESULT STDMETHODCALLTYPE contains(IHTMLElement *, VARIANT_BOOL *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_sourceIndex(LONG *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_recordNumber(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_lang(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_lang(BSTR *) override { return E_NOTIMPL; }
    // Offsets are relative to the offset parent. Code that sums them up to the page needs this,
    // get_offsetTop and get_offsetParent overridden together, on each element of the chain.
    HRESULT STDMETHODCALLTYPE get_offsetLeft(LONG *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_offsetTop(LONG *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_offsetWidth(LONG *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_offsetHeight(LONG *) override { return E_NOTIMPL; }
    // Ending an offset walk normally takes success with a null pointer, as for get_parentElement.
    HRESULT STDMETHODCALLTYPE get_offsetParent(IHTMLElement **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_innerHTML(BSTR) override { return E_NOTIMPL; }
    // The four inner and outer text properties are independent here: overriding one does not
    // change what the others answer.
    HRESULT STDMETHODCALLTYPE get_innerHTML(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_innerText(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_innerText(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_outerHTML(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_outerHTML(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_outerText(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_outerText(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE insertAdjacentHTML(BSTR, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE insertAdjacentText(BSTR, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_parentTextEdit(IHTMLElement **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_isTextEdit(VARIANT_BOOL *) override { return E_NOTIMPL; }
    // Does not raise onclick. A test that wants to see a click has to record it in its own
    // override.
    HRESULT STDMETHODCALLTYPE click() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_filters(IHTMLFiltersCollection **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ondragstart(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ondragstart(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE toString(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onbeforeupdate(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onbeforeupdate(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onafterupdate(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onafterupdate(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onerrorupdate(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onerrorupdate(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onrowexit(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onrowexit(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onrowenter(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onrowenter(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ondatasetchanged(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ondatasetchanged(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ondataavailable(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ondataavailable(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_ondatasetcomplete(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ondatasetcomplete(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onfilterchange(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onfilterchange(VARIANT *) override { return E_NOTIMPL; }
    // Collections come back as IDispatch too, so a fake with children has to return an object that
    // also answers QueryInterface for the collection interface.
    HRESULT STDMETHODCALLTYPE get_children(IDispatch **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_all(IDispatch **) override { return E_NOTIMPL; }
};

// Does for IHTMLBodyElement what StubHTMLElement does for IHTMLElement. IHTMLBodyElement extends
// IDispatch directly and not IHTMLElement, so a fake body that must answer both derives from both
// stubs. It then contains two IDispatch bases: one override of AddRef or Release serves both, but
// a cast to IUnknown is ambiguous, and QueryInterface must pick one base and return that same
// pointer for each request for IUnknown.
class StubHTMLBodyElement : public IHTMLBodyElement {
public:
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return E_NOTIMPL; }
    // In a fake derived from both stubs, a single override of Invoke replaces the one in each
    // base.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *) override { return E_NOTIMPL; }
    // IHTMLBodyElement
    HRESULT STDMETHODCALLTYPE put_background(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_background(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_bgProperties(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_bgProperties(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_leftMargin(VARIANT) override { return E_NOTIMPL; }
    // Margins travel as VARIANT, so an override must set the type tag as well as the value.
    HRESULT STDMETHODCALLTYPE get_leftMargin(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_topMargin(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_topMargin(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_rightMargin(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_rightMargin(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_bottomMargin(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_bottomMargin(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_noWrap(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_noWrap(VARIANT_BOOL *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_bgColor(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_bgColor(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_text(VARIANT) override { return E_NOTIMPL; }
    // This is the text colour of the body, not its contents.
    HRESULT STDMETHODCALLTYPE get_text(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_link(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_link(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_vLink(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_vLink(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_aLink(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_aLink(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onload(VARIANT) override { return E_NOTIMPL; }
    // A body fake has to keep the handler and call it itself if a test depends on load events.
    HRESULT STDMETHODCALLTYPE get_onload(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onunload(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onunload(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_scroll(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_scroll(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onselect(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onselect(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_onbeforeunload(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_onbeforeunload(VARIANT *) override { return E_NOTIMPL; }
    // No range object is created, so the caller's pointer is left as it was and must not be
    // released unless it was set before.
    HRESULT STDMETHODCALLTYPE createTextRange(IHTMLTxtRange **) override { return E_NOTIMPL; }
};

