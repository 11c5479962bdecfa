#pragma once

#include "CThostFtdcTraderSpi.h"

// The callback base of a trader connection; the handler of each connection derives from it.
class CTraderSpi : public CThostFtdcTraderSpi {};
