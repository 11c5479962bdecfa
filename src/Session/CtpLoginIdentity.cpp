#include "CtpLoginIdentity.h"

#include <mutex>

std::atomic<int> g_nRequestID{0};

namespace {

std::mutex g_identityLock;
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
