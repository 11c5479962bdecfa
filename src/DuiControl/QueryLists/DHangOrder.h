#pragma once

#include "DListBase.h"
#include "DRExMoxDrwt.h"
#include "INotifyUI.h"
#include "WorkingOrderList.h"

#include "CtpRecords.h"
#include "RspInfo.h"

#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class DTradeOrderEmpty;
struct QuoteStockInfo;
struct tagGridEvent;
namespace OrderConfirm {
struct TradeOrderPriceChangeParam;
}

// The working-orders page of the query container: one row per order still working at the broker, newest first,
// refreshed from the session's working orders. Orders are told apart by FrontID, SessionID and OrderRef (OrderRef
// alone repeats across sessions and restarts): the selected row follows its order across refreshes, and cancels
// name the very orders the user was asked about. UI thread only.
class DHangOrder : public DListBase, public INotifyUI {
public:
    DHangOrder();
    ~DHangOrder() override;
    DHangOrder(const DHangOrder&) = delete;
    DHangOrder& operator=(const DHangOrder&) = delete;

    LPCTSTR GetClass() const override;
    void DoInit() override;
    bool GetCellData(tagGridCell* cell) override;
    void ApplySkin() override;
    void Notify(TNotifyUI& msg) override;
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

    // The container's refresh, once a second.
    void RequestRefresh();
    // Rows from the session's working orders; the focus row stays on its order, or goes when the order went.
    void Refresh();
    // Asks once and cancels every cancellable order of the list as it was when asked. False when there was none.
    bool CancelOrders(bool all);
    bool ShowContextMenu(int x, int y);
    void OnMenuCommand(const CString& text);
    // Tells an open modify-price or chase-price dialog about orders that were partly traded or left the list.
    void NotifyPriceDialogs();
    // Shows one working order in the modify-price (DLG_MODIFY_PRICE) or chase-price (DLG_CHASE_PRICE) dialog.
    // 0 once the dialog has run: newPrice, when given, gets the price the user chose (the typed one, or the
    // counterparty price at the confirmation, on the price decimals), 0 when the user cancelled. -1 on every failure,
    // the dialog closed. Nothing is sent: the caller decides what a new price does.
    int ModifyOrderPrice(int dialogId, const CThostFtdcOrderField& order, double* newPrice = nullptr);
    // The cancel request of a working order of the list (by FrontID, SessionID and OrderRef) whose status still
    // allows cancelling; false otherwise.
    bool BuildCancelRequest(const CThostFtdcOrderField& order, DRExMoxDrwt& request) const;

    CString FormatCellText(const CThostFtdcOrderField& order, int column) const;
    // 0 buy, 1 sell, 2 cancelled (not a rejected insert), 3 any close, 4 otherwise.
    static int OrderColorClass(char direction, char status, char submitStatus, char offsetFlag);
    static bool IsCancellable(const CThostFtdcOrderField& order);
    // An instrument as the order lists name it: its name, or its code when the session does not know it.
    static CString InstrumentNameText(const std::string& instrument);

    const std::vector<CThostFtdcOrderField>& Orders() const { return m_vecOrders; }
    DTradeOrderEmpty* GetPlaceholder() const { return m_pEmpty; }

private:
    using OrderKey = std::tuple<int, int, std::string>;
    // 1 cancellable, 2 marked for cancelling, 3 not cancellable (or being cancelled).
    struct HangOrderEntry {
        OrderKey key;
        int state;
        size_t row; // the order in m_vecOrders
    };

    static OrderKey KeyOf(const CThostFtdcOrderField& order);
    // The display order of orders: newest first by date and time of insertion.
    static std::vector<size_t> RowsNewestFirst(const WorkingOrderList::View& orders);
    // One entry per order key of the rows, sorted by key; made when a cancel asks, not on every refresh.
    std::vector<HangOrderEntry> OrderEntries() const;
    // The first row of the order of that key, or null.
    const CThostFtdcOrderField* FindOrder(const OrderKey& key) const;
    void SetRows();
    void KeepFocusOn(const OrderKey* key);
    void RegisterCallbacks(bool remove);
    void CancelSelected();
    void OnGridEvent(const tagGridEvent& event);
    // The chart of the order's contract; a combination has none and is told so.
    void ShowChart(const CThostFtdcOrderField& order) const;
    bool IsDataRow(int row) const { return row >= 1 && row <= static_cast<int>(m_vecOrders.size()); }
    HWND Window() const;
    // A box with an OK button over the list's window.
    // True when the order's price cannot be changed, checked before the dialog is made: nobody is logged in, or a
    // box said why (a linked stop-loss/take-profit order, a combination order).
    bool RefusesPriceChange(bool chase, const CThostFtdcOrderField& order) const;
    OrderConfirm::TradeOrderPriceChangeParam PriceChangeParam(const CThostFtdcOrderField& order,
                                                              const QuoteStockInfo& quote) const;
    // The price the user chose in a dialog that ended with OK; 0 when there is none.
    static double ChosenPrice(bool chase, const CThostFtdcOrderField& order, const CString& typed, int decimals);

    void OnOrdersQueried(const RspInfo& info);
    void OnOrderPushed(const RspInfo& info);
    void OnTradePushed(const RspInfo& info);

    // Orders a confirmed cancel-all has sent cancels for, until the next refresh reads their statuses again.
    std::set<OrderKey> m_setCancelling;
    std::vector<int> m_vecCompareModes;
    std::vector<CThostFtdcOrderField> m_vecOrders;
    // The session's order version the rows were read at.
    int m_nSeenOrdersVersion = -1;
    DTradeOrderEmpty* m_pEmpty = nullptr;
    bool m_bCallbacks = false;
    // The order a price dialog of this list shows while it runs: only its changes are told to the dialog, which
    // knows the order by OrderRef alone.
    std::optional<OrderKey> m_priceDialogOrder;
};
