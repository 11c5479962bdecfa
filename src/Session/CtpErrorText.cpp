/*
 * Maps an error id to a fixed text by a pass over a small table. The rows hold wide text, and the
 * matching one alone is converted to GBK.
 */
#include "CtpErrorText.h"

#include "TextHelpers.h"

namespace {

struct ErrorIdText {
    int errorId;
    const wchar_t* text;
};

const ErrorIdText kErrorIdTexts[] = {
    {15, L"下单手数不能为0"},
    {20, L"无法交易当前合约"},
    {22, L"不允许重复报单"},
    {24, L"撤单已报送，不允许重复撤单"},
    {25, L"撤单找不到相应报单"},
    {26, L"报单已全成交或已撤销，不能再撤"},
    {28, L"您没有此合约的交易权限"},
    {30, L"平仓量超过持仓量"},
    {42, L"结算结果未确认"},
    {60, L"同时登录该交易账号的设备数超过上限"},
    {75, L"账号连续登录失败次数超过限制，登录被禁止，如需帮助，请联系客服：000-000-0000"},
    {140, L"首次登录必须修改密码，请修改密码后重新登录"},
    {142, L"新密码不允许与旧密码相同，修改密码失败"},
    {2000, L"银期功能暂不可用，如需帮助，请联系客服：000-000-0000"},
    {2001, L"资金密码错误，忘记密码请联系客服：000-000-0000"},
};

} // namespace

// The text is written on a hit only, so after false it still holds what the caller put there.
bool GetCtpErrorText(int errorId, std::string& text) {
    for (const ErrorIdText& row : kErrorIdTexts) {
        if (row.errorId == errorId) {
            text = WideToGbk(row.text);
            return true;
        }
    }
    return false;
}
