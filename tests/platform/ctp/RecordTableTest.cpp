/*
 * Checks the descriptors of the CTP records and the codec that uses them. The RecordTable tests
 * compare names, order, kinds, offsets and sizes with expected lists and with the structs
 * themselves. The RecordCodec tests rely on those descriptors: Fill writes a value into each
 * described field, and the record is then encoded, decoded and compared. Most tests walk the kinds
 * from 1 up to RecordKind::Count, so a newly added record is covered without being listed.
 */
#include "CtpRecordCodec.h"
#include "CtpRecordInfo.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

using ctp::FieldKind;
using ctp::FieldValue;
using ctp::RecordInfo;
using ctp::RecordKind;

namespace {

// The library finds records by kind, so a name is looked up by trying the kinds in turn. The first
// match wins, which is enough because the descriptor test requires names to be unique. An unknown
// name gives null, and the callers assert on that before using the result.
const RecordInfo* FindByName(const std::string& name) {
    for (auto kind = 1; kind < static_cast<int>(RecordKind::Count); ++kind) {
        const RecordInfo* info = ctp::FindRecord(static_cast<RecordKind>(kind));
        if (info && name == info->name) {
            return info;
        }
    }
    return nullptr;
}

std::vector<std::string> TraceOrder(const RecordInfo& info) {
    std::vector<std::string> names;
    // The visitor pairs each field with record memory, so it needs a buffer of the struct's full
    // size even though only the names are read.
    std::vector<unsigned char> zero(info.size);
    ctp::ForEachFieldInTraceOrder(info, zero.data(), [&](const FieldValue& v) { names.push_back(v.Name()); });
    return names;
}

// Turns an expected order written as one string into names. "ErrorMsg ErrorID" gives two entries,
// and doubled, leading or trailing spaces give no empty ones.
std::vector<std::string> Split(const char* text) {
    std::vector<std::string> names;
    std::string current;
    for (const char* p = text;; ++p) {
        // The terminating zero is handled like a space, so that the last word is stored before the
        // return below.
        if (*p == ' ' || *p == 0) {
            if (!current.empty()) {
                names.push_back(current);
            }
            current.clear();
            if (*p == 0) {
                return names;
            }
        } else {
            current += *p;
        }
    }
}

// Fills every field with a value that depends on the seed and the field, texts one byte short of full.
void Fill(const RecordInfo& info, void* record, int seed) {
    auto* base = static_cast<unsigned char*>(record);
    // Raised once per field, so neighbouring fields get different values and a mix-up between two
    // of them shows. Callers pass seeds from 1 up, which keeps n positive.
    int n = seed;
    for (const ctp::FieldInfo& field : info.fields) {
        unsigned char* p = base + field.offset;
        ++n;
        switch (field.kind) {
        case FieldKind::Text:
            // Stops before the last byte, which keeps whatever the buffer held; the caller's
            // zeroed buffer makes that the terminator.
            for (std::size_t i = 0; i + 1 < field.size; ++i) {
                // Stays between 0x21 and 0x7A, so no zero byte can end the text early. With n = 2
                // the first byte is 0x23.
                p[i] = static_cast<unsigned char>(0x21 + (n + i) % 90);
            }
            break;
        case FieldKind::Int32: {
            // Negative, so that the sign and all four bytes matter: n = 2 gives -200006. The
            // product fits an int for n up to 21474.
            const std::int32_t value = -n * 100003;
            std::memcpy(p, &value, sizeof value);
            break;
        }
        case FieldKind::Char:
            *p = static_cast<unsigned char>('0' + n % 43);
            break;
        case FieldKind::Double: {
            // The division mostly leaves a fraction that binary cannot hold exactly, so a detour
            // through float would change the value. n + 1 is never zero with positive seeds.
            const double value = n * 1.25 - 1e9 / (n + 1);
            std::memcpy(p, &value, sizeof value);
            break;
        }
        case FieldKind::Int16: {
            // For n = 2 this is -14; values fit 16 bits up to n = 4681.
            const std::int16_t value = static_cast<std::int16_t>(-n * 7);
            std::memcpy(p, &value, sizeof value);
            break;
        }
        }
    }
}

// One row per record, with the columns in the numeric order of FieldKind. The order record has 18,
// 6, 6, 2 and 0, which add up to its 32 fields.
struct GroupCounts {
    const char* record;
    int text, int32, character, real, int16;
};

// Field lines per group of every record whose counts the interface gives.
const GroupCounts kGroupCounts[] = {
    {"CThostFtdcAccountregisterField", 13, 1, 4, 0, 0},
    {"CThostFtdcBatchOrderActionField", 16, 5, 1, 0, 0},
    {"CThostFtdcBrokerTradingAlgosField", 4, 0, 3, 0, 0},
    {"CThostFtdcBrokerTradingParamsField", 4, 0, 4, 0, 0},
    {"CThostFtdcBulletinField", 9, 2, 1, 0, 0},
    {"CThostFtdcCFMMCTradingAccountKeyField", 4, 1, 0, 0, 0},
    {"CThostFtdcCFMMCTradingAccountTokenField", 4, 1, 0, 0, 0},
    {"CThostFtdcCancelAccountField", 31, 5, 11, 0, 0},
    {"CThostFtdcChangeAccountField", 29, 5, 9, 0, 0},
    {"CThostFtdcCombActionField", 22, 7, 4, 0, 0},
    {"CThostFtdcCombInstrumentGuardField", 4, 0, 0, 1, 0},
    {"CThostFtdcCombPromotionParamField", 3, 0, 0, 1, 0},
    {"CThostFtdcContractBankField", 4, 0, 0, 0, 0},
    {"CThostFtdcDepthMarketDataField", 8, 12, 0, 28, 0},
    {"CThostFtdcEWarrantOffsetField", 7, 1, 2, 0, 0},
    {"CThostFtdcErrorConditionalOrderField", 39, 17, 10, 2, 0},
    {"CThostFtdcExchangeField", 2, 0, 1, 0, 0},
    {"CThostFtdcExchangeMarginRateAdjustField", 3, 0, 1, 12, 0},
    {"CThostFtdcExchangeMarginRateField", 4, 0, 1, 4, 0},
    {"CThostFtdcExchangeRateField", 3, 0, 0, 2, 0},
    {"CThostFtdcExecOrderActionField", 22, 5, 3, 0, 0},
    {"CThostFtdcExecOrderField", 30, 9, 8, 0, 0},
    {"CThostFtdcForQuoteField", 21, 4, 1, 0, 0},
    {"CThostFtdcForQuoteRspField", 7, 0, 0, 0, 0},
    {"CThostFtdcInputBatchOrderActionField", 8, 4, 0, 0, 0},
    {"CThostFtdcInputCombActionField", 11, 3, 3, 0, 0},
    {"CThostFtdcInputExecOrderActionField", 12, 4, 1, 0, 0},
    {"CThostFtdcInputExecOrderField", 15, 2, 6, 0, 0},
    {"CThostFtdcInputForQuoteField", 11, 0, 0, 0, 0},
    {"CThostFtdcInputOptionSelfCloseActionField", 12, 4, 1, 0, 0},
    {"CThostFtdcInputOptionSelfCloseField", 15, 2, 2, 0, 0},
    {"CThostFtdcInputOrderActionField", 12, 5, 1, 1, 0},
    {"CThostFtdcInputOrderField", 18, 6, 6, 2, 0},
    {"CThostFtdcInputQuoteActionField", 13, 4, 1, 0, 0},
    {"CThostFtdcInputQuoteField", 17, 3, 4, 2, 0},
    {"CThostFtdcInstrumentCommissionRateField", 6, 0, 2, 6, 0},
    {"CThostFtdcInstrumentField", 15, 8, 7, 5, 0},
    {"CThostFtdcInstrumentMarginRateField", 6, 1, 2, 4, 0},
    {"CThostFtdcInstrumentOrderCommRateField", 6, 0, 2, 4, 0},
    {"CThostFtdcInstrumentStatusField", 7, 1, 2, 0, 0},
    {"CThostFtdcInvestUnitField", 9, 0, 0, 0, 0},
    {"CThostFtdcInvestorField", 11, 1, 3, 0, 0},
    {"CThostFtdcInvestorPositionCombineDetailField", 12, 5, 2, 4, 0},
    {"CThostFtdcInvestorPositionDetailField", 11, 4, 4, 12, 0},
    {"CThostFtdcInvestorPositionField", 7, 15, 3, 25, 0},
    {"CThostFtdcInvestorProductGroupMarginField", 7, 1, 1, 21, 0},
    {"CThostFtdcMMInstrumentCommissionRateField", 4, 0, 1, 6, 0},
    {"CThostFtdcMMOptionInstrCommRateField", 4, 0, 1, 8, 0},
    {"CThostFtdcNoticeField", 3, 0, 0, 0, 0},
    {"CThostFtdcNotifyQueryAccountField", 24, 7, 8, 2, 0},
    {"CThostFtdcOpenAccountField", 31, 5, 11, 0, 0},
    {"CThostFtdcOptionInstrCommRateField", 6, 0, 1, 8, 0},
    {"CThostFtdcOptionInstrTradeCostField", 6, 0, 1, 5, 0},
    {"CThostFtdcOptionSelfCloseActionField", 22, 5, 2, 0, 0},
    {"CThostFtdcOptionSelfCloseField", 30, 9, 4, 0, 0},
    {"CThostFtdcOrderActionField", 22, 6, 2, 1, 0},
    {"CThostFtdcOrderField", 38, 16, 10, 2, 0},
    {"CThostFtdcParkedOrderActionField", 14, 6, 3, 1, 0},
    {"CThostFtdcParkedOrderField", 20, 7, 8, 2, 0},
    {"CThostFtdcProductExchRateField", 4, 0, 0, 1, 0},
    {"CThostFtdcProductField", 7, 5, 7, 2, 0},
    {"CThostFtdcProductGroupField", 5, 0, 0, 0, 0},
    {"CThostFtdcQryMaxOrderVolumeField", 6, 1, 3, 0, 0},
    {"CThostFtdcQueryCFMMCTradingAccountTokenField", 3, 0, 0, 0, 0},
    {"CThostFtdcQuoteActionField", 22, 5, 2, 0, 0},
    {"CThostFtdcQuoteField", 36, 10, 6, 2, 0},
    {"CThostFtdcRemoveParkedOrderActionField", 4, 0, 0, 0, 0},
    {"CThostFtdcRemoveParkedOrderField", 4, 0, 0, 0, 0},
    {"CThostFtdcReqQueryAccountField", 23, 6, 8, 0, 0},
    {"CThostFtdcReqRepealField", 25, 10, 12, 4, 0},
    {"CThostFtdcReqTransferField", 24, 6, 10, 4, 0},
    {"CThostFtdcRiskSettleInvstPositionField", 6, 15, 3, 25, 0},
    {"CThostFtdcRiskSettleProductStatusField", 2, 0, 1, 0, 0},
    {"CThostFtdcRspAuthenticateField", 4, 0, 1, 0, 0},
    {"CThostFtdcRspGenUserCaptchaField", 3, 1, 0, 0, 0},
    {"CThostFtdcRspGenUserTextField", 0, 1, 0, 0, 0},
    {"CThostFtdcRspRepealField", 26, 11, 12, 4, 0},
    {"CThostFtdcRspTransferField", 25, 7, 10, 4, 0},
    {"CThostFtdcRspUserAuthMethodField", 0, 1, 0, 0, 0},
    {"CThostFtdcRspUserLoginField", 13, 2, 0, 0, 0},
    {"CThostFtdcSecAgentACIDMapField", 5, 0, 0, 0, 0},
    {"CThostFtdcSecAgentCheckModeField", 4, 1, 0, 0, 0},
    {"CThostFtdcSecAgentTradeInfoField", 4, 0, 0, 0, 0},
    {"CThostFtdcSettlementInfoConfirmField", 6, 1, 0, 0, 0},
    {"CThostFtdcSettlementInfoField", 6, 2, 0, 0, 0},
    {"CThostFtdcTradeField", 21, 4, 7, 1, 0},
    {"CThostFtdcTraderOfferField", 17, 1, 2, 0, 0},
    {"CThostFtdcTradingAccountField", 4, 1, 1, 43, 0},
    {"CThostFtdcTradingAccountPasswordUpdateField", 5, 0, 0, 0, 0},
    {"CThostFtdcTradingCodeField", 6, 1, 2, 0, 0},
    {"CThostFtdcTradingNoticeField", 6, 1, 1, 0, 1},
    {"CThostFtdcTradingNoticeInfoField", 5, 1, 0, 0, 1},
    {"CThostFtdcTransferBankField", 3, 1, 0, 0, 0},
    {"CThostFtdcTransferSerialField", 17, 4, 4, 3, 0},
    {"CThostFtdcUserLogoutField", 2, 0, 0, 0, 0},
    {"CThostFtdcUserPasswordUpdateField", 4, 0, 0, 0, 0},
};

} // namespace

TEST(RecordTable, EveryRecordHasTheFieldCountsOfTheInterface) {
    for (const GroupCounts& expected : kGroupCounts) {
        SCOPED_TRACE(expected.record);
        const RecordInfo* info = FindByName(expected.record);
        // Ends the test at a name that no record has, since the loop below goes through the
        // pointer.
        ASSERT_NE(info, nullptr);
        // Indexed by the value of FieldKind, so there is room for kinds 0 to 4. A further kind
        // needs another element here and another column in the table.
        int counts[5] = {};
        for (const ctp::FieldInfo& field : info->fields) {
            ++counts[static_cast<int>(field.kind)];
        }
        EXPECT_EQ(counts[0], expected.text);
        EXPECT_EQ(counts[1], expected.int32);
        EXPECT_EQ(counts[2], expected.character);
        EXPECT_EQ(counts[3], expected.real);
        EXPECT_EQ(counts[4], expected.int16);
    }
}

// The trace order puts texts first, then 32-bit integers, characters, doubles and 16-bit integers,
// with declaration order kept inside each group. CThostFtdcTradingNoticeField shows it well: six
// texts, SequenceNo, the character InvestorRange, then the 16-bit SequenceSeries.
TEST(RecordTable, FieldsComeInTheTraceGroupsInDeclarationOrder) {
    struct Case {
        const char* record;
        const char* order;
    };
    const Case cases[] = {
        {"CThostFtdcInvestorPositionField",
         "reserve1 BrokerID InvestorID TradingDay ExchangeID InvestUnitID InstrumentID YdPosition Position LongFrozen "
         "ShortFrozen OpenVolume CloseVolume SettlementID CombPosition CombLongFrozen CombShortFrozen TodayPosition "
         "StrikeFrozen AbandonFrozen YdStrikeFrozen TasPosition PosiDirection HedgeFlag PositionDate LongFrozenAmount "
         "ShortFrozenAmount OpenAmount CloseAmount PositionCost PreMargin UseMargin FrozenMargin FrozenCash "
         "FrozenCommission CashIn Commission CloseProfit PositionProfit PreSettlementPrice SettlementPrice OpenCost "
         "ExchangeMargin CloseProfitByDate CloseProfitByTrade MarginRateByMoney MarginRateByVolume StrikeFrozenAmount "
         "PositionCostOffset TasPositionCost"},
        {"CThostFtdcTradeField",
         "BrokerID InvestorID reserve1 OrderRef UserID ExchangeID TradeID OrderSysID ParticipantID ClientID reserve2 "
         "TradeDate TradeTime TraderID OrderLocalID ClearingPartID BusinessUnit TradingDay InvestUnitID InstrumentID "
         "ExchangeInstID Volume SequenceNo SettlementID BrokerOrderSeq Direction TradingRole OffsetFlag HedgeFlag "
         "TradeType PriceSource TradeSource Price"},
        {"CThostFtdcTradingNoticeField",
         "BrokerID InvestorID UserID SendTime FieldContent InvestUnitID SequenceNo InvestorRange SequenceSeries"},
        {"CThostFtdcTradingNoticeInfoField",
         "BrokerID InvestorID SendTime FieldContent InvestUnitID SequenceNo SequenceSeries"},
        {"CThostFtdcQryTradingAccountField", "BrokerID InvestorID CurrencyID AccountID BizType"},
        {"CThostFtdcRspInfoField", "ErrorMsg ErrorID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const RecordInfo* info = FindByName(c.record);
        ASSERT_NE(info, nullptr);
        // Comparing whole lists catches a missing or extra field as well as a wrong order.
        EXPECT_EQ(TraceOrder(*info), Split(c.order));
    }
}

// Covers the plain declaration order, where kinds are mixed: LimitPrice, a double, stands between
// CombHedgeFlag and VolumeTotalOriginal instead of in a group near the end.
TEST(RecordTable, OrderInsertRecordDeclaresItsThirtyTwoFieldsInOrder) {
    std::vector<std::string> declared;
    const CThostFtdcInputOrderField order = {};
    ctp::ForEachField(ctp::Describe<CThostFtdcInputOrderField>(), &order,
                      [&](const FieldValue& v) { declared.push_back(v.Name()); });
    EXPECT_EQ(declared,
              Split("BrokerID InvestorID reserve1 OrderRef UserID OrderPriceType Direction CombOffsetFlag "
                    "CombHedgeFlag LimitPrice VolumeTotalOriginal TimeCondition GTDDate VolumeCondition MinVolume "
                    "ContingentCondition StopPrice ForceCloseReason IsAutoSuspend BusinessUnit RequestID "
                    "UserForceClose IsSwapOrder ExchangeID InvestUnitID AccountID CurrencyID ClientID reserve2 "
                    "MacAddress InstrumentID IPAddress"));
}

TEST(RecordTable, DescriptorsDescribeTheStructsExactly) {
    // None and Count only bound the range of kinds and must have no descriptor.
    EXPECT_EQ(ctp::FindRecord(RecordKind::None), nullptr);
    EXPECT_EQ(ctp::FindRecord(RecordKind::Count), nullptr);
    std::set<std::string> recordNames;
    for (auto k = 1; k < static_cast<int>(RecordKind::Count); ++k) {
        const RecordInfo* info = ctp::FindRecord(static_cast<RecordKind>(k));
        ASSERT_NE(info, nullptr);
        SCOPED_TRACE(info->name);
        // The descriptor found under a kind must carry that same kind, or a lookup would hand out
        // the wrong layout.
        EXPECT_EQ(static_cast<int>(info->kind), k);
        EXPECT_TRUE(recordNames.insert(info->name).second);
        ASSERT_FALSE(info->fields.empty());
        std::set<std::string> fieldNames;
        std::size_t end = 0;
        std::size_t wire = 0;
        for (const ctp::FieldInfo& field : info->fields) {
            SCOPED_TRACE(field.name);
            EXPECT_TRUE(fieldNames.insert(field.name).second) << field.name;
            // A field may start later than the previous one ended, because of alignment padding,
            // but never earlier. After fields ending at 58, an offset of 60 passes and 56 fails.
            EXPECT_GE(field.offset, end) << field.name;
            EXPECT_GT(field.size, 0) << field.name;
            end = field.offset + field.size;
            // Sums the field sizes without padding. If a four-byte integer follows 58 bytes at
            // offset 60, end becomes 64 while wire becomes 62.
            wire += field.size;
        }
        // Not an equality, because the struct may have padding after its last field.
        EXPECT_LE(end, info->size);
        EXPECT_EQ(info->wireSize, wire);
        EXPECT_EQ(ctp::WireSize(info->kind), wire);
    }
    EXPECT_EQ(ctp::Describe<CThostFtdcInstrumentField>().size, sizeof(CThostFtdcInstrumentField));
    // Fixed numbers, unlike the checks above, which would still agree if a struct and its
    // descriptor changed together.
    EXPECT_EQ(sizeof(CThostFtdcReqQueryAccountField), 688u);
    EXPECT_EQ(sizeof(CThostFtdcInstrumentField::InstrumentName), 21u);
    EXPECT_EQ(sizeof(CThostFtdcInputOrderField::InstrumentID), 81u);
}

TEST(RecordTable, FieldValuesReadTextsWithinTheirField) {
    CThostFtdcRspInfoField info = {};
    info.ErrorID = -3;
    // Fills the text to its last byte with no terminator, so Text() has to stop at the field's
    // size instead of searching on for a zero.
    std::memset(info.ErrorMsg, 'x', sizeof info.ErrorMsg);
    const RecordInfo& record = ctp::Describe<CThostFtdcRspInfoField>();
    EXPECT_EQ(FieldValue(*ctp::FindField(record, "ErrorMsg"), &info).Text().size(), sizeof info.ErrorMsg);
    EXPECT_EQ(FieldValue(*ctp::FindField(record, "ErrorID"), &info).Int32(), -3);
    // Leaves the old x bytes after the terminator; the text must now end at the first zero.
    std::strcpy(info.ErrorMsg, "bad");
    EXPECT_EQ(FieldValue(*ctp::FindField(record, "ErrorMsg"), &info).Text(), "bad");
    EXPECT_EQ(ctp::FindField(record, "Missing"), nullptr);
}

TEST(RecordCodec, EveryRecordSurvivesARoundTrip) {
    for (auto k = 1; k < static_cast<int>(RecordKind::Count); ++k) {
        // Used without a null check, as the descriptor test asserts that each of these kinds has a
        // record.
        const RecordInfo& info = *ctp::FindRecord(static_cast<RecordKind>(k));
        SCOPED_TRACE(info.name);
        std::vector<unsigned char> original(info.size, 0);
        Fill(info, original.data(), k);
        // Any byte the encoder fails to write stays 0xEE and reaches the decoder as junk, not as a
        // harmless-looking zero.
        std::vector<std::uint8_t> wire(info.wireSize, 0xEE);
        ASSERT_TRUE(ctp::EncodeRecord(info.kind, original.data(), wire));
        // The comparison below covers the whole struct, padding included, so the decoder has to
        // clear the bytes between fields too; a 0xCC left anywhere fails.
        std::vector<unsigned char> decoded(info.size, 0xCC);
        ASSERT_TRUE(ctp::DecodeRecord(info.kind, wire, decoded.data()));
        EXPECT_EQ(decoded, original);
    }
}

TEST(RecordCodec, RefusesBuffersOfAnyOtherSize) {
    for (auto k = 1; k < static_cast<int>(RecordKind::Count); ++k) {
        const RecordInfo& info = *ctp::FindRecord(static_cast<RecordKind>(k));
        SCOPED_TRACE(info.name);
        std::vector<unsigned char> record(info.size, 0);
        // Tries an empty buffer and one byte either side of the right size. The typed constants
        // make every element a std::size_t, as a braced list in a loop needs a single type.
        for (std::size_t size : {std::size_t{0}, info.wireSize - std::size_t{1}, info.wireSize + std::size_t{1}}) {
            SCOPED_TRACE(::testing::Message() << "size " << size);
            std::vector<std::uint8_t> wire(size, 0);
            EXPECT_FALSE(ctp::EncodeRecord(info.kind, record.data(), wire));
            EXPECT_FALSE(ctp::DecodeRecord(info.kind, wire, record.data()));
        }
    }
    std::vector<std::uint8_t> wire(4);
    // Far smaller than a real record, which is enough because a kind without a descriptor must be
    // refused before anything is written.
    int record = 0;
    EXPECT_FALSE(ctp::DecodeRecord(RecordKind::None, wire, &record));
    EXPECT_FALSE(ctp::DecodeRecord(static_cast<RecordKind>(60000), wire, &record));
}

TEST(RecordCodec, WireFormIsPackedLittleEndianAndTextsArriveTerminated) {
    CThostFtdcInvestorPositionField position = {};
    // Four different bytes, so their order on the wire can be seen.
    position.YdPosition = 0x01020304;
    position.PosiDirection = '2';
    // Overwrites the terminator as well, to see what the decoder makes of a text that fills its
    // field.
    std::memset(position.BrokerID, 'B', sizeof position.BrokerID);
    std::vector<std::uint8_t> wire(ctp::WireSize(RecordKind::InvestorPosition));
    ASSERT_TRUE(ctp::EncodeRecord(position, wire));
    // reserve1 (31), BrokerID (11), InvestorID (13), three characters: no padding before YdPosition.
    EXPECT_EQ(wire[55], '2');
    // The texts and characters take 31 + 11 + 13 + 3 = 58 bytes, so the integer occupies bytes 58
    // to 61, lowest byte first.
    EXPECT_EQ(wire[58], 0x04);
    EXPECT_EQ(wire[61], 0x01);
    // Left uninitialised, so the terminator checked below has to come from the decoder.
    CThostFtdcInvestorPositionField decoded;
    ASSERT_TRUE(ctp::DecodeRecord(wire, decoded));
    EXPECT_EQ(decoded.YdPosition, 0x01020304);
    // Eleven B bytes went in and ten come out: the last byte of the field is given up for the
    // terminator.
    EXPECT_EQ(std::string(decoded.BrokerID), std::string(sizeof decoded.BrokerID - 1, 'B'));
}
