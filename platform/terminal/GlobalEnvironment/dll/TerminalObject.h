#pragma once

#include <windows.h>

// Reference counting for the environment's objects: one interface I, answered as IUnknown (the way every member
// is handed out), destroyed when the last reference goes. The count starts at 1 for the creator.
template <typename I> class TerminalObject : public I {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr) {
            return E_POINTER;
        }
        if (!IsEqualIID(riid, IID_IUnknown)) {
            *ppvObject = nullptr;
            return E_NOINTERFACE;
        }
        this->AddRef();
        *ppvObject = static_cast<IUnknown*>(this);
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refCount)); }
    ULONG STDMETHODCALLTYPE Release() override {
        const LONG count = InterlockedDecrement(&m_refCount);
        if (count == 0) {
            delete this;
        }
        return static_cast<ULONG>(count);
    }

    TerminalObject() = default;
    TerminalObject(const TerminalObject&) = delete;
    TerminalObject& operator=(const TerminalObject&) = delete;
    virtual ~TerminalObject() = default;

private:
    volatile LONG m_refCount = 1;
};
