#pragma once

#include "CTradeServerManager.h"
#include "DListEx.h"

#include <limits>
#include <map>
#include <string>
#include <vector>

// The rows of the server latency test: one per server name of the terminal's trade fronts, with the best time of
// the fronts that carry it. DoInit starts one probe thread per front; every redraw (InvalidateList) shows what the
// trade-data manager's latency store holds by then. Once every front has its result the fastest front that
// answered is chosen (a name with "mini" only when no other front answered); from then on a click on a row
// chooses that row.
class DTradeCtpNetList : public DListEx {
public:
    // What the store holds for a front the probe could not reach: no time at all.
    static constexpr double kUnreachable = std::numeric_limits<double>::infinity();

    int GetItemCount() override;
    CControlUI* CreateItem() override;
    void UpdateItem(CControlUI* pItem, int nIndex) override;
    void OnItemClick(int nIndex) override;
    void DoInit() override;

    // The best measured front of the chosen row, of row 0 while none is chosen; -1 when that row has none or there
    // are no rows.
    int SelectedServerIndex() const;
    // A new measurement of every front; what the probes of an earlier one find out later is dropped.
    void RestartNetProbes();

    const std::wstring& GetChosenName() const { return m_chosenName; }
    bool IsChoosing() const { return m_bChoosing; }

private:
    static void NetProbeThread(unsigned round, int index);
    static bool IsTime(double stored);
    void ChooseWhenMeasured();
    struct RowMeasure {
        int best = -1;
        double time = 0.0;
        bool allFailed = true;
    };
    // The row's fastest measured front, kept as its best by row.
    RowMeasure MeasureRow(int nIndex);
    static void ColourRow(CControlUI* pItem, bool chosen);
    void ShowChosenRow();
    int FastestFront(bool withMini) const;

    std::vector<SERVER_HOST_INFO> m_servers;
    std::vector<std::wstring> m_rowNames;
    std::map<std::wstring, std::vector<int>> m_serversByName;
    std::map<int, std::wstring> m_serverNames;
    std::map<int, int> m_bestByRow;
    std::vector<int> m_probeIndexes;
    std::wstring m_chosenName;
    bool m_bChoosing = true;
};
