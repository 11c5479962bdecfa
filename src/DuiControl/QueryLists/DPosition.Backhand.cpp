/*
 * Reverses a position: checks the account, its permission and the contract, works out a price from
 * the live quote, asks the user, and hands one request to the reversal service. The menu and the
 * selected-row entry points both end in Backhand, which calls ConfirmBackhand for the questions
 * and sends after they are answered. The account is captured before the first question and checked
 * again after the last, because the questions leave time for a change of login. Price kinds here
 * are numbered as in ReversePriceKindText, which differs from the numbering used for closing.
 */
#include "DPosition.h"

#include "BackHandInterface.h"
#include "CPreferSetting.h"
#include "CTradeLog.h"
#include "CtpPriceValue.h"
#include "FuturesContractItem.h"
#include "FuturesInterface.h"
#include "LoggedInAccount.h"
#include "NearZero.h"
#include "OrderConfirmDialog.h"
#include "OrderConfirmParam.h"
#include "QuoteCenter.h"
#include "RiskWarning.h"
#include "ScopedPackager.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeCom.h"
#include "TradeFormat.h"
#include "TradeModule.h"

#include <cmath>
#include <cstring>

namespace {

// Copies at most size - 1 bytes and leaves the last byte untouched, so a text that fills the field
// is terminated by what the target already holds there.
void CopyGbk(char* target, size_t size, const CString& text) {
    const std::string gbk = WideToGbk(text);
    strncpy(target, gbk.c_str(), size - 1);
}

// Turns the number stored in the settings into a kind of ReversePriceKindText. Stored 0 becomes 1
// (排队价), 1 becomes 0 (对手价), 3 and 4 both become 4 (最新价), and 5 becomes 3 (超价); 2 (市价) is the same
// in both.
int PreferredReverseKind(int preference) {
    switch (preference) {
    case 0:
        return 1;
    case 1:
        return 0;
    case 3:
    case 4:
        return 4;
    case 5:
        return 3;
    default:
        return preference;
    }
}

// The settings and the request number the base price differently: 0, 1, 2 become 1, 2, 0, and
// other values pass unchanged.
int MappedBasePrice(int preference) {
    switch (preference) {
    case 0:
        return 1;
    case 1:
        return 2;
    case 2:
        return 0;
    default:
        return preference;
    }
}

void TradeLog(const char* text) {
    CTradeLog::TradeLog(text);
}

} // namespace

CString DPosition::ReversePriceKindText(int kind) {
    static const wchar_t* const texts[] = {L"对手价", L"排队价", L"市价", L"超价", L"最新价"};
    return kind >= 0 && kind <= 4 ? CString(texts[kind]) : CString();
}

const wchar_t DPosition::kBackhandAccountChanged[] = L"交易账号已变更，该反手委托未发送，请重新反手";

// Returns 1 once a request was handed to the service, 0 on every earlier exit. The record is taken
// by value, so it stays the position the user asked about while message boxes are open.
int DPosition::Backhand(FUTURES::MoxCCHZCXRes_FT30014 record, int priceKind) {
    // The position, its lots and the questions are of the account logged in now.
    const LoggedInAccount account;
    const TradeUser* user = TradeModule::User(nullptr);
    if (user == nullptr) {
        return 0;
    }
    const CString userId = user->strUserId;
    FUTURES::BackHandInterface* service = FUTURES::BackHandInterface::GetInstance();
    // With this status the user info is requested and the call ends; the reversal itself is not
    // continued from here.
    if (service->GetOpenBackHandPermissionsStatus() == -3) {
        service->RequestUserInfo(WideToGbk(userId).c_str());
        return 0;
    }
    if (!service->IsOpenBackHandPermissions(userId)) {
        const ScopedPackager<long> box(static_cast<long>(reinterpret_cast<INT_PTR>(Window())));
        TradeCom::ExecuteFuncByNameAndParam(L"BackHandOrder.OpenPermissions", box.Get());
        return 0;
    }
    const tagFuturesContractItem item = FUTURES::GetFuturesContractItem(record.InstrumentID);
    // An empty strCode2 is how a failed contract lookup shows.
    if (item.strCode2.IsEmpty()) {
        CString text;
        text.Format(L"%s 合约信息表里面没有查到", record.InstrumentID.GetString());
        PromptBox(Window(), text);
        return 0;
    }
    if (IsOption(item.strCode)) {
        PromptBox(Window(), L"期权交易暂不支持该操作");
        return 0;
    }
    // -1 stands for the price kind in the user's settings; the menu passes an explicit kind
    // instead.
    if (priceKind == -1) {
        priceKind = PreferredReverseKind(CPreferSetting::GetReverseOrderPrice(userId));
    }
    const int basePrice = MappedBasePrice(CPreferSetting::GetCjBasePrice(userId));
    int today = 0;
    int earlier = 0;
    FUTURES::GetAvaiableNumber(record.InstrumentID, record.PosiDirection, record.HedgeFlag, today, earlier);
    // '2' is a long position and '3' a short one, so reverse is the side to be opened: a long is
    // reversed with '3', a sell. The tick count below is signed by that side, and abs keeps its
    // size alone.
    const bool isLong = record.PosiDirection == '2';
    const char reverse = isLong ? '3' : '2';
    const int overTicks = std::abs(FUTURES::GetCjMinUnit(item, reverse == '2' ? 1 : -1));
    QuoteStockInfo quote;
    // Without the quote centre's quote there is no price to reverse at: the position record carries no book.
    if (!QuoteCenter::GetInstance()->GetStock(FUTURES::GetMarketCodeFromInstrumentID(record.InstrumentID), quote) ||
        !FUTURES::IsCodeDeal(quote)) {
        PromptBox(Window(), L"合约无成交数据，不能反手");
        return 0;
    }
    // On the tick grid before it goes into the record, and the record's float is put back on it by the service.
    const double price =
        FUTURES::RoundToTick(FUTURES::GetReverseOrderPrice(quote, reverse, priceKind), item.dPriceTick);
    if (!IsValidPrice(price)) {
        PromptBox(Window(), L"当前没有有效的行情价格，不能反手");
        return 0;
    }
    FUTURES::BackHandSave request;
    CopyGbk(request.szCode, sizeof request.szCode, item.strCode2);
    CopyGbk(request.szUser, sizeof request.szUser, userId);
    CopyGbk(request.szInstrument, sizeof request.szInstrument, record.InstrumentID);
    request.nAvailable1 = today;
    request.nAvailable2 = earlier;
    request.nOverTicks = overTicks;
    request.nBasePrice = basePrice;
    request.nPriceKind = priceKind;
    request.fPrice = static_cast<float>(price);
    request.nLong = isLong ? 1 : 0;
    request.nOne = 1;
    CopyGbk(request.szName, sizeof request.szName, item.strName);
    CString priceText;
    AvgPriceFormatValue(price, priceText, 0, item.nDecimals);
    // The account is checked after the confirmation, and not at all when the user declined, so the
    // message about a changed account appears just to a user who wanted to send.
    if (ConfirmBackhand(item.strName, item.strCode, record.PosiDirection, priceText, priceKind, today + earlier) != 1 ||
        !account.CanSend(Window(), kBackhandAccountChanged)) {
        return 0;
    }
    // The answer can come while RequestBackHandSave is still running, before its id is known here.
    // The two flags bracket the call for that case: an id is remembered just when its answer is
    // still to come, otherwise it would stay in the set with nothing left to remove it.
    m_bBackhandRequesting = true;
    m_bBackhandAnswered = false;
    const int requestId = service->RequestBackHandSave(request);
    m_bBackhandRequesting = false;
    if (!m_bBackhandAnswered) {
        m_backhandRequests.insert(requestId);
    }
    return 1;
}

// Returns 1 when the reversal may go on. The volume test and CheckRemind come before the
// confirmation setting is read, so a user who switched the confirmation off still passes through
// both.
int DPosition::ConfirmBackhand(const CString& name, const CString& code, char posiDirection, const CString& priceText,
                               int priceKind, int volume) {
    // Price and kind are shown together, such as 3500(对手价); an unknown kind leaves the bare price.
    CString description = priceText;
    const CString kindText = ReversePriceKindText(priceKind);
    if (!kindText.IsEmpty()) {
        description += L"(" + kindText + L")";
    }
    if (volume <= 0) {
        PromptBox(Window(), L"委托数量应大于0");
        return 0;
    }
    const bool isLong = posiDirection == '2';
    OrderConfirm::OrderConfirmParam param;
    param.nSide = isLong ? 1 : 0;
    param.nMode = 2;
    param.strTitle = L"反手确认";
    const TradeUser* user = TradeModule::User(nullptr);
    const CString userId = user != nullptr ? user->strUserId : CString();
    if (user != nullptr) {
        param.strFundAccount = user->strAccount;
        param.strSecondAccount = user->strAccount;
    } else {
        TradeLog("[trade]:account empty");
    }
    param.bShowSecondAccount = false;
    param.strInstrumentName = name;
    param.strContractCode = code;
    param.strOperation = isLong ? L"多反空" : L"空反多";
    param.strPrice = description;
    param.strVolume.Format(L"%d", volume);
    param.strCostEstimate = EstimateMargin(code, volume);
    const MarketCode marketCode = FUTURES::GetFuturesContractItem(code).marketCode;
    if (const RiskWarning::RiskTip* tip = RiskWarning::RiskWarningData::GetInstance()->GetRiskLevel(marketCode, 2)) {
        param.strRiskTipUrl = RiskWarning::GetRiskTipUrl(tip);
        param.bHasRiskTip = !tip->text.IsEmpty();
        param.strRiskTip = tip->text;
    }
    if (!CheckRemind(Window(), marketCode.szCode)) {
        return 0;
    }
    // A setting of 0 means no confirmation dialog: the answer is yes without asking.
    if (CPreferSetting::GetReverseOrderConfirm(userId) == 0) {
        return 1;
    }
    return ShowOrderConfirm(Window(), param) == 1 ? 1 : 0;
}

// Contract multiplier times last price times margin ratio times lots: 10 * 3500 * 0.1 * 2 gives
// 7000. A missing contract, ratio or quote, or a result near zero, gives an empty text, so the
// confirmation still opens, without an estimate.
CString DPosition::EstimateMargin(const CString& code, int volume) {
    const tagFuturesContractItem item = FUTURES::GetFuturesContractItem(code);
    if (item.strCode2.IsEmpty()) {
        TradeLog("[trade position]:get code fail!");
        return CString();
    }
    double ratio = 0.0;
    if (!FUTURES::FuturesInterface::GetInstance()->FindMarginRatio(WideToGbk(item.strCode).c_str(), ratio)) {
        TradeLog("[trade position]:fRatio is zero!");
        return CString();
    }
    QuoteStockInfo quote;
    if (!QuoteCenter::GetInstance()->GetStock(item.marketCode, quote)) {
        CString line;
        line.Format(L"[trade position] get code : %s fail !", code.GetString());
        TradeLog(WideToGbk(line).c_str());
        return CString();
    }
    const double margin = item.nVolumeMultiple * quote.lastPrice * ratio * volume;
    return std::fabs(margin) <= kNearZero ? CString() : TradeFormatValue(margin, 0, 0);
}

// The three words map to kinds of ReversePriceKindText. Other text leaves kind at -1 and ends
// here; it must not reach Backhand, where -1 would mean the price from the settings.
void DPosition::BackhandByMenu(const CString& itemText) {
    const CString rest = MenuPriceWord(itemText, L"反手,>");
    FUTURES::FuturesInterface::GetInstance()->SetTradeSource(IsFirmTrade() ? 7 : 2);
    int kind = -1;
    if (rest == L"对手价") {
        kind = 0;
    } else if (rest == L"超价") {
        kind = 3;
    } else if (rest == L"市价") {
        kind = 2;
    }
    if (kind >= 0) {
        Backhand(CopySelectedPosition(), kind);
    }
}

// The result is 1 whether or not a reversal was sent; Backhand's own result is dropped.
int DPosition::BackhandSelected() {
    if (m_selected.InstrumentID.IsEmpty()) {
        PromptBox(Window(), L"您还未选择一条记录，请选择待需反手的记录!");
    } else {
        Backhand(m_selected, -1);
    }
    return 1;
}
