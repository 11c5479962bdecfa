#include "CDlgFundLogon.h"
#include "CDlgFundLogonLook.h"

#include "MonitorLog.h"

#include <algorithm>

using namespace FundLogonLook;

// The remembered accounts ---------------------------------------------------------------------------------------

void CDlgFundLogon::LoadAccountHistory() {
    m_account = m_historyFile.ReadLastAccount();
    if (!m_account.IsEmpty()) {
        m_accountBox.SetAccountText(m_account);
    }
    m_history = m_historyFile.ReadAccounts();
    m_chkHide.SetCheck(m_historyFile.ReadHideAccount() ? TRUE : FALSE);
    m_chkRemember.SetCheck(m_historyFile.ReadRememberAccount() ? TRUE : FALSE);
    if (m_account.IsEmpty()) {
        m_accountBox.SetAccountText(m_history.empty() ? CString() : m_history.front());
    }
    FillAccountList();
    // Filling the list puts its first entry into an empty box; an account that was not to be remembered leaves the
    // box empty all the same.
    if (!m_chkRemember.GetCheck()) {
        m_accountBox.SetAccountText(CString());
        m_account.Empty();
    }
    // The box shows the choice the user saved; only a first start, with nothing saved yet, offers remembering.
    if (!m_historyFile.HasRememberChoice()) {
        m_chkRemember.SetCheck(TRUE);
    }
}

void CDlgFundLogon::FillAccountList() {
    if (m_accountBox.GetSafeHwnd() == nullptr) {
        return;
    }
    m_accountBox.SetHideAccount(m_chkHide.GetCheck() != FALSE);
    const CString text = m_accountBox.GetAccountText();
    if (text.Find(L'*') < 0) {
        m_account = text;
    }
    RefillAccountList();
}

void CDlgFundLogon::RefillAccountList() {
    m_accountBox.ResetContent();
    for (const CString& entry : m_history) {
        m_accountBox.AddEntry(entry);
    }
    m_accountBox.ResetBar(TRUE);
}

void CDlgFundLogon::SaveAccountHistory() {
    const bool remember = m_chkRemember.GetCheck() != FALSE;
    if (remember) {
        MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"tradelogin.remember");
        if (!m_account.IsEmpty() && std::find(m_history.begin(), m_history.end(), m_account) == m_history.end()) {
            m_history.push_back(m_account);
        }
        m_historyFile.WriteAccounts(m_history);
        m_historyFile.WriteLastAccount(m_account);
    } else if (!m_account.IsEmpty()) {
        const auto found = std::find(m_history.begin(), m_history.end(), m_account);
        if (found != m_history.end()) {
            m_history.erase(found);
        }
        m_historyFile.WriteAccounts(m_history);
    }
    m_historyFile.WriteOptions(m_chkHide.GetCheck() != FALSE, remember);
    // The list picks by index into the history, so it has to follow every change of it.
    RefillAccountList();
}

void CDlgFundLogon::OnHideToggle() {
    MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"tradelogin.hide");
    UpdateData(TRUE);
    FillAccountList();
    UpdateData(FALSE);
    m_accountBox.SetAccountText(m_account);
}

LRESULT CDlgFundLogon::OnAccountSelected(WPARAM, LPARAM) {
    if (m_accountBox.GetSafeHwnd() == nullptr) {
        return 0;
    }
    MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"tradelogin.accountswitch");
    UpdateData(TRUE);
    const int index = m_accountBox.GetCursel();
    if (index >= 0 && index < static_cast<int>(m_history.size())) {
        const CString& chosen = m_history[static_cast<size_t>(index)];
        // The password typed for one account would be a wrong try, towards the lock-out, for another.
        if (chosen != m_account) {
            m_editPassword.SetWindowText(L"");
        }
        m_account = chosen;
    }
    UpdateData(FALSE);
    return 1;
}

LRESULT CDlgFundLogon::OnDeleteAccount(WPARAM, LPARAM lParam) {
    if (lParam < 0 || lParam >= static_cast<LPARAM>(m_history.size())) {
        return 0;
    }
    MonitorLog::GetInstance()->RecordEventInfo(kUsageEvent, L"tradelogin.accountdelete");
    const CString removed = m_history[static_cast<size_t>(lParam)];
    m_history.erase(m_history.begin() + lParam);
    if (removed == m_account) {
        m_historyFile.WriteLastAccount(CString());
        // A hidden account chosen from the list shows only its mask, which entries of its length share: the box
        // cannot tell that its account went, and the login would use it and remember it again.
        if (m_accountBox.GetAccountText().Find(L'*') >= 0) {
            m_account = m_history.empty() ? CString() : m_history.front();
            m_accountBox.SetAccountText(m_account);
        }
    }
    m_historyFile.WriteAccounts(m_history);
    return 0;
}

LRESULT CDlgFundLogon::OnAccountTab(WPARAM, LPARAM) {
    m_editPassword.SetFocus();
    return 0;
}

LRESULT CDlgFundLogon::OnAccountSpace(WPARAM, LPARAM) {
    return 0;
}
