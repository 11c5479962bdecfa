#include "BenchTraderSpi.h"

#include <cstring>

void BenchAuthenticate(CThostFtdcTraderApi* api, const char* user) {
    CThostFtdcReqAuthenticateField auth = {};
    std::strcpy(auth.BrokerID, "9999");
    std::strcpy(auth.UserID, user);
    std::strcpy(auth.AppID, "simnow_client_test");
    std::strcpy(auth.AuthCode, "0000000000000000");
    api->ReqAuthenticate(&auth, 1);
}

void BenchLogin(CThostFtdcTraderApi* api, const char* user, const char* password) {
    CThostFtdcReqUserLoginField login = {};
    std::strcpy(login.BrokerID, "9999");
    std::strcpy(login.UserID, user);
    std::strcpy(login.Password, password);
    api->ReqUserLogin(&login, 2);
}

void BenchTraderSpi::OnFrontConnected() {
    Step(0);
}

void BenchTraderSpi::OnRspAuthenticate(CThostFtdcRspAuthenticateField*, CThostFtdcRspInfoField* info, int, bool) {
    Step(info ? info->ErrorID : -1);
}

void BenchTraderSpi::OnRspUserLogin(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField* info, int, bool) {
    Step(info ? info->ErrorID : -1);
}

void BenchTraderSpi::OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField*, CThostFtdcRspInfoField* info,
                                                int, bool) {
    Step(info ? info->ErrorID : -1);
}

void BenchTraderSpi::OnRspOrderInsert(CThostFtdcInputOrderField*, CThostFtdcRspInfoField*, int, bool) {
    std::lock_guard lock(m_lock);
    ++m_refused;
    m_changed.notify_all();
}

void BenchTraderSpi::OnRspQryInvestor(CThostFtdcInvestorField*, CThostFtdcRspInfoField*, int, bool last) {
    std::lock_guard lock(m_lock);
    m_answers += last ? 1 : 0;
    m_changed.notify_all();
}

void BenchTraderSpi::OnRtnOrder(CThostFtdcOrderField* order) {
    std::lock_guard lock(m_lock);
    ++m_returns;
    if (order->OrderStatus == THOST_FTDC_OST_NoTradeQueueing) {
        ++m_accepted;
        m_acceptedAt = Clock::now();
    }
    m_changed.notify_all();
}

int BenchTraderSpi::WaitStep() {
    std::unique_lock lock(m_lock);
    // A login takes the front a password hash; a front that never answers must not hang the bench.
    if (!m_changed.wait_for(lock, std::chrono::seconds(30), [&] { return !m_steps.empty(); })) {
        return -2;
    }
    const int result = m_steps.front();
    m_steps.erase(m_steps.begin());
    return result;
}

BenchTraderSpi::Clock::time_point BenchTraderSpi::WaitAccepted(long long count) {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return m_accepted + m_refused >= count; });
    return m_acceptedAt;
}

void BenchTraderSpi::WaitAnswers(long long count) {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return m_answers >= count; });
}

long long BenchTraderSpi::Accepted() {
    std::lock_guard lock(m_lock);
    return m_accepted + m_refused;
}

long long BenchTraderSpi::Returns() {
    std::lock_guard lock(m_lock);
    return m_returns;
}

long long BenchTraderSpi::Refused() {
    std::lock_guard lock(m_lock);
    return m_refused;
}

void BenchTraderSpi::Step(int result) {
    std::lock_guard lock(m_lock);
    m_steps.push_back(result);
    m_changed.notify_all();
}
