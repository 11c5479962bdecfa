// The trading window's keyboard-wizard entries: the packaged form and the builder from the manager's instruments,
// registered with the terminal's own wizard.
#include "KeyboardItems.h"
#include "KeyboardWizardTesting.h"
#include "SessionTesting.h"

#include <gtest/gtest.h>

namespace {

// The reference count of an object, read without changing it.
ULONG References(IUnknown* object) {
    // AddRef raises the count and Release returns what is left after lowering it, so a count of 1
    // goes to 2 and back and 1 is returned. The object must already be held, or the Release would
    // destroy it.
    object->AddRef();
    return object->Release();
}

TEST(PackageKeyboardItemTest, TheBoxHoldsACopyAndAReferenceOfItsOwnOnTheAttachedObject) {
    auto* attached = new CPackager<int>(7);
    // The test's own reference. With the one the box takes, the count is 2 below.
    attached->AddRef();
    KeyboardItemInfo item;
    wcscpy(item.szCode, L"rb2705");
    item.wMarketKind = 113 * 256;
    item.nState = 1;
    item.pAttached = attached;

    CPackager<KeyboardItemInfo>* box = PackageKeyboardItem(item);
    // The box arrives with one reference that belongs to the caller, who gives it back with
    // Release.
    EXPECT_EQ(References(box), 1u);
    EXPECT_EQ(References(attached), 2u);
    EXPECT_STREQ(box->GetData().szCode, L"rb2705");
    EXPECT_EQ(box->GetData().wMarketKind, 113 * 256);
    EXPECT_EQ(box->GetData().wMarket, 0xFFFF) << "fields the entry left alone keep their defaults";
    EXPECT_EQ(box->GetData().pAttached, attached);

    box->Release();
    // The end of the box gave back its reference on the attached object, so the test's own is
    // left.
    EXPECT_EQ(References(attached), 1u);
    attached->Release();
}

class BuildKeyboardItemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_wizard = LoadKeyboardWizard();
        ASSERT_NE(m_wizard, nullptr);
    }
    void TearDown() override {
        // TearDown also runs after a failed SetUp, when there may be no wizard.
        if (m_wizard != nullptr) {
            m_wizard->PrepareRegister();
            m_wizard->Release();
        }
    }

    KeyboardItemInfo Registered(int index) const {
        KeyboardItemInfo item;
        // When the index is refused, the test fails here and the item returned has its default
        // fields.
        EXPECT_TRUE(m_wizard->GetStock(index, &item));
        return item;
    }

    IHotKeyManager* m_wizard = nullptr;
    ManagerProbe m_manager;
};

TEST_F(BuildKeyboardItemsTest, RegistersTheListedInstrumentsEachWithAPackagedCopyOfItself) {
    // Five instruments go in and three are expected out. The last has a code longer than the
    // wizard keeps.
    LoadDictionary(m_manager,
                   {MakeStock(113, 7, "rb2705", L"螺纹2705"), MakeStock(114, 1, "SP m2705&m2709", L"豆粕跨期"),
                    MakeStock(113, 99, "zz2705", L"无品种2705"), MakeStock(221, 1, "IO2703-C-4500", L"沪深300购4500"),
                    MakeStock(113, 7, "rb2705abcdefghijklmn", L"螺纹长码")});
    // The spread and the instrument without a product are left out of the count as well as of the wizard.
    EXPECT_EQ(BuildKeyboardItems(m_manager), 3);
    ASSERT_EQ(m_wizard->GetStockCount(), 3);

    // In the order of the CTP codes.
    const KeyboardItemInfo option = Registered(0);
    EXPECT_STREQ(option.szCode, L"IO2703-C-4500");
    // The name is put together anew from month and strike, so it differs from the dictionary's
    // 沪深300购4500.
    EXPECT_STREQ(option.szName, L"沪深300购2703-4500");
    EXPECT_EQ(option.wMarketKind, 221 * 256);

    const KeyboardItemInfo rebar = Registered(1);
    EXPECT_STREQ(rebar.szCode, L"rb2705");
    EXPECT_STREQ(rebar.szName, L"螺纹2705");
    EXPECT_STREQ(rebar.szPinyin, L"LW2705");
    EXPECT_EQ(rebar.wMarketKind, 113 * 256);
    EXPECT_EQ(rebar.wMarket, 113);
    EXPECT_EQ(rebar.nState, 1);
    EXPECT_EQ(rebar.nMarketClass, -1);
    auto* box = CPackager<KeyboardItemInfo>::FromUnknown(rebar.pAttached);
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetData().szCode, L"rb2705");
    // The packaged copy has no attachment itself, so the boxes do not form a chain or a ring of
    // references.
    EXPECT_EQ(box->GetData().pAttached, nullptr);
    EXPECT_EQ(References(box), 1u) << "only the wizard's copy holds it";

    // The code is cut to 16 characters: six of rb2705 and the ten letters from a to j.
    EXPECT_STREQ(Registered(2).szCode, L"rb2705abcdefghij");
}

TEST_F(BuildKeyboardItemsTest, NothingToListLeavesTheWizardAlone) {
    LoadDictionary(m_manager, {MakeStock(113, 7, "rb2705", L"螺纹2705")});
    ASSERT_EQ(BuildKeyboardItems(m_manager), 1);
    ManagerProbe spreadsOnly;
    LoadDictionary(spreadsOnly, {MakeStock(114, 1, "SP m2705&m2709", L"豆粕跨期")});
    EXPECT_EQ(BuildKeyboardItems(spreadsOnly), 0);
    // The entry from the first build is still there, so an empty result does not clear the wizard.
    EXPECT_EQ(m_wizard->GetStockCount(), 1);
}

} // namespace
