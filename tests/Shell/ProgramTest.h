#pragma once

#include "ProgramProcess.h"
#include "ProgramSandbox.h"
#include "SimulatedFront.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

// The program as its own process against frontsim.exe: each test gets a program directory of its own and a front on
// free ports, starts CtpTrade.exe and walks the user's steps with the real dialogs.
class ProgramTest : public testing::Test {
protected:
    static constexpr wchar_t kFrameTitle[] = L"CTP交易";
    static constexpr wchar_t kLogonTitle[] = L"CTP交易登录";
    static constexpr wchar_t kRiskTitle[] = L"电子交易风险揭示书";
    static constexpr wchar_t kSettlementTitle[] = L"交易结算单确认";
    static constexpr wchar_t kLogonCaption[] = L"交易登录";
    static constexpr wchar_t kCancelCaption[] = L"取消登录";
    static constexpr wchar_t kAccountText[] = L"000001";
    static constexpr wchar_t kPasswordText[] = L"123456";
    static constexpr char kAccount[] = "000001";
    static constexpr char kPassword[] = "123456";
    // A cold start under Wine loads fonts and the skins; the login chain then runs a handful of round trips.
    static constexpr DWORD kStartTimeout = 30000;
    static constexpr DWORD kStepTimeout = 20000;
    // The login chain is followed while it runs: a loaded machine may take long over its round trips, and a chain
    // that ends short of its goal fails at once.
    static constexpr DWORD kChainTimeout = 120000;

    void SetUp() override;

    // A run of the program started in startDir (the program directory when empty).
    std::unique_ptr<ProgramProcess> Start(const std::wstring& startDir = std::wstring());
    HWND WaitForIdleLogon(const ProgramProcess& program);
    // The user's part: the account and the password into their edits, then the login button.
    static void EnterAndSubmit(HWND logon, const std::wstring& account, const std::wstring& password);
    // The risk agreement, pictured and answered with its "同意" button.
    void AcceptRiskAgreement(const ProgramProcess& program, const wchar_t* png);
    // Waits while the login chain runs until reached holds; false when the chain ended first (the login dialog idle
    // again, the program gone) or after kChainTimeout.
    bool FollowLoginChain(const ProgramProcess& program, const std::function<bool()>& reached);
    HWND WaitForSettlement(const ProgramProcess& program);
    // Logged in with the statement confirmed: the trading window shows.
    void LogInAndConfirm(const ProgramProcess& program);
    void Save(HWND window, const wchar_t* name);

    static HWND Frame(const ProgramProcess& program);
    static HWND TradingWindow(const ProgramProcess& program);
    static HWND LogonButton(HWND logon);
    // What the user sees once logged in: the frame on the screen with the trading window, and no login dialog.
    static bool ShowsTradingWindow(const ProgramProcess& program);
    // What the user sees before a login: the login dialog ready for a click, the frame parked off the screen and the
    // trading window hidden.
    static bool ShowsIdleLogon(const ProgramProcess& program);
    // How often the program's trader session has connected to a front since the program started.
    static size_t TradeConnects(const ProgramProcess& program);
    // The login dialog while a login runs: its button cancels it.
    static bool ShowsRunningLogon(const ProgramProcess& program);

    int m_starts = 0;
    std::unique_ptr<ProgramSandbox> m_sandbox;
    std::unique_ptr<SimulatedFront> m_front;
};
