#include "FundsDayTesting.h"

#include "AccountRecord.h"
#include "CCtpTradeDataMgr.h"
#include "CtpFieldText.h"
#include "PositionRecord.h"
#include "QuoteRecord.h"
#include "SessionTesting.h"

#include <iterator>

namespace {

struct CostedPosition {
    const char* instrument;
    const char* exchange;
    char direction;
    char date;
    int position;
    double positionCost;
    double costOffset;
    double settlementPrice;
};

} // namespace

void StoreFundsDay(CCtpTradeDataMgr& manager) {
    for (const auto& [code, last] : {std::pair{"cu2702", 86100.0}, {"m2705", 2940.0}, {"cu2702C82000", 4400.0}}) {
        const CThostFtdcDepthMarketDataField quote = QuoteRecord(code, last);
        manager.StoreDepthMarketData(&quote);
    }
    const CostedPosition rows[] = {
        {"cu2702", "SHFE", '2', '2', 2, 850000, 1000, 86000},
        {"cu2702", "SHFE", '3', '1', 1, 432000, 500, 86000},
        {"m2705", "DCE", '3', '2', 3, 89000, 300, 2950},
        {"cu2702C82000", "SHFE", '2', '1', 2, 40000, 200, 4396},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const CostedPosition& row = rows[i];
        const CThostFtdcInvestorPositionField record = PositionRecord()
                                                           .Instrument(row.instrument, row.exchange)
                                                           .Side(row.direction)
                                                           .Date(row.date)
                                                           .Volume(row.position)
                                                           .TodayVolume(row.date == '1' ? row.position : 0)
                                                           .YesterdayVolume(row.date == '1' ? 0 : row.position)
                                                           .Costs(row.positionCost, row.positionCost)
                                                           .CostOffset(row.costOffset)
                                                           .Settlement(row.settlementPrice);
        manager.StorePositions(&record, i + 1 == std::size(rows));
    }
    const CThostFtdcTradingAccountField account = AccountRecord::Bare("000001")
                                                      .Account("9999", "000001")
                                                      .Day("20261216")
                                                      .PreBalance(1000000)
                                                      .Balance(1012500)
                                                      .Profits(2047, 2500)
                                                      .Margins(100000, 2000);
    manager.StoreTradingAccount(&account);
    manager.RefreshAccountDerived();
}
