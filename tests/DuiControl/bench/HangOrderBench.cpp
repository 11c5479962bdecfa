// Benchmark, not a test: the working-orders list of the trading window with 10,000 working orders. Two operations,
// each painted to the screen as the user sees it: a full refresh (the once-a-second rebuild from the session's
// working orders) and a scroll of one page. Next to them a bare loop over the same records, run in alternating
// blocks in the same process; the results go to standard error.
#include "BenchSession.h"
#include "BenchTiming.h"
#include "DHangOrder.h"
#include "DTradeCTP.h"
#include "SessionTesting.h"
#include "TradingTesting.h"

#include "CPaintManagerUI.h"
#include "CtpFieldText.h"
#include "DGridCtrl.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kInstruments = 200;
constexpr int kOrders = 10000;
constexpr int kBlocks = 40;
constexpr int kPassesPerBlock = 10;
constexpr double kGoalMs = 16.0;

void FillSession(TradingProbe& manager) {
    LoadBenchContracts(manager, kInstruments);
    for (int i = 0; i < kOrders; ++i) {
        CThostFtdcOrderField order = {};
        SetFieldText(order.BrokerID, "9999");
        SetFieldText(order.InvestorID, "000001");
        SetFieldText(order.InstrumentID, BenchCode(i % kInstruments));
        SetFieldText(order.ExchangeID, "SHFE");
        // Two sessions of the day, with the same references.
        order.FrontID = 1;
        order.SessionID = i % 2 == 0 ? 10 : 20;
        SetFieldText(order.OrderRef, std::to_string(i / 2 + 1));
        SetFieldText(order.OrderSysID, std::to_string(100000 + i));
        SetFieldText(order.InsertDate, "20261216");
        char time[16];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", 9 + i / 3600 % 6, i / 60 % 60, i % 60);
        SetFieldText(order.InsertTime, time);
        order.Direction = i % 2 == 0 ? '0' : '1';
        order.CombOffsetFlag[0] = i % 3 == 0 ? '1' : '0';
        order.LimitPrice = 100.0 + i % kInstruments;
        order.VolumeTotalOriginal = 1 + i % 3;
        order.VolumeTotal = order.VolumeTotalOriginal;
        order.OrderStatus = i % 4 == 0 ? '1' : '3';
        order.OrderSubmitStatus = '3';
        manager.StoreOrders(&order, i + 1 == kOrders);
    }
    manager.SetSessionReady(true);
}

// What any refresh must at least do: read every working order once.
double BareLoop(TradingProbe& manager) {
    double sum = 0.0;
    const auto orders = manager.WorkingOrders();
    for (const CThostFtdcOrderField& order : *orders) {
        sum += order.LimitPrice * order.VolumeTotal;
    }
    return sum;
}

BenchFigures Compare(const std::function<void()>& subject, const std::function<void()>& bare) {
    return CompareInBlocks(
        kBlocks, kPassesPerBlock, [] {}, subject, bare);
}

void Print(const char* name, const BenchFigures& figures) {
    PrintBenchFigures(name, "bare loop over the same orders", figures, kGoalMs);
}

} // namespace

int main() {
    TradingProbe manager;
    const ScopedInstance instance(manager);
    FillSession(manager);

    // The window as it opens: the working-orders pane shows a few rows (a taller window shows the compact lists).
    HWND host = OpenBenchHost(L"HangOrderBenchHost");
    DTradeCTP window(nullptr, host);
    auto* list = CreateBenchWindow(window, host)
                     ? static_cast<DHangOrder*>(window.GetPaintManager()->FindControl(L"hang_order"))
                     : nullptr;
    if (list == nullptr) {
        std::fprintf(stderr, "the trading window or its working-orders list could not be created\n");
        return 1;
    }
    HWND hwnd = window.GetHWND();
    list->Refresh();
    UpdateWindow(hwnd);
    DGridCtrl* grid = list->GetGrid();
    const GridCellRange page = grid->GetVisibleRange();
    std::fprintf(stderr, "%zu working orders, %d rows on a page of the list\n", list->Orders().size(),
                 page.maxRow - page.minRow + 1);

    double sink = 0.0;
    const auto bare = [&] { sink += BareLoop(manager); };
    const BenchFigures refresh = Compare(
        [&] {
            list->Refresh();
            UpdateWindow(hwnd);
        },
        bare);
    bool down = true;
    const BenchFigures scroll = Compare(
        [&] {
            // Down a page and back at the end, so that every pass moves a whole page.
            const int before = grid->GetScrollPos().cy;
            down ? grid->PageDown() : grid->PageUp();
            if (grid->GetScrollPos().cy == before) {
                down = !down;
                down ? grid->PageDown() : grid->PageUp();
            }
            UpdateWindow(hwnd);
        },
        bare);
    const BenchFigures repaint = Compare(
        [&] {
            grid->Invalidate();
            UpdateWindow(hwnd);
        },
        bare);
    Print("full refresh, painted", refresh);
    Print("scroll of one page, painted", scroll);
    Print("  of which the repaint alone", repaint);
    std::fprintf(stderr, "(sum %g)\n", sink);
    DestroyWindow(hwnd);
    DestroyWindow(host);
    return 0;
}
