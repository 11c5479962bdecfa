#include "CCtpTradeDataMgr.h"

#include "CtpErrorText.h"
#include "TextHelpers.h"
#include "TradeMessages.h"

#include <utility>

void CCtpTradeDataMgr::PushRspInfo(int dataId, int code, std::string message) {
    const std::lock_guard lock(m_lockRspInfo);
    RspInfo info;
    info.nDataId = dataId;
    info.nResult = code;
    info.strMessage = GbkToWide(message);
    m_vecRspInfo.push_back(std::move(info));
    PostMessageW(m_hTradeWnd, WM_TRADE_RSP_INFO, 0, 0);
}

void CCtpTradeDataMgr::DispatchCallbacks() {
    std::vector<RspInfo> batch;
    {
        const std::lock_guard lock(m_lockRspInfo);
        batch.swap(m_vecRspInfo);
    }
    // Entries are never erased, so a callback that registers or unregisters leaves the delegate being run in place.
    for (const RspInfo& info : batch) {
        const auto found = m_mapCallbacks.find(info.nDataId);
        if (found != m_mapCallbacks.end()) {
            found->second.Invoke(info);
        }
    }
}

void CCtpTradeDataMgr::RegisterCallback(int dataId, relay::delegate callback) {
    m_mapCallbacks[dataId].Add(callback);
}

void CCtpTradeDataMgr::UnregisterCallback(int dataId, relay::delegate callback) {
    const auto found = m_mapCallbacks.find(dataId);
    if (found != m_mapCallbacks.end()) {
        found->second.Remove(callback);
    }
}

void CCtpTradeDataMgr::SetLastError(int errorId, std::string message) {
    std::string text;
    if (!GetCtpErrorText(errorId, text)) {
        text = std::move(message);
    }
    const std::lock_guard lock(m_lockLastError);
    m_strLastError = std::move(text);
    ++m_nErrorsWaiting;
}

void CCtpTradeDataMgr::GetLastErrorText(std::string& out) {
    const std::lock_guard lock(m_lockLastError);
    out = m_strLastError;
}

void CCtpTradeDataMgr::ShowWaitingErrors(
    const std::function<void(const std::wstring& text, const std::wstring& detail)>& show) {
    if (m_bErrorBoxOpen) {
        return;
    }
    m_bErrorBoxOpen = true;
    for (;;) {
        std::string text;
        int count = 0;
        {
            const std::lock_guard lock(m_lockLastError);
            text = m_strLastError;
            count = std::exchange(m_nErrorsWaiting, 0);
        }
        if (count == 0 || text.empty()) {
            break;
        }
        const CString wide = GbkToWide(text);
        show(wide.GetString(), count > 1 ? L"共" + std::to_wstring(count) + L"条提示，此为最新一条" : std::wstring());
    }
    m_bErrorBoxOpen = false;
}

void CCtpTradeDataMgr::PostTradeError(int errorId, std::string message) {
    SetLastError(errorId, std::move(message));
    PostMessageW(m_hTradeWnd, WM_TRADE_SHOW_ERROR, 0, 0);
}

void CCtpTradeDataMgr::SetServerLatency(int index, double milliseconds) {
    const std::lock_guard lock(m_lockLatency);
    m_mapLatency[index] = milliseconds;
}

double CCtpTradeDataMgr::GetServerLatency(int index) {
    const std::lock_guard lock(m_lockLatency);
    const auto found = m_mapLatency.find(index);
    return found != m_mapLatency.end() ? found->second : -1.0;
}

void CCtpTradeDataMgr::ClearServerLatency() {
    const std::lock_guard lock(m_lockLatency);
    m_mapLatency.clear();
}
