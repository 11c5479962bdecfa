#include "CUnknown.h"

#include <cwchar>

CUnknown::~CUnknown() {
    delete[] m_name;
    m_name = nullptr;
}

ULONG STDMETHODCALLTYPE CUnknown::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&m_refCount));
}

ULONG STDMETHODCALLTYPE CUnknown::Release() {
    const LONG count = InterlockedDecrement(&m_refCount);
    if (count == 0) {
        delete this;
    }
    return static_cast<ULONG>(count);
}

const wchar_t* CUnknown::GetName() {
    return m_name;
}

int CUnknown::SetName(const wchar_t* text) {
    const size_t length = wcslen(text);
    auto* copy = new wchar_t[length + 1];
    wmemcpy(copy, text, length + 1);
    delete[] m_name;
    m_name = copy;
    return 1;
}
