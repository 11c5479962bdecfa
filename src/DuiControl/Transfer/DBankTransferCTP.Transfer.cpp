// The transfer window's transfers: the bank choosers, the request and its reply, and the standby replies of the
// terminal's futures service.
#include "DBankTransferCTP.h"

#include "CComboUI.h"
#include "CCtpTradeDataMgr.h"
#include "CEditUI.h"
#include "CListLabelElementUI.h"
#include "CNrvDialog.h"
#include "CtpFieldText.h"
#include "DialogMessages.h"
#include "DlgMessageBox.h"
#include "FuturesInterface.h"
#include "IDialogFactory.h"
#include "SecretText.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeMessages.h"
#include "TradeModule.h"
#include "TransferAmount.h"

namespace {

// ShowTransferResult meets this reply code with a dialog of its own instead of the reply's
// message.
constexpr int kLoginExpired = -219;
constexpr int kNoSignedBank = -212;
constexpr int kItemHeight = 30;
constexpr UINT kSignedBanksPauseMs = 1100;
constexpr wchar_t kOutcomeUnknown[] = L"转账结果未知，请在转账记录中查看后再操作";
constexpr wchar_t kNotInRecords[] = L"结果未知的转账不在转账记录中，资金未划转，可重新转账";
constexpr wchar_t kSeeRecords[] = L"转账记录已更新，请在转账记录中查看结果未知的转账后再操作";
constexpr wchar_t kTransferAccountChanged[] = L"交易账号已变更，该转账未发送，请重新打开银期转账";

// The controls of one direction.
struct TransferInputs {
    const wchar_t* combo;
    const wchar_t* bankPassword;
    const wchar_t* fundPassword;
    const wchar_t* amount;
    const char* tradeCode;
    // A format with exactly one %s, which ConfirmTransfer fills with the amount's text.
    const wchar_t* question;
};

// Both sets are static, so the reference stays valid after the call. A direction other than
// kBankToFuture gets the futures-to-bank set.
const TransferInputs& InputsOf(int direction) {
    static const TransferInputs bankToFuture{L"y2q_bankcombo", L"y2q_yhmm", L"y2q_zjmm",
                                             L"y2q_zzje",      "202001",    L"转账方向：银行转期货\n转账金额：%s元"};
    static const TransferInputs futureToBank{L"q2y_bankcombo", L"q2y_yhmm", L"q2y_zjmm",
                                             L"q2y_zzje",      "202002",    L"转账方向：期货转银行\n转账金额：%s元"};
    return direction == DBankTransferCTP::kBankToFuture ? bankToFuture : futureToBank;
}

// Letter case does not count, so bank IDs "a1" and "A1" match.
bool SameText(const std::string& a, const std::string& b) {
    return _stricmp(a.c_str(), b.c_str()) == 0;
}

// The item of a signed account: the bank's name, and for an account number longer than eight characters its
// first and last four around "****".
CString ChoiceText(const CThostFtdcTransferBankField& bank, const CThostFtdcAccountregisterField& registration) {
    CString text = GbkToWide(FieldText(bank.BankName));
    const std::string account = FieldText(registration.BankAccount);
    // "6222021234" becomes "6222****1234". At eight characters or fewer the two ends would show
    // the whole number, so only the bank's name is given.
    if (account.size() > 8) {
        text += L" " + GbkToWide(account.substr(0, 4)) + L"****" + GbkToWide(account.substr(account.size() - 4));
    }
    return text;
}

} // namespace

// A name with no edit behind it is skipped, and the others are still cleared.
void DBankTransferCTP::ClearInputs(std::initializer_list<const wchar_t*> names) {
    for (const wchar_t* name : names) {
        CEditUI* edit = Edit(name);
        if (edit == nullptr) {
            continue;
        }
        // Overwritten where it lies before it goes: a password leaves nothing behind in the edit.
        CDuiString text = edit->GetText();
        edit->SetText(std::wstring(static_cast<size_t>(text.GetLength()), L' ').c_str());
        edit->SetText(L"");
        WipeText(text);
    }
}

// Returns false, with the choosers and m_vecChoices untouched, until both lists are loaded and
// both choosers exist; RefreshFromSession tries again at its next tick. An account with no signed
// bank still returns true, with empty choosers.
bool DBankTransferCTP::FillBankCombos() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    std::vector<CThostFtdcAccountregisterField> registrations;
    std::vector<CThostFtdcTransferBankField> banks;
    const bool registrationsLoaded = manager->GetAccountRegisters(registrations);
    const bool banksLoaded = manager->GetTransferBanks(banks);
    CComboUI* combos[] = {Combo(L"y2q_bankcombo"), Combo(L"q2y_bankcombo")};
    if (!registrationsLoaded || !banksLoaded || combos[0] == nullptr || combos[1] == nullptr) {
        return false;
    }
    m_vecChoices.clear();
    std::vector<CString> texts;
    for (const CThostFtdcAccountregisterField& registration : registrations) {
        const CThostFtdcTransferBankField* bank = nullptr;
        // The search does not stop at a match, so of two banks with the same ID the later one
        // gives the name.
        for (const CThostFtdcTransferBankField& candidate : banks) {
            if (SameText(FieldText(candidate.BankID), FieldText(registration.BankID))) {
                bank = &candidate;
            }
        }
        if (bank != nullptr) {
            // The two vectors grow together: item i in either chooser stands for m_vecChoices[i].
            // A registration whose bank is not found goes into neither, or the items after it
            // would point to the wrong account.
            texts.push_back(ChoiceText(*bank, registration));
            m_vecChoices.push_back(registration);
        }
    }
    if (!registrations.empty()) {
        SetDropBorder(1);
    }
    for (CComboUI* combo : combos) {
        combo->RemoveAll();
        for (const CString& text : texts) {
            auto* item = new CListLabelElementUI;
            combo->Add(item);
            item->SetFixedHeight_DPI(kItemHeight);
            item->SetText(text);
        }
        if (!texts.empty()) {
            combo->SelectItem(0, false, false);
        }
        // Three accounts with 30-pixel rows give 3 * 30 + 2 = 92 pixels; the row height is scaled
        // before it is multiplied.
        const int height = TerminalScale(kItemHeight) * static_cast<int>(texts.size()) + 2;
        combo->SetDropBoxSize(SIZE{combo->GetWidth(), height});
    }
    return true;
}

// Returns null after telling the user to choose a bank. The pointer leads into m_vecChoices and
// holds only until FillBankCombos rebuilds it, so it should not be kept across a message box or a
// reply.
const CThostFtdcAccountregisterField* DBankTransferCTP::ChosenAccount(const wchar_t* combo) {
    // The account is the one behind the chosen item, whatever bank names the item's text holds.
    const CComboUI* chooser = Combo(combo);
    // A missing chooser counts as nothing chosen, and so does a selection beyond the accounts
    // held.
    const int chosen = chooser != nullptr ? chooser->GetCurSel() : -1;
    if (chosen < 0 || chosen >= static_cast<int>(m_vecChoices.size())) {
        PromptBox(m_hWnd, L"请选择银行");
        return nullptr;
    }
    return &m_vecChoices[static_cast<size_t>(chosen)];
}

// Checks, asks and sends in that order. The account is checked again after the confirmation,
// because the login may change while the box waits for its answer. From the moment the passwords
// are read there is no early return, so the wiping at the end also runs when a check fails or the
// user declines.
void DBankTransferCTP::SubmitTransfer() {
    if (m_bTransferPending || !CanSendForItsAccount(kTransferAccountChanged)) {
        return;
    }
    const TransferInputs& inputs = InputsOf(m_nDirection);
    // Used only by PrepareTransfer, which copies its fields into the request before the
    // confirmation box opens.
    const CThostFtdcAccountregisterField* chosen = ChosenAccount(inputs.combo);
    if (chosen == nullptr) {
        return;
    }
    CDuiString bankPassword = TakeText(Edit(inputs.bankPassword));
    CDuiString fundPassword = TakeText(Edit(inputs.fundPassword));
    CThostFtdcReqTransferField request = {};
    TransferAmount amount;
    if (PrepareTransfer(*chosen, bankPassword, fundPassword, request, amount) && ConfirmTransfer(amount.text) &&
        CanSendForItsAccount(kTransferAccountChanged)) {
        CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
        // Read before the request goes out, so that m_asked holds the request together with the
        // records known until then. Null tells it that no records were loaded, which is not the
        // same as an empty list.
        std::vector<CThostFtdcTransferSerialField> records;
        const bool recordsIn = manager->GetTransferSerials(records);
        m_asked = AskedTransfer(request, recordsIn ? &records : nullptr);
        // Kept apart from m_nDirection, because the user can switch direction while the answer is
        // awaited and SettleFromRecords must pick the handler of the transfer that was sent.
        m_nAskedDirection = m_nDirection;
        // Set before the request goes. A reply ends the pending state, and setting it afterwards
        // could disable the buttons for a transfer already answered.
        SetTransferPending(true);
        if (m_nDirection == kBankToFuture) {
            manager->RequestBankToFuture(request);
        } else {
            manager->RequestFutureToBank(request);
        }
        // Only the passwords are cleared here; the reply handlers clear the amount as well.
        ClearInputs({inputs.bankPassword, inputs.fundPassword});
    }
    // SecureZeroMemory is not optimised away, as a plain memset on a local about to go out of
    // scope may be.
    SecureZeroMemory(request.BankPassWord, sizeof request.BankPassWord);
    SecureZeroMemory(request.Password, sizeof request.Password);
    WipeText(bankPassword);
    WipeText(fundPassword);
}

// Fills the request from the chosen account and the edits. It stops at the first fault, passwords
// before amount, and tells the user about it. The request may hold passwords even when this
// returns false, so the caller must wipe it either way.
bool DBankTransferCTP::PrepareTransfer(const CThostFtdcAccountregisterField& account, const CDuiString& bankPassword,
                                       const CDuiString& fundPassword, CThostFtdcReqTransferField& request,
                                       TransferAmount& amount) {
    const TransferInputs& inputs = InputsOf(m_nDirection);
    // A null result means the passwords were accepted; otherwise it is the text to show.
    if (const wchar_t* fault = PutPasswords(request, bankPassword, fundPassword)) {
        PromptBox(m_hWnd, fault);
        return false;
    }
    const TransferAmountCheck check = ReadTransferAmount(TakeText(Edit(inputs.amount)).str(), amount);
    if (check != TransferAmountCheck::kValid) {
        PromptBox(m_hWnd, TransferAmountMessage(check));
        return false;
    }
    SetFieldText(request.TradeCode, inputs.tradeCode);
    SetFieldText(request.BankID, account.BankID);
    SetFieldText(request.BankBranchID, "0000");
    if (m_nDirection == kBankToFuture) {
        SetFieldText(request.BrokerID, account.BrokerID);
    }
    SetFieldText(request.BankAccount, account.BankAccount);
    SetFieldText(request.AccountID, account.AccountID);
    SetFieldText(request.UserID, account.AccountID);
    SetFieldText(request.CurrencyID, account.CurrencyID);
    request.TradeAmount = amount.value;
    return true;
}

// Only the answer 1 counts as consent. For the amount "1000.50" the question shows exactly those
// digits, not a number formatted anew.
bool DBankTransferCTP::ConfirmTransfer(const std::wstring& amount) {
    // The amount's own decimal text, which the number sent reads back as.
    CString question;
    question.Format(InputsOf(m_nDirection).question, amount.c_str());
    return DlgMessageBox(m_hWnd, question, L"系统提示", 1, 0, L"", 70, false) == 1;
}

// Starts or ends the wait for one transfer. Ending it also resets what was noted about a lost
// answer, so the next transfer starts with none of it. Both reply handlers and SettleFromRecords
// end the wait through here.
void DBankTransferCTP::SetTransferPending(bool pending) {
    m_bTransferPending = pending;
    if (!pending) {
        m_bOutcomeUnknown = false;
        m_bLostWhileAsked = false;
        // -1 means that no records version has been noted since a loss of connection.
        m_nRecordsOfNewLogin = -1;
    }
    // The buttons of both directions go together, or switching direction would allow a second
    // transfer during the first.
    for (const wchar_t* name : {L"y2q_transButton", L"q2y_transButton"}) {
        if (CControlUI* button = Control(name)) {
            button->SetEnabled(!pending);
        }
    }
    if (pending) {
        ::SetTimer(m_hWnd, kTimerTransferTimeout, kTransferTimeoutMs, nullptr);
    } else {
        ::KillTimer(m_hWnd, kTimerTransferTimeout);
    }
}

void DBankTransferCTP::OnTransferTimeout() {
    // The answer may still come; the day's records may tell first.
    MarkOutcomeUnknown();
    // With the session down no query is sent here; FollowAskedTransfer sends one after the next
    // login.
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    if (manager->IsSessionReady()) {
        manager->EnqueueQuery(CTP_QUERY_TRANSFER_SERIAL, {});
    }
}

// May be called at tick after tick while the session is down: the user is told only the first
// time. The transfer stays pending.
void DBankTransferCTP::MarkOutcomeUnknown() {
    ::KillTimer(m_hWnd, kTimerTransferTimeout);
    if (m_bOutcomeUnknown) {
        return;
    }
    // Neither failed nor done: the buttons stay disabled, so that the same transfer is not asked for twice.
    m_bOutcomeUnknown = true;
    TellOverRefresh(kOutcomeUnknown);
}

// Runs at each refresh while a transfer is pending. A lost session marks the outcome unknown, the
// next ready session asks for the records once, and an unknown outcome is then looked up in them
// until it is settled.
void DBankTransferCTP::FollowAskedTransfer() {
    if (!m_bTransferPending) {
        return;
    }
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    if (!manager->IsSessionReady()) {
        // The answer went with the connection: the records of the next login tell.
        m_bLostWhileAsked = true;
        // Another loss voids the version noted at the login before it, so the records are asked
        // for anew.
        m_nRecordsOfNewLogin = -1;
        MarkOutcomeUnknown();
        return;
    }
    if (m_bLostWhileAsked && m_nRecordsOfNewLogin < 0) {
        // Noted before the query is sent. If the version is 7 here, only 8 or higher counts as
        // records that arrived after this login.
        m_nRecordsOfNewLogin = manager->GetTransferSerialVersion();
        manager->EnqueueQuery(CTP_QUERY_TRANSFER_SERIAL, {});
    }
    if (m_bOutcomeUnknown) {
        SettleFromRecords();
    }
}

// Leaves the transfer pending when neither case below applies, and the next refresh tries again.
// After a mere timeout m_nRecordsOfNewLogin is still -1, so a transfer missing from the records is
// not given up: its answer may yet come.
void DBankTransferCTP::SettleFromRecords() {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    std::vector<CThostFtdcTransferSerialField> records;
    if (!manager->GetTransferSerials(records)) {
        return;
    }
    CThostFtdcTransferSerialField record = {};
    const AskedTransfer::Finding finding = m_asked.Find(records, record);
    if (finding == AskedTransfer::Finding::kFound) {
        // Told as its answer would have told it.
        RspInfo info;
        // An ErrorID of 0 takes the path of a successful reply; any other shows the record's own
        // message or the login dialog.
        info.nResult = record.ErrorID;
        info.strMessage = GbkToWide(FieldText(record.ErrorMsg));
        if (m_nAskedDirection == kBankToFuture) {
            OnBankToFutureReply(info);
        } else {
            OnFutureToBankReply(info);
        }
        return;
    }
    // Only the records of a login after the loss are the last word: the lost request can no longer be answered.
    if (m_nRecordsOfNewLogin >= 0 && manager->GetTransferSerialVersion() > m_nRecordsOfNewLogin) {
        SetTransferPending(false);
        // Only kAbsent allows saying that the transfer is not in the records. Any other finding
        // here sends the user to look for himself.
        TellOverRefresh(finding == AskedTransfer::Finding::kAbsent ? kNotInRecords : kSeeRecords);
    }
}

// The refresh timer rests while the box is open, or a tick could act on the same transfer again
// beneath it. A full interval starts once the box is answered.
void DBankTransferCTP::TellOverRefresh(const CString& text) {
    ::KillTimer(m_hWnd, kTimerRefresh);
    PromptBox(m_hWnd, text);
    ::SetTimer(m_hWnd, kTimerRefresh, kRefreshMs, nullptr);
}

// Also called by SettleFromRecords with a reply built from a record. The inputs are cleared after
// a failure too, and the bank balance shown may no longer be true after the transfer.
void DBankTransferCTP::OnBankToFutureReply(const RspInfo& info) {
    SetTransferPending(false);
    ShowTransferResult(info);
    ClearInputs({L"y2q_yhmm", L"y2q_zjmm", L"y2q_zzje"});
    ClearBankBalance();
}

void DBankTransferCTP::OnFutureToBankReply(const RspInfo& info) {
    SetTransferPending(false);
    ShowTransferResult(info);
    ClearInputs({L"q2y_yhmm", L"q2y_zjmm", L"q2y_zzje"});
}

void DBankTransferCTP::ShowTransferResult(const RspInfo& info) {
    if (info.nResult == 0) {
        // The old quota is out of date after a transfer. The account query below brings a new one,
        // which RefreshFromSession shows when the account version changes.
        SetText(L"q2y_kzje", L"");
        PromptBox(m_hWnd, L"转账成功");
        CCtpTradeDataMgr::GetInstance()->EnqueueQuery(CTP_QUERY_TRADING_ACCOUNT, {});
    } else if (info.nResult == kLoginExpired) {
        ShowLoginExpired();
    } else {
        PromptBox(m_hWnd, info.strMessage);
    }
}

// m_bLeaving makes the refusal appear once: later calls return false without another box.
bool DBankTransferCTP::KeepsItsAccount(const wchar_t* refusal) {
    if (m_bLeaving) {
        return false;
    }
    if (m_account.IsSameAccount()) {
        return true;
    }
    // Its title, banks and balance are the other account's: it goes rather than show or send for the new one. No
    // refresh while the box is open, and the host ends once it is answered.
    m_bLeaving = true;
    ::KillTimer(m_hWnd, kTimerRefresh);
    PromptBox(m_hWnd, refusal);
    ::PostMessageW(::GetParent(m_hWnd), WM_HOST_END_DIALOG, 0, 0);
    return false;
}

// The second check runs only if the window's account is still the current one.
bool DBankTransferCTP::CanSendForItsAccount(const wchar_t* refusal) {
    return KeepsItsAccount(refusal) && m_account.CanSend(m_hWnd, refusal);
}

void DBankTransferCTP::ShowLoginExpired() {
    const ScopedResourceModule resources(kCommonDialogModule);
    IDialogFactory* factory = TerminalDialogFactory();
    // Does nothing if the dialog is already open, so that a second expired reply does not stack
    // another on it.
    if (factory == nullptr || factory->IsOpen(DLG_RESULT_219, 0)) {
        return;
    }
    factory->Close(DLG_RESULT_219, 0);
    if (CNrvDialog* dialog = factory->Create(DLG_RESULT_219, m_hWnd, 0)) {
        dialog->DoModal();
    }
}

bool DBankTransferCTP::RequestFunds() {
    if (TradeModule::User(nullptr) == nullptr) {
        return false;
    }
    // The number is kept so that OnFundsReply can drop the reply to an earlier request.
    m_nFundsRequest = FUTURES::FuturesInterface::GetInstance()->Request_FT30009(m_hWnd);
    return true;
}

void DBankTransferCTP::OnFundsReply(const RspInfo& info) {
    if (info.nRequestId != m_nFundsRequest) {
        return;
    }
    if (info.nResult != 0) {
        PromptBox(m_hWnd, info.strMessage);
        return;
    }
    const CThostFtdcTradingAccountField* funds = FUTURES::FuturesInterface::GetInstance()->GetFT30009DataByCurrUser();
    // The user may have switched direction since asking; the quota is written only while
    // futures-to-bank is chosen.
    if (m_nDirection == kFutureToBank && funds != nullptr) {
        CString quota;
        quota.Format(L"%.2f", funds->WithdrawQuota);
        SetText(L"q2y_kzje", quota);
    }
}

void DBankTransferCTP::OnBankListReply(const RspInfo& info) {
    // Replies to superseded requests are dropped, and results -2 and -3 end the chain without a
    // message. Success goes on to ask for the signed accounts, whose reply fills the choosers.
    if (info.nRequestId != m_nBankListRequest || info.nResult == -2 || info.nResult == -3) {
        return;
    }
    if (info.nResult != 0) {
        PromptBox(m_hWnd, info.strMessage);
        return;
    }
    m_nSignedBankRequest =
        FUTURES::FuturesInterface::GetInstance()->Request_FT30016(m_hWnd, FUTURES::MoxQYYHReq_FT30016{});
}

void DBankTransferCTP::OnSignedBanksReply(const RspInfo& info) {
    if (info.nRequestId != m_nSignedBankRequest || info.nResult == -2 || info.nResult == -3) {
        return;
    }
    // This result gets a fixed text that tells the user to sign with a bank first, in place of the
    // reply's own message.
    if (info.nResult == kNoSignedBank) {
        PromptBox(m_hWnd, L"您的期货账户暂未签约银行，请签约后再进行转账操作。");
    } else if (info.nResult != 0) {
        PromptBox(m_hWnd, info.strMessage);
    } else {
        FillBankCombos();
        ::SetTimer(m_hWnd, kTimerSignedBanks, kSignedBanksPauseMs, nullptr);
    }
}
