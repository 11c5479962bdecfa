#pragma once

#include "CPositionListSetData.h"
#include "DListBase.h"
#include "INotifyUI.h"
#include "ITradePageResponse.h"
#include "LoggedInAccount.h"
#include "MoxCCHZCXRes_FT30014.h"
#include "OrderKind.h"
#include "RspInfo.h"

#include <set>
#include <string>
#include <vector>

class DSimTradeEmpty;
struct tagMenuQuoteListParam;
struct tagGridEvent;

namespace FUTURES {
struct BackHandSave;
}

// The remind check before a close-and-reverse; this terminal has no reminders, so it always lets the order go.
class DRemindStrongBase {
public:
    bool CheckRemind(HWND, const char*) const { return true; }
};

// The settings column that follows the configured columns of the positions list.
inline constexpr int POSITION_SETTINGS_COLUMN_ID = 100;

// The positions tab of the query container: one row per aggregated position of the session, the configured
// columns, a total row, sorting and column dragging; the row choice makes the position the trading window's
// selected one. From here the user closes (all, a half, a third), reverses, and opens the menus and panels.
class DPosition : public DListBase, public DRemindStrongBase, public INotifyUI, public ITradePageResponse {
public:
    DPosition();
    ~DPosition() override;

    void DoInit() override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    bool GetCellData(tagGridCell* cell) override;
    void ApplySkin() override;
    bool Sort(int column, bool ascending) override;
    LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    void Notify(TNotifyUI& msg) override;
    void ClearTradePageResponse() override { ClearSelection(); }
    bool IsTradePageResponseActive() override { return false; }

    // --- The list ---

    // Takes a fresh copy of the session's positions; rebuild also sets the grid's rows and header anew.
    void Refresh(bool rebuild);
    // The container's once-a-second refresh: Refresh(true), unless nothing the list shows has changed since.
    void RefreshIfChanged();
    void ApplyColumns(bool firstLoad);
    CString FormatCellText(const FUTURES::MoxCCHZCXRes_FT30014& record, int columnId) const;
    FUTURES::MoxCCHZCXRes_FT30014 CopySelectedPosition();
    void ClearSelection();

    // --- Closing ---

    // 1 when an order went out (or an option was sent to its own page), 0 otherwise.
    int SendCloseOrder(FUTURES::MoxCCHZCXRes_FT30014 record, int quantityKind, int priceKind);
    // The price of a close by kind text ("对手价", "最新价", "排队价", "市价", or a limit price) on a side (0/3 buy,
    // 1/2 sell); 0 and the text unchanged when there is no quote.
    double GetClosePrice(const CString& instrumentId, const CString& kindText, CString& priceText, OrderKind kind);
    int CloseFocusedPosition(int quantityKind);
    void CloseByMenu(const CString& itemText);
    // The price word of a menu item such as "平仓,>,对手价" under the given head ("平仓,>" or "反手,>").
    static CString MenuPriceWord(const CString& itemText, const wchar_t* head);

    // --- Close and reverse ---

    int Backhand(FUTURES::MoxCCHZCXRes_FT30014 record, int priceKind);
    // Told when the session logged in for another account while a reverse was asked for; nothing was sent.
    static const wchar_t kBackhandAccountChanged[];
    int ConfirmBackhand(const CString& name, const CString& code, char posiDirection, const CString& priceText,
                        int priceKind, int volume);
    CString EstimateMargin(const CString& code, int volume);
    void BackhandByMenu(const CString& itemText);
    int BackhandSelected();

    // --- Menus and further actions ---

    bool ShowContextMenu(int x, int y);
    bool ShowListSettingsMenu(int x, int y);
    // The entries of the row menu (rowMenu) or of the header menu, at a screen point.
    tagMenuQuoteListParam MakeMenuParam(int x, int y, bool rowMenu);
    void OnMenuItem(CString text, int);
    void OpenStopLossPanel();
    void ViewQuote();

    // The text of a close price kind (0 and 4 "对手价", 1 "最新价", 2 "排队价", 3 "市价").
    static CString ClosePriceKindText(int kind);
    // The text of a reverse price kind (0 "对手价", 1 "排队价", 2 "市价", 3 "超价", 4 "最新价").
    static CString ReversePriceKindText(int kind);
    // The parameter of the quote page: code, market and who asked, with the code escaped for XML.
    static CString QuotePageParams(const CString& code, int market);

    const std::vector<FUTURES::MoxCCHZCXRes_FT30014>& GetRows() const { return m_rows; }
    const std::vector<TRADE_POSTION_LIST_COL_ITEM>& GetColumns() const { return m_columns; }
    const FUTURES::MoxCCHZCXRes_FT30014& GetSelectedPosition() const { return m_selected; }
    DSimTradeEmpty* GetPlaceholder() const { return m_pPlaceholder; }

private:
    void OnOrderInsertReply(const RspInfo& reply);
    void OnPositionsReply(const RspInfo& reply);
    void OnOrderPush(const RspInfo& reply);
    void OnTradePush(const RspInfo& reply);
    void OnBackhandSaveReply(const RspInfo& reply);
    void RegisterCallbacks(bool remove);

    void ApplyColours();
    void OnGridEvent(const tagGridEvent& event);
    void ChooseRow(int row, int code);
    void OnHeaderEvent(int col, int code);
    void MoveColumn(int from, int to);
    void OnPositionAction(int action);
    void OnCloseSelected(int amount);
    bool HasFocusedPosition() const;
    // The selection is of the account logged in when its row was chosen; after another account's login nothing is
    // selected.
    void ForgetSelectionOfAnotherAccount();
    // False, with the user told, for an entry of the row menu chosen after another account logged in.
    bool MenuKeepsItsAccount(const CString& itemText) const;
    int ColumnId(int col) const;
    bool IsFirmTrade() const { return m_sParentCtrl == L"frimbargain"; }

    void FillHeaderCell(tagGridCell* cell, int columnId) const;
    void FillDataCell(tagGridCell* cell, const FUTURES::MoxCCHZCXRes_FT30014& record, int columnId) const;
    void FillTotalCell(tagGridCell* cell, int columnId) const;

    HWND Window() const;
    bool IsOptionRecord(const FUTURES::MoxCCHZCXRes_FT30014& record) const;
    bool ShowMenu(int dialogId, int x, int y, bool rowMenu);

    // What the rows and the total row are made from: the positions, the account figures they show or divide by, and
    // whether the dictionary (names, kinds) was in.
    struct ShownSource {
        std::vector<FUTURES::MoxCCHZCXRes_FT30014> positions;
        double dynamicEquity = 0.0;
        double currMargin = 0.0;
        double futuresMarketValue = 0.0;
        bool contractsLoaded = false;

        bool operator==(const ShownSource&) const = default;
    };
    static ShownSource ReadSource();
    void Show(ShownSource source, bool rebuild);

    ShownSource m_shown;
    std::vector<FUTURES::MoxCCHZCXRes_FT30014> m_rows;
    FUTURES::MoxCCHZCXRes_FT30014 m_selected;
    LoggedInAccount m_selectionAccount;
    std::vector<TRADE_POSTION_LIST_COL_ITEM> m_columns;
    std::vector<int> m_compareModes;
    CString m_sParentCtrl;
    DSimTradeEmpty* m_pPlaceholder = nullptr;
    int m_nOrderRequestId = 0;
    // The list's reverses whose outcome the service has not told yet: several may be under way at once, and each
    // one's outcome is told.
    std::set<int> m_backhandRequests;
    // While a request is handed to the back-hand service: it answers refusals before it returns the number.
    bool m_bBackhandRequesting = false;
    bool m_bBackhandAnswered = false;
};
