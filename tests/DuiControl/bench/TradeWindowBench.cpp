// Benchmark, not a test: the trading window's once-a-second refresh as the user waits for it (the timer's refresh
// of the window's own query container, market-data subscription and account header, then the quote panel that the
// frame refreshes, and the paint of what they changed) over a session with 1,000 held instruments, all subscribed,
// and 10,000 of today's orders, a quarter of them working (or as many orders and trades as told, with at most 2,500
// orders working unless told: trade_window_bench.exe 100000 100000 for a busy day). The headline: every quote moved
// and an order return since the last pass (a new order, or a fill of an order of the day, by turns), on the positions
// tab and on today's orders; then quotes alone, nothing changed, and where the time goes. Next to each, in
// alternating blocks, a bare loop over the same records. The results go to standard error.
#include "AccountRecord.h"
#include "BenchSession.h"
#include "BenchTiming.h"
#include "DAsset.h"
#include "DHangOrder.h"
#include "DPosition.h"
#include "DQuery.h"
#include "DQueryContainer.h"
#include "DTradeCTP.h"
#include "QuoteRecord.h"
#include "SessionTesting.h"
#include "TradingTesting.h"

#include "CEditCtrlUI.h"
#include "COptionTabUI.h"
#include "CPaintManagerUI.h"
#include "CtpFieldText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kInstruments = 1000;
constexpr int kOrders = 10000;
constexpr int kTrades = 0;
constexpr int kMostWorking = 2500;
constexpr int kBlocks = 20;
constexpr int kPassesPerBlock = 10;
constexpr double kGoalMs = 16.0;

void FillSession(TradingProbe& manager, int orderCount, int tradeCount, int workingCount) {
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
        CThostFtdcDepthMarketDataField quote = QuoteRecord(BenchCode(i), 100.0 + i);
        manager.StoreDepthMarketData(&quote);
    }
    for (int i = 0; i < orderCount; ++i) {
        CThostFtdcOrderField order = {};
        SetFieldText(order.InstrumentID, BenchCode(i % kInstruments));
        SetFieldText(order.OrderRef, std::to_string(i + 1));
        SetFieldText(order.OrderSysID, std::to_string(100000 + i));
        order.Direction = i % 2 == 0 ? '0' : '1';
        order.LimitPrice = 100.0 + i % kInstruments;
        order.VolumeTotalOriginal = 1 + i % 3;
        // The working orders spread evenly over the day, the others traded.
        const bool working = static_cast<long long>(i) * workingCount % orderCount < workingCount;
        order.OrderStatus = working ? '3' : '0';
        order.OrderSubmitStatus = '3';
        manager.StoreOrders(&order, i + 1 == orderCount);
    }
    for (int i = 0; i < tradeCount; ++i) {
        CThostFtdcTradeField trade = {};
        SetFieldText(trade.InstrumentID, BenchCode(i % kInstruments));
        SetFieldText(trade.ExchangeID, "SHFE");
        SetFieldText(trade.TradeID, std::to_string(500000 + i));
        SetFieldText(trade.OrderSysID, std::to_string(100000 + i));
        SetFieldText(trade.TradeTime, "10:15:" + std::to_string(10 + i % 50));
        trade.Direction = i % 2 == 0 ? '0' : '1';
        trade.OffsetFlag = '0';
        trade.Price = 100.0 + i % kInstruments;
        trade.Volume = 1 + i % 3;
        manager.StoreTrades(&trade, i + 1 == tradeCount);
    }
    const CThostFtdcTradingAccountField account = AccountRecord::Bare("000001")
                                                      .Account("9999", "000001")
                                                      .Balance(1000000)
                                                      .Available(987654.32)
                                                      .Margins(12345.68, 0);
    manager.StoreTradingAccount(&account);
    manager.SetSessionReady(true);
}

// What any refresh must at least do: read every position, order and trade once.
double BareLoop(TradingProbe& manager) {
    double sum = 0.0;
    {
        const auto positions = manager.GetInvestorPositions();
        for (const CThostFtdcInvestorPositionField& position : *positions) {
            sum += position.Position * position.SettlementPrice - position.PositionCost;
        }
    }
    {
        const auto orders = manager.GetOrderList();
        for (const CThostFtdcOrderField& order : *orders) {
            sum += order.LimitPrice * order.VolumeTotalOriginal;
        }
    }
    const auto trades = manager.TodayTrades();
    for (const CThostFtdcTradeField& trade : *trades) {
        sum += trade.Price * trade.Volume;
    }
    return sum;
}

// One answer of a query, a call a record, the last call marked.
template <typename Record, typename Store> void StoreAnswer(const std::vector<Record>& records, Store store) {
    if (records.empty()) {
        store(static_cast<const Record*>(nullptr), true);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        store(&records[i], i + 1 == records.size());
    }
}

// Every instrument's last price one tick on, as the front's quotes move between two refreshes.
void MoveQuotes(TradingProbe& manager, int step) {
    for (int i = 0; i < kInstruments; ++i) {
        CThostFtdcDepthMarketDataField quote = QuoteRecord(BenchCode(i), 100.0 + i + (step % 7) * 0.2);
        manager.StoreDepthMarketData(&quote);
    }
}

// The return of an order of the day: by turns a new order (the newest of the day, so the top row) and the fill of
// an order of the answer, as the callback thread stores them between two refreshes.
void ReturnOrder(TradingProbe& manager, const std::vector<CThostFtdcOrderField>& answer, int step) {
    CThostFtdcOrderField order = {};
    if (step % 2 == 0) {
        order = answer[static_cast<size_t>(step) * 7919 % answer.size()];
        order.OrderStatus = '0';
        order.VolumeTraded = order.VolumeTotalOriginal;
        order.VolumeTotal = 0;
    } else {
        SetFieldText(order.InstrumentID, BenchCode(step % kInstruments));
        SetFieldText(order.OrderRef, std::to_string(1000000 + step));
        SetFieldText(order.OrderLocalID, std::to_string(1000000 + step));
        SetFieldText(order.InsertDate, "20261216");
        SetFieldText(order.InsertTime, "15:00:00");
        order.Direction = '0';
        order.LimitPrice = 100.0;
        order.VolumeTotalOriginal = 1;
        order.VolumeTotal = 1;
        order.OrderStatus = '3';
        order.OrderSubmitStatus = '3';
    }
    manager.UpdateOrderFromReturn(order);
}

void ShowTab(CPaintManagerUI* paint, const wchar_t* name) {
    if (auto* tab = static_cast<COptionTabUI*>(paint->FindControl(name)->GetInterface(L"OptionTab"))) {
        tab->Activate();
    }
}

// What the message loop does after the timer's message: paints what the refresh invalidated and hands out what it
// posted.
void DispatchPaint(HWND hwnd) {
    RedrawWindow(hwnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
    }
}

} // namespace

int main(int argc, char** argv) {
    const int orderCount = argc > 1 ? std::atoi(argv[1]) : kOrders;
    const int tradeCount = argc > 2 ? std::atoi(argv[2]) : kTrades;
    const int workingCount = argc > 3 ? std::atoi(argv[3]) : std::min(orderCount / 4, kMostWorking);
    if (orderCount <= 0 || tradeCount < 0 || workingCount < 0 || workingCount > orderCount) {
        std::fputs("usage: trade_window_bench.exe [ORDERS] [TRADES] [WORKING]\n", stderr);
        return 2;
    }
    TradingProbe manager;
    const ScopedInstance instance(manager);
    // A market-data session, as at the trading window: a subscription that goes out is not asked for again.
    RecordingMdApi mdApi;
    CMdHandler mdHandler{&mdApi};
    manager.AttachMdHandler(&mdHandler);
    FillSession(manager, orderCount, tradeCount, workingCount);

    HWND host = OpenBenchHost(L"TradeWindowBenchHost");
    DTradeCTP window(nullptr, host);
    if (!CreateBenchWindow(window, host)) {
        std::fprintf(stderr, "the trading window could not be created\n");
        return 1;
    }
    CPaintManagerUI* paint = window.GetPaintManager();
    auto* container = static_cast<DQueryContainer*>(paint->FindControl(L"query_container"));
    auto* positions = dynamic_cast<DPosition*>(paint->FindControl(L"position"));
    auto* hang = dynamic_cast<DHangOrder*>(paint->FindControl(L"hang_order"));
    auto* funds = dynamic_cast<DAsset*>(paint->FindControl(L"DAsset"));
    auto* orders = dynamic_cast<DQuery*>(paint->FindControl(L"DQueryDRWT"));
    auto* trades = dynamic_cast<DQuery*>(paint->FindControl(L"DQueryDRCJ"));
    if (container == nullptr || positions == nullptr || hang == nullptr || funds == nullptr || orders == nullptr ||
        trades == nullptr) {
        std::fprintf(stderr, "the trading window's query container or its lists are missing\n");
        return 1;
    }
    auto* codeBox = static_cast<CEditCtrlUI*>(paint->FindControl(L"Edt_Title_Search"));
    codeBox->SetText(GbkToWide(BenchCode(kInstruments / 2)), true);
    HWND hwnd = window.GetHWND();
    DispatchPaint(hwnd);

    double sink = 0.0;
    const auto bare = [&] { sink += BareLoop(manager); };
    int step = 0;
    const auto move = [&] { MoveQuotes(manager, ++step); };
    const auto still = [] {};
    const std::vector<CThostFtdcOrderField> orderAnswer = *manager.GetOrderList();
    std::vector<CThostFtdcTradeField> tradeAnswer;
    manager.GetTrades(tradeAnswer);
    const auto moveAndReturn = [&] {
        move();
        ReturnOrder(manager, orderAnswer, step);
    };
    const auto returned = [&] { ReturnOrder(manager, orderAnswer, ++step); };
    // The same answers again, as the front gives them after every order return: the lists have new versions to sort.
    const auto answered = [&] {
        StoreAnswer(orderAnswer, [&](const auto* order, bool last) { manager.StoreOrders(order, last); });
        StoreAnswer(tradeAnswer, [&](const auto* trade, bool last) { manager.StoreTrades(trade, last); });
    };
    const auto refresh = [&] {
        SendMessageW(hwnd, WM_TIMER, DTradeCTP::kRefreshTimer, 0);
        window.RefreshQuotePanel();
        DispatchPaint(hwnd);
    };
    const auto todayLists = [&] {
        orders->OnDataChanged();
        trades->OnDataChanged();
    };
    std::fprintf(stderr,
                 "trading window with %d held instruments, %d orders (%d working) and %d trades, %zu position rows\n",
                 kInstruments, orderCount, workingCount, tradeCount, positions->GetRows().size());
    constexpr const wchar_t* kPositionsTab = L"position_btn";
    constexpr const wchar_t* kOrdersTab = L"drwt_btn";
    const struct {
        const char* name;
        const wchar_t* tab;
        std::function<void()> prepare;
        std::function<void()> pass;
    } cases[] = {
        {"refresh, quotes moved, an order return, painted, positions tab", kPositionsTab, moveAndReturn, refresh},
        {"refresh, quotes moved, an order return, painted, today's orders tab", kOrdersTab, moveAndReturn, refresh},
        {"refresh, quotes moved, painted", kPositionsTab, move, refresh},
        {"refresh, nothing changed, painted", kPositionsTab, still, refresh},
        // Where the time goes.
        {"  DQueryContainer::RefreshAllData", kPositionsTab, moveAndReturn, [&] { container->RefreshAllData(); }},
        {"    DPosition::Refresh", kPositionsTab, move, [&] { positions->Refresh(true); }},
        {"    DHangOrder::RequestRefresh, an order return", kPositionsTab, returned, [&] { hang->RequestRefresh(); }},
        {"    RefreshPositionProfits", kPositionsTab, move, [&] { manager.RefreshPositionProfits(); }},
        {"    RefreshAccountDerived", kPositionsTab, move, [&] { manager.RefreshAccountDerived(); }},
        {"    DAsset::RefreshValues", kPositionsTab, move, [&] { funds->RefreshValues(); }},
        {"    today's lists, nothing changed", kPositionsTab, still, todayLists},
        {"    today's lists after an order return", kPositionsTab, returned, todayLists},
        {"    today's lists after new answers", kPositionsTab, answered, todayLists},
        {"  DTradeCTP::UpdateMarketSubscription", kPositionsTab, still, [&] { window.UpdateMarketSubscription(); }},
        {"  DTradeCTP::RefreshAccountHeader", kPositionsTab, move, [&] { window.RefreshAccountHeader(); }},
        {"  DTradeCTP::RefreshQuotePanel", kPositionsTab, move, [&] { window.RefreshQuotePanel(); }},
        {"  paint of the whole window", kPositionsTab, still,
         [&] {
             InvalidateRect(hwnd, nullptr, FALSE);
             DispatchPaint(hwnd);
         }},
    };
    for (const auto& benchCase : cases) {
        ShowTab(paint, benchCase.tab);
        DispatchPaint(hwnd);
        const BenchFigures figures = CompareInBlocks(kBlocks, kPassesPerBlock, benchCase.prepare, benchCase.pass, bare);
        DispatchPaint(hwnd);
        PrintBenchFigures(benchCase.name, "bare loop over the positions, orders, trades", figures, kGoalMs);
    }
    std::fprintf(stderr, "(sum %g)\n", sink);
    DestroyWindow(hwnd);
    DestroyWindow(host);
    manager.AttachMdHandler(nullptr);
    return 0;
}
