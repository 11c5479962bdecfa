#pragma once

#include "DTradeCtpCompactList.h"

#include <vector>

// The trading window's compact list of fills: one row per trade record of the session, in the order handed over.
class DTradeCtpDealList : public DTradeCtpCompactList {
public:
    explicit DTradeCtpDealList(HWND hOwner) : DTradeCtpCompactList(hOwner) {}

    void SetData(const std::vector<CThostFtdcTradeField>& records);
    const std::vector<CThostFtdcTradeField>& GetData() const { return m_records; }

    int GetItemCount() override;
    CControlUI* CreateItem() override;
    void UpdateItem(CControlUI* pItem, int nIndex) override;

private:
    std::vector<CThostFtdcTradeField> m_records;
};
