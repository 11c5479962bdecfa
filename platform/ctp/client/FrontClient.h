#pragma once

#include "ClientSettings.h"
#include "FlowPath.h"
#include "FrameWriter.h"
#include "FrontConnection.h"
#include "FrontEvents.h"
#include "JoinGate.h"
#include "TradingDayStore.h"

#include <atomic>

namespace ctp::client {

// What the trader and market-data objects have in common: the flow folder, the remembered trading day, the spi,
// Join, and the connection to the fronts. Derived names its own class so that Release frees the whole object (the
// interfaces have no virtual destructor) and so that its static Dispatch hands frames to its spi; it may hide
// PrefaceRequest to put frames ahead of a request.
template <class Derived, class Api, class Spi> class FrontClient : public Api, private FrontEvents {
public:
    void Release() override {
        if (m_connection.IsCallbackThread()) {
            m_connection.ReleaseAfterCallback([this] { delete static_cast<Derived*>(this); });
            return;
        }
        delete static_cast<Derived*>(this);
    }

    void Init() override { m_connection.Start(); }

    // Only the call itself reads the object, which the gate then outlives; like any method it must not be called on
    // an object already released.
    int Join() override {
        m_joinGate.Wait();
        return 0;
    }

    const char* GetTradingDay() override { return m_tradingDay.Get(); }

    void RegisterFront(char* pszFrontAddress) override {
        if (pszFrontAddress) {
            m_connection.AddFront(pszFrontAddress);
        }
    }

    // There is no name service in our protocol: fronts are reached by the addresses given to RegisterFront only.
    void RegisterNameServer(char*) override {}

    void RegisterFensUserInfo(CThostFtdcFensUserInfoField*) override {}

    void RegisterSpi(Spi* pSpi) override { m_spi = pSpi; }

protected:
    // loginReply is the reply whose trading day is remembered in tradingDayFile.
    FrontClient(const char* flowPath, wire::Side side, const char* tradingDayFile, wire::MessageKind loginReply)
        : m_flow(flowPath), m_tradingDay(m_flow, tradingDayFile), m_loginReply(loginReply),
          m_connection(side, *this, ClientSettings::FromEnvironment()) {
        m_flow.CreateFolders();
    }

    // The callback thread may still be in OnFrame until Stop returns; it touches only what this class holds and
    // Derived's static Dispatch, so stopping here, after Derived's members are gone, is safe.
    ~FrontClient() {
        m_connection.Stop();
        m_joinGate.Open();
    }

    void PrefaceRequest(wire::FrameWriter&, wire::MessageKind) {}

    int SendRequest(wire::MessageKind kind, RecordKind recordKind, const void* record, int requestId) {
        wire::FrameWriter writer;
        static_cast<Derived*>(this)->PrefaceRequest(writer, kind);
        writer.Append(kind, recordKind, record, requestId);
        return Send(writer);
    }

    int Send(const wire::FrameWriter& writer) { return m_connection.Send(writer.Bytes(), true); }

private:
    void OnConnected() override {
        if (Spi* spi = m_spi) {
            spi->OnFrontConnected();
        }
    }

    void OnDisconnected(int reason) override {
        if (Spi* spi = m_spi) {
            spi->OnFrontDisconnected(reason);
        }
    }

    void OnHeartBeatWarning(int timeLapse) override {
        if (Spi* spi = m_spi) {
            spi->OnHeartBeatWarning(timeLapse);
        }
    }

    void OnFrame(const wire::Frame& frame) override {
        CThostFtdcRspInfoField rspInfo = {};
        CThostFtdcRspInfoField* info = frame.GetRspInfo(rspInfo) ? &rspInfo : nullptr;
        if (frame.kind == m_loginReply) {
            CThostFtdcRspUserLoginField login = {};
            if (frame.GetRecord(login) && (!info || info->ErrorID == 0)) {
                m_tradingDay.Remember(login.TradingDay);
            }
        }
        if (Spi* spi = m_spi) {
            Derived::Dispatch(*spi, frame, info);
        }
    }

    FlowPath m_flow;
    TradingDayStore m_tradingDay;
    const wire::MessageKind m_loginReply;
    std::atomic<Spi*> m_spi{nullptr};
    JoinGate m_joinGate;
    FrontConnection m_connection;
};

} // namespace ctp::client
