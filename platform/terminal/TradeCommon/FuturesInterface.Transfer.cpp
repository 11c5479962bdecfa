#include "FuturesInterface.h"

#include "CTradeCoperation.h"
#include "TradeDataId.h"

#include <cstring>
#include <string>

namespace FUTURES {

namespace {

constexpr int kNothing = -212;
constexpr int kNotLoaded = -2;

template <class Record> bool Load(const std::function<bool(std::vector<Record>&)>& getter, std::vector<Record>& out) {
    out.clear();
    return getter && getter(out);
}

template <std::size_t N> std::string Text(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

} // namespace

void FuturesInterface::SetTransferSource(TransferSource source) {
    m_transferSource = std::move(source);
}

void FuturesInterface::Answer(int dataId, int requestId, int result) {
    RspInfo info;
    info.nDataId = dataId;
    info.nRequestId = requestId;
    info.nResult = result;
    m_answers.push_back(info);
    if (m_nAnswerTimer == 0) {
        m_nAnswerTimer = ::SetTimer(nullptr, 0, 0, &FuturesInterface::DeliverAnswers);
    }
}

void CALLBACK FuturesInterface::DeliverAnswers(HWND, UINT, UINT_PTR timer, DWORD) {
    FuturesInterface* self = GetInstance();
    ::KillTimer(nullptr, timer);
    self->m_nAnswerTimer = 0;
    std::vector<RspInfo> answers;
    answers.swap(self->m_answers);
    for (const RspInfo& info : answers) {
        CTradeCoperation::GetInstance()->Dispatch(info);
    }
}

int FuturesInterface::Request_FT30011(HWND) {
    const int requestId = ++m_nLastRequest;
    std::vector<CThostFtdcTransferBankField> banks;
    const bool loaded = Load(m_transferSource.banks, banks);
    Answer(FT_RSP_QUERY_BANKS, requestId, !loaded ? kNotLoaded : banks.empty() ? kNothing : 0);
    return requestId;
}

int FuturesInterface::Request_FT30016(HWND, const MoxQYYHReq_FT30016& request) {
    const int requestId = ++m_nLastRequest;
    std::vector<CThostFtdcAccountregisterField> registrations;
    if (!Load(m_transferSource.registrations, registrations)) {
        Answer(FT_RSP_QUERY_SIGNED_BANKS, requestId, kNotLoaded);
        return requestId;
    }
    const std::string bankId = Text(request.BankID);
    m_signedBanks.clear();
    for (const CThostFtdcAccountregisterField& registration : registrations) {
        if (bankId.empty() || Text(registration.BankID) == bankId) {
            m_signedBanks.push_back(registration);
        }
    }
    Answer(FT_RSP_QUERY_SIGNED_BANKS, requestId, m_signedBanks.empty() ? kNothing : 0);
    return requestId;
}

bool FuturesInterface::StoreFunds() {
    CThostFtdcTradingAccountField account = {};
    if (!m_transferSource.account || !m_transferSource.account(account)) {
        return false;
    }
    m_funds = account;
    m_bHasFunds = true;
    return true;
}

const CThostFtdcTradingAccountField* FuturesInterface::GetFT30009DataByCurrUser() const {
    return m_bHasFunds ? &m_funds : nullptr;
}

int FuturesInterface::Request_FutureBankTransferList(HWND requester, const char* from, const char* to) {
    const int requestId = ++m_nLastRequest;
    const std::string first = from != nullptr ? from : "";
    const std::string last = to != nullptr ? to : "";
    std::vector<CThostFtdcTransferSerialField> serials;
    Load(m_transferSource.serials, serials);
    m_pastTransfers.clear();
    for (const CThostFtdcTransferSerialField& serial : serials) {
        const std::string date = Text(serial.TradeDate);
        if (date >= first && date <= last) {
            m_pastTransfers.push_back(serial);
        }
    }
    ::PostMessageW(requester, WM_TERMINAL_TRANSFER_LIST, kTransferListReady, requestId);
    return requestId;
}

} // namespace FUTURES
