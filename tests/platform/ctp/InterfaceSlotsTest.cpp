/*
 * Checks that the virtual methods of the trader and market data classes, Api and Spi alike, sit in
 * the expected vtable slots. CTP_SLOT pairs a method's name with the slot number that SlotOf reads
 * from its pointer-to-member, and ExpectSlotsInOrder compares each number with the entry's
 * position in a hand-written list. Four derived structs add one virtual method each, and its slot
 * gives the length of the base's table. The order matters because compiled code calls virtual
 * methods by slot: two binaries built with different orders would link, then call the wrong
 * method. No object is created; the types alone are enough.
 */
#include "CThostFtdcMdApi.h"
#include "CThostFtdcTraderApi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The vtable slot of a virtual member function, read from its pointer-to-member as the Itanium C++ ABI (which
// mingw-w64 g++ follows) stores it: the slot's byte offset plus one. -1 for a non-virtual function.
template <class Member> std::ptrdiff_t SlotOf(Member member) {
    // Mirrors the two words of an Itanium pointer to member function. The member order matters,
    // because the bytes are copied over it blindly.
    struct Representation {
        // For a virtual function this is the byte offset into the vtable plus one; for a
        // non-virtual one it is the function's address.
        std::uintptr_t pointer;
        // The correction to apply to the this pointer before the call. It takes no part in the
        // slot number and is here so that the struct has the full size.
        std::ptrdiff_t adjustment;
    };
    // Stops the build where a pointer-to-member has another size, for instance under the Microsoft
    // ABI, which uses a single pointer for a class with single inheritance. Without it the copy
    // below could read past the end of member.
    static_assert(sizeof(Member) == sizeof(Representation));
    Representation representation;
    // A pointer-to-member cannot be cast to an integer, so its bytes are copied out instead. This
    // is the way to inspect an object's representation without breaking the aliasing rules.
    std::memcpy(&representation, &member, sizeof representation);
    // Slot offsets are multiples of the pointer size, so adding one makes them odd, while on x86
    // the ABI keeps member function addresses even. The low bit therefore tells the two cases
    // apart.
    if ((representation.pointer & 1) == 0) {
        // No list position is negative, so a method that stops being virtual fails its comparison
        // instead of passing by chance.
        return -1;
    }
    // Takes off the one and turns bytes into slots. With eight-byte pointers, ReqOrderInsert in
    // slot 23 is stored as 23 * 8 + 1 = 185, and (185 - 1) / 8 gives 23 again; slot 0 is stored as
    // 1. The subtraction cannot wrap, because the low bit is known to be set here.
    return static_cast<std::ptrdiff_t>((representation.pointer - 1) / sizeof(void*));
}

// One line of an expected table: what the method is called and where the compiler really put it.
// The expected slot is not stored, since it is the entry's position in the list.
struct Slot {
    // Used only in failure messages, so that a wrong slot is reported with the method it belongs
    // to.
    std::string name;
    // Signed, because SlotOf answers -1 for a function outside the vtable.
    std::ptrdiff_t index;
};

// Builds a Slot from a single mention of the method, so the name in the message and the function
// measured cannot drift apart. A method that is missing from the class breaks the build rather
// than the test, and so does an overloaded one, because SlotOf could not tell which overload is
// meant.
#define CTP_SLOT(type, method)                                                                                         \
    Slot {                                                                                                             \
#method, SlotOf(&type::method)                                                                                 \
    }

// Expects entry i to have slot i. A method inserted into a class at slot 5 moves everything after
// it, so the entries from 5 on all fail, while two swapped neighbours give just two failures. A
// list that stops early still passes, as does an empty one, so the callers establish the table's
// length separately.
void ExpectSlotsInOrder(const std::vector<Slot>& slots) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // Adds the expected position to each failure; the method's name comes from the message on
        // the expectation itself.
        SCOPED_TRACE(::testing::Message() << "i " << i);
        // EXPECT rather than ASSERT, so one run shows every displaced method; the first and last
        // failures then mark the range that moved. The cast makes both sides signed, as the index
        // may be -1.
        EXPECT_EQ(slots[i].index, static_cast<std::ptrdiff_t>(i)) << slots[i].name;
    }
}

// A class that adds one virtual method after its base shows where the base's table ends.
struct TraderApiPlusOne : CThostFtdcTraderApi {
    // Gets the first slot after the base's table, because a derived class with a single base
    // extends that base's table. The name and signature must not match a virtual method of the
    // base: it would then be an override, reuse the base's slot and say nothing about the length.
    // It needs no body, as only its address is taken.
    virtual void Extra() = 0;
};
// The same probe for the trader callbacks. It has to derive directly from the Spi class, since a
// further virtual method in between would push Extra one slot on.
struct TraderSpiPlusOne : CThostFtdcTraderSpi {
    // The empty body makes no difference to the slot; a pure virtual method would land in the same
    // place.
    virtual void Extra() {}
};
// Measures the market data request interface, which has its own, much shorter table.
struct MdApiPlusOne : CThostFtdcMdApi {
    // Must stay the only new virtual method, or at least the first one declared, for its slot to
    // equal the number of slots in the base.
    virtual void Extra() = 0;
};
// Measures the market data callbacks in the same way.
struct MdSpiPlusOne : CThostFtdcMdSpi {
    // SlotOf sees this as a virtual function even though it has a body, because the
    // pointer-to-member holds the table offset and not the address of the code.
    virtual void Extra() {}
};

} // namespace

// Three checks work together here: the list has the full length, each listed method is in its
// place, and nothing follows the last one. Any one alone would let some change through.
TEST(InterfaceSlots, TraderApiHasTheNinetyNineMethodsInSlotOrder) {
    // The position in this list is the expected slot, so entries must not be sorted or grouped
    // differently. Release is 0, RegisterSpi 7, ReqUserLogin 13 and ReqOrderInsert 23. A new entry
    // belongs exactly where the class declares the method.
    const std::vector<Slot> slots = {
        CTP_SLOT(CThostFtdcTraderApi, Release),
        CTP_SLOT(CThostFtdcTraderApi, Init),
        CTP_SLOT(CThostFtdcTraderApi, Join),
        CTP_SLOT(CThostFtdcTraderApi, GetTradingDay),
        CTP_SLOT(CThostFtdcTraderApi, RegisterFront),
        CTP_SLOT(CThostFtdcTraderApi, RegisterNameServer),
        CTP_SLOT(CThostFtdcTraderApi, RegisterFensUserInfo),
        CTP_SLOT(CThostFtdcTraderApi, RegisterSpi),
        CTP_SLOT(CThostFtdcTraderApi, SubscribePrivateTopic),
        CTP_SLOT(CThostFtdcTraderApi, SubscribePublicTopic),
        CTP_SLOT(CThostFtdcTraderApi, ReqAuthenticate),
        CTP_SLOT(CThostFtdcTraderApi, RegisterUserSystemInfo),
        CTP_SLOT(CThostFtdcTraderApi, SubmitUserSystemInfo),
        CTP_SLOT(CThostFtdcTraderApi, ReqUserLogin),
        CTP_SLOT(CThostFtdcTraderApi, ReqUserLogout),
        CTP_SLOT(CThostFtdcTraderApi, ReqUserPasswordUpdate),
        CTP_SLOT(CThostFtdcTraderApi, ReqTradingAccountPasswordUpdate),
        CTP_SLOT(CThostFtdcTraderApi, ReqUserAuthMethod),
        CTP_SLOT(CThostFtdcTraderApi, ReqGenUserCaptcha),
        CTP_SLOT(CThostFtdcTraderApi, ReqGenUserText),
        CTP_SLOT(CThostFtdcTraderApi, ReqUserLoginWithCaptcha),
        CTP_SLOT(CThostFtdcTraderApi, ReqUserLoginWithText),
        CTP_SLOT(CThostFtdcTraderApi, ReqUserLoginWithOTP),
        CTP_SLOT(CThostFtdcTraderApi, ReqOrderInsert),
        CTP_SLOT(CThostFtdcTraderApi, ReqParkedOrderInsert),
        CTP_SLOT(CThostFtdcTraderApi, ReqParkedOrderAction),
        CTP_SLOT(CThostFtdcTraderApi, ReqOrderAction),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryMaxOrderVolume),
        CTP_SLOT(CThostFtdcTraderApi, ReqSettlementInfoConfirm),
        CTP_SLOT(CThostFtdcTraderApi, ReqRemoveParkedOrder),
        CTP_SLOT(CThostFtdcTraderApi, ReqRemoveParkedOrderAction),
        CTP_SLOT(CThostFtdcTraderApi, ReqExecOrderInsert),
        CTP_SLOT(CThostFtdcTraderApi, ReqExecOrderAction),
        CTP_SLOT(CThostFtdcTraderApi, ReqForQuoteInsert),
        CTP_SLOT(CThostFtdcTraderApi, ReqQuoteInsert),
        CTP_SLOT(CThostFtdcTraderApi, ReqQuoteAction),
        CTP_SLOT(CThostFtdcTraderApi, ReqBatchOrderAction),
        CTP_SLOT(CThostFtdcTraderApi, ReqOptionSelfCloseInsert),
        CTP_SLOT(CThostFtdcTraderApi, ReqOptionSelfCloseAction),
        CTP_SLOT(CThostFtdcTraderApi, ReqCombActionInsert),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryOrder),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryTrade),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryInvestorPosition),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryTradingAccount),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryInvestor),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryTradingCode),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryInstrumentMarginRate),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryInstrumentCommissionRate),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryExchange),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryProduct),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryInstrument),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryDepthMarketData),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryTraderOffer),
        CTP_SLOT(CThostFtdcTraderApi, ReqQrySettlementInfo),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryTransferBank),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryInvestorPositionDetail),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryNotice),
        CTP_SLOT(CThostFtdcTraderApi, ReqQrySettlementInfoConfirm),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryInvestorPositionCombineDetail),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryCFMMCTradingAccountKey),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryEWarrantOffset),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryInvestorProductGroupMargin),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryExchangeMarginRate),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryExchangeMarginRateAdjust),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryExchangeRate),
        CTP_SLOT(CThostFtdcTraderApi, ReqQrySecAgentACIDMap),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryProductExchRate),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryProductGroup),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryMMInstrumentCommissionRate),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryMMOptionInstrCommRate),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryInstrumentOrderCommRate),
        CTP_SLOT(CThostFtdcTraderApi, ReqQrySecAgentTradingAccount),
        CTP_SLOT(CThostFtdcTraderApi, ReqQrySecAgentCheckMode),
        CTP_SLOT(CThostFtdcTraderApi, ReqQrySecAgentTradeInfo),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryOptionInstrTradeCost),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryOptionInstrCommRate),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryExecOrder),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryForQuote),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryQuote),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryOptionSelfClose),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryInvestUnit),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryCombInstrumentGuard),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryCombAction),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryTransferSerial),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryAccountregister),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryContractBank),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryParkedOrder),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryParkedOrderAction),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryTradingNotice),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryBrokerTradingParams),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryBrokerTradingAlgos),
        CTP_SLOT(CThostFtdcTraderApi, ReqQueryCFMMCTradingAccountToken),
        CTP_SLOT(CThostFtdcTraderApi, ReqFromBankToFutureByFuture),
        CTP_SLOT(CThostFtdcTraderApi, ReqFromFutureToBankByFuture),
        CTP_SLOT(CThostFtdcTraderApi, ReqQueryBankAccountMoneyByFuture),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryClassifiedInstrument),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryCombPromotionParam),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryRiskSettleInvstPosition),
        CTP_SLOT(CThostFtdcTraderApi, ReqQryRiskSettleProductStatus),
    };
    // Catches an entry lost from the end of the list, which the comparison below cannot notice: 98
    // correct entries would pass it. ASSERT ends the test here, as the comparisons mean little
    // with a list of the wrong length.
    ASSERT_EQ(slots.size(), 99u);
    ExpectSlotsInOrder(slots);
    // The 99 entries cover slots 0 to 98, so the first free slot is 99. A method added at the end
    // of the class leaves every comparison above intact and shows up only here, as 100.
    EXPECT_EQ(SlotOf(&TraderApiPlusOne::Extra), 99);
}

// The Spi side runs the other way: the library calls into an object the client program has
// implemented. A callback in the wrong slot would therefore run a different handler, with
// arguments meant for another one.
TEST(InterfaceSlots, TraderSpiHasTheHundredThirtyCallbacksInOrder) {
    // The callbacks do not follow the order of the requests, and query answers, notifications and
    // errors are interleaved, so the list cannot be derived from the one above. OnRspError, for
    // example, is slot 73, between OnRspQryAccountregister and OnRtnOrder.
    const std::vector<Slot> slots = {
        CTP_SLOT(CThostFtdcTraderSpi, OnFrontConnected),
        CTP_SLOT(CThostFtdcTraderSpi, OnFrontDisconnected),
        CTP_SLOT(CThostFtdcTraderSpi, OnHeartBeatWarning),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspAuthenticate),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspUserLogin),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspUserLogout),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspUserPasswordUpdate),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspTradingAccountPasswordUpdate),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspUserAuthMethod),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspGenUserCaptcha),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspGenUserText),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspOrderInsert),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspParkedOrderInsert),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspParkedOrderAction),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspOrderAction),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryMaxOrderVolume),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspSettlementInfoConfirm),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspRemoveParkedOrder),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspRemoveParkedOrderAction),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspExecOrderInsert),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspExecOrderAction),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspForQuoteInsert),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQuoteInsert),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQuoteAction),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspBatchOrderAction),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspOptionSelfCloseInsert),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspOptionSelfCloseAction),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspCombActionInsert),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryOrder),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryTrade),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryInvestorPosition),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryTradingAccount),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryInvestor),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryTradingCode),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryInstrumentMarginRate),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryInstrumentCommissionRate),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryExchange),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryProduct),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryInstrument),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryDepthMarketData),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryTraderOffer),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQrySettlementInfo),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryTransferBank),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryInvestorPositionDetail),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryNotice),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQrySettlementInfoConfirm),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryInvestorPositionCombineDetail),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryCFMMCTradingAccountKey),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryEWarrantOffset),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryInvestorProductGroupMargin),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryExchangeMarginRate),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryExchangeMarginRateAdjust),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryExchangeRate),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQrySecAgentACIDMap),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryProductExchRate),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryProductGroup),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryMMInstrumentCommissionRate),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryMMOptionInstrCommRate),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryInstrumentOrderCommRate),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQrySecAgentTradingAccount),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQrySecAgentCheckMode),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQrySecAgentTradeInfo),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryOptionInstrTradeCost),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryOptionInstrCommRate),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryExecOrder),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryForQuote),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryQuote),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryOptionSelfClose),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryInvestUnit),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryCombInstrumentGuard),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryCombAction),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryTransferSerial),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryAccountregister),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspError),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnOrder),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnTrade),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnOrderInsert),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnOrderAction),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnInstrumentStatus),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnBulletin),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnTradingNotice),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnErrorConditionalOrder),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnExecOrder),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnExecOrderInsert),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnExecOrderAction),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnForQuoteInsert),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnQuote),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnQuoteInsert),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnQuoteAction),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnForQuoteRsp),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnCFMMCTradingAccountToken),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnBatchOrderAction),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnOptionSelfClose),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnOptionSelfCloseInsert),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnOptionSelfCloseAction),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnCombAction),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnCombActionInsert),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryContractBank),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryParkedOrder),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryParkedOrderAction),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryTradingNotice),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryBrokerTradingParams),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryBrokerTradingAlgos),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQueryCFMMCTradingAccountToken),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnFromBankToFutureByBank),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnFromFutureToBankByBank),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnRepealFromBankToFutureByBank),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnRepealFromFutureToBankByBank),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnFromBankToFutureByFuture),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnFromFutureToBankByFuture),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnRepealFromBankToFutureByFutureManual),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnRepealFromFutureToBankByFutureManual),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnQueryBankBalanceByFuture),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnBankToFutureByFuture),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnFutureToBankByFuture),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnRepealBankToFutureByFutureManual),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnRepealFutureToBankByFutureManual),
        CTP_SLOT(CThostFtdcTraderSpi, OnErrRtnQueryBankBalanceByFuture),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnRepealFromBankToFutureByFuture),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnRepealFromFutureToBankByFuture),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspFromBankToFutureByFuture),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspFromFutureToBankByFuture),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQueryBankAccountMoneyByFuture),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnOpenAccountByBank),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnCancelAccountByBank),
        CTP_SLOT(CThostFtdcTraderSpi, OnRtnChangeAccountByBank),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryClassifiedInstrument),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryCombPromotionParam),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryRiskSettleInvstPosition),
        CTP_SLOT(CThostFtdcTraderSpi, OnRspQryRiskSettleProductStatus),
    };
    // Guards the list itself against a lost or doubled entry before its positions are used as slot
    // numbers.
    ASSERT_EQ(slots.size(), 130u);
    ExpectSlotsInOrder(slots);
    // Slots 0 to 129 belong to the listed callbacks. A larger number here means the class has
    // virtual functions after OnRspQryRiskSettleProductStatus; a virtual destructor would count
    // too, and takes two slots in this ABI.
    EXPECT_EQ(SlotOf(&TraderSpiPlusOne::Extra), 130);
}

// Both market data tables are short enough to pass as inline lists, and the Extra probe after each
// fixes its length.
TEST(InterfaceSlots, MdApiAndSpiKeepTheInterfaceOrder) {
    // The first eight entries have the same names and slots as in the trader interface, Release to
    // RegisterSpi. From slot 8 on the two differ, with SubscribeMarketData here where the trader
    // has SubscribePrivateTopic.
    ExpectSlotsInOrder({
        CTP_SLOT(CThostFtdcMdApi, Release),
        CTP_SLOT(CThostFtdcMdApi, Init),
        CTP_SLOT(CThostFtdcMdApi, Join),
        CTP_SLOT(CThostFtdcMdApi, GetTradingDay),
        CTP_SLOT(CThostFtdcMdApi, RegisterFront),
        CTP_SLOT(CThostFtdcMdApi, RegisterNameServer),
        CTP_SLOT(CThostFtdcMdApi, RegisterFensUserInfo),
        CTP_SLOT(CThostFtdcMdApi, RegisterSpi),
        CTP_SLOT(CThostFtdcMdApi, SubscribeMarketData),
        CTP_SLOT(CThostFtdcMdApi, UnSubscribeMarketData),
        CTP_SLOT(CThostFtdcMdApi, SubscribeForQuoteRsp),
        CTP_SLOT(CThostFtdcMdApi, UnSubscribeForQuoteRsp),
        CTP_SLOT(CThostFtdcMdApi, ReqUserLogin),
        CTP_SLOT(CThostFtdcMdApi, ReqUserLogout),
        CTP_SLOT(CThostFtdcMdApi, ReqQryMulticastInstrument),
    });
    // The 15 methods fill slots 0 to 14, which leaves 15 for the added one.
    EXPECT_EQ(SlotOf(&MdApiPlusOne::Extra), 15);
    // Only the first three slots agree with the trader callbacks. OnRspUserLogin is slot 3 here
    // but 4 there, because this interface has no OnRspAuthenticate before it.
    ExpectSlotsInOrder({
        CTP_SLOT(CThostFtdcMdSpi, OnFrontConnected),
        CTP_SLOT(CThostFtdcMdSpi, OnFrontDisconnected),
        CTP_SLOT(CThostFtdcMdSpi, OnHeartBeatWarning),
        CTP_SLOT(CThostFtdcMdSpi, OnRspUserLogin),
        CTP_SLOT(CThostFtdcMdSpi, OnRspUserLogout),
        CTP_SLOT(CThostFtdcMdSpi, OnRspQryMulticastInstrument),
        CTP_SLOT(CThostFtdcMdSpi, OnRspError),
        CTP_SLOT(CThostFtdcMdSpi, OnRspSubMarketData),
        CTP_SLOT(CThostFtdcMdSpi, OnRspUnSubMarketData),
        CTP_SLOT(CThostFtdcMdSpi, OnRspSubForQuoteRsp),
        CTP_SLOT(CThostFtdcMdSpi, OnRspUnSubForQuoteRsp),
        CTP_SLOT(CThostFtdcMdSpi, OnRtnDepthMarketData),
        CTP_SLOT(CThostFtdcMdSpi, OnRtnForQuoteRsp),
    });
    // OnRtnForQuoteRsp must be the last callback, in slot 12, for the added method to land in 13.
    EXPECT_EQ(SlotOf(&MdSpiPlusOne::Extra), 13);
}
