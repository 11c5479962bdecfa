/*
 * Lays out a day's statement for one account as fixed-width text and cuts a finished text into
 * pieces of limited size. Render joins the header, the money summary and the three tables in a
 * fixed order and ends with a legend; a table whose list is empty leaves nothing behind, not even
 * its title. The padding helpers measure in GBK bytes although the strings are UTF-8. Render
 * returns UTF-8 while Split counts and cuts GBK bytes, so the text has to be converted between the
 * two calls.
 */
#include "SettlementStatement.h"

#include "GbkText.h"

#include <cstdio>

namespace frontsim {
namespace {

// Columns of the page: the length of a rule and the width titles are centred in. The tables do not
// use it; a row is as wide as its cells and bars add up to.
constexpr std::size_t kWidth = 120;

// Display width: a Chinese character takes two columns, as it takes two bytes in GBK.
std::size_t Width(const std::string& utf8) {
    // The GBK copy is made only to be counted. "买/卖" is 7 bytes in UTF-8 but 2 + 1 + 2 = 5 in GBK,
    // which is why it fills a cell of width 5 exactly.
    return Utf8ToGbk(utf8).size();
}

// Text that is too wide comes back whole: the rest of its line shifts to the right, but no part of
// a name or an amount is lost.
std::string PadRight(const std::string& text, std::size_t width) {
    const std::size_t used = Width(text);
    return used >= width ? text : text + std::string(width - used, ' ');
}

std::string PadLeft(const std::string& text, std::size_t width) {
    const std::size_t used = Width(text);
    return used >= width ? text : std::string(width - used, ' ') + text;
}

// Blanks go on the left only, and an odd remainder rounds down: a title 21 columns wide gets (120
// - 21) / 2 = 49 blanks.
std::string Centered(const std::string& text) {
    const std::size_t used = Width(text);
    return used >= kWidth ? text : std::string((kWidth - used) / 2, ' ') + text;
}

std::string Money(double value) {
    char text[64];
    // Adding 0.0 turns a negative zero into a plain one, so an amount of -0.0 prints as "0.00" and
    // not as "-0.00".
    std::snprintf(text, sizeof text, "%.2f", value + 0.0);
    return text;
}

// Shows up to three decimals and drops those that say nothing: 3500 prints as "3500", 0.25 as
// "0.25" and 71.125 as "71.125".
std::string Price(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value + 0.0);
    std::string out = text;
    // The decimal point stops this loop, so zeros of the whole part stay: "3500.000" shrinks to
    // "3500." here, and the point itself goes in the next step.
    while (out.back() == '0') {
        out.pop_back();
    }
    if (out.back() == '.') {
        out.pop_back();
    }
    return out;
}

std::string Rule() {
    return std::string(kWidth, '-') + "\n";
}

// One line of the summary: two captions with their amounts.
std::string SummaryLine(const std::string& left, const std::string& leftValue, const std::string& right,
                        const std::string& rightValue) {
    // The widths add up to the page: 36 + 20 + 2 + 42 + 20 = 120. Amounts are padded on the left
    // so that their decimal points line up.
    return PadRight(left, 36) + PadLeft(leftValue, 20) + "  " + PadRight(right, 42) + PadLeft(rightValue, 20) + "\n";
}

// Heading, data and total rows of a table all pass through here with widths of their own, so a
// column changed in one of the three lists has to change in the others too, or the bars no longer
// meet.
std::string Row(const std::vector<std::pair<std::string, std::size_t>>& cells) {
    std::string line = "|";
    for (const auto& [text, width] : cells) {
        line += PadRight(text, width) + "|";
    }
    return line + "\n";
}

// Codes other than '3' and '2' read as speculation, among them '1', the default in the statement
// structs.
const char* HedgeText(char hedge) {
    return hedge == '3' ? "保" : hedge == '2' ? "套利" : "投";
}

const char* OffsetText(char offset) {
    switch (offset) {
    case '0':
        return "开";
    case '3':
        return "平今";
    case '4':
        return "平昨";
    // Plain close, and every code not named above.
    default:
        return "平";
    }
}

std::string Header(const StatementInput& in) {
    std::string text = Centered(in.brokerName) + "\n";
    text += PadLeft("制表时间 Creation Date：" + in.creationDate, kWidth) + "\n";
    text += Rule();
    text += Centered("交易结算单(盯市) Settlement Statement(MTM)") + "\n";
    text += PadRight("客户号 Client ID：" + in.investorId, 40) + "客户名称 Client Name：" + in.investorName + "\n";
    text += "日期 Date：" + in.tradingDay + "\n\n";
    return text;
}

std::string Summary(const StatementInput& in) {
    // An account without equity shows a risk of 0.00% instead of dividing by zero. With a margin
    // of 30000 and an equity of 120000 the line reads 25.00%.
    const double risk = in.equity != 0 ? in.margin / in.equity * 100 : 0;
    char riskText[32];
    std::snprintf(riskText, sizeof riskText, "%.2f%%", risk);
    std::string text = Centered("资金状况  币种：人民币  Account Summary  Currency：CNY") + "\n";
    text += Rule();
    // Captions for which StatementInput has no amount print a fixed 0.00, so the printed form
    // keeps its full set of lines.
    text += SummaryLine("期初结存 Balance b/f：", Money(in.balanceBf), "基础保证金 Initial Margin：", Money(0));
    // One net figure: 5000 paid in and 8000 taken out print as -3000.00.
    text += SummaryLine("出 入 金 Deposit/Withdrawal：", Money(in.deposit - in.withdraw), "期末结存 Balance c/f：",
                        Money(in.balanceCf));
    text += SummaryLine("平仓盈亏 Realized P/L：", Money(in.closeProfit), "质 押 金 Pledge Amount：", Money(0));
    text +=
        SummaryLine("持仓盯市盈亏 MTM P/L：", Money(in.positionProfit), "客户权益 Client Equity：", Money(in.equity));
    text += SummaryLine("期权执行盈亏 Exercise P/L：", Money(0), "货币质押保证金占用 FX Pledge Occ.：", Money(0));
    text +=
        SummaryLine("手 续 费 Commission：", Money(in.commission), "保证金占用 Margin Occupied：", Money(in.margin));
    text += SummaryLine("行权手续费 Exercise Fee：", Money(0), "交割保证金 Delivery Margin：", Money(0));
    text += SummaryLine("交割手续费 Delivery Fee：", Money(0), "多头期权市值 Market value(long)：",
                        Money(in.longOptionValue));
    text += SummaryLine("货币质入 New FX Pledge：", Money(0), "空头期权市值 Market value(short)：",
                        Money(in.shortOptionValue));
    // Long options add to the equity and short ones reduce it: 100000 with 2000 long and 500 short
    // gives 101500.00.
    text += SummaryLine("货币质出 FX Redemption：", Money(0), "市值权益 Market value(equity)：",
                        Money(in.equity + in.longOptionValue - in.shortOptionValue));
    text += SummaryLine("质押变化金额 Chg in Pledge Amt：", Money(0), "可用资金 Fund Avail.：", Money(in.available));
    text += SummaryLine("权利金收入 Premium received：", Money(in.premiumReceived), "风 险 度 Risk Degree：", riskText);
    text += SummaryLine("权利金支出 Premium paid：", Money(in.premiumPaid), "应追加资金 Margin Call：", Money(0));
    text += "\n";
    return text;
}

std::string Transfers(const StatementInput& in) {
    if (in.transfers.empty()) {
        return {};
    }
    std::string text = Centered("出入金明细 Deposit/Withdrawal") + "\n" + Rule();
    text += Row({{"发生日期 Date", 16},
                 {"出入金类型 Type", 18},
                 {"入金 Deposit", 16},
                 {"出金 Withdrawal", 16},
                 {"说明 Note", 46}});
    text += Rule();
    for (const StatementTransfer& t : in.transfers) {
        // A transfer has one amount and a direction. The direction picks the column that shows the
        // amount, and the other column gets 0.00.
        text += Row({{t.date, 16},
                     {t.deposit ? "银期转账入金" : "银期转账出金", 18},
                     {t.deposit ? Money(t.amount) : Money(0), 16},
                     {t.deposit ? Money(0) : Money(t.amount), 16},
                     {t.note, 46}});
    }
    return text + Rule() + "\n";
}

std::string Trades(const StatementInput& in) {
    if (in.trades.empty()) {
        return {};
    }
    std::string text = Centered("成交记录 Transaction Record") + "\n" + Rule();
    text += Row({{"成交日期", 8},
                 {"交易所", 6},
                 {"品种", 10},
                 {"合约", 14},
                 {"买/卖", 5},
                 {"投/保", 5},
                 {"成交价", 10},
                 {"手数", 5},
                 {"成交额", 13},
                 {"开平", 4},
                 {"手续费", 8},
                 {"平仓盈亏", 11},
                 {"成交序号", 12}});
    text += Rule();
    int volume = 0;
    double turnover = 0;
    double commission = 0;
    double closeProfit = 0;
    for (const StatementTrade& t : in.trades) {
        text += Row({{t.date, 8},
                     {t.exchangeId, 6},
                     {t.productName, 10},
                     {t.instrumentId, 14},
                     {t.buy ? "买" : "卖", 5},
                     {HedgeText(t.hedgeFlag), 5},
                     {Price(t.price), 10},
                     {std::to_string(t.volume), 5},
                     {Money(t.turnover), 13},
                     {OffsetText(t.offsetFlag), 4},
                     {Money(t.commission), 8},
                     {Money(t.closeProfit), 11},
                     {t.tradeId, 12}});
        // The sums take the unrounded values, so a total can differ in its last digit from the sum
        // of the printed rows: two commissions of 1.004 print as 1.00 each and total 2.01.
        volume += t.volume;
        turnover += t.turnover;
        commission += t.commission;
        closeProfit += t.closeProfit;
    }
    text += Rule();
    // The total row repeats the widths of the heading, with empty cells where a sum would mean
    // nothing, such as the price.
    text += Row({{"共" + std::to_string(in.trades.size()) + "条", 8},
                 {"", 6},
                 {"", 10},
                 {"", 14},
                 {"", 5},
                 {"", 5},
                 {"", 10},
                 {std::to_string(volume), 5},
                 {Money(turnover), 13},
                 {"", 4},
                 {Money(commission), 8},
                 {Money(closeProfit), 11},
                 {"", 12}});
    return text + Rule() + "\n";
}

std::string Positions(const StatementInput& in) {
    if (in.positions.empty()) {
        return {};
    }
    std::string text = Centered("持仓汇总 Positions") + "\n" + Rule();
    text += Row({{"品种", 10},
                 {"合约", 14},
                 {"买持", 6},
                 {"买均价", 10},
                 {"卖持", 6},
                 {"卖均价", 10},
                 {"昨结算", 10},
                 {"今结算", 10},
                 {"持仓盯市盈亏", 13},
                 {"保证金占用", 13},
                 {"投/保", 5}});
    text += Rule();
    int longVolume = 0;
    int shortVolume = 0;
    double profit = 0;
    double margin = 0;
    for (const StatementPosition& p : in.positions) {
        // Long and short holdings of an entry share one row. Volumes, profit and margin are summed
        // for the last row; average and settlement prices are not.
        text += Row({{p.productName, 10},
                     {p.instrumentId, 14},
                     {std::to_string(p.longVolume), 6},
                     {Price(p.longAverage), 10},
                     {std::to_string(p.shortVolume), 6},
                     {Price(p.shortAverage), 10},
                     {Price(p.preSettlement), 10},
                     {Price(p.settlement), 10},
                     {Money(p.profit), 13},
                     {Money(p.margin), 13},
                     {HedgeText(p.hedgeFlag), 5}});
        longVolume += p.longVolume;
        shortVolume += p.shortVolume;
        profit += p.profit;
        margin += p.margin;
    }
    text += Rule();
    text += Row({{"共" + std::to_string(in.positions.size()) + "条", 10},
                 {"", 14},
                 {std::to_string(longVolume), 6},
                 {"", 10},
                 {std::to_string(shortVolume), 6},
                 {"", 10},
                 {"", 10},
                 {"", 10},
                 {Money(profit), 13},
                 {Money(margin), 13},
                 {"", 5}});
    return text + Rule() + "\n";
}

} // namespace

// The three tables may each come back empty, so the blocks carry their own blank line at the end
// and Render adds none between them.
std::string SettlementStatement::Render(const StatementInput& input) {
    std::string text = Header(input) + Summary(input) + Transfers(input) + Trades(input) + Positions(input);
    text += "能源中心—INE  上期所—SHFE  中金所—CFFEX  大商所—DCE  郑商所—CZCE  广期所—GFEX\n";
    text += "买—Buy  卖—Sell  投—Speculation  保—Hedge  套利—Arbitrage  开—Open  平—Close  平今—Close Today\n";
    return text;
}

// The pieces joined in order give the input again byte for byte, and an empty input gives no
// piece. maxBytes must leave room for at least one character, as the loop ends only when each pass
// takes something off rest.
std::vector<std::string> SettlementStatement::Split(const std::string& gbk, std::size_t maxBytes) {
    std::vector<std::string> pieces;
    std::string_view rest = gbk;
    while (!rest.empty()) {
        std::size_t length = GbkPrefixLength(rest, maxBytes);
        if (length < rest.size()) {
            // The cut moves back to just after the last line end that fits: with a limit of 500
            // and that line end at offset 480, the piece has 481 bytes. A line longer than the
            // limit has none and is cut at the limit's length. The last piece, which fits whole,
            // skips this step.
            const std::size_t lineEnd = rest.substr(0, length).rfind('\n');
            if (lineEnd != std::string_view::npos) {
                length = lineEnd + 1;
            }
        }
        pieces.emplace_back(rest.substr(0, length));
        rest.remove_prefix(length);
    }
    return pieces;
}

} // namespace frontsim
