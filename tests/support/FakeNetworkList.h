// The system's network list as a test scripts it: registered in the test
// process for CLSID_NetworkListManager while the object lives, it takes
// the listener the offline view advises and tells it what the test says,
// which Wine's own list never does. Lives on the test's stack: its
// reference counts are not what frees it.
#pragma once

#include <windows.h>

#include <netlistmgr.h>
#include <ocidl.h>

class FakeNetworkList : public IConnectionPointContainer, public IConnectionPoint, public IClassFactory {
public:
    FakeNetworkList() {
        ::CoRegisterClassObject(CLSID_NetworkListManager, static_cast<IClassFactory*>(this), CLSCTX_INPROC_SERVER,
                                REGCLS_MULTIPLEUSE, &m_dwRegistration);
    }
    ~FakeNetworkList() {
        if (m_dwRegistration != 0) ::CoRevokeClassObject(m_dwRegistration);
        if (m_pListener != nullptr) m_pListener->Release();
    }
    FakeNetworkList(const FakeNetworkList&) = delete;
    FakeNetworkList& operator=(const FakeNetworkList&) = delete;

    bool IsRegistered() const { return m_dwRegistration != 0; }
    bool HasListener() const { return m_pListener != nullptr; }
    // The system's word of a change, as its list sends it.
    void Tell(NLM_CONNECTIVITY connectivity) {
        if (m_pListener != nullptr) m_pListener->ConnectivityChanged(connectivity);
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr) return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IConnectionPointContainer) {
            *ppv = static_cast<IConnectionPointContainer*>(this);
        } else if (riid == IID_IConnectionPoint) {
            *ppv = static_cast<IConnectionPoint*>(this);
        } else if (riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
        } else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // IClassFactory: every object made is this one.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (outer != nullptr) return CLASS_E_NOAGGREGATION;
        return QueryInterface(riid, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    // IConnectionPointContainer: the one point, for the list's events.
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** ppEnum) override {
        if (ppEnum != nullptr) *ppEnum = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** ppCP) override {
        if (ppCP == nullptr) return E_POINTER;
        *ppCP = riid == IID_INetworkListManagerEvents ? static_cast<IConnectionPoint*>(this) : nullptr;
        return *ppCP != nullptr ? S_OK : CONNECT_E_NOCONNECTION;
    }

    // IConnectionPoint: one listener at a time.
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* pIID) override {
        if (pIID == nullptr) return E_POINTER;
        *pIID = IID_INetworkListManagerEvents;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(IConnectionPointContainer** ppCPC) override {
        if (ppCPC == nullptr) return E_POINTER;
        *ppCPC = this;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override {
        if (sink == nullptr || cookie == nullptr) return E_POINTER;
        if (m_pListener != nullptr) return CONNECT_E_ADVISELIMIT;
        if (FAILED(sink->QueryInterface(IID_INetworkListManagerEvents, reinterpret_cast<void**>(&m_pListener)))) {
            m_pListener = nullptr;
            return CONNECT_E_CANNOTCONNECT;
        }
        *cookie = kCookie;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override {
        if (cookie != kCookie || m_pListener == nullptr) return CONNECT_E_NOCONNECTION;
        m_pListener->Release();
        m_pListener = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** ppEnum) override {
        if (ppEnum != nullptr) *ppEnum = nullptr;
        return E_NOTIMPL;
    }

private:
    static constexpr DWORD kCookie = 1;
    DWORD m_dwRegistration = 0;
    INetworkListManagerEvents* m_pListener = nullptr;
};
