// The transfer window's records: the list of today's and past transfers, its dates, and the bank balance.
#include "DBankTransferCTP.h"

#include "CCtpTradeDataMgr.h"
#include "CDateTimeUI.h"
#include "CEditUI.h"
#include "CListTextElementUI.h"
#include "CListUI.h"
#include "CtpFieldText.h"
#include "FuturesInterface.h"
#include "SecretText.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeFormat.h"

#include <array>
#include <cstdio>

namespace {

constexpr int kRowHeight = 24;
constexpr long long kSecondsPerDay = 86400;
constexpr long long kLongestSpanDays = 90;
constexpr int kHistoryStartDaysBack = 14;

// Each direction goes by two codes. An unknown code leaves the cell empty.
const wchar_t* DirectionText(const std::string& tradeCode) {
    if (tradeCode == "202001" || tradeCode == "102001") {
        return L"银行转期货（入金）";
    }
    if (tradeCode == "202002" || tradeCode == "102002") {
        return L"期货转银行（出金）";
    }
    return L"";
}

// An error id decides first, whatever the mode or flag. The past list does not look at the flag: a
// record with no error and flag '0' reads "转账中" in today's list but "转账成功" in the past one.
const wchar_t* StatusText(const CThostFtdcTransferSerialField& record, int mode) {
    if (record.ErrorID != 0) {
        return L"转账失败";
    }
    if (mode == DBankTransferCTP::kPastMode) {
        return L"转账成功";
    }
    switch (record.AvailabilityFlag) {
    case '1':
        return L"转账成功";
    case '2':
        return L"转账失败";
    case '0':
        return L"转账中";
    default:
        return L"";
    }
}

// The index is the list's column: date, time, amount, direction, status, message. FillHistoryList
// relies on that order.
std::array<CString, 6> RowTexts(const CThostFtdcTransferSerialField& record, int mode) {
    std::array<CString, 6> texts;
    TradeFormat2Date(GbkToWide(FieldText(record.TradeDate)), texts[0], 1);
    texts[1] = GbkToWide(FieldText(record.TradeTime));
    TradeFormatValue(record.TradeAmount, texts[2], 1, 2);
    texts[3] = DirectionText(FieldText(record.TradeCode));
    texts[4] = StatusText(record, mode);
    const CString message = GbkToWide(FieldText(record.ErrorMsg));
    // A record without a message repeats its status, so that the last column is not blank.
    texts[5] = message.IsEmpty() ? texts[4] : message;
    return texts;
}

// A FILETIME counts steps of 100 ns, hence the division by ten million. The result is used only
// for differences, so its starting point does not matter.
long long SecondsOf(const SYSTEMTIME& time) {
    FILETIME file{};
    ::SystemTimeToFileTime(&time, &file);
    return static_cast<long long>((static_cast<ULONGLONG>(file.dwHighDateTime) << 32 | file.dwLowDateTime) /
                                  10000000ULL);
}

// 5 March 2024 gives 20240305, so comparing two keys compares calendar days and ignores the time
// of day.
int DateKey(const SYSTEMTIME& time) {
    return time.wYear * 10000 + time.wMonth * 100 + time.wDay;
}

// The digits of DateKey as text, month and day padded to two places: "20240305".
std::string DateText(const SYSTEMTIME& time) {
    char text[16];
    std::snprintf(text, sizeof text, "%d%02d%02d", time.wYear, time.wMonth, time.wDay);
    return text;
}

// The local time a number of days ago, in whole seconds.
SYSTEMTIME DaysAgo(int days) {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    now.wMilliseconds = 0;
    FILETIME file{};
    ::SystemTimeToFileTime(&now, &file);
    ULONGLONG ticks = static_cast<ULONGLONG>(file.dwHighDateTime) << 32 | file.dwLowDateTime;
    // 14 days are 12,096,000,000,000 steps, far beyond 32 bits, so the sum is done in 64. Working
    // on the count also lets the conversion back sort out month and year ends.
    ticks -= static_cast<ULONGLONG>(days) * kSecondsPerDay * 10000000ULL;
    file.dwLowDateTime = static_cast<DWORD>(ticks);
    file.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    SYSTEMTIME then{};
    ::FileTimeToSystemTime(&file, &then);
    return then;
}

// Null both for a missing control and for one that is no date picker, so callers need a single
// test.
CDateTimeUI* DatePicker(CControlUI* control) {
    return control != nullptr ? static_cast<CDateTimeUI*>(control->GetInterface(L"DateTime")) : nullptr;
}

} // namespace

// Shows either the list or the tip for an empty one. The count of records comes back even when the
// skin lacks one of the two and nothing is drawn.
int DBankTransferCTP::FillHistoryList(const std::vector<CThostFtdcTransferSerialField>& records, int mode) {
    CControlUI* control = Control(L"bank_transfer_list");
    auto* list = control != nullptr ? static_cast<CListUI*>(control->GetInterface(L"List")) : nullptr;
    CControlUI* tip = Control(L"none_list_tip");
    if (list == nullptr || tip == nullptr) {
        return static_cast<int>(records.size());
    }
    list->SetVisible(!records.empty());
    tip->SetVisible(records.empty());
    list->RemoveAll();
    for (const CThostFtdcTransferSerialField& record : records) {
        auto* row = new CListTextElementUI;
        // Added before its texts are set, since a DuiLib text row learns its columns from its
        // list. The list then owns the row, and the next RemoveAll frees it.
        list->Add(row);
        row->SetFixedHeight_DPI(kRowHeight);
        const std::array<CString, 6> texts = RowTexts(record, mode);
        for (size_t column = 0; column < texts.size(); ++column) {
            row->SetText(static_cast<int>(column), texts[column]);
        }
    }
    return static_cast<int>(records.size());
}

void DBankTransferCTP::ShowTodayTransfers() {
    // The session's own records, so that a transfer of today stays listed whatever the terminal's lists hold; the
    // front answers earlier days too, which belong to the past tab.
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    std::vector<CThostFtdcTransferSerialField> records;
    manager->GetTransferSerials(records);
    const std::string day = manager->GetTradingDay();
    std::vector<CThostFtdcTransferSerialField> today;
    for (const CThostFtdcTransferSerialField& record : records) {
        // While the session has no trading day yet, all records are listed rather than none. The
        // test uses TradingDay, not the TradeDate shown in the row: an evening session belongs to
        // the next trading day, so the two can differ.
        if (day.empty() || FieldText(record.TradingDay) == day) {
            today.push_back(record);
        }
    }
    FillHistoryList(today, kTodayMode);
}

void DBankTransferCTP::ShowHistoryDateRow(bool show) {
    for (const wchar_t* name : {L"trade_history_order_date_from", L"trade_history_order_date_to",
                                L"trade_history_order_date_interval", L"trade_history_order_date_query"}) {
        if (CControlUI* control = Control(name)) {
            control->SetVisible(show);
        }
    }
}

// Both limits are checked before anything is requested. The list is not filled here; the request
// is given this window's handle.
void DBankTransferCTP::QueryTransferHistory() {
    CDateTimeUI* from = DatePicker(Control(L"trade_history_order_date_from"));
    CDateTimeUI* to = DatePicker(Control(L"trade_history_order_date_to"));
    if (from == nullptr || to == nullptr) {
        return;
    }
    const SYSTEMTIME first = from->GetTime();
    const SYSTEMTIME last = to->GetTime();
    // Compared by day, so a range that starts and ends on the same day passes whatever times the
    // pickers hold.
    if (DateKey(first) > DateKey(last)) {
        PromptBox(m_hWnd, L"开始日期不能大于结束日期");
        return;
    }
    // The division drops part days: 90 days and 23 hours count as 90 and pass, 91 full days are
    // refused.
    if ((SecondsOf(last) - SecondsOf(first)) / kSecondsPerDay > kLongestSpanDays) {
        PromptBox(m_hWnd, L"查询时间段不能大于3个月");
        return;
    }
    FUTURES::FuturesInterface::GetInstance()->Request_FutureBankTransferList(m_hWnd, DateText(first).c_str(),
                                                                             DateText(last).c_str());
}

void DBankTransferCTP::ClampPickedDate(CControlUI* control) {
    CDateTimeUI* picker = DatePicker(control);
    if (picker == nullptr) {
        return;
    }
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    // Only a later day is set back to now; a later hour of today stays as it is.
    if (DateKey(picker->GetTime()) > DateKey(now)) {
        picker->SetTime(&now);
    }
}

void DBankTransferCTP::LoadBankData() {
    CThostFtdcTradingAccountField account = {};
    CDateTimeUI* from = DatePicker(Control(L"trade_history_order_date_from"));
    // The start date moves only when the session has an account to show; the three queries below
    // are queued either way.
    if (from != nullptr && CCtpTradeDataMgr::GetInstance()->GetTradingAccount(account)) {
        SYSTEMTIME start = DaysAgo(kHistoryStartDaysBack);
        from->SetTime(&start);
    }
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    manager->EnqueueQuery(CTP_QUERY_TRANSFER_BANK, {});
    manager->EnqueueQuery(CTP_QUERY_ACCOUNT_REGISTER, {});
    manager->EnqueueQuery(CTP_QUERY_TRANSFER_SERIAL, {});
}

// Asks for the balance of the chosen bank account with the two typed passwords. The session is
// tested before the passwords are taken, and their copies here are wiped on each way out after
// that. The answer is shown later by RefreshBankBalance.
void DBankTransferCTP::QueryBankBalance() {
    if (!CanSendForItsAccount(L"交易账号已变更，该查询未发送，请重新打开银期转账")) {
        return;
    }
    const CThostFtdcAccountregisterField* chosen = ChosenAccount(L"y2q_bankcombo");
    if (chosen == nullptr) {
        return;
    }
    CDuiString bankPassword = TakeText(Edit(L"y2q_yhmm"));
    CDuiString fundPassword = TakeText(Edit(L"y2q_zjmm"));
    CThostFtdcReqQueryAccountField query = {};
    // Null when both passwords were put into the query, otherwise the text to show the user. The
    // typed texts are wiped before that is looked at, so both outcomes are covered.
    const wchar_t* fault = PutPasswords(query, bankPassword, fundPassword);
    WipeText(bankPassword);
    WipeText(fundPassword);
    if (fault != nullptr) {
        // One password may already be in the query when the other is refused, so it is wiped
        // before the prompt, which stays open until answered.
        SecureZeroMemory(&query, sizeof query);
        PromptBox(m_hWnd, fault);
        return;
    }
    SetFieldText(query.TradeCode, "204002");
    SetFieldText(query.BankID, chosen->BankID);
    SetFieldText(query.BankBranchID, "0000");
    SetFieldText(query.BankAccount, chosen->BankAccount);
    SetFieldText(query.CurrencyID, chosen->CurrencyID);
    // What is shown from now on is this query's answer, for this account.
    ClearBankBalance();
    m_balanceAccount = *chosen;
    // Set after ClearBankBalance, which resets it; the other way round RefreshBankBalance would
    // ignore the answer.
    m_bBalanceAsked = true;
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    // The queued query carries an empty argument, so its record has to be handed over first, and
    // before the local one is zeroed.
    manager->SetBankQueryRecord(query);
    SecureZeroMemory(&query, sizeof query);
    manager->EnqueueQuery(CTP_QUERY_BANK_BALANCE, {});
    ClearInputs({L"y2q_yhmm", L"y2q_zjmm"});
}

// Shows the notice the session holds when it answers the query that is out. After a success the
// query still counts as asked, so a later call shows the notice again, with any newer amount.
void DBankTransferCTP::RefreshBankBalance() {
    if (!m_bBalanceAsked) {
        return;
    }
    CThostFtdcNotifyQueryAccountField notice = {};
    CCtpTradeDataMgr::GetInstance()->GetBankBalanceNotice(notice);
    const std::string account = FieldText(notice.BankAccount);
    // An empty bank id means that no answer is in yet. A notice for another bank or account is
    // passed over, but one that names no account is accepted on the bank alone.
    if (notice.BankID[0] == '\0' || FieldText(notice.BankID) != FieldText(m_balanceAccount.BankID) ||
        (!account.empty() && account != FieldText(m_balanceAccount.BankAccount))) {
        return;
    }
    if (notice.ErrorID != 0) {
        // Told once: the refusal ends the query.
        m_bBalanceAsked = false;
        SetText(L"y2q_yhye", L"");
        PromptBox(m_hWnd, GbkToWide(FieldText(notice.ErrorMsg)));
        return;
    }
    CString amount;
    TradeFormatValue(notice.BankFetchAmount, amount, 0, 2);
    SetText(L"y2q_yhye", amount);
}

// Also drops the session's stored notice; otherwise an earlier answer for the same account would
// pass the tests of RefreshBankBalance as the reply to a new query.
void DBankTransferCTP::ClearBankBalance() {
    m_bBalanceAsked = false;
    SetText(L"y2q_yhye", L"");
    CCtpTradeDataMgr::GetInstance()->ClearBankBalanceNotice();
}
