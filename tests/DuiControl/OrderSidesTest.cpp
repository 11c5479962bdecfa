// The order road's four kinds of order, each with its side and offset on the wire and its side's colour in the
// confirmation.
#include "TradeWindowTesting.h"

#include "DialogProbe.h"
#include "DialogSkin.h"
#include "OrderConfirmParam.h"
#include "OrderRoad.h"

#include <gtest/gtest.h>

namespace {

// 2 lots of m2705 at 2985, with 4 lots held long and 4 short from earlier days: DCE closes with the plain close flag.
// A buy shows in the rise colour, a sell in the fall colour, a close in the closing colour.
TEST_F(TradeWindowTest, EachKindOfOrderGoesOutOnItsSideAndShowsInItsColour) {
    StoreAccount("000001");
    StoreQuote("m2705", 2980, 2990, 2985);
    StorePositions({{"m2705", "DCE", '2', '2', 4, 119000}, {"m2705", "DCE", '3', '2', 4, 119000}});
    const DialogSkin skin = DialogSkin::Current();
    struct Case {
        OrderKind kind;
        const wchar_t* operation;
        char direction;
        char offset;
        COLORREF colour;
    };
    const Case cases[] = {
        {OrderKind::BuyOpen, L"买入开仓", THOST_FTDC_D_Buy, THOST_FTDC_OF_Open, skin.rise},
        {OrderKind::SellOpen, L"卖出开仓", THOST_FTDC_D_Sell, THOST_FTDC_OF_Open, skin.fall},
        {OrderKind::SellClose, L"卖出平仓", THOST_FTDC_D_Sell, THOST_FTDC_OF_Close, skin.closing},
        {OrderKind::BuyClose, L"买入平仓", THOST_FTDC_D_Buy, THOST_FTDC_OF_Close, skin.closing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind));
        OrderTicket ticket;
        ticket.instrumentId = "m2705";
        ticket.kind = c.kind;
        ticket.price = 2985;
        ticket.priceText = L"2985(限价)";
        ticket.lots = 2;
        OrderConfirm::OrderConfirmParam confirmation;
        confirmation.strTitle = L"下单确认";
        const OrderRoad road(m_window->GetHWND());
        const size_t before = SentOrders().size();
        bool sent = false;
        Answers answers;
        RunAnswering([&] { sent = road.ConfirmAndSend(ticket, confirmation); }, answers);
        EXPECT_TRUE(sent);
        EXPECT_TRUE(DialogProbe::Shows(answers.confirmation, c.operation));
        EXPECT_EQ(answers.confirmationColours[c.operation], c.colour);
        const auto orders = SentOrders();
        ASSERT_EQ(orders.size(), before + 1);
        EXPECT_EQ(orders.back().Direction, c.direction);
        EXPECT_EQ(orders.back().CombOffsetFlag[0], c.offset);
        EXPECT_DOUBLE_EQ(orders.back().LimitPrice, 2985);
        EXPECT_EQ(orders.back().VolumeTotalOriginal, 2);
    }
}

} // namespace
