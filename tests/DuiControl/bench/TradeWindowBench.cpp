// Benchmark, not a test: one pass of the trading window's once-a-second refresh (the timer's query-container
// refresh, market-data subscription and account header, then the quote panel that the frame refreshes) over a
// session with 1,000 held instruments, all subscribed, and 10,000 of today's orders; next to it a bare loop over
// the same records. The results go to standard error.
#include "BenchSession.h"
#include "DQueryContainer.h"
#include "DTradeCTP.h"
#include "SessionTesting.h"
#include "TradingTesting.h"

#include "CEditCtrlUI.h"
#include "CPaintManagerUI.h"
#include "CtpFieldText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kInstruments = 1000;
constexpr int kOrders = 10000;
constexpr int kPasses = 200;
constexpr double kGoalMs = 16.0;

void FillSession(TradingProbe& manager) {
    LoadBenchContracts(manager, kInstruments);
    for (int i = 0; i < kInstruments; ++i) {
        CThostFtdcInvestorPositionField position = {};
        SetFieldText(position.InstrumentID, BenchCode(i));
        SetFieldText(position.ExchangeID, "SHFE");
        SetFieldText(position.BrokerID, "9999");
        SetFieldText(position.InvestorID, "000001");
        position.PosiDirection = i % 2 == 0 ? '2' : '3';
        position.PositionDate = '1';
        position.HedgeFlag = '1';
        position.Position = 2 + i % 5;
        position.TodayPosition = position.Position;
        position.PositionCost = 1000.0 * position.Position * (100 + i);
        position.SettlementPrice = 100.0 + i;
        manager.StorePositions(&position, i + 1 == kInstruments);
        CThostFtdcDepthMarketDataField quote = MakeQuote(BenchCode(i).c_str(), 100.0 + i);
        manager.StoreDepthMarketData(&quote);
    }
    for (int i = 0; i < kOrders; ++i) {
        CThostFtdcOrderField order = {};
        SetFieldText(order.InstrumentID, BenchCode(i % kInstruments));
        SetFieldText(order.OrderRef, std::to_string(i + 1));
        SetFieldText(order.OrderSysID, std::to_string(100000 + i));
        order.Direction = i % 2 == 0 ? '0' : '1';
        order.LimitPrice = 100.0 + i % kInstruments;
        order.VolumeTotalOriginal = 1 + i % 3;
        order.OrderStatus = i % 4 == 0 ? '3' : '0';
        order.OrderSubmitStatus = '3';
        manager.StoreOrders(&order, i + 1 == kOrders);
    }
    CThostFtdcTradingAccountField account = {};
    SetFieldText(account.AccountID, "000001");
    SetFieldText(account.BrokerID, "9999");
    account.Balance = 1000000;
    account.Available = 987654.32;
    account.CurrMargin = 12345.68;
    manager.StoreTradingAccount(&account);
    manager.SetSessionReady(true);
}

struct Timing {
    double medianMs;
    double maxMs;
};

template <class Pass> Timing Measure(Pass pass) {
    pass();
    std::vector<double> ms;
    for (int i = 0; i < kPasses; ++i) {
        const auto start = Clock::now();
        pass();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.back()};
}

// What any refresh must at least do: read every position and order once.
double BareLoop(TradingProbe& manager) {
    double sum = 0.0;
    {
        const auto positions = manager.GetInvestorPositions();
        for (const CThostFtdcInvestorPositionField& position : *positions) {
            sum += position.Position * position.SettlementPrice - position.PositionCost;
        }
    }
    const auto orders = manager.GetOrderList();
    for (const CThostFtdcOrderField& order : *orders) {
        sum += order.LimitPrice * order.VolumeTotalOriginal;
    }
    return sum;
}

} // namespace

int main() {
    TradingProbe manager;
    const ScopedInstance instance(manager);
    FillSession(manager);

    HWND host = OpenBenchHost(L"TradeWindowBenchHost");
    DTradeCTP window(nullptr, host);
    if (!CreateBenchWindow(window, host)) {
        std::fprintf(stderr, "the trading window could not be created\n");
        return 1;
    }
    auto* codeBox = static_cast<CEditCtrlUI*>(window.GetPaintManager()->FindControl(L"Edt_Title_Search"));
    codeBox->SetText(GbkToWide(BenchCode(kInstruments / 2)), true);

    const Timing refresh = Measure([&] {
        SendMessageW(window.GetHWND(), WM_TIMER, DTradeCTP::kRefreshTimer, 0);
        window.RefreshQuotePanel();
    });
    double sink = 0.0;
    const Timing bare = Measure([&] { sink += BareLoop(manager); });
    std::fprintf(stderr,
                 "trading window refresh with %d held instruments and %d orders: median %.3f ms, max %.3f ms "
                 "(goal %.0f ms a pass: %s)\n",
                 kInstruments, kOrders, refresh.medianMs, refresh.maxMs, kGoalMs,
                 refresh.maxMs <= kGoalMs ? "met" : "missed");
    std::fprintf(stderr, "bare loop over the same positions and orders: median %.3f ms, max %.3f ms (sum %g)\n",
                 bare.medianMs, bare.maxMs, sink);
    // Where the time goes.
    DQueryContainer container;
    const struct {
        const char* name;
        Timing timing;
    } parts[] = {
        {"DQueryContainer::RefreshAllData", Measure([&] { container.RefreshAllData(); })},
        {"DTradeCTP::UpdateMarketSubscription", Measure([&] { window.UpdateMarketSubscription(); })},
        {"DTradeCTP::RefreshAccountHeader", Measure([&] { window.RefreshAccountHeader(); })},
        {"DTradeCTP::RefreshQuotePanel", Measure([&] { window.RefreshQuotePanel(); })},
    };
    for (const auto& part : parts) {
        std::fprintf(stderr, "  %-38s median %.3f ms, max %.3f ms\n", part.name, part.timing.medianMs,
                     part.timing.maxMs);
    }
    DestroyWindow(window.GetHWND());
    DestroyWindow(host);
    return 0;
}
