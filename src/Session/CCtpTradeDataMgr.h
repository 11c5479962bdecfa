#pragma once

#include "CLockedRef.h"
#include "CtpQueryRequest.h"
#include "MoxCCHZCXRes_FT30014.h"
#include "OrderIndex.h"
#include "RunOrders.h"
#include "TodayRecords.h"
#include "TradingAccountEx.h"
#include "WorkingOrderList.h"

#include "CThostFtdcMdApi.h"
#include "CtpRecords.h"
#include "RspInfo.h"
#include "SlimMutex.h"
#include "relay.h"
#include "tagTradeMsgInfo.h"
#include "tagTradeStockName.h"

#include "CStringT.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class CMdHandler;
class CTradeHandler;
class CTraderApi;

// The one object through which the program reaches the CTP session: the fronts and the two API objects, the whole
// session model, the query queue and the windows it reports to. The stores are written on the CTP callback threads
// and read on the UI thread; each has a lock of its own. Lock order: the account lock before the position lock;
// either before the instrument lock or the quote lock; every store lock before the query-queue lock; the
// query-queue, instrument and quote locks are innermost. Texts in std::string and in CTP records are GBK.
class CCtpTradeDataMgr {
public:
    // The process-wide instance, made on the first call (on the UI thread, before any other thread runs) and never
    // destroyed.
    static CCtpTradeDataMgr* GetInstance();
    // Puts another manager in place of the process-wide one (the callbacks reach whichever is in place at the
    // moment of the call) and answers the one it replaced. Tests use it to watch the callbacks on a manager of
    // their own.
    static CCtpTradeDataMgr* ReplaceInstance(CCtpTradeDataMgr* pInstance);

    CCtpTradeDataMgr(const CCtpTradeDataMgr&) = delete;
    CCtpTradeDataMgr& operator=(const CCtpTradeDataMgr&) = delete;

    // --- Fronts and connection (UI thread) ---

    // The server index: read from CtpServerSelect.ini, or picked, on the first call.
    int GetServerIndex();
    int PickDefaultFront();
    // Chooses the front pair at index and remembers it; false when index is not a trading-front index.
    bool SelectServer(unsigned index);
    // Each connect releases the API it still holds, makes a new API object with its handler, starts it, and starts
    // the thread that waits in its Join and frees the handler once Join has returned. Nothing happens without a
    // front address.
    CThostFtdcMdApi* ConnectMd();
    void ConnectTrade();
    // Release the held API object; until the next connect the getters answer null and nothing is sent.
    void ReleaseMdApi();
    void ReleaseTraderApi();
    CThostFtdcMdApi* GetMdApi() const;
    CTraderApi* GetTraderApi() const;
    // The handlers the session sends through: each connect attaches the one it made; null detaches without
    // releasing anything, for a handler whose library object someone else owns.
    void AttachMdHandler(CMdHandler* pHandler);
    void AttachTradeHandler(CTradeHandler* pHandler);
    void SetTradeWindow(HWND hWnd);
    void SetLogonWindow(HWND hWnd);
    // Only section "config", key "BrokerID" has a value: the broker id of the terminal's server manager.
    std::string GetConfigValue(const std::string& section, const std::string& key) const;

    // --- Contract dictionary ---

    // The twelve markets of the six exchanges the session trades on.
    static bool IsSupportedMarket(uint16_t market);
    // Adds a tradeable contract (kind 1) of a supported market; the dictionary thread calls it before it sets
    // contracts loaded, and it does nothing afterwards.
    void AddContract(const tagTradeStockName& record);
    // Publishes the dictionary: from now on the getters read it, and it never changes again.
    void SetContractsLoaded();
    bool IsContractsLoaded() const;
    // The end of an instrument answer: on the last call marks the contract step done and publishes the dictionary.
    void InstrumentsComplete(const CThostFtdcInstrumentField* pInstrument, bool bIsLast);
    // Registers every contract with the terminal's keyboard wizard.
    void RegisterHotKeyCodes();
    // Until the dictionary is published every getter answers its default.
    std::string GetCtpCode(const std::string& code) const;
    CString GetCtpCode(const CString& code) const;
    CString GetDictCode(const CString& code) const;
    bool GetInstrument(const std::string& code, CThostFtdcInstrumentField& out) const;
    // Copies of every instrument record, in the order of their CTP codes.
    std::vector<CThostFtdcInstrumentField> GetInstruments() const;
    // The market number of a CTP code; 0 for a code the dictionary does not hold.
    int GetCodeMarket(const std::string& ctpCode) const;
    CString GetInstrumentName(const std::string& code) const;
    double GetPriceTick(const std::string& code) const;
    int GetPriceDecimals(const std::string& code) const;
    uint8_t GetMainContractRank(const CString& code) const;
    bool IsKnownContract(const std::string& code) const;
    // Copies of the dictionary's exchange IDs (ascending), of the product IDs of an exchange and of the CTP codes
    // of a product; empty before the dictionary is published and for an exchange or product it does not hold.
    std::set<std::string> GetExchangeIds() const;
    std::set<std::string> GetExchangeProducts(const std::string& exchange) const;
    std::set<std::string> GetProductCodes(const std::string& product) const;

    // --- Orders, trades, investor, rates, quotes ---

    // The store operations take the record of one callback (null allowed where the callbacks pass null) and the
    // answer's last-call flag; a gathered answer becomes current on its last call.
    void StoreOrders(const CThostFtdcOrderField* pOrder, bool bIsLast);
    bool UpdateOrderFromReturn(const CThostFtdcOrderField& order);
    // The orders of the last completed order query, under the order lock.
    CLockedRef<const std::vector<CThostFtdcOrderField>> GetOrderList();
    using TodayOrders = TodayRecords<CThostFtdcOrderField>;
    using TodayTradeRecords = TodayRecords<CThostFtdcTradeField>;
    // Today's orders, under the order lock, in the order of the rows that the lists give them.
    CLockedRef<const TodayOrders> AllOrders();
    // Today's orders for a list to put its rows in order, under the order lock.
    CLockedRef<TodayOrders> ArrangeTodayOrders();
    // Today's orders that still count as working (IsOrderActive), in the order they became known, under the order
    // lock: rebuilt from each completed order query and kept in step with each order return.
    CLockedView<WorkingOrderList::View> WorkingOrders();
    int GetOrdersVersion() const;
    static bool IsWorkingStatus(char orderStatus, char orderSubmitStatus);
    void StoreTrades(const CThostFtdcTradeField* pTrade, bool bIsLast);
    void GetTrades(std::vector<CThostFtdcTradeField>& out) const;
    // Today's trades, under the trade lock, in the order of the rows that the lists give them.
    CLockedRef<const TodayTradeRecords> TodayTrades();
    // Today's trades for a list to put its rows in order, under the trade lock.
    CLockedRef<TodayTradeRecords> ArrangeTodayTrades();
    // Grows by one at every completed trade answer: the lists sort today's trades again only when it moved.
    int GetTradesVersion() const;
    // Copies a record when there is one; the last call marks the investor query done, with or without a record.
    void StoreInvestor(const CThostFtdcInvestorField* pInvestor, bool bIsLast);
    CString GetInvestorName() const;
    void StoreMarginRate(const std::string& instrumentId, const CThostFtdcInstrumentMarginRateField* pRate);
    bool GetLongMarginRatio(const std::string& code, double& ratio) const;
    bool HasMarginRate(const std::string& code) const;
    void StoreOptionTradeCost(const CThostFtdcOptionInstrTradeCostField* pCost);
    bool GetOptionTradeCost(const std::string& code, CThostFtdcOptionInstrTradeCostField& out) const;
    bool HasOptionTradeCost(const std::string& code) const;
    // Market-data callback thread: keeps the latest quote of each instrument.
    void StoreDepthMarketData(const CThostFtdcDepthMarketDataField* pQuote);
    // The quote as the front sent it: a price it has none for stays DBL_MAX (see IsValidPrice, CtpPriceValue.h).
    bool GetDepthMarketData(const std::string& code, CThostFtdcDepthMarketDataField& out) const;
    // The stored LastPrice, DBL_MAX included; 0 when no quote is stored.
    double GetLastPrice(const std::string& code) const;
    // Notes the investor logged in now with the position.
    void SetSelectedPosition(const FUTURES::MoxCCHZCXRes_FT30014& position);
    // UI thread only. A position chosen while another investor was logged in is no longer selected.
    const FUTURES::MoxCCHZCXRes_FT30014* GetSelectedPosition();
    void ClearSelectedPosition();
    int GetAccountVersion() const;
    // The first account answer with a record and the first completed position answer have both arrived.
    bool IsFundsReady() const;

    // --- Query queue ---

    void EnqueueQuery(CtpQueryKind kind, std::string param);
    bool PopPendingQuery(CtpQueryRequest& out);
    // An entry already done stays done: its answer came before the sender got round to marking it.
    void MarkQuerySent(CtpQueryKind kind);
    void MarkQueryDone(CtpQueryKind kind);
    void PurgeDoneQueries();
    // Sends the query of the request's kind: the one dispatch of the query pump.
    void SendQuery(const CtpQueryRequest& request);
    void SendQueryPositions();
    void SendQueryOrders();
    void SendQueryContracts(std::string param);
    void SendQueryTradingAccount();
    void SendQueryTrades();
    void SendQuerySettlementConfirm();
    void SendQuerySettlementInfo();
    void SendQueryInvestor();
    void SendQueryTransferBanks();
    void SendQueryTransferSerials();
    void SendQueryBankBalance();
    void SendQueryAccountRegister();
    void SendQueryMarginRate(std::string param);
    // Without a stored quote of the instrument the entry is dropped; the quote panel queues it again.
    void SendQueryOptionTradeCost(std::string param);

    // --- Positions ---

    void StorePositions(const CThostFtdcInvestorPositionField* pPosition, bool bIsLast);
    std::vector<FUTURES::MoxCCHZCXRes_FT30014>& GetPositionList(std::vector<FUTURES::MoxCCHZCXRes_FT30014>& out) const;
    // The raw records of the last completed position answer, under the position lock.
    CLockedRef<const std::vector<CThostFtdcInvestorPositionField>> GetInvestorPositions();
    int GetClosableVolume(int& today, int& yesterday, const CString& instrumentId, char posiDirection,
                          char hedgeFlag) const;
    int GetClosableVolume(int& today, int& yesterday, const CString& instrumentId) const;
    bool GetLongShortPosition(const CString& code, int& longTotal, int& shortTotal) const;
    void RefreshPositionProfits();
    static bool MergePositionRecord(FUTURES::MoxCCHZCXRes_FT30014& target, const FUTURES::MoxCCHZCXRes_FT30014& source,
                                    int volumeMultiple);
    double CalcFloatProfitByOpenCost(const FUTURES::MoxCCHZCXRes_FT30014& position) const;
    double CalcFloatProfitByPositionCost(const FUTURES::MoxCCHZCXRes_FT30014& position) const;
    double CalcMarketValue(const FUTURES::MoxCCHZCXRes_FT30014& position) const;

    // --- Trading account ---

    void StoreTradingAccount(const CThostFtdcTradingAccountField* pAccount);
    void RefreshAccountDerived();
    // RefreshPositionProfits and RefreshAccountDerived in one pass that prices every position once.
    void RefreshProfitsAndAccount();
    bool GetTradingAccount(CThostFtdcTradingAccountField& out) const;
    bool GetTradingAccountEx(TradingAccountEx& out) const;
    double CalcDynamicEquity(const CThostFtdcTradingAccountField& account) const;
    double CalcFuturesMarketValue() const;
    double CalcLongOptionMarketValue() const;
    double CalcShortOptionMarketValue() const;

    // --- Market data: subscriptions (UI thread; the market-data thread after a login) ---

    // What SubscribeCodes answers when nothing could go out: CTP's own result for a request without a connection.
    static constexpr int kNoMarketDataSession = -1;

    // Codes separated by ";". The result is that of the last market-data call, or 0 when nothing was asked. Without
    // a market-data session the codes are kept for its next login and the result is kNoMarketDataSession.
    int SubscribeCodes(const std::string& codes);
    // An empty text unsubscribes the codes of the latest request again.
    int UnsubscribeCodes(const std::string& codes);
    // An instrument answer's code; MdCodeList keeps repeats.
    void AddMdCode(const std::string& code);
    // After every market-data login: the codes of the latest request go out again on that connection, so quotes
    // do not go stale after a reconnect or a server switch.
    int SubscribeAgain(CMdHandler& handler);

    // --- Orders (UI thread) ---

    // The opens answer the OrderRef of the order that went out, 0 when it could not go out.
    int BuyOpen(const std::string& code, double price, int volume);
    int SellOpen(const std::string& code, double price, int volume);
    // The closes answer the OrderRefs of the orders that went out (one, or two when a close is split).
    std::vector<int> CloseLong(const std::string& code, double price, int volume);
    std::vector<int> CloseShort(const std::string& code, double price, int volume);
    // Cancels the order the record names (FrontID, SessionID, OrderRef), when it is still working: by the day's
    // own record of that order when the session knows it, else by the record given.
    void CancelOrderRecord(const CThostFtdcOrderField& order);
    // Cancels the entry at index of the current order list, only while it is still the order the user confirmed
    // (same FrontID, SessionID and OrderRef) and still working: the list may have been replaced meanwhile.
    void CancelOrderByIndex(int index, const CThostFtdcOrderField& confirmed);
    bool IsOrderActive(const CThostFtdcOrderField& order) const;
    RunOrders& OwnOrders() { return m_ownOrders; }
    void QueryMaxOrderVolume(const std::string& instrumentId);
    // An answer that reports an error stores nothing.
    void StoreMaxOrderVolume(const std::string& instrumentId, int maxVolume,
                             const CThostFtdcRspInfoField* pRspInfo = nullptr);
    int GetMaxOrderVolume(const std::string& instrumentId);

    // --- Order and trade notices ---

    // CTP callback thread: updates today's orders, and queues a notice when the order's kind of notice changed.
    void BuildOrderNotice(const CThostFtdcOrderField& order);
    void BuildTradeNotice(const CThostFtdcTradeField* pTrade);
    void PushNotice(const tagTradeMsgInfo& notice);
    // UI thread: hands every queued notice, oldest first, to the terminal's trade library.
    void DrainNotices();

    // --- Bank-futures transfers ---

    // UI thread. The bank and fund passwords of the record are wiped once the request has gone out.
    void RequestBankToFuture(CThostFtdcReqTransferField& request);
    void RequestFutureToBank(CThostFtdcReqTransferField& request);
    void StoreAccountRegisters(const CThostFtdcAccountregisterField* pRegister, bool bIsLast);
    void StoreTransferBanks(const CThostFtdcTransferBankField* pBank, bool bIsLast);
    void StoreTransferSerials(const CThostFtdcTransferSerialField* pSerial, bool bIsLast);
    bool GetAccountRegisters(std::vector<CThostFtdcAccountregisterField>& out);
    bool GetTransferBanks(std::vector<CThostFtdcTransferBankField>& out);
    bool GetTransferSerials(std::vector<CThostFtdcTransferSerialField>& out);
    int GetTransferSerialVersion();
    void StoreBankBalanceNotice(const CThostFtdcNotifyQueryAccountField* pNotice);
    // A refused balance query leaves its refusal in the notice (ErrorID, ErrorMsg), for the bank and account the
    // query named, so that the window that asked shows why instead of waiting.
    void StoreBankBalanceRefusal(const CThostFtdcReqQueryAccountField* pQuery, const CThostFtdcRspInfoField& info);
    void GetBankBalanceNotice(CThostFtdcNotifyQueryAccountField& out);
    void ClearBankBalanceNotice();
    // Kept for the next bank-balance query, whose sender wipes its passwords once it has gone out.
    void SetBankQueryRecord(const CThostFtdcReqQueryAccountField& record);
    // UI thread, at each pass of the query pump: once no bank-balance query waits to go out (a new login or a lost
    // front dropped it, or it went out), the passwords of its record are wiped.
    void WipeDroppedBankQuery();

    // --- Login chain and session state ---

    // UI thread. Clears the session, takes the broker id, the account and the password into the login identity,
    // picks the authentication data for the broker and sends the authentication; true when it went out. False
    // without a trader connection.
    bool StartLogin(const std::string& userId, const std::string& password);
    void SetSessionReady(bool ready);
    bool IsSessionReady();
    void SetConfirmQueried(bool queried);
    bool IsConfirmQueried();
    // True also queues the first queries of the day and makes the session ready.
    void SetSettlementConfirmed(bool confirmed);
    bool IsSettlementConfirmed();
    // The settlement statement arrives in pieces; the last one completes it.
    void AppendSettlementText(std::string piece, bool isLast);
    bool IsSettlementTextReady();
    std::string GetSettlementText();
    // The trading day of the trader connection, empty without one or before the login.
    std::string GetTradingDay() const;
    void ConfirmSettlement();
    // Callback thread.
    void OnLoginSucceeded();
    void OnSettlementConfirmed();
    // Empties the query queue: a new login or a lost front starts it afresh.
    void ClearQueries();
    // Callback thread, at a successful login: the records of another investor go before the new answers arrive.
    void ForgetOtherInvestorStores();
    // Empties every account-bound store, each under its own lock, and tells the windows to repaint.
    void EmptyAccountStores();
    void EmptyInvestorBoundMaps();
    void EmptyTransferStores();
    void Logout();
    void RequestLogout();
    // UI thread. The user gave up the login under way: the answers still to come must not carry it on (a login
    // that gets through anyway is logged out again), the session is not ready and its queries are dropped. The
    // next StartLogin lifts it.
    void CancelLogin();
    bool IsLoginCancelled() const { return m_bLoginCancelled; }
    // False when the request could not go out (no front): no answer will come for it.
    bool ChangePassword(const std::string& oldPassword, const std::string& newPassword);
    void SetPasswordUpdateResult(int code, std::string text);
    int GetPasswordUpdateResult(std::string& text);
    // Routes a refused authentication or login to the login dialog.
    void PostLoginError(int errorId, std::string message);
    // Tells the login dialog that the trader front was lost, and whether the session was ready then.
    void PostFrontLost(bool wasReady);

    // --- Callback results, error texts, server latencies ---

    // Callback thread: queues a result for the windows and tells the trading window.
    void PushRspInfo(int dataId, int code, std::string message);
    // UI thread: hands every queued result to the callbacks registered for its data id.
    void DispatchCallbacks();
    // UI thread only, like DispatchCallbacks.
    void RegisterCallback(int dataId, relay::delegate callback);
    void UnregisterCallback(int dataId, relay::delegate callback);
    // Stores the error text and counts it as waiting to be shown.
    void SetLastError(int errorId, std::string message);
    void GetLastErrorText(std::string& out);
    void PostTradeError(int errorId, std::string message);
    // UI thread, on WM_TRADE_SHOW_ERROR: shows the last error text through show (a modal box), never two at once.
    // Errors that come while the box is open wait for it to close and are then shown, the newest with how many came
    // (detail); a call from inside the open box's own message loop leaves them waiting.
    void ShowWaitingErrors(const std::function<void(const std::wstring& text, const std::wstring& detail)>& show);
    void SetServerLatency(int index, double milliseconds);
    double GetServerLatency(int index);
    void ClearServerLatency();

protected:
    // Protected, not private, so that the store tests can look inside through a derived probe. Any manager hands
    // the callback base's answers to the current one.
    CCtpTradeDataMgr();
    ~CCtpTradeDataMgr() = default;

    const tagTradeStockName* FindContract(const std::string& ctpCode) const;
    const tagTradeStockName* FindContractCopy(const std::string& ctpCode) const;
    std::string BuildFrontAddress(int listType, int index) const;
    // What the valuation of a position needs of its instrument and quote, looked up once.
    struct PositionPrice {
        bool option = false;
        int volumeMultiple = 0;
        int decimals = 0;
        double lastPrice = 0.0;
    };
    // The account's figures summed over the positions.
    struct PositionSums {
        double floating = 0.0;
        double futuresValue = 0.0;
        double longOptionValue = 0.0;
        double shortOptionValue = 0.0;
    };
    void ComputeAccountDerived(TradingAccountEx& account) const;
    static void AddToSums(const FUTURES::MoxCCHZCXRes_FT30014& position, const PositionPrice& price,
                          double floatingByPositionCost, double marketValue, PositionSums& sums);
    static void FinishAccountDerived(TradingAccountEx& account, const PositionSums& sums);
    void RefreshPositionValues(FUTURES::MoxCCHZCXRes_FT30014& position) const;
    // False, with the values zero, for a position that cannot be priced.
    bool RefreshPositionValues(FUTURES::MoxCCHZCXRes_FT30014& position, PositionPrice& price) const;
    // False for a position whose instrument is unknown: it is worth nothing.
    bool PriceOf(const FUTURES::MoxCCHZCXRes_FT30014& position, PositionPrice& price) const;
    static double FloatProfitByOpenCost(const FUTURES::MoxCCHZCXRes_FT30014& position, const PositionPrice& price);
    static double FloatProfitByPositionCost(const FUTURES::MoxCCHZCXRes_FT30014& position, const PositionPrice& price);
    static double MarketValue(const FUTURES::MoxCCHZCXRes_FT30014& position, const PositionPrice& price);
    int VolumeMultipleOf(const std::string& instrumentId) const;
    bool IsOptionInstrument(const CString& instrumentId) const;

    // Members in the order of the manager's layout; a member without a lock is touched on the UI thread only,
    // except where its comment says otherwise.
    std::string m_strTradeFront; // "tcp://host:port"
    std::string m_strMdFront;
    std::map<int, relay::delegate> m_mapCallbacks;
    SlimMutex m_lockRspInfo;
    std::vector<RspInfo> m_vecRspInfo;
    mutable SlimMutex m_lockQuote;
    std::map<std::string, CThostFtdcDepthMarketDataField> m_mapQuotes;
    FUTURES::MoxCCHZCXRes_FT30014 m_selectedPosition;
    std::string m_strSelectedInvestor;
    SlimMutex m_lockLatency;
    std::map<int, double> m_mapLatency;
    // The dictionary maps are written only before contracts loaded is set, and read only after it is.
    std::map<std::string, tagTradeStockName> m_mapContracts;
    mutable SlimMutex m_lockInstrument;
    mutable SlimMutex m_lockContractsLoaded;
    std::map<std::string, CThostFtdcInstrumentField> m_mapInstruments; // also under the instrument lock
    std::map<std::string, tagTradeStockName> m_mapContractsCopy;
    std::set<std::string> m_setExchanges;
    std::map<std::string, std::set<std::string>> m_mapExchangeProducts;
    std::map<std::string, std::set<std::string>> m_mapProductCodes;
    std::map<std::string, int> m_mapCodeMarkets;
    std::map<std::string, std::string> m_mapDictToCtp;
    std::map<std::string, std::string> m_mapCtpToDict;
    bool m_bContractsLoaded = false;
    SlimMutex m_lockLastError;
    std::string m_strLastError;
    int m_nErrorsWaiting = 0;
    // UI thread only.
    bool m_bErrorBoxOpen = false;
    SlimMutex m_lockSettlementConfirmed;
    bool m_bSettlementConfirmed = false;
    SlimMutex m_lockSettlementText;
    std::string m_strSettlementGather;
    std::string m_strSettlementText;
    bool m_bSettlementTextReady = false;
    SlimMutex m_lockPasswordResult;
    int m_nPasswordResult = -1;
    std::string m_strPasswordResult;
    mutable SlimMutex m_lockPosition;
    std::vector<FUTURES::MoxCCHZCXRes_FT30014> m_vecPositionList;
    std::vector<CThostFtdcInvestorPositionField> m_vecPositions;
    std::vector<CThostFtdcInvestorPositionField> m_vecPositionsGather;
    mutable SlimMutex m_lockOrder;
    std::vector<CThostFtdcOrderField> m_vecOrdersGather;
    // The gathered answer's index and working orders, made as its records come.
    OrderIndex m_gatheredOrderIndex;
    WorkingOrderList m_gatheredWorkingOrders;
    // Its answer is the current orders.
    TodayOrders m_todayOrders;
    OrderIndex m_todayOrderIndex; // follows every change of m_todayOrders
    RunOrders m_ownOrders;
    WorkingOrderList m_workingOrders;
    int m_nOrdersVersion = 0;
    mutable SlimMutex m_lockAccount;
    std::atomic<bool> m_bAccountStored{false};  // set under the account lock, read without it
    std::atomic<bool> m_bPositionsBuilt{false}; // set under the position lock, read without it
    CThostFtdcTradingAccountField m_tradingAccount = {};
    TradingAccountEx m_tradingAccountEx = {};
    int m_nAccountVersion = 0;
    std::vector<CThostFtdcTradeField> m_vecTradesGather; // trade lock
    // Its answer is the current trades; trade lock.
    TodayTradeRecords m_todayTrades;
    int m_nTradesVersion = 0; // trade lock
    SlimMutex m_lockConfirmQueried;
    bool m_bConfirmQueried = false;
    SlimMutex m_lockBankBalance;
    CThostFtdcReqQueryAccountField m_bankQueryRecord = {};
    CThostFtdcNotifyQueryAccountField m_bankBalanceNotice = {}; // bank-balance lock
    SlimMutex m_lockTransferSerial;
    std::vector<CThostFtdcTransferSerialField> m_vecTransferSerialsGather;
    std::vector<CThostFtdcTransferSerialField> m_vecTransferSerials;
    bool m_bSerialsLoaded = false;
    int m_nSerialsVersion = 0;
    SlimMutex m_lockTransferBank;
    std::vector<CThostFtdcTransferBankField> m_vecTransferBanksGather;
    std::vector<CThostFtdcTransferBankField> m_vecTransferBanks;
    bool m_bBanksLoaded = false;
    SlimMutex m_lockAccountRegister;
    std::vector<CThostFtdcAccountregisterField> m_vecAccountRegistersGather;
    std::vector<CThostFtdcAccountregisterField> m_vecAccountRegisters;
    bool m_bRegistersLoaded = false;
    mutable SlimMutex m_lockInvestor;
    CThostFtdcInvestorField m_investor = {};
    SlimMutex m_lockMaxVolume;
    std::map<std::string, int> m_mapMaxVolume;
    mutable SlimMutex m_lockMarginRate;
    std::map<std::string, CThostFtdcInstrumentMarginRateField> m_mapMarginRates;
    mutable SlimMutex m_lockOptionCost;
    std::map<std::string, CThostFtdcOptionInstrTradeCostField> m_mapOptionCosts;
    SlimMutex m_lockNotice;
    std::vector<tagTradeMsgInfo> m_vecNotices;
    CMdHandler* m_pMdHandler = nullptr;
    CTradeHandler* m_pTradeHandler = nullptr;
    std::vector<CtpQueryRequest> m_vecQueries; // query-queue lock
    SlimMutex m_lockSubscription;
    // Also held by the senders of the trade, settlement-confirmation and settlement queries while they send, so
    // their answers cannot overtake the sent mark.
    mutable SlimMutex m_lockTrade;
    SlimMutex m_lockQueryQueue;
    SlimMutex m_lockSessionReady;
    bool m_bSessionReady = false;
    std::atomic<bool> m_bLoginCancelled = false;
    // The BrokerID and InvestorID of the last successful login, whose records the stores hold; trader callback
    // thread only.
    std::pair<std::string, std::string> m_storesInvestor;
    HWND m_hLogonWnd = nullptr;
    HWND m_hTradeWnd = nullptr;
    SlimMutex m_lockServerIndex;
    int m_nServerIndex = -1;

    // --- Market data ---

    // Whether MdCodeList holds the codes of a subscription rather than of an unsubscription; subscription lock.
    bool m_bMdCodesSubscribed = false;

    // --- Orders ---

    struct CloseLeg {
        int volume;
        char offsetFlag;
    };
    // The orders of a close: on SHFE and INE today's part closes with '3' and the rest with '4', elsewhere one '1'.
    static std::vector<CloseLeg> SplitClose(const std::string& exchangeId, int volume, int todayClosable);
    std::vector<int> ClosePosition(const std::string& code, double price, int volume, char posiDirection, int kind);
    int TodayClosable(const std::string& instrumentId, char posiDirection) const;
    // Under the order lock: a record of an order answer on its way; the working list follows today's orders.
    void GatherOrder(const CThostFtdcOrderField& order);
    void KeepWorkingOrder(const CThostFtdcOrderField& order, std::size_t slot);
    // The slot of today's orders that holds the order, OrderIndex::npos when none does.
    std::size_t FindTodayOrder(const CThostFtdcOrderField& order) const;

    // --- Order and trade notices ---

    // The last kind of notice given for each order, by FrontID, SessionID and OrderRef, so that an order of another
    // session with the same reference keeps a memory of its own. Touched on the trader callback thread only.
    std::map<std::tuple<int, int, std::string>, int> m_mapOrderNoticeKinds;
};

// --- Market data ---

// The codes of the latest subscription or unsubscription, in GBK; under the manager's subscription lock.
extern std::vector<std::string> MdCodeList;
