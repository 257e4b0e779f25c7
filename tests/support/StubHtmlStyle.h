// Generated from the platform headers (every method of the interface and of
// the interfaces it extends): the fakes derive from these and implement
// only what the code under test calls.
#pragma once

#include <windows.h>

#include <exdisp.h>
#include <mshtml.h>

// Fails every IDispatch and IHTMLStyle call with E_NOTIMPL, so a fake style overrides just the
// properties its test looks at. The class stays abstract because QueryInterface, AddRef and
// Release are left to the fake. No property is stored: a setter drops its argument and a getter
// leaves the caller's variable alone. Real styles tie many of these properties together, but here
// each method stands by itself, so a fake must override each form of a property that the code
// under test uses. An element fake hands such an object out from get_style.
class StubHTMLStyle : public IHTMLStyle {
public:
    // IDispatch
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *) override { return E_NOTIMPL; }
    // Without type information a caller cannot discover the properties at run time; it has to use
    // the IHTMLStyle vtable.
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
    // A style property set by name from script would fail at this step, since no DISPID is given
    // out.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return E_NOTIMPL; }
    // Overriding put_color or another typed setter does not affect this path. A fake that must
    // serve both kinds of caller has to route Invoke to the typed methods itself.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *) override { return E_NOTIMPL; }
    // IHTMLStyle
    HRESULT STDMETHODCALLTYPE put_fontFamily(BSTR) override { return E_NOTIMPL; }
    // On failure the BSTR pointer is not nulled. A caller that frees it without looking at the
    // HRESULT must have started it at null, which SysFreeString accepts.
    HRESULT STDMETHODCALLTYPE get_fontFamily(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_fontStyle(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_fontStyle(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_fontVariant(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_fontVariant(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_fontWeight(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_fontWeight(BSTR *) override { return E_NOTIMPL; }
    // Properties that can be a number or a string with a unit are passed as VARIANT, and keyword
    // properties such as fontStyle as BSTR. An override that records the value should look at the
    // type tag before it reads the string or number member.
    HRESULT STDMETHODCALLTYPE put_fontSize(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_fontSize(VARIANT *) override { return E_NOTIMPL; }
    // The shorthand does not spread to the single font properties. A fake that records
    // put_fontSize sees nothing when the code under test sets the size through put_font.
    HRESULT STDMETHODCALLTYPE put_font(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_font(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_color(VARIANT) override { return E_NOTIMPL; }
    // A colour may be held as text or as a number, so a fake should return the form that the code
    // under test is meant to handle.
    HRESULT STDMETHODCALLTYPE get_color(VARIANT *) override { return E_NOTIMPL; }
    // The body stub has a put_background with this same signature, but there it sets a background
    // picture, while here it is the shorthand for colour, image and position.
    HRESULT STDMETHODCALLTYPE put_background(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_background(BSTR *) override { return E_NOTIMPL; }
    // A fake that checks the background colour needs put_background overridden too if the code
    // under test may use the shorthand.
    HRESULT STDMETHODCALLTYPE put_backgroundColor(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_backgroundColor(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_backgroundImage(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_backgroundImage(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_backgroundRepeat(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_backgroundRepeat(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_backgroundAttachment(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_backgroundAttachment(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_backgroundPosition(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_backgroundPosition(BSTR *) override { return E_NOTIMPL; }
    // The X and Y parts are VARIANT while the combined backgroundPosition is a BSTR, so an
    // override of one cannot simply pass its argument on to the other.
    HRESULT STDMETHODCALLTYPE put_backgroundPositionX(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_backgroundPositionX(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_backgroundPositionY(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_backgroundPositionY(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_wordSpacing(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_wordSpacing(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_letterSpacing(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_letterSpacing(VARIANT *) override { return E_NOTIMPL; }
    // The decoration can be set as one string or through the flag setters that follow. Neither
    // form reaches the other here, so a fake has to override the form that is used.
    HRESULT STDMETHODCALLTYPE put_textDecoration(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_textDecoration(BSTR *) override { return E_NOTIMPL; }
    // An incoming VARIANT_BOOL is best tested against VARIANT_FALSE: true is -1, and a comparison
    // with 1 would miss it.
    HRESULT STDMETHODCALLTYPE put_textDecorationNone(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_textDecorationNone(VARIANT_BOOL *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_textDecorationUnderline(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_textDecorationUnderline(VARIANT_BOOL *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_textDecorationOverline(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_textDecorationOverline(VARIANT_BOOL *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_textDecorationLineThrough(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_textDecorationLineThrough(VARIANT_BOOL *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_textDecorationBlink(VARIANT_BOOL) override { return E_NOTIMPL; }
    // The flag stays as the caller set it, so an uninitialised variable is still uninitialised
    // after this call.
    HRESULT STDMETHODCALLTYPE get_textDecorationBlink(VARIANT_BOOL *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_verticalAlign(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_verticalAlign(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_textTransform(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_textTransform(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_textAlign(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_textAlign(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_textIndent(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_textIndent(VARIANT *) override { return E_NOTIMPL; }
    // Line height can be a plain factor or a length, and the type or text in the VARIANT tells
    // them apart; a fake that keeps only a number loses the difference.
    HRESULT STDMETHODCALLTYPE put_lineHeight(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_lineHeight(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_marginTop(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_marginTop(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_marginRight(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_marginRight(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_marginBottom(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_marginBottom(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_marginLeft(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_marginLeft(VARIANT *) override { return E_NOTIMPL; }
    // Takes all four sides in one string. A recorded value such as 1px 2px has to be split by the
    // fake if the test asks for the left margin alone, which would be 2px.
    HRESULT STDMETHODCALLTYPE put_margin(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_margin(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_paddingTop(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_paddingTop(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_paddingRight(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_paddingRight(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_paddingBottom(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_paddingBottom(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_paddingLeft(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_paddingLeft(VARIANT *) override { return E_NOTIMPL; }
    // As with margin, the string is not shared out to the four padding setters above.
    HRESULT STDMETHODCALLTYPE put_padding(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_padding(BSTR *) override { return E_NOTIMPL; }
    // Border values can arrive by three routes: this shorthand, one shorthand for each side, or
    // the colour, width and style properties below. A test that expects no border to be set must
    // watch each route the code could take.
    HRESULT STDMETHODCALLTYPE put_border(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_border(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderTop(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderTop(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderRight(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderRight(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderBottom(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderBottom(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderLeft(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderLeft(BSTR *) override { return E_NOTIMPL; }
    // The setter for all sides takes a BSTR because it may list several colours; the setters for
    // one side take a VARIANT.
    HRESULT STDMETHODCALLTYPE put_borderColor(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderColor(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderTopColor(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderTopColor(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderRightColor(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderRightColor(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderBottomColor(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderBottomColor(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderLeftColor(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderLeftColor(VARIANT *) override { return E_NOTIMPL; }
    // The same split holds for widths: a string for all sides, a VARIANT for one.
    HRESULT STDMETHODCALLTYPE put_borderWidth(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderWidth(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderTopWidth(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderTopWidth(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderRightWidth(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderRightWidth(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderBottomWidth(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderBottomWidth(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderLeftWidth(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderLeftWidth(VARIANT *) override { return E_NOTIMPL; }
    // Styles are keywords, so here the setters for single sides take a BSTR as well.
    HRESULT STDMETHODCALLTYPE put_borderStyle(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderStyle(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderTopStyle(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderTopStyle(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderRightStyle(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderRightStyle(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderBottomStyle(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderBottomStyle(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_borderLeftStyle(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_borderLeftStyle(BSTR *) override { return E_NOTIMPL; }
    // Width is also reachable through pixelWidth and posWidth below, which carry the same measure
    // in other types.
    HRESULT STDMETHODCALLTYPE put_width(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_width(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_height(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_height(VARIANT *) override { return E_NOTIMPL; }
    // Named styleFloat because float is a reserved word in C++ and in script.
    HRESULT STDMETHODCALLTYPE put_styleFloat(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_styleFloat(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_clear(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_clear(BSTR *) override { return E_NOTIMPL; }
    // Showing and hiding can go through display or through visibility. An element hidden by
    // visibility keeps its place in the layout, so a fake should record the two apart.
    HRESULT STDMETHODCALLTYPE put_display(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_display(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_visibility(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_visibility(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_listStyleType(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_listStyleType(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_listStylePosition(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_listStylePosition(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_listStyleImage(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_listStyleImage(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_listStyle(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_listStyle(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_whiteSpace(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_whiteSpace(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_top(VARIANT) override { return E_NOTIMPL; }
    // The value normally carries its unit, as in 12px. Code that needs a bare number uses pixelTop
    // or posTop, which a fake has to override separately.
    HRESULT STDMETHODCALLTYPE get_top(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_left(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_left(VARIANT *) override { return E_NOTIMPL; }
    // The interface has a getter but no setter for position, so a fake that needs a certain
    // position has to be built with it.
    HRESULT STDMETHODCALLTYPE get_position(BSTR *) override { return E_NOTIMPL; }
    // The stacking order may be a number or the word auto, hence the VARIANT.
    HRESULT STDMETHODCALLTYPE put_zIndex(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_zIndex(VARIANT *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_overflow(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_overflow(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_pageBreakBefore(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_pageBreakBefore(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_pageBreakAfter(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_pageBreakAfter(BSTR *) override { return E_NOTIMPL; }
    // Stands for the whole inline style in one string. Text set here does not reach the single
    // getters, and earlier calls to the single setters do not show up in get_cssText.
    HRESULT STDMETHODCALLTYPE put_cssText(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_cssText(BSTR *) override { return E_NOTIMPL; }
    // The pixel forms are whole numbers in pixels: a top of 12px is 12 here. A fake with a shared
    // position should keep one number and derive the text form from it, so that the two cannot
    // drift apart.
    HRESULT STDMETHODCALLTYPE put_pixelTop(LONG) override { return E_NOTIMPL; }
    // The LONG is not zeroed on failure, so a layout sum that skips the HRESULT check adds
    // whatever the variable held.
    HRESULT STDMETHODCALLTYPE get_pixelTop(LONG *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_pixelLeft(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_pixelLeft(LONG *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_pixelWidth(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_pixelWidth(LONG *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_pixelHeight(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_pixelHeight(LONG *) override { return E_NOTIMPL; }
    // The pos forms are floats in the unit that the property was given, so 1.5em reads as 1.5 and
    // not as a count of pixels.
    HRESULT STDMETHODCALLTYPE put_posTop(float) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_posTop(float *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_posLeft(float) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_posLeft(float *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_posWidth(float) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_posWidth(float *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_posHeight(float) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_posHeight(float *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_cursor(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_cursor(BSTR *) override { return E_NOTIMPL; }
    // Clip is a string such as rect(0px 10px 10px 0px); an override that needs numbers has to
    // parse it.
    HRESULT STDMETHODCALLTYPE put_clip(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_clip(BSTR *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_filter(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_filter(BSTR *) override { return E_NOTIMPL; }
    // The names and types match setAttribute of IHTMLElement. If one class derived from both
    // stubs, a single override would serve both interfaces and could not tell them apart, so the
    // fake element and the fake style are better kept as two objects.
    HRESULT STDMETHODCALLTYPE setAttribute(BSTR, VARIANT, LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE getAttribute(BSTR, LONG, VARIANT *) override { return E_NOTIMPL; }
    // Takes out one property of the inline style, so a fake that stores values must also drop the
    // one the typed getter returns.
    HRESULT STDMETHODCALLTYPE removeAttribute(BSTR, LONG, VARIANT_BOOL *) override { return E_NOTIMPL; }
    // Hides nothing and converts nothing: the caller's BSTR is left alone.
    HRESULT STDMETHODCALLTYPE toString(BSTR *) override { return E_NOTIMPL; }
};

