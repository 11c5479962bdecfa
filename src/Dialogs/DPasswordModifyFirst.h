#pragma once

#include "WindowImplBase.h"

#include <string>

// The first-login change of the trading password (DPasswordModifyFirst.xml): the new password typed twice is sent
// with the password of the refused login, and the answer is polled until it comes. Closes with 1 after a
// successful change, with 0 when the user gives up. Lives as long as its window.
class DPasswordModifyFirst : public WindowImplBase {
public:
    DPasswordModifyFirst();
    ~DPasswordModifyFirst() override;

    static constexpr UINT_PTR TIMER_PASSWORD_ANSWER = 2010;
    static constexpr UINT kPollMs = 200;

    // Opens the window modally over parent for the account and the password of the refused login (GBK) and
    // answers its close code: 1 the password was changed, 0 otherwise (also when the window could not be made).
    static int Run(HWND parent, const std::string& account, const std::string& oldPassword);

    // Both GBK; set between Create and ShowModal.
    void SetCredentials(const std::string& account, const std::string& oldPassword);

    void Notify(TNotifyUI& msg) override;

    DUI_DECLARE_MESSAGE_MAP()

protected:
    LPCTSTR GetWindowClassName() const override { return L"DPasswordModifyFirst"; }
    CDuiString GetSkinFile() override { return CDuiString(L"DPasswordModifyFirst.xml"); }
    void OnFinalMessage(HWND hWnd) override;
    void PreInitWindow() override;
    void InitWindow() override;
    void OnClick(TNotifyUI& msg) override;
    LRESULT ResponseDefaultKeyEvent(WPARAM wParam) override;
    LRESULT OnCreate(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;

private:
    // The mode of the only kind of password this window changes.
    static constexpr int kTradingPassword = 0;

    // The new password when both fields hold the same text; otherwise tells the user why not and answers false.
    bool ValidateNewPassword(std::wstring& newPassword);
    void Submit();
    void PollAnswer();
    void ClearPasswordFields();
    void ShowTradingPasswordLine();
    void Recolour();
    CDuiString EditText(const wchar_t* name) const;

    int m_nMode = kTradingPassword;
    bool m_bWaiting = false; // a change has gone out and its answer is not in yet
    std::string m_strAccount;
    std::string m_strOldPassword;
    // Cleared when the object goes, so a failed Create tells Run that the object is gone.
    bool* m_pAlive = nullptr;
};
