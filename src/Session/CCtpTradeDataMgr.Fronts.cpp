#include "CCtpTradeDataMgr.h"

#include "CMdHandler.h"
#include "CTradeHandler.h"
#include "CTradeServerManager.h"
#include "ConfigCopyHelper.h"
#include "TextHelpers.h"
#include "ThreadStack.h"

#include <future>
#include <random>
#include <thread>

namespace {

const wchar_t kServerSelectSection[] = L"Config";
const wchar_t kServerSelectKey[] = L"Index";

CString ServerSelectFile() {
    return ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L".\\config\\CtpServerSelect.ini";
}

std::string FlowPath() {
    return WideToGbk((ConfigCopyHelper::GetInstance()->GetModuleDir(false) + L"\\flow\\").GetString());
}

std::vector<SERVER_HOST_INFO> ServerList(int type) {
    std::vector<SERVER_HOST_INFO> list;
    CTradeServerManager::GetInstance()->GetTcpServerList(type, list);
    return list;
}

std::string FrontAddress(const SERVER_HOST_INFO& server) {
    CString address;
    address.Format(L"tcp://%s:%d", server.host.c_str(), server.port);
    return WideToGbk(address.GetString());
}

// Starts the thread that waits in join() and then runs done(), and returns once that thread is about to wait, so
// that a release right after the connect does not find the API without its waiter.
template <class Join, class Done> void StartJoinThread(Join join, Done done) {
    std::promise<void> started;
    std::future<void> waiting = started.get_future();
    std::thread([join, done, started = std::move(started)]() mutable {
        ReleaseUnusedThreadStack();
        started.set_value();
        join();
        done();
    }).detach();
    waiting.wait();
}

} // namespace

int CCtpTradeDataMgr::GetServerIndex() {
    const std::lock_guard lock(m_lockServerIndex);
    if (m_nServerIndex >= 0) {
        return m_nServerIndex;
    }
    wchar_t text[100] = {};
    GetPrivateProfileStringW(kServerSelectSection, kServerSelectKey, L"", text, 100, ServerSelectFile().GetString());
    m_nServerIndex = text[0] != L'\0' ? _wtoi(text) : PickDefaultFront();
    return m_nServerIndex;
}

int CCtpTradeDataMgr::PickDefaultFront() {
    std::vector<int> positions;
    const std::vector<SERVER_HOST_INFO> fronts = ServerList(SERVER_LIST_TRADE);
    for (size_t i = 0; i < fronts.size(); ++i) {
        if (fronts[i].name == L"KorvCTP-全网") {
            positions.push_back(static_cast<int>(i));
        }
    }
    std::random_device seed;
    std::mt19937 generator(seed());
    const int draw = std::uniform_int_distribution<int>(0, 100)(generator);
    return positions.empty() ? 0 : positions[static_cast<size_t>(draw) % positions.size()];
}

bool CCtpTradeDataMgr::SelectServer(unsigned index) {
    const std::vector<SERVER_HOST_INFO> trade = ServerList(SERVER_LIST_TRADE);
    if (index >= trade.size()) {
        return false;
    }
    m_strTradeFront = FrontAddress(trade[index]);
    {
        const std::lock_guard lock(m_lockServerIndex);
        m_nServerIndex = static_cast<int>(index);
    }
    const std::vector<SERVER_HOST_INFO> market = ServerList(SERVER_LIST_MARKET);
    if (!market.empty()) {
        m_strMdFront = FrontAddress(market[index < market.size() ? index : 0]);
    }
    CString text;
    text.Format(L"%d", static_cast<int>(index));
    WritePrivateProfileStringW(kServerSelectSection, kServerSelectKey, text.GetString(),
                               ServerSelectFile().GetString());
    return true;
}

std::string CCtpTradeDataMgr::BuildFrontAddress(int listType, int index) const {
    const std::vector<SERVER_HOST_INFO> list = ServerList(listType);
    if (list.empty()) {
        return {};
    }
    const bool inRange = index >= 0 && static_cast<size_t>(index) < list.size();
    return FrontAddress(list[inRange ? static_cast<size_t>(index) : 0]);
}

CThostFtdcMdApi* CCtpTradeDataMgr::ConnectMd() {
    if (m_strMdFront.empty()) {
        m_strMdFront = BuildFrontAddress(SERVER_LIST_MARKET, GetServerIndex());
    }
    if (m_strMdFront.empty()) {
        return nullptr;
    }
    ReleaseMdApi();
    CThostFtdcMdApi* pApi = CThostFtdcMdApi::CreateFtdcMdApi(FlowPath().c_str(), false, false);
    if (pApi == nullptr) {
        return nullptr;
    }
    auto* pHandler = new CMdHandler(pApi);
    AttachMdHandler(pHandler);
    pApi->RegisterSpi(pHandler);
    pApi->RegisterFront(m_strMdFront.data());
    pApi->Init();
    StartJoinThread([pApi] { pApi->Join(); }, [pHandler] { delete pHandler; });
    return pApi;
}

void CCtpTradeDataMgr::ConnectTrade() {
    if (m_strTradeFront.empty()) {
        m_strTradeFront = BuildFrontAddress(SERVER_LIST_TRADE, GetServerIndex());
    }
    if (m_strTradeFront.empty()) {
        return;
    }
    // Only one trader session may act on the model: the one still held goes first.
    ReleaseTraderApi();
    auto* pApi = new CTraderApi();
    if (pApi->CreateApi(FlowPath().c_str()) == nullptr) {
        delete pApi;
        return;
    }
    auto* pHandler = new CTradeHandler("KVW 1.0.0", pApi);
    AttachTradeHandler(pHandler);
    pApi->RegisterSpi(pHandler);
    pApi->SubscribePrivateTopic(THOST_TERT_QUICK);
    pApi->SubscribePublicTopic(THOST_TERT_QUICK);
    pApi->RegisterFront(m_strTradeFront.data());
    pApi->Init();
    // Join returns once the library object is released and its callbacks have stopped; only then may the handler
    // and the wrapper go.
    StartJoinThread([pApi] { pApi->Join(); },
                    [pApi, pHandler] {
                        delete pHandler;
                        delete pApi;
                    });
}

void CCtpTradeDataMgr::ReleaseMdApi() {
    if (m_pMdHandler == nullptr) {
        return;
    }
    CThostFtdcMdApi* pApi = m_pMdHandler->GetApi();
    m_pMdHandler = nullptr;
    pApi->Release();
}

void CCtpTradeDataMgr::ReleaseTraderApi() {
    if (m_pTradeHandler == nullptr) {
        return;
    }
    CTraderApi* pApi = m_pTradeHandler->GetApi();
    m_pTradeHandler = nullptr;
    pApi->Release();
}

void CCtpTradeDataMgr::AttachMdHandler(CMdHandler* pHandler) {
    m_pMdHandler = pHandler;
}

void CCtpTradeDataMgr::AttachTradeHandler(CTradeHandler* pHandler) {
    m_pTradeHandler = pHandler;
}

CThostFtdcMdApi* CCtpTradeDataMgr::GetMdApi() const {
    return m_pMdHandler != nullptr ? m_pMdHandler->GetApi() : nullptr;
}

CTraderApi* CCtpTradeDataMgr::GetTraderApi() const {
    return m_pTradeHandler != nullptr ? m_pTradeHandler->GetApi() : nullptr;
}

void CCtpTradeDataMgr::SetTradeWindow(HWND hWnd) {
    m_hTradeWnd = hWnd;
}

void CCtpTradeDataMgr::SetLogonWindow(HWND hWnd) {
    m_hLogonWnd = hWnd;
}

std::string CCtpTradeDataMgr::GetConfigValue(const std::string& section, const std::string& key) const {
    if (section == "config" && key == "BrokerID") {
        return CTradeServerManager::GetInstance()->m_strBrokerId;
    }
    return {};
}
