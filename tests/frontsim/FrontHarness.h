#pragma once

#include "Broker.h"
#include "ContractTable.h"
#include "FrontConfig.h"
#include "FrontServer.h"
#include "RecordingSpi.h"
#include "StateStore.h"

#include <winsock2.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A flow folder of its own for every API object.
std::string NextFlowPath();
// Folders the tests read and write.
std::string DataDir();
std::string ArtifactPath(const std::string& name);
// The artifact path of a state file, with no state file, journal or temporary one left from an earlier run.
std::string FreshState(const std::string& name);
std::string Utf8(const std::string& gbk);

// The built-in settings on free loopback ports, with a quote clock too slow to tick during a test: the book only
// moves when a test moves it.
frontsim::FrontConfig TestConfig();

// A frontsim running inside the test process.
class InProcessFront {
public:
    // statePath empty: nothing is kept; the state goes to the disk through writer.
    explicit InProcessFront(const std::string& statePath = {},
                            const std::function<void(frontsim::FrontConfig&)>& adjust = {},
                            frontsim::FileWriter& writer = frontsim::FileWriter::Disk());
    ~InProcessFront();

    // The first thing that went wrong while starting (the contract table of data\ not found, a port taken...);
    // empty when the front started whole.
    const std::string& Error() const { return m_error; }
    frontsim::FrontServer& Server() { return *m_server; }
    frontsim::Broker& GetBroker() { return *m_broker; }
    std::string TradeAddress(std::size_t front = 0) const;
    std::string MdAddress(std::size_t front = 0) const;

    // The top of an instrument's book; a price of 0 leaves that side empty. False when the front has no such
    // instrument.
    bool SetBook(const std::string& instrumentId, double bid, int bidVolume, double ask, int askVolume);

private:
    void Note(const std::string& error);

    std::string m_error;
    frontsim::FrontConfig m_config;
    frontsim::ContractTable m_contracts;
    std::unique_ptr<frontsim::Broker> m_broker;
    std::unique_ptr<frontsim::StateStore> m_state;
    std::unique_ptr<frontsim::FrontServer> m_server;
};

// A trader API object of the client library with a recording spi, and the requests the tests send.
class TraderProbe {
public:
    explicit TraderProbe(const std::string& address, THOST_TE_RESUME_TYPE resume = THOST_TERT_QUICK);
    ~TraderProbe();
    TraderProbe(const TraderProbe&) = delete;
    TraderProbe& operator=(const TraderProbe&) = delete;

    RecordingTraderSpi spi;
    CThostFtdcTraderApi* api = nullptr;
    std::string user = "000001";

    bool WaitConnected(std::size_t mark = 0);
    int NextId() { return ++m_requestId; }

    Callback Authenticate(const char* appId = "simnow_client_test", const char* authCode = "0000000000000000",
                          const char* brokerId = "9999");
    Callback Login(const std::string& userId, const std::string& password, const char* brokerId = "9999");
    Callback Confirm();
    // Authenticated, logged in and confirmed; false when a step failed.
    bool Ready(const std::string& userId, const std::string& password);

    // Sends a request (filled by fill with BrokerID and InvestorID set) and waits for its whole answer.
    template <class Record>
    std::vector<Callback> Ask(int (CThostFtdcTraderApi::*request)(Record*, int), const std::string& answer,
                              const std::function<void(Record&)>& fill = {}) {
        Record record = {};
        FillIds(record);
        if (fill) {
            fill(record);
        }
        const std::size_t mark = spi.log.Size();
        const int id = NextId();
        if ((api->*request)(&record, id) != 0) {
            return {};
        }
        return spi.log.WaitAnswer(mark, answer, id);
    }

    // Waits until the front has answered everything sent before: a query and its answer follow every earlier reply
    // and return of the session.
    void Barrier();

    // The client's order record (BrokerID, InvestorID, UserID, limit, good for the day, any volume).
    CThostFtdcInputOrderField OrderRecord(const std::string& instrumentId, char direction, char offset, double price,
                                          int volume);
    // Sends the order and answers the callbacks up to the barrier.
    std::vector<Callback> Order(const CThostFtdcInputOrderField& order);
    std::vector<Callback> Order(const std::string& instrumentId, char direction, char offset, double price, int volume);
    std::vector<Callback> Cancel(const CThostFtdcOrderField& order);

    std::vector<CThostFtdcInvestorPositionField> Positions();
    CThostFtdcTradingAccountField Account();

private:
    template <std::size_t N> static void Put(char (&field)[N], const std::string& text) {
        std::snprintf(field, N, "%s", text.c_str());
    }
    template <class Record> void FillIds(Record& record) {
        if constexpr (requires { record.BrokerID; }) {
            Put(record.BrokerID, "9999");
        }
        if constexpr (requires { record.InvestorID; }) {
            Put(record.InvestorID, user);
        }
        if constexpr (requires { record.AccountID; }) {
            Put(record.AccountID, user);
        }
    }

    int m_requestId = 0;
    int m_orderRef = 0;
};

class MdProbe {
public:
    explicit MdProbe(const std::string& address);
    ~MdProbe();
    MdProbe(const MdProbe&) = delete;
    MdProbe& operator=(const MdProbe&) = delete;

    RecordingMdSpi spi;
    CThostFtdcMdApi* api = nullptr;
};

// Connects a bare socket to a loopback port; receiveBuffer > 0 sets the socket's receive buffer first.
SOCKET Connect(int port, int receiveBuffer = 0);
// True when the peer closes the connection within the patience; what it sends meanwhile is read and let go.
bool FrontCloses(SOCKET s);
// Sends a hello of the side and waits for the front's HelloAck.
bool Handshake(SOCKET s, ctp::wire::Side side);

// The orders' return callbacks among cs, their OrderStatus and VolumeTraded as "status/traded" words.
std::vector<std::string> OrderSteps(const std::vector<Callback>& cs);

// The records of the transfer-serial answer of that trading day, in answer order: the front answers earlier days
// too.
std::vector<CThostFtdcTransferSerialField> SerialsOfDay(const std::vector<Callback>& cs, const std::string& day);
