#include "OrderSession.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

OrderSession::OrderSession(std::string user, std::string password)
    : m_user(std::move(user)), m_password(std::move(password)) {}

OrderSession::~OrderSession() {
    if (m_api) {
        m_api->Release();
    }
}

bool OrderSession::Start(const std::string& address, const std::string& flow) {
    m_api = CThostFtdcTraderApi::CreateFtdcTraderApi(flow.c_str());
    m_api->RegisterSpi(&m_spi);
    std::string front = address;
    m_api->RegisterFront(front.data());
    m_api->Init();
    const char* failed = nullptr;
    if (m_spi.WaitStep() != 0) {
        failed = "connect";
    } else if (BenchAuthenticate(m_api, m_user.c_str()); m_spi.WaitStep() != 0) {
        failed = "authentication";
    } else if (BenchLogin(m_api, m_user.c_str(), m_password.c_str()); m_spi.WaitStep() != 0) {
        failed = "login";
    } else {
        CThostFtdcSettlementInfoConfirmField confirm = {};
        std::strcpy(confirm.BrokerID, "9999");
        std::snprintf(confirm.InvestorID, sizeof confirm.InvestorID, "%s", m_user.c_str());
        m_api->ReqSettlementInfoConfirm(&confirm, 3);
        failed = m_spi.WaitStep() == 0 ? nullptr : "settlement confirmation";
    }
    if (failed) {
        std::fprintf(stderr, "session %s: %s failed\n", m_user.c_str(), failed);
    }
    return failed == nullptr;
}

CThostFtdcInputOrderField OrderSession::NextOrder(double price) {
    CThostFtdcInputOrderField order = {};
    std::strcpy(order.BrokerID, "9999");
    std::snprintf(order.InvestorID, sizeof order.InvestorID, "%s", m_user.c_str());
    std::snprintf(order.UserID, sizeof order.UserID, "%s", m_user.c_str());
    std::strcpy(order.InstrumentID, "cu2702");
    std::snprintf(order.OrderRef, sizeof order.OrderRef, "%d", ++m_ref);
    order.OrderPriceType = THOST_FTDC_OPT_LimitPrice;
    order.Direction = THOST_FTDC_D_Buy;
    order.CombOffsetFlag[0] = THOST_FTDC_OF_Open;
    order.CombHedgeFlag[0] = THOST_FTDC_HF_Speculation;
    order.LimitPrice = price;
    order.VolumeTotalOriginal = 1;
    order.TimeCondition = THOST_FTDC_TC_GFD;
    order.VolumeCondition = THOST_FTDC_VC_AV;
    order.MinVolume = 1;
    order.ContingentCondition = THOST_FTDC_CC_Immediately;
    order.RequestID = 1234;
    return order;
}

bool OrderSession::Send(double price, BenchTraderSpi::Clock::time_point& sentAt) {
    CThostFtdcInputOrderField order = NextOrder(price);
    for (int sent = Attempt(order, sentAt); sent != 0; sent = Attempt(order, sentAt)) {
        if (sent == -1) {
            std::fprintf(stderr, "session %s: connection lost\n", m_user.c_str());
            return false;
        }
        ++m_heldBack;
        // -3, too many requests within the second: the library lets one through when the oldest leaves the second.
        if (sent == -3) {
            Sleep(1);
        } else {
            std::this_thread::yield();
        }
    }
    return true;
}

int OrderSession::Attempt(CThostFtdcInputOrderField& order, BenchTraderSpi::Clock::time_point& sentAt) {
    sentAt = BenchTraderSpi::Clock::now();
    return m_api->ReqOrderInsert(&order, 1);
}

bool OrderSession::RoundTrips(int rounds, double price, std::vector<double>& micros) {
    for (int i = 0; i < rounds; ++i) {
        const long long before = m_spi.Accepted();
        BenchTraderSpi::Clock::time_point sentAt;
        if (!Send(price, sentAt)) {
            return false;
        }
        const auto acceptedAt = m_spi.WaitAccepted(before + 1);
        micros.push_back(std::chrono::duration<double, std::micro>(acceptedAt - sentAt).count());
    }
    return true;
}

bool OrderSession::Sustained(int count, int window, double price) {
    const long long returnsBefore = m_spi.Returns();
    const long long refusedBefore = m_spi.Refused();
    const long long first = m_spi.Accepted();
    for (int i = 0; i < count; ++i) {
        const long long unanswered = first + i - m_spi.Accepted();
        if (unanswered >= window) {
            m_spi.WaitAccepted(first + i - window + 1);
        }
        BenchTraderSpi::Clock::time_point sentAt;
        if (!Send(price, sentAt)) {
            return false;
        }
    }
    m_spi.WaitAccepted(first + count);
    m_missing += 2LL * count - (m_spi.Returns() - returnsBefore);
    m_refused += m_spi.Refused() - refusedBefore;
    return true;
}
