/*
 * Numbers the measurement rounds under one lock, so that clearing with counting up, and checking
 * with storing, each happen as one step between threads.
 */
#include "LatencyRound.h"

#include "CCtpTradeDataMgr.h"

#include <mutex>

namespace {

std::mutex g_roundLock;
unsigned g_round = 0;

} // namespace

unsigned LatencyRound::Begin() {
    const std::lock_guard lock(g_roundLock);
    CCtpTradeDataMgr::GetInstance()->ClearServerLatency();
    return ++g_round;
}

void LatencyRound::Store(unsigned round, int index, double milliseconds) {
    const std::lock_guard lock(g_roundLock);
    if (round == g_round) {
        CCtpTradeDataMgr::GetInstance()->SetServerLatency(index, milliseconds);
    }
}
