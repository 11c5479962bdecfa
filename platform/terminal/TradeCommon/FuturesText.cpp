#include "FuturesText.h"

#include "CtpRecords.h"
#include "TerminalPath.h"

namespace FUTURES {

int IsLong(char posiDirection) {
    return posiDirection == '2' ? 1 : 0;
}

CString GetBuySellDirection(char direction) {
    switch (direction) {
    case '0':
        return L"买入";
    case '1':
        return L"卖出";
    default:
        return L"";
    }
}

CString GetCombOffsetName(char offsetFlag) {
    switch (offsetFlag) {
    case '0':
        return L"开仓";
    case '1':
        return L"平仓";
    case '2':
        return L"强平";
    case '3':
        return L"平今";
    case '4':
        return L"平昨";
    case '5':
        return L"强减";
    case '6':
        return L"本地强平";
    default:
        return L"";
    }
}

CString GetCombHedegName(char hedgeFlag) {
    switch (hedgeFlag) {
    case '1':
        return L"投机";
    case '2':
        return L"套利";
    case '3':
        return L"套保";
    case '5':
        return L"做市商";
    default:
        return L"";
    }
}

CString GetPosiDirectionType(char posiDirection) {
    switch (posiDirection) {
    case '1':
        return L"净";
    case '2':
        return L"多";
    case '3':
        return L"空";
    default:
        return L"";
    }
}

CString GetContingentConditionByType(char condition) {
    switch (condition) {
    case '1':
        return L"立即";
    case '2':
        return L"止损";
    case '3':
        return L"止盈";
    case '4':
        return L"预埋单";
    case '5':
        return L"最新价>";
    case '6':
        return L"最新价>=";
    case '7':
        return L"最新价<";
    case '8':
        return L"最新价<=";
    case '9':
        return L"卖一价>";
    case 'A':
        return L"卖一价>=";
    case 'B':
        return L"卖一价<";
    case 'C':
        return L"卖一价<=";
    case 'D':
        return L"买一价>";
    case 'E':
        return L"买一价>=";
    case 'F':
        return L"买一价<";
    case 'H':
        return L"买一价<=";
    default:
        return L"";
    }
}

CString GetOrderPriceTypeName(char priceType) {
    switch (priceType) {
    case '1':
        return L"市价";
    case '2':
        return L"限价";
    case '3':
        return L"最优价";
    case '4':
        return L"最新价";
    case '5':
        return L"最新价上浮1跳";
    case '6':
        return L"最新价上浮2跳";
    case '7':
        return L"最新价上浮3跳";
    case '8':
        return L"卖一价";
    case '9':
        return L"卖一价上浮1跳";
    case 'A':
        return L"卖一价上浮2跳";
    case 'B':
        return L"卖一价上浮3跳";
    case 'C':
        return L"买一价";
    case 'D':
        return L"买一价上浮1跳";
    case 'E':
        return L"买一价上浮2跳";
    case 'F':
        return L"买一价上浮3跳";
    case 'G':
        return L"五档价";
    default:
        return L"";
    }
}

CString GetOrderStatusName(char orderStatus, char submitStatus) {
    switch (orderStatus) {
    case '0':
        return L"全成";
    case '1':
    case '2':
        return L"部分成交";
    case '3':
    case '4':
        return L"未成交";
    case '5':
        return submitStatus == '4' ? L"废单" : L"撤单";
    case 'a':
        return L"未知";
    case 'b':
        return L"未触发";
    case 'c':
        return L"已触发";
    case '\0':
        return submitStatus == '\0' ? L"废单" : L"";
    default:
        return L"";
    }
}

bool IsOrderStatusCanCanceledByName(const CString& statusName) {
    return !(statusName == L"全成" || statusName == L"未知" || statusName == L"已触发" || statusName == L"撤单" ||
             statusName == L"废单");
}

bool IsForceCloseOrder(const CThostFtdcOrderField& order) {
    const char reason = order.ForceCloseReason;
    const char offset = order.CombOffsetFlag[0];
    return (reason != '\0' && reason != '0') || offset == '2' || offset == '5' || offset == '6';
}

CString GetPriceFormatStr(double price, int decimals) {
    CString text;
    text.Format(L"%.*f", decimals < 0 ? 0 : decimals, price);
    return text;
}

CString GetTradePath() {
    return CString(TerminalPath::ExeDirectory().c_str());
}

} // namespace FUTURES
