#pragma once

#include <unknwn.h>

// Implements QueryInterface for one interface I: the object answers exactly I's id and no other, not even the id of
// its own class; receivers reach the rest through types both sides share. Reference counting lives in CUnknown.
template <typename I> class CUnknownTmp : public I {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) override {
        if (ppvObject == nullptr || !IsEqualIID(riid, __uuidof(I))) {
            return E_FAIL;
        }
        this->AddRef();
        *ppvObject = static_cast<I*>(this);
        return S_OK;
    }

    virtual ~CUnknownTmp() = default;

    // QueryInterface without the id test.
    virtual HRESULT GetInterface(void** ppvObject) {
        if (ppvObject == nullptr) {
            return E_FAIL;
        }
        this->AddRef();
        *ppvObject = static_cast<I*>(this);
        return S_OK;
    }
};
