#pragma once

#include "CUnknownTmp.h"

// The terminal's reference-counted base: a count that starts at 0 and an optional name. The virtual table is the
// contract with the terminal's components, in this order: QueryInterface, AddRef, Release, the destructor,
// GetInterface, GetName, SetName.
class CUnknown : public CUnknownTmp<IUnknown> {
public:
    CUnknown() = default;
    CUnknown(const CUnknown&) = delete;
    CUnknown& operator=(const CUnknown&) = delete;
    ~CUnknown() override;

    ULONG STDMETHODCALLTYPE AddRef() override;
    // Destroys the object when the count goes from 1 to 0.
    ULONG STDMETHODCALLTYPE Release() override;

    // Null until SetName.
    virtual const wchar_t* GetName();
    // Keeps a copy of text (non-null, terminated); returns 1.
    virtual int SetName(const wchar_t* text);

private:
    volatile LONG m_refCount = 0;
    wchar_t* m_name = nullptr;
};
