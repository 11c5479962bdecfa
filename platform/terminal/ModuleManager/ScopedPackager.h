#pragma once

#include "CPackager.h"

// The caller's reference to a box it makes for one hand-over: taken when the box is made, given back when the
// holder goes, on every path. A receiver that keeps the box takes a reference of its own.
template <typename T> class ScopedPackager {
public:
    explicit ScopedPackager(const T& data) : m_box(new CPackager<T>(data)) { m_box->AddRef(); }
    ~ScopedPackager() { m_box->Release(); }
    ScopedPackager(const ScopedPackager&) = delete;
    ScopedPackager& operator=(const ScopedPackager&) = delete;

    CPackager<T>* Get() const { return m_box; }

private:
    CPackager<T>* m_box;
};
