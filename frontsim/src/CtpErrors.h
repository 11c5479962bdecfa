#pragma once

#include "CtpRecords.h"

namespace frontsim {

// The CTP error ids this front answers with. Their texts are those of a real CTP front (see CtpErrors.cpp).
namespace ctp_error {
inline constexpr int kNone = 0;
// The front cannot keep its state (a full disk): it takes no change until it can again.
inline constexpr int kNotSynchronized = 1;
inline constexpr int kInconsistentSession = 2;
inline constexpr int kInvalidLogin = 3;
inline constexpr int kDuplicateLogin = 5;
inline constexpr int kNotLoggedIn = 6;
inline constexpr int kChangeOtherPassword = 10;
inline constexpr int kOldPasswordMismatch = 14;
inline constexpr int kBadField = 15;
inline constexpr int kInstrumentNotFound = 16;
inline constexpr int kDuplicateOrderRef = 22;
inline constexpr int kOrderNotFound = 25;
inline constexpr int kUnsuitableOrderStatus = 26;
inline constexpr int kUnsupportedFunction = 27;
inline constexpr int kOverClosePosition = 30;
inline constexpr int kInsufficientMoney = 31;
inline constexpr int kSettlementNotConfirmed = 42;
inline constexpr int kOverCloseToday = 50;
inline constexpr int kOverCloseYesterday = 51;
inline constexpr int kSessionLimit = 60;
inline constexpr int kAuthFailed = 63;
inline constexpr int kNotAuthenticated = 64;
inline constexpr int kLoginForbidden = 75;
inline constexpr int kWeakPassword = 131;
inline constexpr int kFirstLogin = 140;
inline constexpr int kSamePassword = 142;
inline constexpr int kBankUnavailable = 2000;
inline constexpr int kFundPasswordWrong = 2001;
inline constexpr int kBankPasswordWrong = 2002;
inline constexpr int kBankBalanceLow = 2003;
inline constexpr int kBankAccountNotSigned = 2004;
inline constexpr int kBadTransferAmount = 2005;
} // namespace ctp_error

class CtpErrors {
public:
    // The UTF-8 text of an id; null for an id that is not in the table.
    static const char* Text(int errorId);
    // The result record of an id, its text in GBK; ids outside the table carry "CTP:未知错误".
    static CThostFtdcRspInfoField RspInfo(int errorId);
};

} // namespace frontsim
