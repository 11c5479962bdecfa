#include "ExchangeNames.h"

#include <gtest/gtest.h>

namespace {

TEST(ExchangeNames, TheTableHoldsTheSixExchangesAndAnEmptyPairInOrder) {
    const wchar_t* ids[] = {L"CFFEX", L"CZCE", L"DCE", L"INE", L"SHFE", L"GFEX", L""};
    const wchar_t* names[] = {L"中金所", L"郑商所", L"大商所", L"上期能源", L"上期所", L"广期所", L""};
    ASSERT_EQ(kExchangeNameCount, 7);
    for (int i = 0; i < kExchangeNameCount; ++i) {
        SCOPED_TRACE(::testing::Message() << "i " << i);
        EXPECT_STREQ(ExchangeNameTable[i].exchangeId, ids[i]);
        EXPECT_STREQ(ExchangeNameTable[i].shortName, names[i]);
    }
    EXPECT_EQ(ExchangeNameMap::Entries().size(), 7u);
}

TEST(ExchangeNames, LookupsMatchExactlyBothWays) {
    struct Case {
        const wchar_t* id;
        const wchar_t* name;
    };
    const Case toName[] = {{L"SHFE", L"上期所"}, {L"shfe", L""},  {L"", L""},
                           {L"GFEX", L"广期所"}, {L"SHFE ", L""}, {L"XSGE", L""}};
    for (const Case& c : toName) {
        SCOPED_TRACE(testing::Message() << "id case " << (&c - toName));
        EXPECT_STREQ(ExchangeCodeToName(c.id).GetString(), c.name);
        EXPECT_STREQ(ExchangeNameMap::Lookup(c.id).GetString(), c.name);
    }
    const Case toId[] = {
        {L"INE", L"上期能源"}, {L"CFFEX", L"中金所"}, {L"", L""}, {L"", L"上期"}, {L"", L"上海期货交易所"}};
    for (const Case& c : toId) {
        SCOPED_TRACE(testing::Message() << "name case " << (&c - toId));
        EXPECT_STREQ(ExchangeNameToCode(c.name).GetString(), c.id);
    }
}

} // namespace
