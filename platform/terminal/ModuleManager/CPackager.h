#pragma once

#include "CUnknown.h"

// The reference-counted box in which a caller hands one record to a component it does not own (a dialog's
// SetParam, a popup menu, the global environment). The box owns its copy of the record; the receiver keeps the
// box alive with AddRef/Release and reaches the record through the box type that both sides share.
template <typename T> class CPackager : public CUnknown {
public:
    CPackager() = default;
    explicit CPackager(const T& data) { m_data = data; }

    T& GetData() { return m_data; }
    const T& GetData() const { return m_data; }

    // The box behind a receiver's IUnknown, or null when the object is no box of T. QueryInterface answers only
    // IID_IUnknown, so the type is told by the box's own class.
    static CPackager* FromUnknown(IUnknown* unknown) { return dynamic_cast<CPackager*>(unknown); }

private:
    T m_data{};
};
