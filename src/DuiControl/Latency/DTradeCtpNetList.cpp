#include "DTradeCtpNetList.h"

#include "CCtpTradeDataMgr.h"
#include "CHorizontalLayoutUI.h"
#include "CLabelUI.h"
#include "CPaintManagerUI.h"
#include "TerminalDialogs.h"
#include "ColorConfig.h"
#include "HttpPing.h"
#include "LatencyRound.h"
#include "TextHelpers.h"

#include <cmath>
#include <system_error>
#include <thread>

namespace {

CLabelUI* NewLabel(const wchar_t* name, int width) {
    auto* label = new CLabelUI;
    label->SetName(name);
    label->SetFixedWidth(TerminalScale(width));
    label->SetAttribute(L"textcolor", L"0xFF6A707A");
    label->SetAttribute(L"align", L"left");
    label->SetAttribute(L"dpi_font", L"11");
    return label;
}

CDuiString TimeText(double milliseconds) {
    // A front that took the whole time-out or longer reads as the worst there is.
    if (milliseconds >= 1000.0) {
        return CDuiString(L"9999");
    }
    return CDuiString((std::to_wstring(static_cast<int>(milliseconds)) + L"ms").c_str());
}

} // namespace

bool DTradeCtpNetList::IsTime(double stored) {
    return stored >= 0.0 && std::isfinite(stored);
}

int DTradeCtpNetList::GetItemCount() {
    return static_cast<int>(m_rowNames.size());
}

CControlUI* DTradeCtpNetList::CreateItem() {
    auto* row = new CHorizontalLayoutUI;
    row->SetFixedHeight(TerminalScale(34));
    row->SetAttribute(L"bordersize", L"0,0,0,1");
    row->SetAttribute(L"menu", L"true");
    row->SetAttribute(L"event", L"true");
    CLabelUI* name = NewLabel(L"item_label_name", 215);
    name->SetAttribute(L"dpi_textpadding", L"15, 0, 0, 0");
    row->Add(name);
    row->Add(NewLabel(L"item_label_state", 100));
    return row;
}

void DTradeCtpNetList::DoInit() {
    CTradeServerManager::GetInstance()->GetTcpServerList(SERVER_LIST_TRADE, m_servers);
    for (int i = 0; i < static_cast<int>(m_servers.size()); ++i) {
        const std::wstring& name = m_servers[static_cast<size_t>(i)].name;
        if (m_serversByName.find(name) == m_serversByName.end()) {
            m_bestByRow[static_cast<int>(m_rowNames.size())] = i;
            m_rowNames.push_back(name);
        }
        m_serversByName[name].push_back(i);
        m_probeIndexes.push_back(i);
        m_serverNames[i] = name;
    }
    RestartNetProbes();
    DListEx::DoInit();
}

void DTradeCtpNetList::RestartNetProbes() {
    m_bChoosing = true;
    m_chosenName.clear();
    const unsigned round = LatencyRound::Begin();
    for (const int index : m_probeIndexes) {
        try {
            std::thread(NetProbeThread, round, index).detach();
        } catch (const std::system_error&) {
            // Without its probe the front still gets a result, so that the choice can be made.
            LatencyRound::Store(round, index, kUnreachable);
        }
    }
}

void DTradeCtpNetList::NetProbeThread(unsigned round, int index) {
    std::vector<SERVER_HOST_INFO> servers;
    CTradeServerManager::GetInstance()->GetTcpServerList(SERVER_LIST_TRADE, servers);
    if (index < 0 || index >= static_cast<int>(servers.size())) {
        // The list changed under the test: that front is gone, and the choice must not wait for it.
        LatencyRound::Store(round, index, kUnreachable);
        return;
    }
    const SERVER_HOST_INFO& server = servers[static_cast<size_t>(index)];
    const std::optional<double> time = MeasureConnectTime(WideToGbk(server.host), server.port);
    LatencyRound::Store(round, index, time.has_value() ? *time : kUnreachable);
}

void DTradeCtpNetList::UpdateItem(CControlUI* pItem, int nIndex) {
    CPaintManagerUI* manager = GetManager();
    auto* nameLabel = manager != nullptr ? manager->FindSubControlByName(pItem, L"item_label_name") : nullptr;
    auto* stateLabel = manager != nullptr ? manager->FindSubControlByName(pItem, L"item_label_state") : nullptr;
    if (nameLabel == nullptr || stateLabel == nullptr || nIndex < 0 || nIndex >= GetItemCount()) {
        return;
    }
    const std::wstring& rowName = m_rowNames[static_cast<size_t>(nIndex)];
    const auto servers = m_serversByName.find(rowName);
    if (servers == m_serversByName.end()) {
        return;
    }
    nameLabel->SetText(m_serverNames[servers->second.front()].c_str());
    const RowMeasure measure = MeasureRow(nIndex);
    stateLabel->SetText(measure.best >= 0 ? TimeText(measure.time) : CDuiString(measure.allFailed ? L"连接失败" : L""));
    if (m_bChoosing) {
        ChooseWhenMeasured();
    }
    ColourRow(pItem, rowName == m_chosenName);
}

DTradeCtpNetList::RowMeasure DTradeCtpNetList::MeasureRow(int nIndex) {
    CCtpTradeDataMgr* store = CCtpTradeDataMgr::GetInstance();
    RowMeasure measure;
    for (const int index : m_serversByName[m_rowNames[static_cast<size_t>(nIndex)]]) {
        const double stored = store->GetServerLatency(index);
        if (IsTime(stored) && (measure.best < 0 || stored < measure.time)) {
            measure.best = index;
            measure.time = stored;
        }
        measure.allFailed = measure.allFailed && stored == kUnreachable;
    }
    m_bestByRow[nIndex] = measure.best;
    return measure;
}

void DTradeCtpNetList::ColourRow(CControlUI* pItem, bool chosen) {
    struct RowColours {
        DWORD background;
        DWORD chosen;
        DWORD hot;
        DWORD border;
    };
    static constexpr RowColours kWhite{0xFFFFFFFF, 0xFFE6ECF6, 0xFFF0F3F9, 0xFFDCE3EB};
    static constexpr RowColours kDark{0xFF1F1F1F, 0xFF2A303A, 0xFF262A30, 0xFF333333};
    // Read at every redraw: the rows follow a skin change without being made again.
    const RowColours& colours = ColorConfig::GetInstance()->GetClientSkinColor() == 2 ? kWhite : kDark;
    pItem->SetBkColor(chosen ? colours.chosen : colours.background);
    pItem->SetBorderColor(colours.border);
    pItem->SetHotBkColor(chosen ? colours.chosen : colours.hot);
}

void DTradeCtpNetList::ShowChosenRow() {
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* row = GetItemAt(i);
        const int index = GetIndexOfItem(row);
        if (index >= 0) {
            ColourRow(row, m_rowNames[static_cast<size_t>(index)] == m_chosenName);
        }
    }
}

int DTradeCtpNetList::FastestFront(bool withMini) const {
    CCtpTradeDataMgr* store = CCtpTradeDataMgr::GetInstance();
    int fastest = -1;
    double fastestTime = 0.0;
    for (int index = 0; index < static_cast<int>(m_servers.size()); ++index) {
        const double stored = store->GetServerLatency(index);
        const bool mini = m_servers[static_cast<size_t>(index)].name.find(L"mini") != std::wstring::npos;
        if (IsTime(stored) && (withMini || !mini) && (fastest < 0 || stored < fastestTime)) {
            fastest = index;
            fastestTime = stored;
        }
    }
    return fastest;
}

void DTradeCtpNetList::ChooseWhenMeasured() {
    CCtpTradeDataMgr* store = CCtpTradeDataMgr::GetInstance();
    for (int index = 0; index < static_cast<int>(m_servers.size()); ++index) {
        if (store->GetServerLatency(index) < 0.0) {
            return;
        }
    }
    int winner = FastestFront(false);
    if (winner < 0) {
        winner = FastestFront(true);
    }
    m_chosenName = winner >= 0 ? m_servers[static_cast<size_t>(winner)].name : std::wstring();
    m_bChoosing = false;
    // Rows filled earlier in this redraw were measured and coloured before there was a choice; a confirmation
    // before the next redraw must see every row's final best.
    for (int row = 0; row < GetItemCount(); ++row) {
        MeasureRow(row);
    }
    ShowChosenRow();
}

void DTradeCtpNetList::OnItemClick(int nIndex) {
    if (!m_bChoosing && nIndex >= 0 && nIndex < GetItemCount()) {
        m_chosenName = m_rowNames[static_cast<size_t>(nIndex)];
        ShowChosenRow();
    }
    DListEx::OnItemClick(nIndex);
}

int DTradeCtpNetList::SelectedServerIndex() const {
    if (m_rowNames.empty()) {
        return -1;
    }
    int row = 0;
    for (int i = 0; i < static_cast<int>(m_rowNames.size()); ++i) {
        if (m_rowNames[static_cast<size_t>(i)] == m_chosenName) {
            row = i;
            break;
        }
    }
    const auto best = m_bestByRow.find(row);
    return best != m_bestByRow.end() ? best->second : -1;
}
