/*
 * Checks the callback lists of relay::delegate, alone and inside the CTradeCoperation singleton,
 * which hands RspInfo records to the callbacks registered for their data id. The receivers write
 * to a log vector or a list owned by the test, so the order and number of calls can be compared in
 * one step. The first two tests need no singleton. The other two register local objects with it,
 * and since it outlives them, every registration must be gone before the test returns.
 */
#include "CTradeCoperation.h"
#include "TradeDataId.h"
#include "relay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A window-like receiver that records what reaches it.
class Receiver {
public:
    // The log is borrowed, so it must outlive the receiver and any delegate that owns one.
    explicit Receiver(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    virtual ~Receiver() { ++s_destroyed; }

    void OnData(const RspInfo& info) { m_log->push_back(m_name + ":" + std::to_string(info.nDataId)); }
    void OnOther(const RspInfo& info) { m_log->push_back(m_name + "/other:" + std::to_string(info.nDataId)); }

    // Counts over the whole run, stack receivers of other tests included, so a test compares it
    // with a value it read at its own start.
    static int s_destroyed;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};
int Receiver::s_destroyed = 0;

RspInfo Info(int dataId) {
    RspInfo info;
    info.nDataId = dataId;
    return info;
}

TEST(RelayDelegateTest, RunsOldestFirstAndComparesByObjectAndMethod) {
    std::vector<std::string> log;
    Receiver a(&log, "a"), b(&log, "b");
    relay::delegate list;
    // The last argument says whether the delegate owns its object; these receivers live on the
    // stack, so it has to be false.
    list.Add(relay::delegate(&a, &Receiver::OnData, false));
    list.Add(relay::delegate(&b, &Receiver::OnData, false));
    list.Add(relay::delegate(&a, &Receiver::OnOther, false));
    EXPECT_EQ(list.Count(), 3);
    list.Invoke(Info(7));
    EXPECT_EQ(log, (std::vector<std::string>{"a:7", "b:7", "a/other:7"}));

    const relay::delegate aData(&a, &Receiver::OnData, false);
    relay::delegate same(&a, &Receiver::OnData, false);
    relay::delegate otherObject(&b, &Receiver::OnOther, false);
    // Equality rests on object and method, not on the identity of the delegate: two separately
    // built ones for a and OnData match.
    EXPECT_TRUE(aData.Equals(&same));
    EXPECT_FALSE(aData.Equals(&otherObject));
    EXPECT_FALSE(relay::delegate(&b, &Receiver::OnData, false).Equals(&aData)) << "another window, same method";
    EXPECT_TRUE(list.Contains(same));

    // Removal goes by the same equality, so a freshly built delegate is enough to take out the
    // entry added above. The next pair, b with OnOther, was never added although both halves occur
    // in the list, so Remove reports false.
    EXPECT_TRUE(list.Remove(same));
    EXPECT_FALSE(list.Remove(relay::delegate(&b, &Receiver::OnOther, false)));
    log.clear();
    list.Invoke(Info(8));
    EXPECT_EQ(log, (std::vector<std::string>{"b:8", "a/other:8"}));
}

TEST(RelayDelegateTest, ClonesShareTheTargetAndOwnedTargetsDieWithTheLastClone) {
    std::vector<std::string> log;
    const int destroyed = Receiver::s_destroyed;
    {
        // Ownership passes to the delegate here; nothing else in the test deletes this receiver.
        relay::delegate owned(new Receiver(&log, "owned"), &Receiver::OnData, true);
        relay::delegate copy = owned;
        EXPECT_TRUE(copy.Equals(&owned));
        relay::delegate* clone = static_cast<relay::delegate*>(owned.Clone());
        clone->Invoke(Info(1));
        delete clone;
        // The clone is gone, but owned and copy still hold the target, so it must be alive for the
        // next call.
        EXPECT_EQ(Receiver::s_destroyed, destroyed);
        copy.Invoke(Info(2));
    }
    EXPECT_EQ(Receiver::s_destroyed, destroyed + 1);
    EXPECT_EQ(log, (std::vector<std::string>{"owned:1", "owned:2"}));
    {
        Receiver kept(&log, "kept");
        relay::delegate notOwned(&kept, &Receiver::OnData, false);
    }
    // One destruction came from the owned receiver and one from kept leaving its scope. A third
    // would mean that the delegate had deleted a stack object.
    EXPECT_EQ(Receiver::s_destroyed, destroyed + 2) << "only the stack object's own destructor ran";
}

// A receiver that changes the registrations of the trade library from inside its callback.
class Meddler {
public:
    Meddler(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}

    void OnData(const RspInfo& info) {
        m_log->push_back(m_name + ":" + std::to_string(info.nDataId));
        if (removeSelf) {
            // Delegate() builds a new delegate each time; it finds the registered one because both
            // name the same object and method.
            CTradeCoperation::GetInstance()->RegistDataReceiveCallback(info.nDataId, Delegate(), true);
        }
        if (victim != nullptr) {
            // Unregister comes before delete, because Delegate() needs the living object and the
            // list must not keep a pointer to a destroyed one.
            CTradeCoperation::GetInstance()->RegistDataReceiveCallback(info.nDataId, victim->Delegate(), true);
            delete victim;
            victim = nullptr;
        }
        // Unlike victim, newcomer is not reset, so each further call would register it once more;
        // the test clears it between its two dispatches.
        if (newcomer != nullptr) {
            CTradeCoperation::GetInstance()->RegistDataReceiveCallback(info.nDataId, newcomer->Delegate());
        }
    }
    relay::delegate Delegate() { return relay::delegate(this, &Meddler::OnData, false); }

    bool removeSelf = false;
    Meddler* victim = nullptr;
    Meddler* newcomer = nullptr;

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

TEST(TradeCoperationTest, CallbacksMayChangeTheRegistrationsWhileTheyRun) {
    CTradeCoperation* core = CTradeCoperation::GetInstance();
    const int id = 91001;
    std::vector<std::string> log;
    Meddler quitter(&log, "quitter"), killer(&log, "killer"), late(&log, "late");
    auto* doomed = new Meddler(&log, "doomed");
    quitter.removeSelf = true;
    killer.victim = doomed; // removes and destroys a callback that would run after it
    killer.newcomer = &late;
    core->RegistDataReceiveCallback(id, quitter.Delegate());
    core->RegistDataReceiveCallback(id, killer.Delegate());
    core->RegistDataReceiveCallback(id, doomed->Delegate());

    core->Dispatch(Info(id));
    // quitter leaves the list during its own call, yet killer still gets its turn. doomed is
    // destroyed before its turn and must be skipped. late joins during this dispatch and is first
    // called by the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"quitter:91001", "killer:91001"}));
    log.clear();
    killer.newcomer = nullptr;
    core->Dispatch(Info(id));
    EXPECT_EQ(log, (std::vector<std::string>{"killer:91001", "late:91001"}));

    core->RegistDataReceiveCallback(id, killer.Delegate(), true);
    core->RegistDataReceiveCallback(id, late.Delegate(), true);
    log.clear();
    core->Dispatch(Info(id));
    EXPECT_TRUE(log.empty());
}

TEST(TradeCoperationTest, NoticesAreCopiedAndReachTheirDataIds) {
    CTradeCoperation* core = CTradeCoperation::GetInstance();
    CTradeCoperation::SetInitDLLNeeded(false);
    EXPECT_FALSE(CTradeCoperation::IsInitDLLNeeded());

    struct Seen {
        std::vector<RspInfo> infos;
        void OnData(const RspInfo& info) { infos.push_back(info); }
    } orders, trades;
    const relay::delegate onOrder(&orders, &Seen::OnData, false);
    const relay::delegate onTrade(&trades, &Seen::OnData, false);
    core->RegistDataReceiveCallback(FT_PUSH_ORDER, onOrder);
    core->RegistDataReceiveCallback(FT_PUSH_TRADE, onTrade);

    // The singleton may already hold notices from earlier in the run, so the test looks at the
    // growth and indexes from here.
    const size_t before = core->GetRecentMsgs().size();
    tagTradeMsgInfo notice;
    notice.TradeMsgKind = 4;
    notice.MsgFlag = L"1";
    notice.MsgTitle = L"委托成功";
    notice.MsgContent = L"86000, 买入开仓, 1手, 委托号:SHFE123456";
    EXPECT_EQ(core->PushMsgCTP(&notice), 1);
    // Reusing the same struct shows that the first notice was copied: the kept entry must still
    // have its old title and kind 4.
    notice.MsgTitle = L"changed by the caller afterwards";
    notice.TradeMsgKind = 11;
    notice.MsgContent = L"86000, 买入开仓, 1手, 委托号:SHFE123456";
    EXPECT_EQ(core->PushMsgCTP(&notice), 1);
    notice.TradeMsgKind = 2;
    // Kind 4 went to the order id and kind 11 to the trade id; kind 2 and a null pointer are
    // refused with 0 and leave no kept entry, hence before + 2 below.
    EXPECT_EQ(core->PushMsgCTP(&notice), 0);
    EXPECT_EQ(core->PushMsgCTP(nullptr), 0);

    ASSERT_EQ(orders.infos.size(), 1u);
    EXPECT_EQ(orders.infos[0].nDataId, FT_PUSH_ORDER);
    EXPECT_EQ(orders.infos[0].nResult, 0);
    EXPECT_EQ(orders.infos[0].strText, L"委托成功");
    EXPECT_EQ(orders.infos[0].strMessage, L"86000, 买入开仓, 1手, 委托号:SHFE123456");
    ASSERT_EQ(trades.infos.size(), 1u);
    EXPECT_EQ(trades.infos[0].nDataId, FT_PUSH_TRADE);

    const std::vector<tagTradeMsgInfo> kept = core->GetRecentMsgs();
    ASSERT_EQ(kept.size(), before + 2);
    EXPECT_EQ(kept[before].MsgTitle, L"委托成功");
    EXPECT_EQ(kept[before].TradeMsgKind, 4);

    core->RegistDataReceiveCallback(FT_PUSH_ORDER, onOrder, true);
    core->RegistDataReceiveCallback(FT_PUSH_TRADE, onTrade, true);
    // More pushes than the limit, so the list is full whatever it held before. kept is a separate
    // vector, so its element stays valid while the singleton's own list changes. With the
    // callbacks removed first, orders stays at one record.
    for (size_t i = 0; i < CTradeCoperation::kMaxNotices + 5; ++i) {
        core->PushMsgCTP(&kept[before]);
    }
    EXPECT_EQ(core->GetRecentMsgs().size(), CTradeCoperation::kMaxNotices);
    EXPECT_EQ(orders.infos.size(), 1u);
}

} // namespace
