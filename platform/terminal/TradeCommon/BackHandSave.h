#pragma once

#include <cstddef>

namespace FUTURES {

// A close-and-reverse request of the terminal's back-hand service. Texts are GBK; fields the caller does not set
// stay zero.
struct BackHandSave {
    char abLeading[48] = {};    // the service's own
    char szCode[32] = {};       // CTP code of the contract
    char szUser[32] = {};       // the trade user's identifier
    char abReserved1[16] = {};  // the service's own
    char szInstrument[32] = {}; // the position's InstrumentID
    int nAvailable1 = 0;        // closable today
    int nAvailable2 = 0;        // closable of earlier days
    int nOverTicks = 0;
    int nBasePrice = 0;
    int nPriceKind = 0; // 0 counterparty, 1 queue, 2 limit, 3 over price, 4 last
    float fPrice = 0.0f;
    int nLong = 0; // 1: the position being reversed is long
    int nOne = 1;
    char szText[64] = {};
    char szName[64] = {};
};

static_assert(offsetof(BackHandSave, szInstrument) == 128);
static_assert(sizeof(BackHandSave) == 320);

} // namespace FUTURES
