/*
 * Checks the hot-key service that the environment hands out: registering entries, the order and
 * limits of its searches, and the references it keeps on attached objects. The fixture registers a
 * small set of contracts before each test, and searches are judged by the list of codes they
 * return. The service belongs to the shared environment and can outlive a test, so each
 * registration first calls slot 22 to drop the earlier entries, and TearDown calls it once more.
 */
#include "GlobalEnvTesting.h"
#include "IHotKeyManager.h"

#include "CUnknown.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// wcsncpy writes no terminator when the text fills the limit, so a code must stay below 16
// characters and pinyin and name below 32.
KeyboardItemInfo Item(const wchar_t* code, const wchar_t* pinyin, const wchar_t* name, uint16_t market) {
    KeyboardItemInfo item;
    wcsncpy(item.szCode, code, 16);
    wcsncpy(item.szPinyin, pinyin, 32);
    wcsncpy(item.szName, name, 32);
    item.wMarket = market;
    // The low byte of the market moves to the high byte and 1 goes below it: 113 gives 113 * 256 +
    // 1 = 28929. The largest result is 255 * 256 + 1 = 65281, which still fits in 16 bits.
    item.wMarketKind = static_cast<uint16_t>((market % 256) * 256 + 1);
    item.nState = 1;
    item.nMarketClass = 263;
    return item;
}

// Keeps the order of the list, so comparing with the expected words checks the ranking as well as
// the matches.
std::vector<std::wstring> Codes(const KeyboardItemList& list) {
    std::vector<std::wstring> codes;
    for (const KeyboardItemInfo& item : list.items) {
        codes.emplace_back(item.szCode);
    }
    return codes;
}

using Words = std::vector<std::wstring>;

class HotKeyManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // GetMemberAs hands out a reference that TearDown has to release.
        m_manager = m_fixture.Env()->GetMemberAs<IHotKeyManager>(GENV_HOTKEY_MANAGER);
        ASSERT_NE(m_manager, nullptr);
        m_items = {
            Item(L"cu2702", L"HT2702", L"沪铜2702", 113),
            Item(L"cu2701", L"HT2701", L"沪铜2701", 113),
            Item(L"CU2701", L"XX2701", L"别名2701", 114), // same code, other market: both are found
            Item(L"cu2702C82000", L"HT2702G82000", L"沪铜2702购82000", 151),
            Item(L"ht2705", L"ZZ2705", L"测试2705", 115), // its code begins with the pinyin of the copper contracts
            Item(L"m2705", L"DP2705", L"豆粕2705", 114),
            Item(L"m2705-C-3000", L"DP2705G3000", L"豆粕2705购3000", 140),
            Item(L"IF2701", L"HS3002701", L"沪深300股指2701", 220),
        };
        Register(m_items);
    }
    void TearDown() override {
        // GoogleTest runs TearDown even when an ASSERT in SetUp failed, so the pointer can still
        // be null here.
        if (m_manager != nullptr) {
            CallPrepare();
            m_manager->Release();
        }
    }

    // Registration the program's way: slot 22, then slot 12, by number.
    void CallPrepare() {
        using Prepare = void(STDMETHODCALLTYPE*)(IHotKeyManager*);
        // The slot number must match the position in the IHotKeyManager table: adding or moving a
        // virtual method before it makes this call a different one. The object goes in as an
        // explicit first argument, as the calling convention expects.
        reinterpret_cast<Prepare>((*reinterpret_cast<void***>(m_manager))[22])(m_manager);
    }
    // Returns the number of entries the service accepted, which can be less than the number passed
    // in.
    int Register(const std::vector<KeyboardItemInfo>& items) {
        using RegAll = int(STDMETHODCALLTYPE*)(IHotKeyManager*, const KeyboardItemInfo*, int);
        CallPrepare();
        return reinterpret_cast<RegAll>((*reinterpret_cast<void***>(m_manager))[12])(m_manager, items.data(),
                                                                                     static_cast<int>(items.size()));
    }

    // Constructed before SetUp and destroyed after TearDown, so the environment is held for as
    // long as m_manager is used.
    EnvironmentFixture m_fixture;
    IHotKeyManager* m_manager = nullptr;
    std::vector<KeyboardItemInfo> m_items;
};

TEST_F(HotKeyManagerTest, SlotsRegisterAndReplaceTheEntries) {
    EXPECT_EQ(m_manager->GetStockCount(), static_cast<int>(m_items.size()));
    KeyboardItemInfo first;
    ASSERT_TRUE(m_manager->GetStock(0, &first));
    EXPECT_STREQ(first.szCode, L"cu2702");
    // Eight entries are registered, so the valid indexes are 0 to 7 and index 8 is the first to
    // fail.
    EXPECT_FALSE(m_manager->GetStock(static_cast<int>(m_items.size()), &first));

    std::vector<KeyboardItemInfo> next = {Item(L"al2702", L"HL2702", L"沪铝2702", 113), KeyboardItemInfo{}};
    EXPECT_EQ(Register(next), 1) << "a default entry (state -1, no code) is not registered";
    EXPECT_EQ(m_manager->GetStockCount(), 1);
}

TEST_F(HotKeyManagerTest, SearchesByCodePinyinAndName) {
    struct Case {
        const wchar_t* text;
        Words codes;
    };
    const Case cases[] = {
        // Exact code first, then code prefixes, pinyin prefixes and name parts, each in registration order;
        // ASCII case does not matter; options stay out.
        {L"CU2701", {L"cu2701", L"CU2701"}},
        {L"cu27", {L"cu2702", L"cu2701", L"CU2701"}},
        {L"HT", {L"ht2705", L"cu2702", L"cu2701"}},
        {L"沪铜", {L"cu2702", L"cu2701"}},
        {L"2705", {L"ht2705", L"m2705"}},
        {L" m2705 ", {L"m2705"}},
        {L"DP", {L"m2705"}},
        {L"", {}},
        {L"nothing", {}},
    };
    // "HT" shows the ranking: ht2705 was registered fifth but comes first because its code
    // matches, and the copper contracts follow through their pinyin HT27. "2705" begins no code or
    // pinyin, so ht2705 and m2705 are found inside their names, while m2705-C-3000 is dropped as
    // an option. " m2705 " shows that outer spaces are ignored.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KeyboardItemList list;
        EXPECT_EQ(m_manager->Search(c.text, &list), static_cast<int>(c.codes.size()));
        EXPECT_EQ(Codes(list), c.codes) << std::wstring(c.text).size();
    }
}

TEST_F(HotKeyManagerTest, OptionFilteredAndSingleFieldSearches) {
    KeyboardItemList options;
    m_manager->SearchOption(L"M2705", &options);
    EXPECT_EQ(Codes(options), Words{L"m2705-C-3000"});
    KeyboardItemList soyOptions;
    m_manager->SearchOption(L"豆粕", &soyOptions);
    EXPECT_EQ(Codes(soyOptions), Words{L"m2705-C-3000"});

    const uint16_t dce[] = {114, 140};
    KeyboardItemList filtered;
    // All three names with 2705 match, but ht2705 is in market 115 and falls out. The option in
    // market 140 stays, so unlike Search this call does not drop options.
    m_manager->SearchFiltered(L"2705", &filtered, HotKeyFilter{HOTKEY_FILTER_ONLY, dce, 2});
    EXPECT_EQ(Codes(filtered), (Words{L"m2705", L"m2705-C-3000"}));
    KeyboardItemList unfiltered;
    m_manager->SearchFiltered(L"IF", &unfiltered, HotKeyFilter{});
    EXPECT_EQ(Codes(unfiltered), Words{L"IF2701"});

    KeyboardItemList byCode, byPinyin, byName;
    m_manager->SearchByCode(L"HT", &byCode);
    // The pinyin search returns the copper option too, and leaves out ht2705, whose pinyin is
    // ZZ2705.
    m_manager->SearchByPinyin(L"HT", &byPinyin);
    m_manager->SearchByName(L"购", &byName);
    EXPECT_EQ(Codes(byCode), Words{L"ht2705"});
    EXPECT_EQ(Codes(byPinyin), (Words{L"cu2702", L"cu2701", L"cu2702C82000"}));
    EXPECT_EQ(Codes(byName), (Words{L"cu2702C82000", L"m2705-C-3000"}));

    KeyboardItemInfo found;
    EXPECT_TRUE(m_manager->FindByCode(L"CU2701", 114, &found));
    EXPECT_STREQ(found.szName, L"别名2701");
    // 0xFFFF accepts every market. Both cu2701 and CU2701 match without regard to case, and the
    // one registered first, in market 113, wins.
    EXPECT_TRUE(m_manager->FindByCode(L"cu2701", 0xFFFF, &found));
    EXPECT_EQ(found.wMarket, 113);
    EXPECT_FALSE(m_manager->FindByCode(L"cu2701", 115, &found));
}

TEST_F(HotKeyManagerTest, ResultsAreCapped) {
    std::vector<KeyboardItemInfo> many;
    for (int i = 0; i < IHotKeyManager::kMaxResults + 20; ++i) {
        const std::wstring code = L"rb" + std::to_wstring(2000 + i);
        many.push_back(Item(code.c_str(), L"LW", L"螺纹", 113));
    }
    Register(many);
    KeyboardItemList list;
    // Twenty more entries match than fit; the return value is the capped number, not the number of
    // matches.
    EXPECT_EQ(m_manager->Search(L"rb", &list), IHotKeyManager::kMaxResults);
    EXPECT_STREQ(list.items.front().szCode, L"rb2000");
}

TEST_F(HotKeyManagerTest, KeepsItsOwnReferenceOnAttachedObjects) {
    auto* attached = new CUnknown();
    attached->AddRef();
    std::vector<KeyboardItemInfo> items = {Item(L"sc2702", L"YY2702", L"原油2702", 142)};
    items[0].pAttached = attached;
    Register(items);
    attached->AddRef();
    // Release returns the count left after the AddRef above is undone, so the pair reads the count
    // without changing it.
    EXPECT_EQ(attached->Release(), 2u); // the caller's and the service's

    KeyboardItemList list;
    m_manager->Search(L"sc", &list);
    ASSERT_EQ(list.items.size(), 1u);
    EXPECT_EQ(list.items[0].pAttached, nullptr) << "the collected copies own nothing";

    // Dropping the entries also drops the service's reference, which leaves the one taken by this
    // test.
    CallPrepare();
    attached->AddRef();
    EXPECT_EQ(attached->Release(), 1u);
    attached->Release();
}

} // namespace
