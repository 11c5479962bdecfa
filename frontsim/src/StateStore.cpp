/*
 * Saves a broker's state as lines of text and rebuilds it at start, with a journal for what
 * changed between two saves. Load applies the state file, replays the committed journal entries
 * numbered above the one the file names, and opens the journal for more. Record turns the changes
 * since the last call into a numbered entry; Save writes the whole state, swaps it in and empties
 * the journal. The commit number m_sequence ties both files together, and m_saveOwed makes Record
 * save in full after a failure.
 */
#include "StateStore.h"

#include "Broker.h"
#include "CtpCodes.h"
#include "CtpRecordCodec.h"
#include "GbkText.h"
#include "MatchingEngine.h"
#include "PasswordHash.h"

#include <windows.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <type_traits>
#include <unordered_set>
#include <vector>

namespace frontsim {
namespace {

// Apply compares the first line with this text as a whole, so a file with any other first line is
// refused before a record is read.
constexpr const char* kHeader = "frontsim-state 1";

// The state text is appended to one string, line by line: a tag and its fields, separated by spaces. A stream and a
// string per field cost more than the rest of a save together, and a save holds the broker's lock.
struct Hexed {
    // For text that may hold spaces or line ends: as hex it stays one field of one line. This is a
    // view, so the string behind it must live until Line returns.
    std::string_view bytes;
};

// Marks a record to be written as hex. It holds a reference and is meant to be built inside the
// call to Line.
template <class Record> struct HexedRecord { const Record& record; };

// Goes out as it is, so the text must be neither empty nor hold a space; Text and Hexed are there
// for values that might.
void Put(std::string& out, std::string_view text) {
    out += text;
}

void Put(std::string& out, char letter) {
    out += letter;
}

// Leaves out char, which has to go out as a letter and not as its number, and bool, which callers
// turn into 1 or 0 themselves.
template <class Integer>
requires(std::is_integral_v<Integer> && !std::is_same_v<Integer, char> &&
         !std::is_same_v<Integer, bool>) void Put(std::string& out, Integer value) {
    char text[24];
    out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// As printf's %.17g: every double reads back as itself.
void Put(std::string& out, double value) {
    // Room to spare: a sign, 17 digits, a point and an exponent such as e-308 take 24 characters.
    char text[40];
    out.append(text, std::to_chars(text, text + sizeof text, value, std::chars_format::general, 17).ptr);
}

// Grows the string once and fills the new part in place, two digits to a byte with the high half
// first: 0x4F becomes "4f".
void PutHex(std::string& out, const std::uint8_t* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    const std::size_t at = out.size();
    out.resize(at + size * 2);
    char* hex = out.data() + at;
    for (std::size_t i = 0; i < size; ++i) {
        hex[2 * i] = kDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kDigits[bytes[i] & 15];
    }
}

void Put(std::string& out, Hexed hexed) {
    // A bare "-" stands for empty, since an empty field would vanish when the line is split. Hex
    // digits never include it, so FromHex can tell the two apart.
    if (hexed.bytes.empty()) {
        out += '-';
        return;
    }
    PutHex(out, reinterpret_cast<const std::uint8_t*>(hexed.bytes.data()), hexed.bytes.size());
}

template <class Record> void Put(std::string& out, HexedRecord<Record> hexed) {
    // The wire form has the record's fields without their padding.
    std::uint8_t wire[sizeof(Record)];
    const std::size_t size = ctp::WireSize(ctp::RecordTraits<Record>::kind);
    ctp::EncodeRecord(hexed.record, std::span(wire, size));
    PutHex(out, wire, size);
}

// Puts a blank before each field and a line end after the last, in the order of the arguments: tag
// "lot" with 'T', 3 and 3500.5 gives "lot T 3 3500.5". The reader finds fields by position, so a
// change of order or count here must be made there too.
template <class... Fields> void Line(std::string& out, std::string_view tag, const Fields&... fields) {
    out += tag;
    ((out += ' ', Put(out, fields)), ...);
    out += '\n';
}

// Takes what PutHex writes, lowercase digits in pairs, and "-" for empty. An odd length or another
// character gives false, with bytes possibly filled in part.
bool FromHex(std::string_view hex, std::string& bytes) {
    bytes.clear();
    if (hex == "-") {
        return true;
    }
    if (hex.size() % 2 != 0) {
        return false;
    }
    const auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = digit(hex[i]);
        const int low = digit(hex[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return true;
}

template <class Record> bool RecordFromHex(std::string_view hex, Record& record) {
    std::string bytes;
    return FromHex(hex, bytes) &&
           ctp::DecodeRecord(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), record);
}

// Without the mark an empty value would leave two blanks in a row, Tokens would skip it, and the
// line would come up one field short. Plain turns the mark back into an empty string.
std::string_view Text(const std::string& value) {
    return value.empty() ? std::string_view("-") : std::string_view(value);
}

void WriteActivity(std::string& out, char which, const PositionActivity& a) {
    Line(out, "activity", which, a.openVolume, a.closeVolume, a.openAmount, a.closeAmount, a.commission,
         a.closeProfitByDate, a.closeProfitByTrade, a.cashIn);
}

void WriteCounters(std::string& out, const BrokerCounters& c) {
    Line(out, "counters", c.sessionId, c.orderSysId, c.orderLocalId, c.tradeId, c.sequenceNo, c.brokerOrderSeq,
         c.plateSerial, c.futureSerial);
}

// The lines that follow an account name no owner: a bank balance or a leg belongs to the last
// account line, a lot or an activity to the last leg line. An account is written whole even for a
// small change, because the reader empties its legs before it takes the new ones.
void WriteAccount(std::string& out, const std::string& id, const Account& a) {
    Line(out, "account", id, a.PasswordHashText(), a.firstLogin ? 1 : 0, Text(a.confirmedDay), Text(a.confirmTime),
         a.loginFailures, a.preBalance, a.preMargin, a.deposit, a.withdraw);
    for (const BankAccount& bank : a.banks) {
        Line(out, "bankbalance", Hexed{bank.config.bankId}, Hexed{bank.config.bankAccount}, bank.balance);
    }
    for (const auto& [key, leg] : a.positions.Legs()) {
        Line(out, "leg", leg.GetContract().instrumentId, leg.IsLong() ? 'L' : 'S', leg.HedgeFlag(),
             leg.YesterdayStart());
        // Yesterday's lots and activity come first, then today's. Lots keep their order, as the
        // reader appends them one by one.
        for (bool today : {false, true}) {
            for (const PositionLot& lot : leg.Lots(today)) {
                Line(out, "lot", today ? 'T' : 'Y', lot.volume, lot.openPrice);
            }
            WriteActivity(out, today ? 'T' : 'Y', leg.Activity(today));
        }
    }
}

char BucketLetter(CloseBucket bucket) {
    return bucket == CloseBucket::Yesterday ? 'Y' : bucket == CloseBucket::Today ? 'T' : 'A';
}

// The index is the order's place in the book. In the journal it tells the reader which order a
// later line updates.
void WriteOrder(std::string& out, std::size_t index, const OrderEntry& order) {
    Line(out, "order", index, HexedRecord{order.record}, BucketLetter(order.bucket), order.limitTicks,
         order.immediate ? 1 : 0, order.marginPerLot, order.cashPerLot, order.commissionPerLot);
}

void WriteTrade(std::string& out, const CThostFtdcTradeField& trade, const TradeCosts& cost) {
    Line(out, "trade", HexedRecord{trade}, cost.commission, cost.closeProfit, cost.cashIn);
}

// Blanks in a row yield no empty tokens, so a line of nothing but blanks gives an empty list,
// which the callers skip before they look at the tag.
std::vector<std::string> Tokens(std::string_view line) {
    std::vector<std::string> tokens;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t space = line.find(' ', start);
        const std::size_t end = space == std::string_view::npos ? line.size() : space;
        if (end > start) {
            tokens.emplace_back(line.substr(start, end - start));
        }
        start = end + 1;
    }
    return tokens;
}

// ok is only ever turned to false, so a caller can read a row of fields and check once at the end.
// The whole token must be a number: "12x" fails because strtod stops before its end.
double ToDouble(const std::string& text, bool& ok) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // nan and inf are no money: a file that holds them is not one this front wrote.
    ok = ok && end && *end == 0 && !text.empty() && std::isfinite(value);
    return value;
}

long long ToInteger(const std::string& text, bool& ok) {
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    ok = ok && end && *end == 0 && !text.empty();
    return value;
}

std::string Plain(const std::string& token) {
    return token == "-" ? std::string() : token;
}

// Takes off leading blanks only, for ids shown in a fault. The ids themselves are compared with
// their blanks.
std::string Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    return std::string(text);
}

// Reads a state file, or the journal's entries, into a broker; keeps the account and leg the following lines belong
// to. A state file holds each record once; the journal holds an account or an order again at each change, but a
// trade or a transfer only once, and never one that the broker has already.
class StateReader {
public:
    // The source decides how a repeated record is met: a state file may not repeat itself, while
    // the journal may bring accounts, orders and counters again.
    enum class Source { StateFile, Journal };

    StateReader(Broker& broker, Source source);

    // Needs at least one token. False means that the line was refused; what earlier lines did to
    // the broker stays done, so the caller must give up the load.
    bool Line(const std::vector<std::string>& t);
    bool Ended() const { return m_ended; }
    std::uint64_t JournalSequence() const { return m_journalSequence; }
    // Why the line that Line turned down is wrong.
    std::string Fault() const { return m_fault.empty() ? "is not understood" : m_fault; }

private:
    // False, with the fault, for a record named before.
    bool Fresh(bool fresh, const std::string& what);
    // A record that a state file holds once.
    bool Once(const std::string& what) {
        // For the journal this returns before the set is touched, so repeats pass.
        return m_source == Source::Journal || Fresh(m_fileRecords.insert(what).second, what);
    }

    bool Counters(const std::vector<std::string>& t);
    bool AccountLine(const std::vector<std::string>& t);
    bool BankBalance(const std::vector<std::string>& t);
    bool Leg(const std::vector<std::string>& t);
    bool Lot(const std::vector<std::string>& t);
    bool Activity(const std::vector<std::string>& t);
    bool Trade(const std::vector<std::string>& t);
    bool Order(const std::vector<std::string>& t);
    bool StatementLine(const std::vector<std::string>& t);

    Broker& m_broker;
    const Source m_source;
    Account* m_account = nullptr;
    // Null before the first leg line, after a new account line and for a leg that was passed over.
    // Lot and Activity then check their line but store nothing.
    PositionLeg* m_leg = nullptr;
    std::vector<std::string> m_statementsSeen;
    std::set<std::string> m_fileRecords;
    // The legs named since the last account line. It is emptied there, since a later journal entry
    // may list the same account with the same legs again.
    std::set<std::string> m_accountLegs;
    std::unordered_set<std::string> m_tradeIds;
    std::unordered_set<int> m_plateSerials;
    std::string m_fault;
    std::uint64_t m_journalSequence = 0;
    bool m_ended = false;
};

StateReader::StateReader(Broker& broker, Source source) : m_broker(broker), m_source(source) {
    // The journal's reader is made after the state file has been applied, so ids the broker holds
    // by then count as taken: a journal that repeats a trade or a transfer from the file is
    // refused.
    for (const CThostFtdcTradeField& trade : broker.Trades()) {
        m_tradeIds.emplace(FieldText(trade.TradeID));
    }
    for (const CThostFtdcTransferSerialField& serial : broker.Serials()) {
        m_plateSerials.insert(serial.PlateSerial);
    }
}

bool StateReader::Fresh(bool fresh, const std::string& what) {
    if (!fresh) {
        m_fault = "names " + what + " a second time";
    }
    return fresh;
}

bool StateReader::Counters(const std::vector<std::string>& t) {
    // Nine tokens are the tag and eight numbers, in the order WriteCounters puts them.
    if (t.size() != 9 || !Once("the counters")) {
        return false;
    }
    bool ok = true;
    BrokerCounters& c = m_broker.Counters();
    c.sessionId = static_cast<int>(ToInteger(t[1], ok));
    c.orderSysId = ToInteger(t[2], ok);
    c.orderLocalId = ToInteger(t[3], ok);
    c.tradeId = ToInteger(t[4], ok);
    c.sequenceNo = static_cast<int>(ToInteger(t[5], ok));
    c.brokerOrderSeq = static_cast<int>(ToInteger(t[6], ok));
    c.plateSerial = static_cast<int>(ToInteger(t[7], ok));
    c.futureSerial = static_cast<int>(ToInteger(t[8], ok));
    return ok;
}

bool StateReader::AccountLine(const std::vector<std::string>& t) {
    // The whole shape is checked before the account is touched, and Once comes last so that a
    // malformed line is not remembered as seen.
    if (t.size() != 11 || !PasswordHash::IsWellFormed(t[2]) || !Once("account " + t[1])) {
        return false;
    }
    m_account = m_broker.Accounts().Find(t[1]);
    // The current leg belongs to the account before; a lot that came now without a leg line must
    // not land there.
    m_leg = nullptr;
    m_accountLegs.clear();
    if (!m_account) {
        // No longer in the settings: its money and holdings stay.
        m_account = &m_broker.Accounts().AddRetired(t[1]);
    }
    bool ok = true;
    m_account->SetPasswordHashText(t[2]);
    m_account->firstLogin = t[3] == "1";
    m_account->confirmedDay = Plain(t[4]);
    m_account->confirmTime = Plain(t[5]);
    m_account->loginFailures = static_cast<int>(ToInteger(t[6], ok));
    m_account->preBalance = ToDouble(t[7], ok);
    m_account->preMargin = ToDouble(t[8], ok);
    m_account->deposit = ToDouble(t[9], ok);
    m_account->withdraw = ToDouble(t[10], ok);
    // The legs that follow are the complete holdings. Without this, each journal entry for the
    // account would add its lots to those already read.
    m_account->positions.Legs().clear();
    return ok;
}

bool StateReader::BankBalance(const std::vector<std::string>& t) {
    std::string bankId;
    std::string bankAccount;
    if (t.size() != 4 || !FromHex(t[1], bankId) || !FromHex(t[2], bankAccount)) {
        return false;
    }
    bool ok = true;
    const double balance = ToDouble(t[3], ok);
    if (!m_account) {
        return false;
    }
    bool known = false;
    // A balance for a signed bank account replaces the one from the settings. For an account still
    // in the settings, a bank account they do not list is passed over and the line still counts as
    // good.
    for (BankAccount& bank : m_account->banks) {
        if (bank.config.bankId == bankId && bank.config.bankAccount == bankAccount) {
            bank.balance = balance;
            known = true;
        }
    }
    // The settings say which bank accounts are signed; only an account they no longer know keeps its own.
    if (!known && !m_account->InSettings()) {
        m_account->banks.push_back({{bankId, bankAccount, {}, {}, balance}, balance});
    }
    return ok;
}

bool StateReader::Leg(const std::vector<std::string>& t) {
    if (t.size() != 5 || (t[2] != "L" && t[2] != "S") || t[3].size() != 1) {
        return false;
    }
    // A leg listed twice would add its lots up twice.
    const std::string leg = "leg " + t[1] + " " + t[2] + " " + t[3];
    if (!Fresh(m_accountLegs.insert(leg).second, leg)) {
        return false;
    }
    // Cleared before the contract is looked up, so that the lots of a leg passed over below do not
    // go to the leg before it.
    m_leg = nullptr;
    const Contract* contract = m_broker.Contracts().Find(t[1]);
    // A holding whose contract is not in the table is left out without an error, unlike an order,
    // which is refused in that case.
    if (!m_account || !contract) {
        return true;
    }
    bool ok = true;
    m_leg = &m_account->positions.Leg(*contract, t[2] == "L", t[3][0]);
    m_leg->SetYesterdayStart(static_cast<int>(ToInteger(t[4], ok)));
    return ok;
}

bool StateReader::Lot(const std::vector<std::string>& t) {
    if (t.size() != 4 || (t[1] != "Y" && t[1] != "T")) {
        return false;
    }
    bool ok = true;
    const PositionLot lot{static_cast<int>(ToInteger(t[2], ok)), ToDouble(t[3], ok)};
    // A lot without volume holds nothing and is dropped; a number that cannot be read fails the
    // line.
    if (m_leg && ok && lot.volume > 0) {
        m_leg->Lots(t[1] == "T").push_back(lot);
    }
    return ok;
}

bool StateReader::Activity(const std::vector<std::string>& t) {
    if (t.size() != 10 || (t[1] != "Y" && t[1] != "T")) {
        return false;
    }
    bool ok = true;
    PositionActivity a;
    a.openVolume = static_cast<int>(ToInteger(t[2], ok));
    a.closeVolume = static_cast<int>(ToInteger(t[3], ok));
    a.openAmount = ToDouble(t[4], ok);
    a.closeAmount = ToDouble(t[5], ok);
    a.commission = ToDouble(t[6], ok);
    a.closeProfitByDate = ToDouble(t[7], ok);
    a.closeProfitByTrade = ToDouble(t[8], ok);
    a.cashIn = ToDouble(t[9], ok);
    if (m_leg && ok) {
        // Replaces the figures of that day as a whole, while lots are added one by one.
        m_leg->Activity(t[1] == "T") = a;
    }
    return ok;
}

bool StateReader::Trade(const std::vector<std::string>& t) {
    CThostFtdcTradeField trade = {};
    if (t.size() != 5 || !RecordFromHex(t[1], trade)) {
        return false;
    }
    // The id is noted while it is checked, so a second trade with the same TradeID is turned down
    // within one source as well as across the state file and the journal.
    if (!Fresh(m_tradeIds.emplace(FieldText(trade.TradeID)).second, "TradeID " + Trimmed(FieldText(trade.TradeID)))) {
        return false;
    }
    bool ok = true;
    const TradeCosts costs{ToDouble(t[2], ok), ToDouble(t[3], ok), ToDouble(t[4], ok)};
    // Trades and their costs are two lists matched by position, so one must not grow without the
    // other.
    m_broker.Trades().push_back(trade);
    m_broker.TradeCostList().push_back(costs);
    return ok;
}

bool StateReader::Order(const std::vector<std::string>& t) {
    OrderEntry order;
    CThostFtdcOrderField& r = order.record;
    if (t.size() != 9 || !RecordFromHex(t[2], r) || t[3].size() != 1 || (t[5] != "0" && t[5] != "1")) {
        return false;
    }
    bool ok = true;
    // The index is checked before it is converted to an unsigned type, where a negative number
    // would become a huge one.
    const long long index = ToInteger(t[1], ok);
    if (!ok || index < 0) {
        return false;
    }
    // A state file lists the orders by their indexes, each once; the journal tells an order again at each change.
    const bool known = static_cast<std::size_t>(index) < m_broker.Orders().All().size();
    if (!Fresh(m_source == Source::Journal || !known, "order " + std::to_string(index))) {
        return false;
    }
    const std::string_view sysId = FieldText(r.OrderSysID);
    // An OrderSysID may belong to one order only. A later line for the same index may carry the id
    // again; another index with it is refused. An order that has no such id yet skips the search.
    const auto holder = sysId.empty() ? std::nullopt : m_broker.Orders().FindBySysId({}, sysId);
    if (!Fresh(!holder || *holder == static_cast<std::size_t>(index), "OrderSysID " + Trimmed(sysId))) {
        return false;
    }
    order.contract = m_broker.Contracts().Find(FieldText(r.InstrumentID));
    order.investorId = std::string(FieldText(r.InvestorID));
    order.isBuy = r.Direction == THOST_FTDC_D_Buy;
    order.isOpen = r.CombOffsetFlag[0] == THOST_FTDC_OF_Open;
    // The side of the position that the order touches, not its direction: buying to open and
    // selling to close both work on the long leg, as the two flags are equal in both cases. Buying
    // to close and selling to open work on the short one.
    order.legIsLong = order.isOpen == order.isBuy;
    order.hedgeFlag = r.CombHedgeFlag[0];
    // The reverse of BucketLetter. Letters other than Y and T count as Any.
    order.bucket = t[3] == "Y" ? CloseBucket::Yesterday : t[3] == "T" ? CloseBucket::Today : CloseBucket::Any;
    order.limitTicks = ToInteger(t[4], ok);
    order.immediate = t[5] == "1";
    order.marginPerLot = ToDouble(t[6], ok);
    order.cashPerLot = ToDouble(t[7], ok);
    order.commissionPerLot = ToDouble(t[8], ok);
    // An order of an instrument the table no longer has could not be cancelled or filled.
    return ok && order.contract && m_broker.Accounts().Find(order.investorId) &&
           m_broker.Orders().Restore(static_cast<std::size_t>(index), std::move(order));
}

bool StateReader::StatementLine(const std::vector<std::string>& t) {
    std::string text;
    if (t.size() != 4 || !FromHex(t[3], text) || !Once("statement " + t[1] + " " + t[2])) {
        return false;
    }
    // The statements in the file replace those written at start-up.
    if (std::find(m_statementsSeen.begin(), m_statementsSeen.end(), t[1]) == m_statementsSeen.end()) {
        // Only the investor's first statement line clears the list; the ones after it add to what
        // this file has brought.
        m_statementsSeen.push_back(t[1]);
        m_broker.Statements()[t[1]].clear();
    }
    m_broker.AddStatement(t[1], {t[2], text});
    return true;
}

// Sends a line to its handler by tag. A tag handled right here with a wrong number of fields, or
// one that Once turned down, falls through to the final false, and Fault then gives the reason
// noted on the way.
bool StateReader::Line(const std::vector<std::string>& t) {
    const std::string& tag = t[0];
    if (tag == "day" && t.size() == 2 && Once("the trading day")) {
        m_broker.SetTradingDay(t[1]);
        return true;
    }
    if (tag == "bank_service" && t.size() == 2 && Once("the bank service")) {
        m_broker.SetBankEnabled(t[1] == "1");
        return true;
    }
    if (tag == "quote" && t.size() == 6) {
        bool ok = true;
        // The numbers are read before the quote is looked up, so a damaged line is refused even
        // for an instrument the broker no longer has, while a good one for such an instrument is
        // passed over.
        const double values[] = {ToDouble(t[2], ok), ToDouble(t[3], ok), ToDouble(t[4], ok), ToDouble(t[5], ok)};
        if (InstrumentQuote* quote = m_broker.Quotes().Find(t[1]); quote && ok) {
            QuoteGenerator::Restore(*quote, values[0], values[1], values[2], values[3]);
        }
        return ok;
    }
    if (tag == "serial" && t.size() == 2) {
        CThostFtdcTransferSerialField serial = {};
        if (!RecordFromHex(t[1], serial) || !Fresh(m_plateSerials.insert(serial.PlateSerial).second,
                                                   "transfer serial " + std::to_string(serial.PlateSerial))) {
            return false;
        }
        m_broker.Serials().push_back(serial);
        return true;
    }
    if (tag == "journal" && t.size() == 2 && Once("the journal's last entry")) {
        bool ok = true;
        // The last entry whose changes this file holds. Replay skips entries up to this number.
        m_journalSequence = static_cast<std::uint64_t>(ToInteger(t[1], ok));
        return ok;
    }
    if (tag == "end" && t.size() == 1) {
        m_ended = true;
        return true;
    }
    if (tag == "counters") {
        return Counters(t);
    }
    if (tag == "account") {
        return AccountLine(t);
    }
    if (tag == "bankbalance") {
        return BankBalance(t);
    }
    if (tag == "leg") {
        return Leg(t);
    }
    if (tag == "lot") {
        return Lot(t);
    }
    if (tag == "activity") {
        return Activity(t);
    }
    if (tag == "trade") {
        return Trade(t);
    }
    if (tag == "order") {
        return Order(t);
    }
    if (tag == "statement") {
        return StatementLine(t);
    }
    return false;
}

} // namespace

// The journal's name is made from m_path, so m_path has to be declared before m_journal in the
// class.
StateStore::StateStore(std::string path, FileWriter& writer)
    : m_path(std::move(path)), m_journal(m_path + ".journal", writer), m_writer(writer) {}

// The order of the sections matters to the reader: accounts come before orders, since an order is
// refused when its investor is not known yet. journalSequence must be the number of the last entry
// whose changes the broker already includes.
std::string StateStore::Serialize(const Broker& broker, std::uint64_t journalSequence) {
    const auto& orders = broker.Orders().All();
    const auto& trades = broker.Trades();
    std::string out;
    // Orders and trades are nearly all of a busy day's state: the text is made in one piece.
    out.reserve(64 * 1024 + orders.size() * (2 * sizeof(CThostFtdcOrderField) + 128) +
                trades.size() * (2 * sizeof(CThostFtdcTradeField) + 96));
    Line(out, kHeader);
    Line(out, "day", broker.TradingDay());
    WriteCounters(out, broker.Counters());
    Line(out, "journal", journalSequence);
    Line(out, "bank_service", broker.BankEnabled() ? 1 : 0);
    for (const InstrumentQuote& q : broker.Quotes().All()) {
        Line(out, "quote", q.contract->instrumentId, q.preSettlement, q.preClose, q.preOpenInterest, q.Last());
    }
    for (const auto& [id, a] : broker.Accounts().All()) {
        WriteAccount(out, id, a);
    }
    for (std::size_t i = 0; i < orders.size(); ++i) {
        WriteOrder(out, i, orders[i]);
    }
    const auto& costs = broker.TradeCostList();
    for (std::size_t i = 0; i < trades.size(); ++i) {
        // A trade without an entry in the cost list is written with default costs, which keeps the
        // number of fields the reader expects.
        WriteTrade(out, trades[i], i < costs.size() ? costs[i] : TradeCosts{});
    }
    for (const CThostFtdcTransferSerialField& serial : broker.Serials()) {
        Line(out, "serial", HexedRecord{serial});
    }
    for (const auto& [id, statements] : broker.Statements()) {
        for (const Statement& statement : statements) {
            Line(out, "statement", id, statement.tradingDay, Hexed{statement.text});
        }
    }
    // Proof that the text is complete: Apply refuses a file in which this line is missing.
    Line(out, "end");
    return out;
}

// Gives the lines for what changed since the last call and moves the marks on, or an empty string
// when nothing did. The changes count as journaled from here on even if the caller fails to write
// them, so a caller that drops the text must see to a full save. The commit line is left to the
// caller.
std::string StateStore::TakeChanges(Broker& broker) {
    BrokerChanges& changes = broker.Changes();
    if (!changes.front && changes.accounts.empty() && changes.orders.empty() &&
        changes.tradesJournaled == broker.Trades().size() && changes.serialsJournaled == broker.Serials().size() &&
        changes.countersJournaled == broker.Counters()) {
        return {};
    }
    std::string out;
    if (changes.front) {
        Line(out, "bank_service", broker.BankEnabled() ? 1 : 0);
    }
    if (!(broker.Counters() == changes.countersJournaled)) {
        WriteCounters(out, broker.Counters());
    }
    // Accounts go before orders, as in the state file.
    for (const std::string& id : changes.accounts) {
        if (const Account* account = broker.Accounts().Find(id)) {
            WriteAccount(out, id, *account);
        }
    }
    const auto& orders = broker.Orders().All();
    for (std::size_t index : changes.orders) {
        if (index < orders.size()) {
            WriteOrder(out, index, orders[index]);
        }
    }
    const auto& trades = broker.Trades();
    const auto& costs = broker.TradeCostList();
    // Trades only ever join the end of their list, so the count already journaled is the index of
    // the first new one: with 10 journaled and 12 in the list, trades 10 and 11 are written.
    for (std::size_t i = changes.tradesJournaled; i < trades.size(); ++i) {
        WriteTrade(out, trades[i], i < costs.size() ? costs[i] : TradeCosts{});
    }
    const auto& serials = broker.Serials();
    for (std::size_t i = changes.serialsJournaled; i < serials.size(); ++i) {
        Line(out, "serial", HexedRecord{serials[i]});
    }
    // Sets the marks to what the broker holds now; the next call compares with these.
    changes = {false, {}, {}, trades.size(), serials.size(), broker.Counters()};
    return out;
}

namespace {

// The next line of text, without its end; false once the text is used up.
bool NextLine(std::string_view& text, std::string_view& line) {
    // A text that ends in a line end gives no empty line after it, while a last line without one
    // is still returned.
    if (text.empty()) {
        return false;
    }
    const std::size_t end = text.find('\n');
    line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    return true;
}

// What the journal may hold: the lines TakeChanges writes, and the commit that closes an entry.
bool IsJournalTag(const std::string& tag) {
    // The trading day, quotes and statements are not among these: a journal that holds such a line
    // is refused, and those values reach the disk through a full save.
    for (const char* known :
         {"bank_service", "counters", "account", "bankbalance", "leg", "lot", "activity", "order", "trade", "serial"}) {
        if (tag == known) {
            return true;
        }
    }
    return false;
}

} // namespace

// Reads a whole state file into the broker: the header first, the end line last, and only blank
// lines may follow that. The broker is changed as the lines are read, so after a false result it
// holds part of the file and must not be used on.
bool StateStore::Apply(Broker& broker, std::string_view text, std::string& error, std::uint64_t* journalSequence) {
    StateReader reader(broker, StateReader::Source::StateFile);
    int lineNumber = 0;
    bool sawHeader = false;
    for (std::string_view line; NextLine(text, line);) {
        ++lineNumber;
        if (!sawHeader) {
            if (line != kHeader) {
                error = "not a frontsim state file";
                return false;
            }
            sawHeader = true;
            continue;
        }
        const std::vector<std::string> tokens = Tokens(line);
        if (tokens.empty()) {
            continue;
        }
        if (reader.Ended() || !reader.Line(tokens)) {
            error = "line " + std::to_string(lineNumber) + " " + reader.Fault();
            return false;
        }
    }
    if (!reader.Ended()) {
        error = "the file ends before its last line";
        return false;
    }
    // Called once, after the last quote line has been read and the file is known to be complete.
    broker.Quotes().RestoreDone();
    if (journalSequence) {
        *journalSequence = reader.JournalSequence();
    }
    return true;
}

// Collects lines until a commit closes them and only then applies them, so an entry cut short has
// no effect. With folded at 5 and entries 4 to 7 in the journal, 4 and 5 are passed over, 6 and 7
// are applied, and sequence ends as 7.
bool StateStore::Replay(Broker& broker, std::string_view journal, std::uint64_t folded, std::uint64_t& sequence,
                        std::string& error, std::size_t* committed) {
    // The kill of a process in the middle of a write leaves at most the last line short.
    journal = journal.substr(0, journal.rfind('\n') + 1);
    // Measured after the broken last line is gone. NextLine shortens journal as it goes, so whole
    // less what is left is the offset just behind the line last read.
    const std::size_t whole = journal.size();
    if (committed) {
        *committed = 0;
    }
    StateReader reader(broker, StateReader::Source::Journal);
    std::vector<std::pair<int, std::vector<std::string>>> entry;
    sequence = folded;
    std::uint64_t last = 0;
    int lineNumber = 0;
    for (std::string_view line; NextLine(journal, line);) {
        ++lineNumber;
        std::vector<std::string> tokens = Tokens(line);
        if (tokens.empty()) {
            continue;
        }
        if (tokens[0] != "commit") {
            if (!IsJournalTag(tokens[0])) {
                error = "journal line " + std::to_string(lineNumber) + " is not understood";
                return false;
            }
            // The line number is kept with the tokens, because a fault shows up only at the
            // commit, when the count has already moved on.
            entry.emplace_back(lineNumber, std::move(tokens));
            continue;
        }
        bool ok = tokens.size() == 2;
        const auto number = ok ? static_cast<std::uint64_t>(ToInteger(tokens[1], ok)) : 0;
        // Commit numbers must rise but may leave gaps. As last starts at 0, a commit of 0 is
        // refused.
        if (!ok || number <= last) {
            error = "journal line " + std::to_string(lineNumber) + " is not understood";
            return false;
        }
        last = number;
        // Entries the state file holds already are passed over.
        for (std::size_t i = 0; number > folded && i < entry.size(); ++i) {
            if (!reader.Line(entry[i].second)) {
                error = "journal line " + std::to_string(entry[i].first) + " " + reader.Fault();
                return false;
            }
        }
        // When the state file already holds every entry, the number stays at folded and does not
        // fall back to an older commit.
        sequence = std::max(sequence, number);
        entry.clear();
        if (committed) {
            *committed = whole - journal.size();
        }
    }
    return true;
}

bool StateStore::CheckFolder(std::string& error) const {
    const std::size_t slash = m_path.find_last_of("\\/");
    // The part before the last slash: "data\state.txt" gives "data", a bare "state.txt" gives the
    // current folder, and "\state.txt" leaves an empty name, which is looked up as the root.
    const std::string folder = slash == std::string::npos ? "." : m_path.substr(0, slash);
    const DWORD folderAttributes = GetFileAttributesW(Utf8ToWide(folder.empty() ? "\\" : folder).c_str());
    if (folderAttributes == INVALID_FILE_ATTRIBUTES || !(folderAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = "cannot keep the state in " + m_path + ": the folder " + folder + " does not exist";
        return false;
    }
    // A path that does not exist yet is fine here; only a folder of that name stands in the way.
    const DWORD attributes = GetFileAttributesW(Utf8ToWide(m_path).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error = "cannot keep the state in " + m_path + ": it is a folder";
        return false;
    }
    return true;
}

// The steps build on one another: the state file gives the number from which the journal counts,
// and the journal gives the length at which it is reopened. A missing file on either side is no
// error, so a first start passes through with both empty. After a false result the broker may be
// filled in part.
bool StateStore::Load(Broker& broker, std::string& error) {
    if (!CheckFolder(error)) {
        return false;
    }
    std::string text;
    bool found = false;
    if (!StateJournal::ReadAll(m_path, text, found, error)) {
        return false;
    }
    m_savedBytes = text.size();
    std::uint64_t folded = 0;
    if (found && !Apply(broker, text, error, &folded)) {
        error = m_path + ": " + error + " (move it away, with its journal, to start afresh)";
        return false;
    }
    if (!StateJournal::ReadAll(m_journal.Path(), text, found, error)) {
        return false;
    }
    std::size_t committed = 0;
    if (!Replay(broker, text, folded, m_sequence, error, &committed)) {
        error = m_journal.Path() + ": " + error + " (move it away, with the state file, to start afresh)";
        return false;
    }
    m_journalBytes = committed;
    MatchingEngine(broker).Reinstate();
    // The text is thrown away on purpose. What was just restored is on the disk already; if it
    // went into the journal again, the next start would refuse the repeated trades.
    TakeChanges(broker);
    // The journal had entries the state file lacks, so the broker is marked as having something to
    // save.
    if (m_sequence > folded) {
        broker.MarkDirty();
    }
    // What follows the last commit is the piece of an entry a crash cut off: the next entry must not run on from it.
    if (!m_journal.Open(committed, error)) {
        error = "cannot keep the state in " + m_path + ": the folder cannot be written";
        return false;
    }
    return true;
}

// Writes the broker's changes as one entry, or nothing if there are none. The entry is not forced
// to the disk here; that takes a call to Flush.
bool StateStore::Record(Broker& broker, std::string& error) {
    std::string entry = TakeChanges(broker);
    if (entry.empty()) {
        return true;
    }
    // The entry just taken is dropped without loss, since a full save covers the same changes. If
    // that save fails too, m_saveOwed stays set and a later call that finds changes tries again.
    if (m_saveOwed) {
        return Save(broker, error);
    }
    entry += "commit " + std::to_string(m_sequence + 1) + "\n";
    if (!m_journal.Append(entry, error)) {
        // What this entry held is in memory only now, and the journal may end in a piece of it: the whole state has
        // to go to the file, and nothing more to the journal until it has.
        m_saveOwed = true;
        return Save(broker, error);
    }
    // Counted only once the entry is written, so m_sequence is always the number of the last entry
    // that went into the journal whole.
    ++m_sequence;
    m_journalBytes += entry.size();
    return true;
}

bool StateStore::SaveDue() const {
    // A save is due when the journal has grown to the size of the last state file: after a save of
    // 2 MB, once 2 MB of entries have followed. The larger the state, the more rarely it is
    // rewritten. With no state file yet the size is 0, so a save is due at once.
    return m_saveOwed || m_journalBytes >= m_savedBytes;
}

bool StateStore::Flush(std::string& error) {
    if (m_journal.Flush(error)) {
        return true;
    }
    // Entries that did not reach the disk can be made good only by writing the whole state.
    m_saveOwed = true;
    return false;
}

// The new state file is in place before the journal is emptied. If the process ends between the
// two, the old entries are still there, but their numbers are not above the one in the file, so
// Replay passes over them. That is also why m_sequence goes on rising and does not restart with an
// empty journal.
bool StateStore::Save(Broker& broker, std::string& error) {
    // Moves the marks to the present, since the text made next holds every pending change;
    // otherwise the next entry would repeat them.
    TakeChanges(broker);
    const std::string text = Serialize(broker, m_sequence);
    if (!Write(text, error)) {
        m_saveOwed = true;
        return false;
    }
    m_savedBytes = text.size();
    m_journalBytes = 0;
    // A journal that could not be emptied may end in a piece of a failed entry: nothing may follow it.
    m_saveOwed = !m_journal.Reset(error);
    // False also when the state file itself was written but the journal could not be emptied; the
    // next save then tries both again.
    return !m_saveOwed;
}

// Writes beside the state file and then swaps the new one in, so a failure on the way leaves the
// old file whole.
bool StateStore::Write(const std::string& text, std::string& error) const {
    const std::wstring path = Utf8ToWide(m_path);
    const std::wstring temporary = path + L".tmp";
    const HANDLE file =
        CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = "cannot write " + m_path + ".tmp";
        return false;
    }
    // Flushed before the swap, so that the state file's name does not come to stand for data that
    // is not on the disk yet.
    const bool ok = m_writer.Write(file, text) && FlushFileBuffers(file);
    // The file was opened without sharing, so it has to be closed before it can be moved or
    // deleted.
    CloseHandle(file);
    if (!ok || !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary.c_str());
        error = "cannot replace " + m_path;
        return false;
    }
    return true;
}

} // namespace frontsim
