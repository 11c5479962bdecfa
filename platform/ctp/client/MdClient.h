/*
 * Declares the market-data client, which sends its calls through the FrontClient base and supplies
 * the Dispatch that turns a frame into a callback.
 */
#pragma once

#include "CThostFtdcMdApi.h"
#include "FrontClient.h"

namespace ctp::client {

// The object behind CThostFtdcMdApi::CreateFtdcMdApi.
class MdClient final : public FrontClient<MdClient, CThostFtdcMdApi, CThostFtdcMdSpi> {
public:
    explicit MdClient(const char* flowPath);

    int SubscribeMarketData(char* ppInstrumentID[], int nCount) override;
    int UnSubscribeMarketData(char* ppInstrumentID[], int nCount) override;
    int SubscribeForQuoteRsp(char* ppInstrumentID[], int nCount) override;
    int UnSubscribeForQuoteRsp(char* ppInstrumentID[], int nCount) override;
    int ReqUserLogin(CThostFtdcReqUserLoginField* pReqUserLoginField, int nRequestID) override;
    int ReqUserLogout(CThostFtdcUserLogoutField* pUserLogout, int nRequestID) override;
    int ReqQryMulticastInstrument(CThostFtdcQryMulticastInstrumentField* pQryMulticastInstrument,
                                  int nRequestID) override;

private:
    // Opens the private Dispatch and destructor to the base template, which takes this class as
    // its argument.
    friend FrontClient;

    // Freed only by Release.
    ~MdClient() = default;

    // Static: it works on the spi, frame and info it is handed, not on the client's state.
    static void Dispatch(CThostFtdcMdSpi& spi, const wire::Frame& frame, CThostFtdcRspInfoField* info);

    int SendCodes(wire::MessageKind kind, char* codes[], int count);
};

} // namespace ctp::client
