#pragma once

#include "WindowImplBase.h"

#include "AskedTransfer.h"
#include "CtpRecords.h"
#include "LoggedInAccount.h"
#include "RspInfo.h"
#include "TransferAmount.h"
#include "relay.h"

#include <initializer_list>
#include <string>
#include <vector>

class CComboUI;
class CEditUI;

// Posted by the transfer window to itself: show the forgotten-password hint.
inline constexpr UINT WM_BANK_FORGOT_PASSWORD_HINT = 1025;

// The bank-futures transfer window (DBankTransferCTP.xml), a child of its host dialog CDlgBankTransfer: bank to
// futures ("y2q_" controls) and futures to bank ("q2y_"), sent through the session with its signed bank accounts;
// the bank balance; today's transfers (the session's records) and past ones (asked from the terminal's futures
// service). One transfer at a time: both transfer buttons stay disabled until its reply, or, when the reply is
// overdue or lost with the front, until the day's records tell what became of it (the next login's records, after a
// lost front). The passwords leave the edits once their request has gone out. It shows and sends for the account
// logged in when it opened: once the session logs in for another, it says so and closes; a lost front of the same
// account leaves it open, and nothing is sent until the next login. Lives as long as its window.
class DBankTransferCTP : public WindowImplBase {
public:
    DBankTransferCTP();
    ~DBankTransferCTP() override;

    enum Direction { kBankToFuture = 0, kFutureToBank = 1 };
    enum ListMode { kPastMode = 0, kTodayMode = 1 };
    static constexpr UINT_PTR kTimerSignedBanks = 1;
    static constexpr UINT_PTR kTimerRefresh = 101;
    static constexpr UINT_PTR kTimerTransferTimeout = 102;
    static constexpr UINT kRefreshMs = 200;
    static constexpr UINT kTransferTimeoutMs = 30000;
    // Height of the band at the top that drags the host, at 100 %.
    static constexpr int kCaptionHeight = 84;

    void Notify(TNotifyUI& msg) override;
    virtual void OnTimer(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled);

    // The records: the transfer list, its tabs and dates, the bank balance.
    int FillHistoryList(const std::vector<CThostFtdcTransferSerialField>& records, int mode);
    void ShowHistoryDateRow(bool show);
    void QueryTransferHistory();
    void QueryBankBalance();
    void LoadBankData();

    // Replies of the terminal's futures service that nothing registers; each takes only the reply to its own request.
    void OnFundsReply(const RspInfo& info);
    void OnBankListReply(const RspInfo& info);
    void OnSignedBanksReply(const RspInfo& info);
    // Asks the terminal's futures service for the funds, for a logged-in terminal user only; nothing calls it.
    bool RequestFunds();

protected:
    LPCTSTR GetWindowClassName() const override { return L"DBankTransferCTP"; }
    CDuiString GetSkinFile() override { return CDuiString(L"DBankTransferCTP.xml"); }
    void OnFinalMessage(HWND hWnd) override;
    void PreInitWindow() override;
    void InitWindow() override;
    void OnClick(TNotifyUI& msg) override;
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT OnLButtonDown(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    CControlUI* Control(const wchar_t* name) const;
    CEditUI* Edit(const wchar_t* name) const;
    CComboUI* Combo(const wchar_t* name) const;
    bool IsChecked(const wchar_t* name) const;
    void SetText(const wchar_t* name, const wchar_t* text);

    // The window's parts, in the order of its start.
    void ApplySkin();
    void SetDropBorder(int size);
    void RefreshFromSession();
    void RefreshWithdrawQuota();
    bool FillBankCombos();
    void SwitchDirection(int direction);
    void OnDirectionChanged();

    // Sending a transfer and taking its reply.
    void SubmitTransfer();
    // The checks of the direction's inputs, then the request filled from them and the account; false with the user
    // told why.
    bool PrepareTransfer(const CThostFtdcAccountregisterField& account, const CDuiString& bankPassword,
                         const CDuiString& fundPassword, CThostFtdcReqTransferField& request, TransferAmount& amount);
    bool ConfirmTransfer(const std::wstring& amount);
    // The signed account of the chosen item of the direction's chooser, or null with the user told why.
    const CThostFtdcAccountregisterField* ChosenAccount(const wchar_t* combo);
    void SetTransferPending(bool pending);
    void OnTransferTimeout();
    // The asked transfer's answer will not come on this login: the user is told its result is unknown.
    void MarkOutcomeUnknown();
    // After a lost front, the next login brings the window back over the trading window.
    void ComeBackWithTheLogin();
    // While a transfer is asked: a lost front, the next login and the day's records, each on a refresh.
    void FollowAskedTransfer();
    void SettleFromRecords();
    // A box that no refresh can answer over: the refresh stops while it is open.
    void TellOverRefresh(const CString& text);
    void OnBankToFutureReply(const RspInfo& info);
    void OnFutureToBankReply(const RspInfo& info);
    void ShowTransferResult(const RspInfo& info);
    void ShowLoginExpired();
    // False once the session logs in for another account than the window's: the user is told refusal, once, and the
    // window closes.
    bool KeepsItsAccount(const wchar_t* refusal);
    // True when a request may go out now for the window's account; otherwise the user is told why not.
    bool CanSendForItsAccount(const wchar_t* refusal);
    // Empties the edits, overwriting their texts first.
    void ClearInputs(std::initializer_list<const wchar_t*> names);

    // The records.
    void ShowTodayTransfers();
    void RefreshBankBalance();
    void ClearBankBalance();
    void ClampPickedDate(CControlUI* picker);

    bool m_bBanksLoaded = false;
    int m_nDirection = kBankToFuture;
    int m_nBankListRequest = 0;
    int m_nSignedBankRequest = 0;
    int m_nFundsRequest = 0;
    relay::delegate m_bankToFutureCallback;
    relay::delegate m_futureToBankCallback;
    // What this window has shown of the session; -1 until its first refresh, so that a window opened later shows
    // the records and the account at once.
    int m_nLastSerialVersion = -1;
    int m_nLastAccountVersion = -1;
    // The signed account behind each item of the two choosers, in item order.
    std::vector<CThostFtdcAccountregisterField> m_vecChoices;
    int m_nDropBorder = 0;
    bool m_bTransferPending = false;
    // The session as the last refresh saw it: logged in and ready, or with its front lost.
    bool m_bSessionReady = true;
    // The transfer asked last, and what is known of its fate while it has no answer.
    AskedTransfer m_asked;
    int m_nAskedDirection = kBankToFuture;
    bool m_bOutcomeUnknown = false;
    bool m_bLostWhileAsked = false;
    // The records version when the login after the loss asked for the day's records; -1 until it has.
    int m_nRecordsOfNewLogin = -1;
    // The account of the bank-balance query whose answer "y2q_yhye" may show; none while m_bBalanceAsked is false.
    CThostFtdcAccountregisterField m_balanceAccount = {};
    bool m_bBalanceAsked = false;
    const LoggedInAccount m_account;
    bool m_bLeaving = false;
};
