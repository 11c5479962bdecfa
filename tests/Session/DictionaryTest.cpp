/*
 * Checks how contract records become the manager's dictionary, which of them are let in, what the
 * lookups answer, and what the terminal's keyboard wizard receives. Records from MakeStock go in
 * through LoadContracts or LoadDictionary, and the answers of a ManagerProbe are compared with
 * literal values. Lookups answer as for an unknown code until the dictionary is marked loaded, and
 * after that it takes no more records. The option-code conversion is a flag on a process-wide
 * singleton, so the fixture saves it before a test and restores it afterwards.
 */
#include "SessionTesting.h"
#include "StockCodeLoadThread.h"

#include "CTradeServerManager.h"
#include "KeyboardItemRegistration.h"
#include "KeyboardWizardTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

// GoogleTest builds a new fixture for each test, so the manager starts empty every time. The
// conversion flag does not belong to the fixture and would carry over into the next test if it
// were not put back.
class DictionaryTest : public ::testing::Test {
protected:
    void SetUp() override { m_convert = CTradeServerManager::GetInstance()->m_bConvertOptionCode; }
    void TearDown() override { CTradeServerManager::GetInstance()->m_bConvertOptionCode = m_convert; }

    // The tests call this before they load a dictionary, so records and lookups meet the same
    // setting.
    static void SetConversion(bool convert) { CTradeServerManager::GetInstance()->m_bConvertOptionCode = convert; }

    ManagerProbe m_manager;

private:
    // Holds the singleton's value from before the test. SetUp overwrites the initializer before a
    // test body runs.
    bool m_convert = true;
};

TEST(SupportedMarketTest, AcceptsExactlyTheTwelveMarkets) {
    const int supported[] = {113, 151, 114, 140, 115, 141, 142, 163, 220, 221, 225, 226};
    // The counter is an int because a uint16_t would wrap from 65535 to 0 and the loop would not
    // end.
    for (int market = 0; market < 65536; ++market) {
        const bool expected = std::find(std::begin(supported), std::end(supported), market) != std::end(supported);
        EXPECT_EQ(CCtpTradeDataMgr::IsSupportedMarket(static_cast<uint16_t>(market)), expected) << market;
    }
}

// One record and the verdict expected for it. The code and the second MakeStock argument are the
// same for all rows, so a verdict can depend only on market, name, kind and rank.
struct FilterCase {
    uint16_t market;
    const wchar_t* name;
    uint8_t kind;
    uint8_t rank;
    bool passes;
};

class ContractFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(ContractFilterTest, KeepsTradeableContracts) {
    const FilterCase& c = GetParam();
    EXPECT_EQ(PassesContractFilter(MakeStock(c.market, 1, "x2705", c.name, c.kind, c.rank)), c.passes);
}

// Kinds 1 and 3 pass, while 2, 4, 5 and 99 fail. Ranks 0 to 2 pass, and the rows with ranks 3 and
// 4 fail. The same continuous-contract name fails in market 220 and passes in 221, so the name
// counts only together with the market. Market 999 is not a supported market and still passes,
// because that question belongs to IsSupportedMarket.
INSTANTIATE_TEST_SUITE_P(
    Records, ContractFilterTest,
    ::testing::Values(FilterCase{113, L"螺纹2705", 1, 0, true}, FilterCase{113, L"螺纹2705", 1, 1, true},
                      FilterCase{113, L"螺纹2705", 1, 2, true}, FilterCase{113, L"螺纹2705", 3, 0, true},
                      FilterCase{113, L"沪铜指数", 2, 0, false}, FilterCase{113, L"螺纹2705", 4, 0, false},
                      FilterCase{113, L"螺纹2705", 5, 0, false}, FilterCase{113, L"螺纹2705", 99, 0, false},
                      FilterCase{114, L"豆粕主连", 1, 3, false}, FilterCase{114, L"豆粕次连", 1, 4, false},
                      FilterCase{220, L"沪深300连续", 1, 0, false}, FilterCase{220, L"沪深3002703", 1, 0, true},
                      FilterCase{221, L"沪深300连续", 1, 0, true}, FilterCase{999, L"其它", 1, 0, true}));

// The rejected records fail for different reasons: rb2799 has kind 3, which the filter alone would
// pass, IF00 has a continuous name in market 220, zz2705 lies in the unsupported market 116, and
// m9999 has rank 3. IO00 carries the same name as IF00 but gets in through market 221.
TEST_F(DictionaryTest, LoadAddsOnlyKindOneRecordsOfSupportedMarketsThatPassTheFilter) {
    LoadContracts(m_manager, {MakeStock(113, 7, "rb2705", L"螺纹2705"), MakeStock(113, 7, "rb2799", L"螺纹2799", 3),
                              MakeStock(220, 1, "IF00", L"沪深300连续"), MakeStock(221, 1, "IO00", L"沪深300连续"),
                              MakeStock(116, 1, "zz2705", L"其它2705"), MakeStock(114, 1, "m9999", L"豆粕主连", 1, 3)});
    EXPECT_TRUE(m_manager.IsContractsLoaded());
    EXPECT_TRUE(m_manager.IsKnownContract("rb2705"));
    EXPECT_FALSE(m_manager.IsKnownContract("rb2799"));
    EXPECT_FALSE(m_manager.IsKnownContract("IF00"));
    EXPECT_TRUE(m_manager.IsKnownContract("IO00"));
    EXPECT_FALSE(m_manager.IsKnownContract("zz2705"));
    EXPECT_FALSE(m_manager.IsKnownContract("m9999"));
}

// Being loaded does not depend on having a record. A code that is not found comes back from
// GetCtpCode unchanged, not as an empty string.
TEST_F(DictionaryTest, AnEmptyDictionaryStillEndsLoaded) {
    LoadContracts(m_manager, {});
    EXPECT_TRUE(m_manager.IsContractsLoaded());
    EXPECT_EQ(m_manager.GetCtpCode(std::string("rb2705")), "rb2705");
}

// AddContract stores a record without making it visible. Until SetContractsLoaded runs, the
// lookups give the answers for an unknown code: false, a tick of 1.0 and the code itself as the
// name.
TEST_F(DictionaryTest, NothingIsReadBeforeTheDictionaryIsPublishedAndNothingChangesAfter) {
    m_manager.AddContract(MakeStock(113, 7, "rb2705", L"螺纹2705"));
    CThostFtdcInstrumentField instrument = {};
    EXPECT_FALSE(m_manager.IsKnownContract("rb2705"));
    EXPECT_FALSE(m_manager.GetInstrument("rb2705", instrument));
    EXPECT_EQ(m_manager.GetPriceTick("rb2705"), 1.0);
    EXPECT_EQ(m_manager.GetInstrumentName("rb2705"), L"rb2705");

    // This call is the dividing line: rb2705, added before it, becomes visible, and rb2710, added
    // after it, is dropped without an error.
    m_manager.SetContractsLoaded();
    m_manager.AddContract(MakeStock(113, 7, "rb2710", L"螺纹2710"));
    EXPECT_TRUE(m_manager.IsKnownContract("rb2705"));
    EXPECT_TRUE(m_manager.GetInstrument("rb2705", instrument));
    EXPECT_FALSE(m_manager.IsKnownContract("rb2710"));
}

TEST_F(DictionaryTest, FuturesInstrumentRecord) {
    LoadDictionary(m_manager, {MakeStock(113, 7, "rb2705", L"螺纹2705", 1, 1)});
    CThostFtdcInstrumentField instrument = {};
    ASSERT_TRUE(m_manager.GetInstrument("rb2705", instrument));
    EXPECT_EQ(FieldText(instrument.InstrumentID), "rb2705");
    EXPECT_EQ(FieldText(instrument.ExchangeID), "SHFE");
    EXPECT_EQ(FieldText(instrument.InstrumentName), Gbk(L"螺纹2705"));
    EXPECT_EQ(FieldText(instrument.ProductID), "rb");
    EXPECT_EQ(instrument.ProductClass, '1');
    EXPECT_EQ(instrument.VolumeMultiple, 10);
    // The record leaves the tick at zero. GetPriceTick is the source for it and answers 1.0 for
    // this same contract.
    EXPECT_EQ(instrument.PriceTick, 0.0);
    // The exchange's limit-order sizes of the product, from the table the front shares.
    EXPECT_EQ(instrument.MaxLimitOrderVolume, 500);
    EXPECT_EQ(instrument.MinLimitOrderVolume, 1);
    EXPECT_EQ(instrument.OptionsType, '\0');
    // The product tables are walked from exchange to product to contract code, so the key of each
    // lookup is a value the one before it returned.
    EXPECT_EQ(m_manager.GetExchangeIds(), (std::set<std::string>{"SHFE"}));
    EXPECT_EQ(m_manager.GetExchangeProducts("SHFE"), (std::set<std::string>{"rb"}));
    EXPECT_EQ(m_manager.GetProductCodes("rb"), (std::set<std::string>{"rb2705"}));
    EXPECT_EQ(m_manager.GetPriceTick("rb2705"), 1.0);
    EXPECT_EQ(m_manager.GetPriceDecimals("rb2705"), 0);
    EXPECT_EQ(m_manager.GetInstrumentName("rb2705"), L"螺纹2705");
    EXPECT_EQ(m_manager.GetMainContractRank(L"rb2705"), 1);
}

// The two price defaults are independent of each other: an unknown code gets a tick of 1.0 but 2
// decimals, whereas the loaded rb2705 of the test above has the same tick with 0 decimals. For
// au2706 the tick of 0.02 and the 2 decimals do agree.
TEST_F(DictionaryTest, CodesOutsideTheDictionaryGetTheDefaults) {
    LoadDictionary(m_manager, {MakeStock(113, 5, "au2706", L"沪金2706")});
    EXPECT_EQ(m_manager.GetPriceTick("au2706"), 0.02);
    EXPECT_EQ(m_manager.GetPriceDecimals("au2706"), 2);
    EXPECT_EQ(m_manager.GetPriceTick("zz9999"), 1.0);
    EXPECT_EQ(m_manager.GetPriceDecimals("zz9999"), 2);
    EXPECT_EQ(m_manager.GetMainContractRank(L"zz9999"), 0);
    EXPECT_EQ(m_manager.GetInstrumentName("zz9999"), L"zz9999");
    EXPECT_EQ(m_manager.GetCtpCode(std::string("zz9999")), "zz9999");
    EXPECT_EQ(m_manager.GetDictCode(L"zz9999"), L"zz9999");
    EXPECT_FALSE(m_manager.IsKnownContract("zz9999"));
}

TEST_F(DictionaryTest, LongNamesAreCutBetweenCharacters) {
    // 21 GBK bytes do not fit the 20 of the record; the cut may not split the last character.
    LoadDictionary(m_manager, {MakeStock(113, 7, "rb2705", L"x螺纹钢螺纹钢螺纹钢螺")});
    CThostFtdcInstrumentField instrument = {};
    ASSERT_TRUE(m_manager.GetInstrument("rb2705", instrument));
    // The x takes 1 byte and each of the ten Chinese characters 2. Twenty bytes would end in the
    // middle of the tenth, so nine stay whole: 1 + 9 * 2 = 19 bytes.
    EXPECT_EQ(FieldText(instrument.InstrumentName), Gbk(L"x螺纹钢螺纹钢螺纹钢"));
}

// Conversion sets dashes around the option mark and makes it upper case, so m2703c3000 becomes
// m2703-C-3000. The instrument record carries the converted form even when it is asked for by the
// dictionary code.
TEST_F(DictionaryTest, DceOptionCodesAreConvertedWhenTheServerManagerAsks) {
    SetConversion(true);
    LoadDictionary(m_manager, {MakeStock(140, 1, "m2703c3000", L"豆粕2703购3000")});
    // The argument is spelled out as std::string to choose this overload; the next line takes the
    // CString one, and both must convert alike.
    EXPECT_EQ(m_manager.GetCtpCode(std::string("m2703c3000")), "m2703-C-3000");
    EXPECT_EQ(m_manager.GetCtpCode(CString(L"m2703c3000")), L"m2703-C-3000");
    EXPECT_EQ(m_manager.GetDictCode(L"m2703-C-3000"), L"m2703c3000");
    EXPECT_TRUE(m_manager.IsKnownContract("m2703c3000"));
    EXPECT_TRUE(m_manager.IsKnownContract("m2703-C-3000"));
    CThostFtdcInstrumentField instrument = {};
    ASSERT_TRUE(m_manager.GetInstrument("m2703c3000", instrument));
    EXPECT_EQ(FieldText(instrument.InstrumentID), "m2703-C-3000");
    EXPECT_EQ(FieldText(instrument.ExchangeID), "DCE");
    EXPECT_EQ(instrument.ProductClass, '2');
    EXPECT_EQ(FieldText(instrument.ProductID), "m_o");
    EXPECT_EQ(instrument.OptionsType, '1');
    EXPECT_EQ(instrument.StrikePrice, 3000.0);
    // Looked up unchanged: the dictionary code is not a key of the contract dictionary.
    EXPECT_EQ(m_manager.GetPriceDecimals("m2703c3000"), 2);
    // The converted code finds the option's own 1 decimal, while the 2 above is the default for an
    // unknown code.
    EXPECT_EQ(m_manager.GetPriceDecimals("m2703-C-3000"), 1);
}

// The product is still m_o here, so it does not depend on the dashed form of the code.
TEST_F(DictionaryTest, WithoutConversionBothCodeMapsAreTheIdentity) {
    SetConversion(false);
    LoadDictionary(m_manager, {MakeStock(140, 1, "m2703c3000", L"豆粕2703购3000")});
    EXPECT_EQ(m_manager.GetCtpCode(std::string("m2703c3000")), "m2703c3000");
    EXPECT_EQ(m_manager.GetDictCode(L"m2703c3000"), L"m2703c3000");
    CThostFtdcInstrumentField instrument = {};
    ASSERT_TRUE(m_manager.GetInstrument("m2703c3000", instrument));
    EXPECT_EQ(FieldText(instrument.InstrumentID), "m2703c3000");
    EXPECT_EQ(FieldText(instrument.ProductID), "m_o");
}

// In market 141 the mark becomes the last letter of the product, giving SRC for the call and SRP
// for the put. The index option of market 221 keeps plain IO, although its code has a mark too.
TEST_F(DictionaryTest, OptionProductIdFollowsTheCallMark) {
    LoadDictionary(m_manager, {MakeStock(141, 1, "SR705C6000", L"白糖705购6000"),
                               MakeStock(141, 1, "SR705P6000", L"白糖705沽6000"),
                               MakeStock(221, 1, "IO2703-P-4000", L"沪深300沽4000")});
    CThostFtdcInstrumentField call = {};
    CThostFtdcInstrumentField put = {};
    CThostFtdcInstrumentField index = {};
    ASSERT_TRUE(m_manager.GetInstrument("SR705C6000", call));
    ASSERT_TRUE(m_manager.GetInstrument("SR705P6000", put));
    ASSERT_TRUE(m_manager.GetInstrument("IO2703-P-4000", index));
    EXPECT_EQ(FieldText(call.ProductID), "SRC");
    EXPECT_EQ(FieldText(put.ProductID), "SRP");
    EXPECT_EQ(put.OptionsType, '2');
    EXPECT_EQ(put.StrikePrice, 6000.0);
    EXPECT_EQ(FieldText(index.ProductID), "IO");
    EXPECT_EQ(FieldText(index.ExchangeID), "CFFEX");
    // The product tables take the call product of an option market.
    EXPECT_EQ(m_manager.GetProductCodes("SRC"), (std::set<std::string>{"SR705C6000", "SR705P6000"}));
}

// The second argument marks the last call of the answer. A null record with false changes nothing,
// and a null record with true both finishes the waiting query and marks the dictionary loaded,
// even though no contract arrived.
TEST_F(DictionaryTest, InstrumentAnswerCompletesOnItsLastCall) {
    m_manager.EnqueueQuery(CTP_QUERY_CONTRACTS, "");
    m_manager.InstrumentsComplete(nullptr, false);
    EXPECT_FALSE(m_manager.IsContractsLoaded());
    EXPECT_EQ(m_manager.States(CTP_QUERY_CONTRACTS), std::vector<int>{CTP_QUERY_STATE_WAITING});
    m_manager.InstrumentsComplete(nullptr, true);
    EXPECT_TRUE(m_manager.IsContractsLoaded());
    EXPECT_EQ(m_manager.States(CTP_QUERY_CONTRACTS), std::vector<int>{CTP_QUERY_STATE_DONE});
}

// The wizard of the terminal, loaded into the process as the program loads it.
class HotKeyRegistrationTest : public DictionaryTest {
protected:
    void SetUp() override {
        DictionaryTest::SetUp();
        m_wizard = LoadKeyboardWizard();
        // A fatal failure here skips the test body, but GoogleTest still runs TearDown, which is
        // why the pointer is checked for null there.
        ASSERT_NE(m_wizard, nullptr);
    }
    void TearDown() override {
        if (m_wizard != nullptr) {
            m_wizard->Release();
        }
        DictionaryTest::TearDown();
    }

    // The tests never hand this pointer to the manager. Contracts reach the wizard because it is
    // loaded in the same process, and the exact counts below rely on it starting empty.
    IHotKeyManager* m_wizard = nullptr;
};

TEST_F(HotKeyRegistrationTest, RegistersEveryContractInCodeOrder) {
    SetConversion(true);
    tagTradeStockName option = MakeStock(140, 1, "m2703c3000", L"豆粕2703购3000");
    // Set by hand to show that the flag travels into the wizard's entry; rb2705, left as MakeStock
    // builds it, arrives with 0.
    option.cFlag = 1;
    LoadContracts(m_manager, {MakeStock(113, 7, "rb2705", L"螺纹2705"), option,
                              MakeStock(221, 1, "IO2703-C-4000", L"沪深300购4000")});
    ASSERT_EQ(m_wizard->GetStockCount(), 3);

    // Ascending CTP codes: IO2703-C-4000, m2703-C-3000, rb2705.
    KeyboardItemInfo item;
    ASSERT_TRUE(m_wizard->GetStock(0, &item));
    EXPECT_STREQ(item.szCode, L"IO2703-C-4000");
    EXPECT_EQ(item.nMarketClass, -1);
    EXPECT_EQ(item.wMarket, 221);
    // The market is the high byte and the second MakeStock argument the low one: 221 * 256 + 1 =
    // 56577.
    EXPECT_EQ(item.wMarketKind, 221 * 256 + 1);

    ASSERT_TRUE(m_wizard->GetStock(1, &item));
    // The order follows the converted code, but the entry shows the dictionary code, which is what
    // a user types.
    EXPECT_STREQ(item.szCode, L"m2703c3000");
    EXPECT_STREQ(item.szName, L"豆粕2703购3000");
    EXPECT_EQ(item.nMarketClass, 263);
    EXPECT_EQ(item.wMarket, 140);
    EXPECT_EQ(item.wMarketKind, 140 * 256 + 1);
    EXPECT_EQ(item.nState, 1);
    EXPECT_EQ(item.cFlag, 1);

    ASSERT_TRUE(m_wizard->GetStock(2, &item));
    EXPECT_STREQ(item.szCode, L"rb2705");
    // The Chinese characters give their pinyin initials, L and W, and the digits are kept.
    EXPECT_STREQ(item.szPinyin, L"LW2705");
    EXPECT_EQ(item.nMarketClass, 263);
    EXPECT_EQ(item.wMarketKind, 113 * 256 + 7);
    EXPECT_EQ(item.cFlag, 0);
}

TEST_F(HotKeyRegistrationTest, AnEmptyDictionaryRegistersNothing) {
    LoadContracts(m_manager, {MakeStock(113, 7, "rb2705", L"螺纹2705")});
    ASSERT_EQ(m_wizard->GetStockCount(), 1);
    // A second manager is needed because the first is already loaded and takes no more records.
    // Its empty load neither adds to the wizard nor clears the entry already there.
    ManagerProbe empty;
    LoadContracts(empty, {});
    EXPECT_EQ(m_wizard->GetStockCount(), 1);
}

TEST_F(HotKeyRegistrationTest, ALongCodeIsRegisteredAsItsFirstSixteenCharacters) {
    // The code has 20 characters: rb2705 and 14 letters. Sixteen leave room for the first 10
    // letters.
    LoadContracts(m_manager, {MakeStock(113, 7, "rb2705abcdefghijklmn", L"螺纹2705")});
    ASSERT_EQ(m_wizard->GetStockCount(), 1);
    KeyboardItemInfo item;
    ASSERT_TRUE(m_wizard->GetStock(0, &item));
    EXPECT_STREQ(item.szCode, L"rb2705abcdefghij");
}

// Unset numbers are -1 or all bits set. For nMarketClass, -1 is also what KeyboardMarketClass
// answers for a market without a class.
TEST(KeyboardItemTest, ANewEntryHoldsTheDefaults) {
    const KeyboardItemInfo item;
    EXPECT_EQ(item.KindByte(), 0xFF);
    EXPECT_EQ(item.MarketByte(), 0xFF);
    EXPECT_EQ(item.nState, -1);
    EXPECT_EQ(item.nMarketClass, -1);
    EXPECT_EQ(item.wMarket, 0xFFFF);
    EXPECT_EQ(item.cFlag, 0);
    EXPECT_EQ(item.pAttached, nullptr);
    EXPECT_STREQ(item.szCode, L"");
    EXPECT_STREQ(item.szPinyin, L"");
    EXPECT_STREQ(item.szName, L"");
}

// The values sit on both sides of the range edges, such as 116 and 117, 142 and 143, or 246 and
// 247. Being supported does not imply a class: 151, 220, 221 and 226 are supported markets and
// answer -1.
TEST(KeyboardItemTest, OnlyTheExchangeTradedFuturesMarketsHaveTheirClass) {
    for (int market : {100, 113, 116, 118, 125, 129, 134, 139, 142, 163, 201, 225, 246}) {
        SCOPED_TRACE(::testing::Message() << "market " << market);
        EXPECT_EQ(KeyboardMarketClass(market), 263) << market;
    }
    for (int market : {0, 99, 117, 126, 128, 135, 138, 143, 151, 162, 200, 220, 221, 226, 247}) {
        SCOPED_TRACE(::testing::Message() << "market " << market);
        EXPECT_EQ(KeyboardMarketClass(market), -1) << market;
    }
}

// The limit follows the field and counts characters, not bytes: 20 digits become 16 in szCode, and
// 40 Chinese characters become 32 in szName. The result stays terminated, which the comparisons
// need.
TEST(KeyboardItemTest, TextsAreCutToTheirFields) {
    KeyboardItemInfo item;
    SetKeyboardText(item.szCode, L"12345678901234567890");
    SetKeyboardText(item.szName, std::wstring(40, L'名').c_str());
    EXPECT_STREQ(item.szCode, L"1234567890123456");
    EXPECT_EQ(std::wstring(item.szName), std::wstring(32, L'名'));
}

} // namespace
