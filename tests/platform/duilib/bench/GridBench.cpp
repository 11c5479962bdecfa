// Benchmark, not a test: a grid of 10,000 working orders in the trading window's lower pane, as the lists drive it
// once a second — a full refresh (row count, row heights, scroll bars, visible range and a repaint through the
// window) — and a scroll by one page with its repaint, against a bare drawing of the same work: the cells the grid
// shows formatted and drawn as text into a bitmap of the grid's size and copied to the window, in alternating
// blocks. Results go to standard error.

#include "BenchTiming.h"
#include "CPaintManagerUI.h"
#include "CScrollBarUI.h"
#include "CVerticalLayoutUI.h"
#include "DGridCtrl.h"
#include "WindowImplBase.h"

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr int kOrders = 10000;
constexpr int kColumns = 7;
constexpr int kBlocks = 20;
constexpr int kPassesPerBlock = 5;
constexpr double kGoalMs = 16.0;

struct Order {
    char instrument[31];
    char direction;
    char offset;
    double price;
    int volume;
    int remaining;
    char time[9];
};

std::vector<Order> MakeOrders() {
    std::vector<Order> orders(kOrders);
    for (int i = 0; i < kOrders; ++i) {
        Order& o = orders[static_cast<size_t>(i)];
        std::snprintf(o.instrument, sizeof o.instrument, "%s%d",
                      i % 3 == 0   ? "rb"
                      : i % 3 == 1 ? "ag"
                                   : "IF",
                      2401 + i % 12);
        o.direction = i % 2 == 0 ? '0' : '1';
        o.offset = i % 5 == 0 ? '1' : '0';
        o.price = 3500.0 + (i % 400) * 0.5;
        o.volume = 1 + i % 20;
        o.remaining = o.volume - i % 3;
        std::snprintf(o.time, sizeof o.time, "%02d:%02d:%02d", 9 + i / 3600 % 6, i / 60 % 60, i % 60);
    }
    return orders;
}

// The text of one cell, as a list formats it when the grid asks.
void FormatCell(const Order& o, int col, wchar_t* text, size_t size) {
    switch (col) {
    case 0:
    case 1:
        std::swprintf(text, size, L"%hs", o.instrument);
        break;
    case 2:
        std::swprintf(text, size, L"%ls%ls", o.direction == '0' ? L"买" : L"卖", o.offset == '0' ? L"开" : L"平");
        break;
    case 3:
        std::swprintf(text, size, L"%.2f", o.price);
        break;
    case 4:
        std::swprintf(text, size, L"%d", o.volume);
        break;
    case 5:
        std::swprintf(text, size, L"%d", o.remaining);
        break;
    default:
        std::swprintf(text, size, L"%hs", o.time);
        break;
    }
}

struct Model {
    std::vector<Order> orders;
    int asked = 0;
};

bool CellData(tagGridCell* cell, void* context) {
    auto* model = static_cast<Model*>(context);
    ++model->asked;
    static const wchar_t* const titles[kColumns] = {L"合约名称", L"合约代码", L"开平",    L"委托价",
                                                    L"委托量",   L"可撤",     L"委托时间"};
    cell->format |= DT_VCENTER | DT_SINGLELINE | (cell->col >= 3 ? DT_RIGHT : DT_LEFT);
    cell->margin = 8;
    if (cell->row == 0) {
        cell->text = titles[cell->col];
        return true;
    }
    const size_t index = static_cast<size_t>(cell->row - 1);
    if (index >= model->orders.size()) {
        return false;
    }
    wchar_t text[64];
    FormatCell(model->orders[index], cell->col, text, 64);
    cell->text = text;
    cell->textColor = model->orders[index].direction == '0' ? RGB(255, 50, 50) : RGB(0, 230, 0);
    return true;
}

class BenchWindow : public WindowImplBase {
protected:
    LPCTSTR GetWindowClassName() const override { return L"GridBenchWindow"; }
    CDuiString GetSkinFile() override {
        return CDuiString(L"<Window size=\"1180,305\"><VerticalLayout name=\"host\" bkcolor=\"0xFF191919\"/></Window>");
    }
    void OnFinalMessage(HWND) override {}
};

// The yardstick: the visible cells formatted and drawn as plain text into a bitmap, which goes to the window.
void DrawCellsBare(HWND hwnd, const Model& model, const GridCellRange& range, int firstRecord) {
    RECT client{};
    ::GetClientRect(hwnd, &client);
    const HDC window = ::GetDC(hwnd);
    const HDC memory = ::CreateCompatibleDC(window);
    const HBITMAP bitmap = ::CreateCompatibleBitmap(window, client.right, client.bottom);
    const HGDIOBJ previous = ::SelectObject(memory, bitmap);
    ::PatBlt(memory, 0, 0, client.right, client.bottom, WHITENESS);
    wchar_t text[64];
    for (int row = range.minRow; row <= range.maxRow; ++row) {
        const size_t index = static_cast<size_t>(firstRecord + row - range.minRow) % model.orders.size();
        for (int col = 0; col < kColumns; ++col) {
            FormatCell(model.orders[index], col, text, 64);
            RECT cell{col * 150, (row - range.minRow) * 23, (col + 1) * 150, (row - range.minRow + 1) * 23};
            ::DrawTextW(memory, text, -1, &cell, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        }
    }
    ::BitBlt(window, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, previous);
    ::DeleteObject(bitmap);
    ::DeleteDC(memory);
    ::ReleaseDC(hwnd, window);
}

} // namespace

int main() {
    Model model{MakeOrders(), 0};
    BenchWindow window;
    if (window.Create(nullptr, L"Grid bench", WS_POPUP | WS_VISIBLE, 0, 0, 0, 0, 0) == nullptr) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    CPaintManagerUI* pm = window.GetPaintManager();
    auto* host = static_cast<CVerticalLayoutUI*>(pm->FindControl(L"host"));
    auto* grid = new DGridCtrl(0, 0, 0, 0);
    grid->SetManager(pm, host, false);
    grid->Create(RECT{0, 0, 500, 300}, window.GetHWND(), 0, 0x50010020, 1, SB_BOTH);
    grid->GetVerticalScrollBar()->ApplyAttributeList(L"width=\"12\" showbutton1=\"false\" showbutton2=\"false\"");
    host->Add(grid);
    grid->SetVirtualMode(TRUE);
    grid->SetListMode(TRUE);
    grid->SetGridLines(GRID_LINES_BOTH);
    grid->SetCellDataCallback(&CellData, &model);
    grid->SetColumnCount(kColumns);
    for (int col = 0; col < kColumns; ++col) {
        grid->SetColumnWidth(col, 150);
    }
    pm->UpdateLayout();

    const HWND hwnd = window.GetHWND();
    auto repaint = [hwnd] { ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); };
    auto refresh = [&] {
        grid->SetRowCount(kOrders + 1);
        grid->SetFixedRowCount(1);
        for (int row = 0; row <= kOrders; ++row) {
            grid->SetRowHeight(row, 23);
        }
        grid->ResetScrollBars(FALSE, TRUE);
        grid->CalcVisibleRange();
        repaint();
    };
    refresh();
    model.asked = 0;
    refresh();
    const int askedPerRefresh = model.asked;
    const GridCellRange visible = grid->GetVisibleRange();
    int firstRecord = 0;
    const auto bare = [&] { DrawCellsBare(hwnd, model, visible, firstRecord++); };
    const BenchFigures full = CompareInBlocks(
        kBlocks, kPassesPerBlock, [] {}, refresh, bare);
    const BenchFigures page = CompareInBlocks(
        kBlocks, kPassesPerBlock, [] {},
        [&] {
            if (grid->GetVerticalScrollBar()->GetScrollPos() >= grid->GetVerticalScrollBar()->GetScrollRange()) {
                grid->SetScrollPos(SIZE{0, 0});
            }
            grid->PageDown();
            repaint();
        },
        bare);

    std::fprintf(stderr, "grid of %d orders, %d columns, %d cells asked per refresh, rows %d-%d shown\n", kOrders,
                 kColumns, askedPerRefresh, visible.minRow, visible.maxRow);
    const char* yardstick = "the same cells drawn bare";
    PrintBenchFigures("full refresh (rows, heights, scroll bars, repaint)", yardstick, full, kGoalMs);
    PrintBenchFigures("one page down with its repaint", yardstick, page, kGoalMs);
    ::DestroyWindow(hwnd);
    return 0;
}
