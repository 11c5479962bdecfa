/*
 * Takes one market-data connection from login to quotes. A connected front triggers the login
 * request, a successful login hands the handler to the manager to renew its subscriptions, and
 * each quote that then arrives is stored in the manager. SubscribeAll and UnsubscribeAll share one
 * batching routine that reads the global MdCodeList. Every callback also writes a trace block
 * between tags bearing its name, and for several of them that is all they do.
 */
#include "CMdHandler.h"

#include "CCtpTradeDataMgr.h"
#include "CtpFieldText.h"
#include "CtpLoginIdentity.h"
#include "SendTrace.h"
#include "TraceFile.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr size_t kBatchSize = 500;
// CTP returns this number as nRequestID in OnRspUserLogin, where it shows up in the trace.
constexpr int kMdLoginRequestId = 2;

// The two failed texts take the result through one %d and the two sent texts take no argument; a
// changed text must keep that shape.
struct BatchTexts {
    const wchar_t* fullSent;
    const wchar_t* fullFailed;
    const wchar_t* restSent;
    const wchar_t* restFailed;
};

constexpr BatchTexts kSubscribeTexts = {
    L"订阅行情请求1......发送成功\n", L"订阅行情请求1......发送失败，错误序号=[%d]\n", L"订阅行情请求2......发送成功\n",
    L"订阅行情请求2......发送失败，错误序号=[%d]\n"};
constexpr BatchTexts kUnsubscribeTexts = {
    L"退订行情请求1......发送成功\n", L"退订行情请求1......发送失败，错误序号=[%d]\n", L"退订行情请求2......发送成功\n",
    L"退订行情请求2......发送失败，错误序号=[%d]\n"};

// The market-data lines have shapes of their own (some run on into the next), so they are written here rather than
// by the trader's block writers; the value formats are the same.
template <size_t N> void TextLine(const char* name, const char (&field)[N], bool lineEnd = true) {
    // The string has to live in a variable of its own, since the trace call reads it through
    // c_str().
    const std::string text = FieldText(field);
    TraceLine(lineEnd ? "\t%s [%s]\n" : "\t%s [%s]", name, text.c_str());
}

void IntLine(const char* name, int value, bool lineEnd = true) {
    TraceLine(lineEnd ? "\t%s [%d]\n" : "\t%s [%d]", name, value);
}

// Writes eight decimals, so 3500.5 appears as 3500.50000000.
void DoubleLine(const char* name, double value) {
    TraceLine("\t%s [%.8lf]\n", name, value);
}

// The error lines are left out when CTP passes no error record, but the request id and the
// last-answer flag are written in either case.
void RspLines(const CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    if (pRspInfo != nullptr) {
        TextLine("ErrorMsg", pRspInfo->ErrorMsg);
        IntLine("ErrorID", pRspInfo->ErrorID);
    }
    IntLine("nRequestID", nRequestID);
    IntLine("bIsLast", bIsLast ? 1 : 0);
}

// Shared by the four answers to subscribing and unsubscribing. They are only traced: a refusal for
// one instrument changes nothing in the handler.
void InstrumentAnswer(const char* method, const CThostFtdcSpecificInstrumentField* pInstrument,
                      const CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceLine("<%s>\n", method);
    if (pInstrument != nullptr) {
        TextLine("InstrumentID", pInstrument->InstrumentID);
    }
    RspLines(pRspInfo, nRequestID, bIsLast);
    TraceLine("</%s>\n", method);
}

} // namespace

// The method pointer decides what is asked of CTP, while the flag only picks the trace texts, so
// the two must be changed together.
int CMdHandler::SubscribeAll() {
    return RequestAll(&CThostFtdcMdApi::SubscribeMarketData, true);
}

int CMdHandler::UnsubscribeAll() {
    return RequestAll(&CThostFtdcMdApi::UnSubscribeMarketData, false);
}

// Sends the whole list as full batches followed by one remainder call. With 1200 codes the calls
// carry 500, 500 and 200.
int CMdHandler::RequestAll(int (CThostFtdcMdApi::*request)(char*[], int), bool subscribe) {
    const BatchTexts& texts = subscribe ? kSubscribeTexts : kUnsubscribeTexts;
    // One buffer serves all the calls. Its entries point straight into the strings of MdCodeList,
    // so the list must not change until the last request has returned.
    std::vector<char*> codes(kBatchSize);
    const size_t count = MdCodeList.size();
    size_t next = 0;
    // The position in next carries over from one fill to the next: for 1200 codes the fills take 0
    // to 499, 500 to 999 and 1000 to 1199.
    const auto fill = [&codes, &next](size_t size) {
        for (size_t i = 0; i < size; ++i) {
            codes[i] = MdCodeList[next++].data();
        }
    };
    for (size_t batch = 0; batch < count / kBatchSize; ++batch) {
        fill(kBatchSize);
        // A failed batch is traced and the loop goes on, so the codes after it are still asked
        // for.
        const int result = (m_pApi->*request)(codes.data(), static_cast<int>(kBatchSize));
        TraceSendResult(result, texts.fullSent, texts.fullFailed);
    }
    // Lies between 0 and 499. With exactly 1000 codes it is 0: the buffer still holds the pointers
    // of the second batch, but the count of 0 tells CTP to read none of them.
    const size_t rest = count % kBatchSize;
    fill(rest);
    const int result = (m_pApi->*request)(codes.data(), static_cast<int>(rest));
    TraceSendResult(result, texts.restSent, texts.restFailed);
    return result;
}

// CTP calls this again after it has restored a lost connection, so each reconnection goes through
// the same login and, when that succeeds, the same renewal of subscriptions.
void CMdHandler::OnFrontConnected() {
    TraceLine("<OnFrontConnected>\n");
    TraceLine("</OnFrontConnected>\n");
    const CtpLoginIdentity identity = CtpLoginIdentity::Get();
    // Zeroed first, so the fields not set below go out empty.
    CThostFtdcReqUserLoginField request = {};
    SetFieldText(request.BrokerID, identity.BrokerID);
    SetFieldText(request.UserID, identity.UserID);
    SetFieldText(request.Password, identity.Password);
    const int result = m_pApi->ReqUserLogin(&request, kMdLoginRequestId);
    // The request's copy of the password is wiped once the call has returned. SecureZeroMemory is
    // used because a compiler may drop an ordinary memset on a variable that is not read again.
    SecureZeroMemory(request.Password, sizeof request.Password);
    // This number only tells whether the request was sent; whether the login was accepted is known
    // in OnRspUserLogin.
    TraceLine("\tlogin num = %d\n", result);
}

// Only traced. No reconnection is started here, as the CTP interface reconnects by itself and then
// calls OnFrontConnected.
void CMdHandler::OnFrontDisconnected(int nReason) {
    TraceLine("<OnFrontDisconnected>\n");
    TraceLine("\tnReason= = [%d]", nReason);
    TraceLine("</OnFrontDisconnected>\n");
}

void CMdHandler::OnHeartBeatWarning(int nTimeLapse) {
    TraceLine("<OnHeartBeatWarning>\n");
    IntLine("nTimeLapse", nTimeLapse);
    TraceLine("</OnHeartBeatWarning>\n");
}

void CMdHandler::OnRspUserLogin(CThostFtdcRspUserLoginField* pRspUserLogin, CThostFtdcRspInfoField* pRspInfo,
                                int nRequestID, bool bIsLast) {
    TraceLine("<OnRspUserLogin>\n");
    if (pRspUserLogin != nullptr) {
        const CThostFtdcRspUserLoginField& r = *pRspUserLogin;
        TextLine("TradingDay", r.TradingDay);
        TextLine("LoginTime", r.LoginTime);
        TextLine("BrokerID", r.BrokerID);
        TextLine("UserID", r.UserID);
        TextLine("SystemName", r.SystemName);
        TextLine("MaxOrderRef", r.MaxOrderRef);
        TextLine("SHFETime", r.SHFETime);
        TextLine("DCETime", r.DCETime);
        TextLine("CZCETime", r.CZCETime);
        TextLine("FFEXTime", r.FFEXTime);
        TextLine("INETime", r.INETime);
        IntLine("FrontID", r.FrontID);
        IntLine("SessionID", r.SessionID);
    }
    RspLines(pRspInfo, nRequestID, bIsLast);
    TraceLine("</OnRspUserLogin>\n");

    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    // A missing error record counts as success, just like one with ErrorID 0.
    if (pRspInfo != nullptr && pRspInfo->ErrorID != 0) {
        const std::string message = FieldText(pRspInfo->ErrorMsg);
        TraceLine("\tFailed to login, errorcode=%d errormsg=%s requestid=%d chain = %d", pRspInfo->ErrorID,
                  message.c_str(), nRequestID, bIsLast ? 1 : 0);
        // Without quotes the program can still trade; the user learns why the quotes stay empty.
        manager->PostTradeError(pRspInfo->ErrorID, message);
        // Leaves before the subscription, which CTP would not accept without a login.
        return;
    }
    // SubscribeAll may only run under the manager's subscription lock, which is not held here, so
    // the handler gives itself to the manager instead of calling it directly.
    manager->SubscribeAgain(*this);
}

void CMdHandler::OnRspUserLogout(CThostFtdcUserLogoutField* pUserLogout, CThostFtdcRspInfoField* pRspInfo,
                                 int nRequestID, bool bIsLast) {
    TraceLine("<OnRspUserLogout>\n");
    if (pUserLogout != nullptr) {
        TextLine("BrokerID", pUserLogout->BrokerID);
        TextLine("UserID", pUserLogout->UserID);
    }
    RspLines(pRspInfo, nRequestID, bIsLast);
    TraceLine("</OnRspUserLogout>\n");
}

void CMdHandler::OnRspQryMulticastInstrument(CThostFtdcMulticastInstrumentField* pMulticastInstrument,
                                             CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    TraceLine("<OnRspQryMulticastInstrument>\n");
    if (pMulticastInstrument != nullptr) {
        const CThostFtdcMulticastInstrumentField& r = *pMulticastInstrument;
        TextLine("InstrumentID", r.InstrumentID);
        IntLine("TopicID", r.TopicID);
        IntLine("InstrumentNo", r.InstrumentNo);
        IntLine("VolumeMultiple", r.VolumeMultiple);
        DoubleLine("CodePrice", r.CodePrice);
        DoubleLine("PriceTick", r.PriceTick);
    }
    RspLines(pRspInfo, nRequestID, bIsLast);
    TraceLine("</OnRspQryMulticastInstrument>\n");
}

void CMdHandler::OnRspSubMarketData(CThostFtdcSpecificInstrumentField* pSpecificInstrument,
                                    CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    InstrumentAnswer("OnRspSubMarketData", pSpecificInstrument, pRspInfo, nRequestID, bIsLast);
}

void CMdHandler::OnRspUnSubMarketData(CThostFtdcSpecificInstrumentField* pSpecificInstrument,
                                      CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    InstrumentAnswer("OnRspUnSubMarketData", pSpecificInstrument, pRspInfo, nRequestID, bIsLast);
}

void CMdHandler::OnRspSubForQuoteRsp(CThostFtdcSpecificInstrumentField* pSpecificInstrument,
                                     CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    InstrumentAnswer("OnRspSubForQuoteRsp", pSpecificInstrument, pRspInfo, nRequestID, bIsLast);
}

void CMdHandler::OnRspUnSubForQuoteRsp(CThostFtdcSpecificInstrumentField* pSpecificInstrument,
                                       CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast) {
    InstrumentAnswer("OnRspUnSubForQuoteRsp", pSpecificInstrument, pRspInfo, nRequestID, bIsLast);
}

// Runs for every quote that comes in, so work added here delays the quotes behind it. The time
// written first is this machine's clock on arrival, for example 09:05:03.007, while UpdateTime
// further on is the time given in the quote.
void CMdHandler::OnRtnDepthMarketData(CThostFtdcDepthMarketDataField* pDepthMarketData) {
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    TraceLine("%02d:%02d:%02d.%03d\t", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    TraceLine("<OnRtnDepthMarketData>");
    if (pDepthMarketData != nullptr) {
        // Stored before the lines are written, so readers see the quote as early as possible.
        CCtpTradeDataMgr::GetInstance()->StoreDepthMarketData(pDepthMarketData);
        const CThostFtdcDepthMarketDataField& q = *pDepthMarketData;
        TextLine("TradingDay", q.TradingDay);
        // Passing false leaves the line open, so the instrument and both exchange fields share one
        // line. UpdateTime runs on into ActionDay and UpdateMillisec into BidVolume1 in the same
        // way.
        TextLine("InstrumentID", q.InstrumentID, false);
        TextLine("ExchangeID", q.ExchangeID, false);
        TextLine("ExchangeInstID", q.ExchangeInstID);
        TextLine("UpdateTime", q.UpdateTime, false);
        TextLine("ActionDay", q.ActionDay);
        IntLine("Volume", q.Volume);
        IntLine("UpdateMillisec", q.UpdateMillisec, false);
        IntLine("BidVolume1", q.BidVolume1);
        IntLine("AskVolume1", q.AskVolume1);
        IntLine("BidVolume2", q.BidVolume2);
        IntLine("AskVolume2", q.AskVolume2);
        IntLine("BidVolume3", q.BidVolume3);
        IntLine("AskVolume3", q.AskVolume3);
        IntLine("BidVolume4", q.BidVolume4);
        IntLine("AskVolume4", q.AskVolume4);
        IntLine("BidVolume5", q.BidVolume5);
        IntLine("AskVolume5", q.AskVolume5);
        // Sets the order of the lines. Turnover and the open interests are not prices but are
        // doubles as well, so they share the format. The values are written as received, so a
        // price CTP does not have appears here as a huge number rather than as 0.
        const std::pair<const char*, double> prices[] = {
            {"LastPrice", q.LastPrice},
            {"PreSettlementPrice", q.PreSettlementPrice},
            {"PreClosePrice", q.PreClosePrice},
            {"PreOpenInterest", q.PreOpenInterest},
            {"OpenPrice", q.OpenPrice},
            {"HighestPrice", q.HighestPrice},
            {"LowestPrice", q.LowestPrice},
            {"Turnover", q.Turnover},
            {"OpenInterest", q.OpenInterest},
            {"ClosePrice", q.ClosePrice},
            {"SettlementPrice", q.SettlementPrice},
            {"UpperLimitPrice", q.UpperLimitPrice},
            {"LowerLimitPrice", q.LowerLimitPrice},
            {"PreDelta", q.PreDelta},
            {"CurrDelta", q.CurrDelta},
            {"BidPrice1", q.BidPrice1},
            {"AskPrice1", q.AskPrice1},
            {"BidPrice2", q.BidPrice2},
            {"AskPrice2", q.AskPrice2},
            {"BidPrice3", q.BidPrice3},
            {"AskPrice3", q.AskPrice3},
            {"BidPrice4", q.BidPrice4},
            {"AskPrice4", q.AskPrice4},
            {"BidPrice5", q.BidPrice5},
            {"AskPrice5", q.AskPrice5},
            {"AveragePrice", q.AveragePrice},
        };
        for (const auto& [name, value] : prices) {
            DoubleLine(name, value);
        }
    }
    TraceLine("</OnRtnDepthMarketData>\n");
}

// Requests for a quote are traced and go no further; nothing of them is stored in the manager.
void CMdHandler::OnRtnForQuoteRsp(CThostFtdcForQuoteRspField* pForQuoteRsp) {
    TraceLine("<OnRtnForQuoteRsp>\n");
    if (pForQuoteRsp != nullptr) {
        const CThostFtdcForQuoteRspField& r = *pForQuoteRsp;
        TextLine("TradingDay", r.TradingDay);
        TextLine("InstrumentID", r.InstrumentID);
        TextLine("ForQuoteSysID", r.ForQuoteSysID);
        TextLine("ForQuoteTime", r.ForQuoteTime);
        TextLine("ActionDay", r.ActionDay);
        TextLine("ExchangeID", r.ExchangeID);
    }
    TraceLine("</OnRtnForQuoteRsp>\n");
}
