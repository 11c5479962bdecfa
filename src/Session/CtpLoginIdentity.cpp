/*
 * One lock guards the process-wide identity: Get copies it out whole, and Update holds the lock
 * throughout the caller's change, so no reader sees half of it.
 */
#include "CtpLoginIdentity.h"

#include "SlimMutex.h"

#include <mutex>

std::atomic<int> g_nRequestID{0};

namespace {

SlimMutex g_identityLock;
CtpLoginIdentity g_identity;

} // namespace

CtpLoginIdentity CtpLoginIdentity::Get() {
    const std::lock_guard lock(g_identityLock);
    return g_identity;
}

void CtpLoginIdentity::Update(const std::function<void(CtpLoginIdentity&)>& change) {
    const std::lock_guard lock(g_identityLock);
    change(g_identity);
}
