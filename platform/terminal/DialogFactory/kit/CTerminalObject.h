#pragma once

#include <unknwn.h>

// Reference counting and QueryInterface for an object of the factories behind one of the terminal's interfaces I
// (an IUnknown): like the terminal's own objects it answers only IID_IUnknown. The count starts at 1 for the
// creator; the last Release deletes the object.
template <typename I> class CTerminalObject : public I {
public:
    CTerminalObject() = default;
    CTerminalObject(const CTerminalObject&) = delete;
    CTerminalObject& operator=(const CTerminalObject&) = delete;
    virtual ~CTerminalObject() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr || !IsEqualIID(riid, IID_IUnknown)) {
            return E_FAIL;
        }
        AddRef();
        *ppvObject = static_cast<I*>(this);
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

private:
    volatile LONG m_refCount = 1;
};
