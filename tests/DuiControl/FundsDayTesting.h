#pragma once

class CCtpTradeDataMgr;

// A trading day of the funds tests in the trading window's dictionary (cu 5 t a lot, m 10 t, the cu2702C82000
// option 5 t), whose figures the code must keep apart:
//   the account: PreBalance 1,000,000 (yesterday's equity), Balance 1,012,500, PositionProfit 2,500,
//                CloseProfit 2,047, CurrMargin 100,000, FrozenMargin 2,000;
//   raw positions, each with a cost offset:
//     cu2702 long,  earlier days, 2 lots, PositionCost 850,000, offset 1,000, settled at 86000
//     cu2702 short, today,        1 lot,  PositionCost 432,000, offset   500, settled at 86000
//     m2705 short,  earlier days, 3 lots, PositionCost  89,000, offset   300, settled at 2950
//     cu2702C82000 long, today,   2 lots, PositionCost  40,000, offset   200, settled at 4396
//   last prices apart from the settlement prices: cu2702 86100, m2705 2940, cu2702C82000 4400.
// The positions are complete and the account stored, its derived values worked out.
void StoreFundsDay(CCtpTradeDataMgr& manager);
