#pragma once

#include "DTradeCtpCompactList.h"

#include <vector>

// The trading window's compact list of orders: one row per order of the session's current order list, in its
// order. A double-click on a row asks the window to cancel that order (WM_TRADE_CANCEL_ORDER with the row's index).
class DTradeCtpHangList : public DTradeCtpCompactList {
public:
    explicit DTradeCtpHangList(HWND hOwner) : DTradeCtpCompactList(hOwner) {}

    void DoInit() override;
    void SetData(const std::vector<CThostFtdcOrderField>& records);
    const std::vector<CThostFtdcOrderField>& GetData() const { return m_records; }

    int GetItemCount() override;
    CControlUI* CreateItem() override;
    void UpdateItem(CControlUI* pItem, int nIndex) override;
    void OnItemDoubleClick(int nIndex) override;

    // "全成", "部分成交", "未成交", "撤单" or "废单", "未知", "未触发", "已触发", else empty.
    static CString OrderStatusText(char orderStatus, char orderSubmitStatus);
    // A cancelled order is neutral, whatever its direction; otherwise as DirectionColour.
    static DWORD OrderColourClass(const CThostFtdcOrderField& order);

private:
    std::vector<CThostFtdcOrderField> m_records;
};
