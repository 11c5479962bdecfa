#include "CtpErrors.h"

#include "GbkText.h"

#include <iterator>
#include <map>

namespace frontsim {
namespace {

struct ErrorRow {
    int id;
    const char* text;
};

constexpr ErrorRow kErrors[] = {
    {ctp_error::kNone, "CTP:正确"},
    {ctp_error::kNotSynchronized, "CTP:不在已同步状态"},
    {ctp_error::kInconsistentSession, "CTP:会话信息不一致"},
    {ctp_error::kInvalidLogin, "CTP:不合法的登录"},
    {ctp_error::kDuplicateLogin, "CTP:重复的登录"},
    {ctp_error::kNotLoggedIn, "CTP:还没有登录"},
    {ctp_error::kChangeOtherPassword, "CTP:修改别人的口令"},
    {ctp_error::kOldPasswordMismatch, "CTP:原口令不匹配"},
    {ctp_error::kBadField, "CTP:报单字段有误"},
    {ctp_error::kInstrumentNotFound, "CTP:找不到合约"},
    {ctp_error::kDuplicateOrderRef, "CTP:报单错误：不允许重复报单"},
    {ctp_error::kOrderNotFound, "CTP:撤单找不到相应报单"},
    {ctp_error::kUnsuitableOrderStatus, "CTP:报单已全成交或已撤销，不能再撤"},
    {ctp_error::kUnsupportedFunction, "CTP:不支持的功能"},
    {ctp_error::kOverClosePosition, "CTP:平仓量超过持仓量"},
    {ctp_error::kInsufficientMoney, "CTP:资金不足"},
    {ctp_error::kSettlementNotConfirmed, "CTP:结算结果未确认"},
    {ctp_error::kOverCloseToday, "CTP:平今仓位不足"},
    {ctp_error::kOverCloseYesterday, "CTP:平昨仓位不足"},
    {ctp_error::kSessionLimit, "CTP:用户在线会话超出上限"},
    {ctp_error::kAuthFailed, "CTP:客户端认证失败"},
    {ctp_error::kNotAuthenticated, "CTP:客户端未认证"},
    {ctp_error::kLoginForbidden, "CTP:连续登录失败次数超限，登录被禁止"},
    {ctp_error::kWeakPassword, "CTP:新密码为弱密码，请设置不少于6位的新密码"},
    {ctp_error::kFirstLogin, "CTP:首次登录必须修改密码，请修改密码后重新登录"},
    {ctp_error::kSamePassword, "CTP:新密码不允许与旧密码相同"},
    {ctp_error::kBankUnavailable, "CTP:银期转账功能暂不可用"},
    {ctp_error::kFundPasswordWrong, "CTP:资金密码错误"},
    {ctp_error::kBankPasswordWrong, "CTP:银行密码错误"},
    {ctp_error::kBankBalanceLow, "CTP:银行账户余额不足"},
    {ctp_error::kBankAccountNotSigned, "CTP:银行账户未签约"},
    {ctp_error::kBadTransferAmount, "CTP:转账金额不正确"},
};

// Built once: the GBK forms of every text.
const std::map<int, CThostFtdcRspInfoField>& GbkTable() {
    static const std::map<int, CThostFtdcRspInfoField> table = [] {
        std::map<int, CThostFtdcRspInfoField> rows;
        for (const ErrorRow& row : kErrors) {
            CThostFtdcRspInfoField info = {};
            info.ErrorID = row.id;
            CopyText(info.ErrorMsg, Utf8ToGbk(row.text));
            rows.emplace(row.id, info);
        }
        return rows;
    }();
    return table;
}

} // namespace

const char* CtpErrors::Text(int errorId) {
    for (const ErrorRow& row : kErrors) {
        if (row.id == errorId) {
            return row.text;
        }
    }
    return nullptr;
}

CThostFtdcRspInfoField CtpErrors::RspInfo(int errorId) {
    const auto& table = GbkTable();
    if (const auto found = table.find(errorId); found != table.end()) {
        return found->second;
    }
    CThostFtdcRspInfoField info = {};
    info.ErrorID = errorId;
    CopyText(info.ErrorMsg, Utf8ToGbk("CTP:未知错误"));
    return info;
}

} // namespace frontsim
