#pragma once

#include "CThostFtdcTraderApi.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// The bench's accounts authenticate as the front's test client.
void BenchAuthenticate(CThostFtdcTraderApi* api, const char* user);
void BenchLogin(CThostFtdcTraderApi* api, const char* user, const char* password);

// The callbacks of one bench session: the steps of its login, and counts of what the front answered, which the
// sending thread waits on.
class BenchTraderSpi : public CThostFtdcTraderSpi {
public:
    using Clock = std::chrono::steady_clock;

    void OnFrontConnected() override;
    void OnRspAuthenticate(CThostFtdcRspAuthenticateField*, CThostFtdcRspInfoField* info, int, bool) override;
    void OnRspUserLogin(CThostFtdcRspUserLoginField*, CThostFtdcRspInfoField* info, int, bool) override;
    void OnRspSettlementInfoConfirm(CThostFtdcSettlementInfoConfirmField*, CThostFtdcRspInfoField* info, int,
                                    bool) override;
    void OnRspOrderInsert(CThostFtdcInputOrderField*, CThostFtdcRspInfoField*, int, bool) override;
    void OnRspQryInvestor(CThostFtdcInvestorField*, CThostFtdcRspInfoField*, int, bool last) override;
    void OnRtnOrder(CThostFtdcOrderField* order) override;

    // The error id of the next session step (connect, authenticate, login, confirm); -2 when none came in time.
    int WaitStep();
    // Waits until count orders were accepted or refused; answers the time of the last acceptance.
    Clock::time_point WaitAccepted(long long count);
    void WaitAnswers(long long count);
    long long Accepted();
    long long Returns();
    long long Refused();

private:
    void Step(int result);

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<int> m_steps;
    long long m_accepted = 0;
    long long m_refused = 0;
    long long m_returns = 0;
    long long m_answers = 0;
    Clock::time_point m_acceptedAt;
};
