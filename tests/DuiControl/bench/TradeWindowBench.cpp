// Benchmark, not a test: the trading window's once-a-second refresh as the user waits for it (the timer's refresh
// of the window's own query container, market-data subscription, account header and compact lists, then the quote
// panel that the frame refreshes, and the paint of what they changed) over a session with 1,000 held instruments,
// all subscribed, and 10,000 of today's orders: once with every quote moved since the last pass, once with nothing
// changed. Next to it, in alternating blocks, a bare loop over the same records. The results go to standard error.
#include "BenchSession.h"
#include "BenchTiming.h"
#include "DAsset.h"
#include "DHangOrder.h"
#include "DPosition.h"
#include "DQuery.h"
#include "DQueryContainer.h"
#include "DTradeCTP.h"
#include "SessionTesting.h"
#include "TradingTesting.h"

#include "CEditCtrlUI.h"
#include "CPaintManagerUI.h"
#include "CtpFieldText.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kInstruments = 1000;
constexpr int kOrders = 10000;
constexpr int kBlocks = 20;
constexpr int kPassesPerBlock = 10;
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

// Every instrument's last price one tick on, as the front's quotes move between two refreshes.
void MoveQuotes(TradingProbe& manager, int step) {
    for (int i = 0; i < kInstruments; ++i) {
        CThostFtdcDepthMarketDataField quote = MakeQuote(BenchCode(i).c_str(), 100.0 + i + (step % 7) * 0.2);
        manager.StoreDepthMarketData(&quote);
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

int main() {
    TradingProbe manager;
    const ScopedInstance instance(manager);
    // A market-data session, as at the trading window: a subscription that goes out is not asked for again.
    RecordingMdApi mdApi;
    CMdHandler mdHandler{&mdApi};
    manager.m_pMdHandler = &mdHandler;
    FillSession(manager);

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
    const auto refresh = [&] {
        SendMessageW(hwnd, WM_TIMER, DTradeCTP::kRefreshTimer, 0);
        window.RefreshQuotePanel();
        DispatchPaint(hwnd);
    };
    std::fprintf(stderr, "trading window with %d held instruments and %d orders, %zu position rows\n", kInstruments,
                 kOrders, positions->GetRows().size());
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> pass;
    } cases[] = {
        {"refresh, quotes moved, painted", move, refresh},
        {"refresh, nothing changed, painted", still, refresh},
        // Where the time goes.
        {"  DQueryContainer::RefreshAllData", move, [&] { container->RefreshAllData(); }},
        {"    DPosition::Refresh", move, [&] { positions->Refresh(true); }},
        {"    DHangOrder::RequestRefresh", still, [&] { hang->RequestRefresh(); }},
        {"    RefreshPositionProfits", move, [&] { manager.RefreshPositionProfits(); }},
        {"    RefreshAccountDerived", move, [&] { manager.RefreshAccountDerived(); }},
        {"    DAsset::RefreshValues", move, [&] { funds->RefreshValues(); }},
        {"    today's lists: OnDataChanged", move,
         [&] {
             orders->OnDataChanged();
             trades->OnDataChanged();
         }},
        {"  DTradeCTP::RefreshCompactLists", move, [&] { window.RefreshCompactLists(); }},
        {"  DTradeCTP::UpdateMarketSubscription", still, [&] { window.UpdateMarketSubscription(); }},
        {"  DTradeCTP::RefreshAccountHeader", move, [&] { window.RefreshAccountHeader(); }},
        {"  DTradeCTP::RefreshQuotePanel", move, [&] { window.RefreshQuotePanel(); }},
        {"  paint of the whole window", still,
         [&] {
             InvalidateRect(hwnd, nullptr, FALSE);
             DispatchPaint(hwnd);
         }},
    };
    for (const auto& benchCase : cases) {
        const BenchFigures figures = CompareInBlocks(kBlocks, kPassesPerBlock, benchCase.prepare, benchCase.pass, bare);
        DispatchPaint(hwnd);
        PrintBenchFigures(benchCase.name, "bare loop over the positions and orders", figures, kGoalMs);
    }
    std::fprintf(stderr, "(sum %g)\n", sink);
    DestroyWindow(hwnd);
    DestroyWindow(host);
    manager.m_pMdHandler = nullptr;
    return 0;
}
