#pragma once

#include "DTradeCtpCompactList.h"
#include "LoggedInAccount.h"
#include "OrderKind.h"

#include <memory>
#include <vector>

class IDuiMenu;

// The trading window's compact list of positions: one row per raw CTP position record handed over, in that order.
// A click selects the row and asks the window to load its contract (WM_TRADE_SELECT_POSITION); a right-click opens
// the terminal's popup menu, whose "平仓,>" entries close the position at the chosen price word through the order
// confirmation.
class DTradeCtpPositionList : public DTradeCtpCompactList {
public:
    explicit DTradeCtpPositionList(HWND hOwner);
    ~DTradeCtpPositionList() override;

    void DoInit() override;
    void SetData(const std::vector<CThostFtdcInvestorPositionField>& records);
    const std::vector<CThostFtdcInvestorPositionField>& GetData() const { return m_records; }
    int GetSelectedRow() const { return m_nSelected; }

    int GetItemCount() override;
    CControlUI* CreateItem() override;
    void UpdateItem(CControlUI* pItem, int nIndex) override;
    void OnItemClick(int nIndex) override;
    void OnItemRightClick(int nIndex) override;

    // The chosen menu entry, "平仓,>" "," and the price word; refused with the user told when another account has
    // logged in since the menu was opened.
    void OnCloseMenuCommand(const CString& text);
    // The price of the word for the kind from the code's quote, with its text "%.2f(word)"; any other word is a
    // limit price, "word(限价)". Without a quote 0, and the text is left as it was.
    double GetQuickClosePrice(const CString& code, const CString& priceType, CString& priceText, OrderKind kind);
    // Confirms and sends the close; nothing without a volume or a real price, and the user is told why.
    void QuickClosePosition(const CString& code, const CString& priceType, const CString& volumeText, OrderKind kind);

    // The floating profit of the position at the last price: positive when it gains, for either side.
    static double FloatingProfit(const CThostFtdcInvestorPositionField& position, double lastPrice, int volumeMultiple);
    // Position less the lots frozen by closing orders, never below 0.
    static int ClosableVolume(const CThostFtdcInvestorPositionField& position);

private:
    void FillRow(CControlUI* pItem, const CThostFtdcInvestorPositionField& position,
                 const CThostFtdcInstrumentField& instrument);

    std::vector<CThostFtdcInvestorPositionField> m_records;
    int m_nSelected = -1;
    // The record the menu was opened on: its command closes that position, wherever the refreshes moved it.
    CThostFtdcInvestorPositionField m_menuRecord{};
    // The account logged in when the menu was opened: another investor's rows may hold the same position.
    LoggedInAccount m_menuAccount;
    IDuiMenu* m_pMenu = nullptr;
    // The menu reports after it has closed; a list already gone is not called.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
