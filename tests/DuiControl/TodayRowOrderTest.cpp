#include "OrderRecord.h"
#include "SessionTesting.h"
#include "TodayRowOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The rows are sorted by an order's limit price as a number; every text made is counted, and a hook may run at the
// first text of a pass.
class PriceTexts {
public:
    static inline int made = 0;
    static inline std::function<void()> atFirstText;

    const CString& operator()(const CThostFtdcOrderField& order, int) {
        if (made++ == 0 && atFirstText) {
            std::exchange(atFirstText, nullptr)();
        }
        m_text.Format(L"%d", static_cast<int>(order.LimitPrice));
        return m_text;
    }

    static void ReadAhead(const CThostFtdcOrderField&, int) {}

private:
    CString m_text;
};

using PriceRows = TodayRowOrder<CThostFtdcOrderField, PriceTexts>;

CThostFtdcOrderField PricedOrder(int id, int price) {
    const std::string ref = std::to_string(id);
    return OrderRecord().Key(1, 10, ref).ExchangeKey("T1", ref).Status('3', '3').Price(price);
}

class TodayRowOrderTest : public ::testing::Test {
protected:
    void TearDown() override { PriceTexts::atFirstText = nullptr; }

    void Answer(const std::vector<CThostFtdcOrderField>& orders) {
        for (std::size_t i = 0; i < orders.size(); ++i) {
            m_manager.StoreOrders(&orders[i], i + 1 == orders.size());
        }
    }
    // Arranged by price; answers how many texts that took.
    int Arrange(bool ascending) {
        PriceTexts::made = 0;
        m_rows.Arrange([this] { return m_manager.ArrangeTodayOrders(); }, 5, 1, ascending);
        return PriceTexts::made;
    }
    std::vector<std::uint32_t> Slots() {
        const auto orders = m_manager.AllOrders();
        std::vector<std::uint32_t> slots;
        for (std::size_t row = 0; row < orders->size(); ++row) {
            slots.push_back(orders->SlotOfRow(row));
        }
        return slots;
    }
    // The slots as a sort of the whole day puts them: by price, equal prices in the order of their slots.
    std::vector<std::uint32_t> SortedSlots(bool ascending) {
        const auto orders = m_manager.AllOrders();
        std::vector<std::uint32_t> slots(orders->SlotCount());
        std::iota(slots.begin(), slots.end(), 0u);
        std::stable_sort(slots.begin(), slots.end(), [&](std::uint32_t a, std::uint32_t b) {
            const double x = orders->AtSlot(a).LimitPrice;
            const double y = orders->AtSlot(b).LimitPrice;
            return ascending ? x < y : y < x;
        });
        return slots;
    }
    std::vector<std::string> Refs() {
        std::vector<std::string> refs;
        for (const CThostFtdcOrderField& order : *m_manager.AllOrders()) {
            refs.push_back(FieldText(order.OrderRef));
        }
        return refs;
    }

    ManagerProbe m_manager;
    PriceRows m_rows;
};

// A day of orders with many equal prices and returns that change one to three of them, or bring new ones: after each
// refresh the rows are those of a sort of the whole day, with one text made per return, not one per order. A new
// answer that lists the day as it stands sorts the day once and shows the very same rows.
TEST_F(TodayRowOrderTest, EachReturnGoesWhereASortOfTheDayPutsItWithOneTextPerReturn) {
    for (const bool ascending : {true, false}) {
        SCOPED_TRACE(ascending ? "ascending" : "descending");
        std::vector<CThostFtdcOrderField> day;
        for (int i = 0; i < 300; ++i) {
            day.push_back(PricedOrder(i, i * 7 % 13));
        }
        Answer(day);
        EXPECT_EQ(Arrange(ascending), 300);
        ASSERT_EQ(Slots(), SortedSlots(ascending));
        std::mt19937 random(54);
        for (int step = 0; step < 120; ++step) {
            SCOPED_TRACE(step);
            const int returns = 1 + static_cast<int>(random() % 3);
            for (int r = 0; r < returns; ++r) {
                const bool added = random() % 4 == 0;
                const int id = added ? static_cast<int>(day.size()) : static_cast<int>(random() % day.size());
                const CThostFtdcOrderField order = PricedOrder(id, static_cast<int>(random() % 13));
                m_manager.UpdateOrderFromReturn(order);
                if (added) {
                    day.push_back(order);
                } else {
                    day[static_cast<std::size_t>(id)] = order;
                }
            }
            EXPECT_EQ(Arrange(ascending), returns);
            ASSERT_EQ(Slots(), SortedSlots(ascending));
            if (step % 40 == 39) {
                const std::vector<std::string> shown = Refs();
                Answer(day);
                EXPECT_EQ(Arrange(ascending), static_cast<int>(day.size()));
                ASSERT_EQ(Refs(), shown);
            }
        }
        EXPECT_EQ(Arrange(ascending), 0) << "nothing changed, nothing made";
    }
}

// The answer is sorted off the store's lock: one that comes meanwhile is the one the rows show.
TEST_F(TodayRowOrderTest, AnAnswerThatComesWhileTheRowsAreSortedIsTheOneTheyShow) {
    Answer({PricedOrder(1, 5), PricedOrder(2, 3), PricedOrder(3, 4)});
    PriceTexts::atFirstText = [this] { Answer({PricedOrder(7, 1), PricedOrder(8, 9)}); };
    EXPECT_EQ(Arrange(true), 5) << "the first answer, then the one that came";
    EXPECT_EQ(Refs(), (std::vector<std::string>{"7", "8"}));
    m_manager.UpdateOrderFromReturn(PricedOrder(9, 2));
    Arrange(true);
    EXPECT_EQ(Refs(), (std::vector<std::string>{"7", "9", "8"}));
}

// The user's record is followed by its identity: through a return that moves it, a sort the other way and a new
// answer that holds it elsewhere; an answer without it leaves nothing selected.
TEST_F(TodayRowOrderTest, TheSelectedRecordIsFoundWhereverTheRowsPutIt) {
    Answer({PricedOrder(1, 5), PricedOrder(2, 3), PricedOrder(3, 4)});
    Arrange(true);
    ASSERT_EQ(Refs(), (std::vector<std::string>{"2", "3", "1"}));
    m_rows.Select(*m_manager.AllOrders(), 1);
    const auto selected = [this] {
        const auto orders = m_manager.AllOrders();
        const int row = m_rows.SelectedRow(*orders);
        return row < 0 ? std::string() : FieldText((*orders)[static_cast<std::size_t>(row)].OrderRef);
    };
    m_manager.UpdateOrderFromReturn(PricedOrder(3, 9));
    Arrange(true);
    EXPECT_EQ(Refs(), (std::vector<std::string>{"2", "1", "3"}));
    EXPECT_EQ(selected(), "3");
    Arrange(false);
    EXPECT_EQ(selected(), "3");
    Answer({PricedOrder(4, 1), PricedOrder(3, 9), PricedOrder(1, 5)});
    Arrange(false);
    EXPECT_EQ(selected(), "3");
    Answer({PricedOrder(1, 5)});
    Arrange(false);
    EXPECT_EQ(selected(), "");
    EXPECT_FALSE(m_rows.HasSelection());
}

} // namespace
