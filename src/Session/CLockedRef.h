#pragma once

#include "SlimMutex.h"

#include <mutex>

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
