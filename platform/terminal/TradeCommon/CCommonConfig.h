#pragma once

#include <string>

// The terminal's common settings, kept in <program dir>\config\Terminal.ini. The risk agreement is one answer
// for the terminal, not one per account.
class CCommonConfig {
public:
    // Whether the user has agreed to the broker's risk agreement ([Risk] Confirmed=1).
    static bool IsConfirmRiskByUser();
    // Stores the user's answer to the risk agreement.
    static void SetConfirmRiskByUser(bool confirmed);
    // The address of the terminal's help pages ([Help] LinkHost, e.g. "https://help.example.com"); empty when
    // the terminal has none.
    static std::wstring GetHelpLinkHost();
    // The full address of the bank-futures transfer guide ([Help] BankTransferGuide); empty when there is none.
    static std::wstring GetBankTransferGuide();
};
