#pragma once

#include "SlimMutex.h"

#include <mutex>
#include <utility>

// A member of a store handed out together with the store's lock, held for as long as the handle lives. The stores
// hand out const members: hold it only to read or copy, since calling back into the manager while holding it can
// deadlock.
template <class T> class CLockedRef {
public:
    CLockedRef(SlimMutex& lock, T& value) : m_lock(lock), m_pValue(&value) {}

    T& operator*() const { return *m_pValue; }
    T* operator->() const { return m_pValue; }

private:
    std::unique_lock<SlimMutex> m_lock;
    T* m_pValue;
};

// A view of a store's members handed out together with the store's lock, on the same terms as CLockedRef.
template <class View> class CLockedView {
public:
    CLockedView(SlimMutex& lock, View view) : m_lock(lock), m_view(std::move(view)) {}

    const View& operator*() const { return m_view; }
    const View* operator->() const { return &m_view; }

private:
    std::unique_lock<SlimMutex> m_lock;
    View m_view;
};
