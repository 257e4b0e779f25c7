// A scripted HTML document for the browser fakes: a document with an
// optional body (with an optional style) and an optional window whose
// event carries a script error. Each records what it is told in a CallLog
// and counts its references; the test owns the objects.
#pragma once

#include <windows.h>

#include <mshtmhst.h>

#include <map>
#include <string>

#include "tests/support/CallLog.h"
#include "tests/support/StubHtmlDocument.h"
#include "tests/support/StubHtmlElement.h"
#include "tests/support/StubHtmlStyle.h"

// References counted, never owned: a fake outlives the code under test, and
// the count tells whether that code gave back everything it took.
class FakeReferences {
public:
    ULONG Add() { return static_cast<ULONG>(++m_nCount); }
    ULONG Drop() { return static_cast<ULONG>(--m_nCount); }
    long Count() const { return m_nCount; }

private:
    long m_nCount = 0;
};

class FakeStyle : public StubHTMLStyle {
public:
    explicit FakeStyle(CallLog& log) : m_log(log) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return m_references.Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_references.Drop(); }
    HRESULT STDMETHODCALLTYPE put_overflow(BSTR v) override;
    HRESULT STDMETHODCALLTYPE put_border(BSTR v) override;
    HRESULT STDMETHODCALLTYPE put_borderStyle(BSTR v) override;
    long References() const { return m_references.Count(); }

private:
    CallLog& m_log;
    FakeReferences m_references;
};

class FakeBody : public StubHTMLElement, public StubHTMLBodyElement {
public:
    FakeBody(CallLog& log, FakeStyle* pStyle) : m_log(log), m_pStyle(pStyle) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return m_references.Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_references.Drop(); }
    HRESULT STDMETHODCALLTYPE get_style(IHTMLStyle** p) override;
    HRESULT STDMETHODCALLTYPE put_scroll(BSTR v) override;
    long References() const { return m_references.Count(); }

private:
    CallLog& m_log;
    FakeStyle* m_pStyle;
    FakeReferences m_references;
};

// The window event of a script error: named properties read through
// IDispatch, as the browser's event object offers them.
class FakeEvent : public StubHTMLEventObj {
public:
    explicit FakeEvent(CallLog& log) : m_log(log) {}
    ~FakeEvent();
    void SetProperty(const std::wstring& name, long value);
    void SetProperty(const std::wstring& name, int value) { SetProperty(name, static_cast<long>(value)); }
    void SetProperty(const std::wstring& name, const wchar_t* text);
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return m_references.Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_references.Drop(); }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags,
                                     DISPPARAMS* pDispParams, VARIANT* pVarResult, EXCEPINFO* pExcepInfo,
                                     UINT* puArgErr) override;
    long References() const { return m_references.Count(); }

private:
    CallLog& m_log;
    std::map<std::wstring, VARIANT> m_properties;
    FakeReferences m_references;
};

class FakeWindow : public StubHTMLWindow2 {
public:
    explicit FakeWindow(FakeEvent* pEvent) : m_pEvent(pEvent) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return m_references.Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_references.Drop(); }
    HRESULT STDMETHODCALLTYPE get_event(IHTMLEventObj** p) override;
    long References() const { return m_references.Count(); }

private:
    FakeEvent* m_pEvent;
    FakeReferences m_references;
};

class FakeDocument : public StubHTMLDocument2, public ICustomDoc {
public:
    FakeDocument(CallLog& log, FakeBody* pBody, FakeWindow* pWindow) : m_log(log), m_pBody(pBody), m_pWindow(pWindow) {}
    ~FakeDocument() { DropUIHandler(); }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return m_references.Add(); }
    ULONG STDMETHODCALLTYPE Release() override { return m_references.Drop(); }
    HRESULT STDMETHODCALLTYPE get_body(IHTMLElement** p) override;
    HRESULT STDMETHODCALLTYPE get_parentWindow(IHTMLWindow2** p) override;
    HRESULT STDMETHODCALLTYPE SetUIHandler(IDocHostUIHandler* pUIHandler) override;

    IDocHostUIHandler* UIHandler() const { return m_pUIHandler; }
    // What a real document does when it goes away: it lets its host go.
    void DropUIHandler();
    long References() const { return m_references.Count(); }

private:
    CallLog& m_log;
    FakeBody* m_pBody;
    FakeWindow* m_pWindow;
    IDocHostUIHandler* m_pUIHandler = nullptr;
    FakeReferences m_references;
};
