#include "CTradeHandler.h"

#include "CtpFieldText.h"
#include "CtpLoginIdentity.h"
#include "SendTrace.h"

#include <utility>

std::atomic<int> g_nOrderQuerySeq{0};

CTradeHandler::CTradeHandler(std::string productInfo, CTraderApi* pApi)
    : m_strProductInfo(std::move(productInfo)), m_pApi(pApi) {}

int CTradeHandler::SendQryTrade() {
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcQryTradeField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.InvestorID, identity.InvestorID);
    const int result = m_pApi->ReqQryTrade(&request, g_nRequestID++);
    TraceSendResult(result, L"请求查询成交......发送成功\n", L"请求查询成交......发送失败，错误序号=[%d]\n");
    return result;
}

int CTradeHandler::SendQryInvestor() {
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    CThostFtdcQryInvestorField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.InvestorID, identity.InvestorID);
    return m_pApi->ReqQryInvestor(&request, g_nRequestID++);
}

int CTradeHandler::SendQryTransferBank() {
    CThostFtdcQryTransferBankField request = {};
    const int result = m_pApi->ReqQryTransferBank(&request, g_nRequestID++);
    TraceSendResult(result, L"请求查询转帐银行......发送成功\n", L"请求查询转帐银行......发送失败，错误序号=[%d]\n");
    return result;
}

int CTradeHandler::SendQryAccountregister() {
    CThostFtdcQryAccountregisterField request = {};
    const int result = m_pApi->ReqQryAccountregister(&request, g_nRequestID++);
    TraceSendResult(result, L"请求查询银期签约关系......发送成功\n",
                    L"请求查询银期签约关系......发送失败，序号=[%d]\n");
    return result;
}
