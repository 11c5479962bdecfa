#pragma once

#include "DListBase.h"
#include "INotifyUI.h"
#include "TodayRowOrder.h"

#include "CtpRecords.h"
#include "RspInfo.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class DTradeOrderEmpty;
struct tagGridEvent;

// Today's orders (mode 1) or today's trades (mode 2), a page of the query container. The rows are the session's own
// lists of the day, read in place under the session's lock, in the order the list gives them; the grid asks for the
// cells it paints. The selected row follows its order (FrontID, SessionID, OrderRef) or trade (exchange, TradeID,
// direction) when the list is sorted or refreshed. From today's orders the user cancels the selected order or every
// working one; a refused cancel is shown by the session, once, not here. UI thread only.
class DQuery : public DListBase, public INotifyUI {
public:
    static constexpr int kOrdersMode = 1;
    static constexpr int kTradesMode = 2;

    // The second argument is the terminal's and has no effect.
    DQuery(int mode, int unused);
    ~DQuery() override;
    DQuery(const DQuery&) = delete;
    DQuery& operator=(const DQuery&) = delete;

    LPCTSTR GetClass() const override;
    void DoInit() override;
    bool GetCellData(tagGridCell* cell) override;
    // Has the session sort its list in place; column 0 sorts by date and time. A negative column is column 0
    // descending.
    bool Sort(int column, bool ascending) override;
    void ApplySkin() override;
    void Notify(TNotifyUI& msg) override;
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

    // Asks the session for the day's orders or trades, then shows what it holds.
    void Requery();
    // The container's refresh, once a second: the orders when their version moved, the trades always.
    void OnDataChanged();
    // The tab was shown: asks once after a start or a reload, else shows what the session holds.
    void OnTabShown();
    // Rows from the session's list, sorted by the current column and direction.
    void RefreshRows();

    // Asks about the order and cancels it when the user agrees; says so when it can no longer be cancelled.
    void CancelOrder(const CThostFtdcOrderField& order);
    // Asks once and cancels every order that could be cancelled when asked; source 0 is a request for the
    // selection. False when there was nothing to cancel.
    bool CancelAllOrders(int source);
    bool ShowContextMenu(int x, int y);
    void OnMenuItem(const CString& text);
    // The history of earlier days: the history tab of the window that shows the list, with its usage event.
    void OpenHistory();
    // Asks the close-and-reverse service which of the user's orders came from its requests (orders list only,
    // while a trading user is logged in).
    void RequestBackHandSelect();

    static CString FormatOrderCell(const CThostFtdcOrderField& order, int column);
    static CString FormatTradeCell(const CThostFtdcTradeField& trade, int column);
    // Both lists ask again after a start or a reload.
    static void ClearLoadedFlags();

    int GetMode() const { return m_nMode; }
    int RowCount() const;
    DTradeOrderEmpty* GetPlaceholder() const { return m_pEmpty; }

private:
    bool IsOrders() const { return m_nMode == kOrdersMode; }
    bool& LoadedFlag() const;
    void RememberSelection();
    void RestoreSelection();
    void SetGridRowCount(int rows);
    void SortRecords(int column, bool ascending);
    void RegisterCallbacks(bool remove);
    void CancelSelected();
    // A copy of the order of a data row; false beyond the list.
    bool OrderOfRow(int row, CThostFtdcOrderField& out) const;
    void OnGridEvent(const tagGridEvent& event);
    void PostGridEvent(LPARAM event);
    void FillHeaderCell(tagGridCell* cell) const;
    bool FillDataCell(tagGridCell* cell);
    HWND Window() const;

    void OnQueryReply(const RspInfo& info);
    void OnPush(const RspInfo& info);
    void OnOrderInsertReply(const RspInfo& info);
    void OnBackHandReply(const RspInfo& info);
    // The link to the history under the rows, from the skin; null when the skin has none.
    CControlUI* HistoryLink() const;

    // The texts the rows are sorted by, made afresh for each pass over the records (TodayRowOrder): a trade's
    // instrument is looked up once per instrument of the pass, not once per trade. The date-time texts, the default
    // sort, are written into the text of the pass; ReadAhead asks for the fields they are made of.
    class OrderSortTexts {
    public:
        const CString& operator()(const CThostFtdcOrderField& order, int column);
        static void ReadAhead(const CThostFtdcOrderField& order, int) { __builtin_prefetch(order.InsertDate); }

    private:
        CString m_text;
    };
    class TradeSortTexts {
    public:
        const CString& operator()(const CThostFtdcTradeField& trade, int column);
        static void ReadAhead(const CThostFtdcTradeField& trade, int) {
            __builtin_prefetch(trade.TradeDate);
            __builtin_prefetch(trade.InstrumentID);
        }

    private:
        struct CodeHash {
            using is_transparent = void;
            std::size_t operator()(std::string_view code) const { return std::hash<std::string_view>{}(code); }
        };
        std::unordered_map<std::string, std::optional<CThostFtdcInstrumentField>, CodeHash, std::equal_to<>>
            m_instruments;
        CString m_text;
    };
    // The hidden sort column's text: date, a blank and time.
    static void DateTimeText(const char (&date)[9], const char (&time)[9], CString& out);
    // A trade's text with its instrument record looked up: null when the session holds none.
    static CString TradeCellText(const CThostFtdcTradeField& trade, const CThostFtdcInstrumentField* record,
                                 int column);

    int m_nMode;
    DTradeOrderEmpty* m_pEmpty = nullptr;
    int m_nAppliedRows = -1;
    int m_nSeenVersion = -1;
    // The session's rows in this list's order, with the selected record: orders or trades, as the mode says.
    TodayRowOrder<CThostFtdcOrderField, OrderSortTexts> m_orderRows;
    TodayRowOrder<CThostFtdcTradeField, TradeSortTexts> m_tradeRows;
    // The row the selection was on when the list last moved: a different row means the user chose.
    int m_nSelectedRow = -1;
    bool m_bCallbacks = false;
};
