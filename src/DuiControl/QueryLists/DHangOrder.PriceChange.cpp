// The modify-price and chase-price dialogs of one working order.
#include "DHangOrder.h"

#include "CNrvDialog.h"
#include "CTradeLog.h"
#include "ConditionInterface.h"
#include "CtpCodes.h"
#include "FuturesContractItem.h"
#include "FuturesText.h"
#include "IDialogFactory.h"
#include "QuoteCenter.h"
#include "ScopedPackager.h"
#include "TerminalDialogs.h"
#include "TextHelpers.h"
#include "TradeModule.h"
#include "TradeOrderPriceChangeParam.h"

#include <cmath>
#include <cwchar>

namespace {

// The factory keeps a dialog it made until it is closed; this one goes on every way out of the operation.
class ClosesDialog {
public:
    // Made right after the dialog was created, so that each later return, refusals included,
    // closes it. The factory is held by reference and must outlive this object.
    ClosesDialog(IDialogFactory& factory, int id) : m_factory(factory), m_id(id) {}
    ~ClosesDialog() { m_factory.Close(m_id, 0); }
    // A copy would close the same dialog a second time.
    ClosesDialog(const ClosesDialog&) = delete;
    ClosesDialog& operator=(const ClosesDialog&) = delete;

private:
    IDialogFactory& m_factory;
    int m_id;
};

// Goes through the printed form and back, so the number equals the price as the user sees it at
// these decimals.
double Rounded(double price, int decimals) {
    return std::wcstod(FUTURES::GetPriceFormatStr(price, decimals), nullptr);
}

// The number of a price text on the instrument's decimals; 0 when it is no price.
double TypedPrice(CString text, int decimals) {
    text.Trim();
    wchar_t* end = nullptr;
    const double price = std::wcstod(text, &end);
    // The whole text must be a number: "12.5a" stops at the "a" and gives 0. Blanks at the ends
    // are trimmed before. wcstod also reads "inf" and "nan", which the finite test turns away.
    if (text.IsEmpty() || *end != L'\0' || !std::isfinite(price) || price <= 0.0) {
        return 0.0;
    }
    return Rounded(price, decimals);
}

} // namespace

// True means the change must not go on. Without a logged-in user it refuses silently; the other
// refusals tell the user why in a box.
bool DHangOrder::RefusesPriceChange(bool chase, const CThostFtdcOrderField& order) const {
    const TradeUser* user = TradeModule::User(nullptr);
    if (user == nullptr) {
        return true;
    }
    // User, exchange, trader and local order number joined by underscores, as in "u1_SHFE_T01_12".
    // The text is compared whole with linkedOrderKey, so the order of the parts and the separators
    // must match that key.
    const std::string key = WideToGbk(user->strUserId.GetString()) + "_" + FieldText(order.ExchangeID) + "_" +
                            FieldText(order.TraderID) + "_" + FieldText(order.OrderLocalID);
    for (const FUTURES::ConditionOrderRecord& record :
         FUTURES::ConditionInterface::GetInstance()->GetConditionOrders()) {
        if (record.kind == 5 && record.linkedOrderKey == key) {
            PromptBox(Window(), chase ? L"本挂单有关联的止损止盈条件单，无法对价跟进，可撤单后重新发起委托"
                                      : L"本挂单有关联的止损止盈条件单，无法改价，可撤单后重新发起委托");
            return true;
        }
    }
    if (order.OrderType == THOST_FTDC_ORDT_Combination) {
        PromptBox(Window(), chase ? L"该挂单暂不支持对价跟进" : L"该挂单暂不支持改价");
        return true;
    }
    return false;
}

OrderConfirm::TradeOrderPriceChangeParam DHangOrder::PriceChangeParam(const CThostFtdcOrderField& order,
                                                                      const QuoteStockInfo& quote) const {
    OrderConfirm::TradeOrderPriceChangeParam param;
    param.nColorClass =
        OrderColorClass(order.Direction, order.OrderStatus, order.OrderSubmitStatus, order.CombOffsetFlag[0]);
    param.nDecimals = quote.decimals;
    param.bAutoClose = false;
    param.strContract = FUTURES::GetFuturesContractItem(FieldText(order.InstrumentID)).strCode;
    // The numbers are the column cases of FormatCellText, so the dialog shows the same texts as
    // the grid. Renumbering the columns there changes what appears here.
    param.strName = FormatCellText(order, 0);
    param.strCode = FormatCellText(order, 1);
    param.strOpenClose = FormatCellText(order, 2);
    param.strCancelVolume = FormatCellText(order, 5);
    param.strPrice = FormatCellText(order, 3);
    param.strUpperLimit = FUTURES::GetPriceFormatStr(quote.upperLimitPrice, quote.decimals);
    param.strLowerLimit = FUTURES::GetPriceFormatStr(quote.lowerLimitPrice, quote.decimals);
    param.strOrderRef = FieldText(order.OrderRef);
    return param;
}

// 0 stands for no usable price. For a chase the typed text is ignored.
double DHangOrder::ChosenPrice(bool chase, const CThostFtdcOrderField& order, const CString& typed, int decimals) {
    if (!chase) {
        return TypedPrice(typed, decimals);
    }
    // The counterparty price when the user confirmed, not when the dialog opened.
    QuoteStockInfo quote;
    const std::string instrument = FieldText(order.InstrumentID);
    if (!QuoteCenter::GetInstance()->GetStock(FUTURES::GetMarketCodeFromInstrumentID(instrument), quote)) {
        return 0.0;
    }
    // A buy takes the best ask and a sell the best bid: with 3500 bid and 3501 asked, a buy gets
    // 3501. An empty opposite side yields 0 below.
    const double counterparty = order.Direction == THOST_FTDC_D_Buy ? quote.askPrice1 : quote.bidPrice1;
    return counterparty > 0.0 ? Rounded(counterparty, decimals) : 0.0;
}

bool DHangOrder::BuildCancelRequest(const CThostFtdcOrderField& order, DRExMoxDrwt& request) const {
    // The list's own record decides, not the caller's copy, whose status may be older. When the
    // order has left the list or can no longer be cancelled, request stays untouched.
    const CThostFtdcOrderField* known = FindOrder(KeyOf(order));
    if (known == nullptr || !IsCancellable(*known)) {
        return false;
    }
    request = DRExMoxDrwt::Of(*known);
    return true;
}

// Returns -1 for a refusal or a failure, and 0 both for a confirmed price and for a dialog the
// user dismissed. The caller tells these two apart by newPrice, which stays 0 unless a price was
// chosen.
int DHangOrder::ModifyOrderPrice(int dialogId, const CThostFtdcOrderField& order, double* newPrice) {
    if (newPrice != nullptr) {
        *newPrice = 0.0;
    }
    if (dialogId != DLG_MODIFY_PRICE && dialogId != DLG_CHASE_PRICE) {
        return -1;
    }
    const bool chase = dialogId == DLG_CHASE_PRICE;
    if (RefusesPriceChange(chase, order)) {
        return -1;
    }
    const ScopedResourceModule resources(kCommonDialogModule);
    IDialogFactory* factory = TerminalDialogFactory();
    // One dialog of each kind at a time: a second request ends here and leaves the open one alone.
    if (factory == nullptr || factory->IsOpen(dialogId, 0)) {
        return -1;
    }
    CNrvDialog* dialog = factory->Create(dialogId, Window(), 0);
    if (dialog == nullptr) {
        return -1;
    }
    // Declared before the checks below, which can still return while the dialog exists.
    const ClosesDialog closes(*factory, dialogId);
    const std::string instrument = FieldText(order.InstrumentID);
    if (FUTURES::GetFuturesContractItem(instrument).bOption) {
        PromptBox(Window(), chase ? L"期权挂单暂不支持对价跟进，可撤单后重新发起委托"
                                  : L"期权挂单暂不支持改价，可撤单后重新发起委托");
        return -1;
    }
    QuoteStockInfo quote;
    // The quote supplies the price limits and the decimals the dialog needs, so without one it is
    // not shown.
    if (!QuoteCenter::GetInstance()->GetStock(FUTURES::GetMarketCodeFromInstrumentID(instrument), quote)) {
        CTradeLog::TradeLog(L"[Hang Order]:获取涨跌幅价格失败");
        return -1;
    }
    DRExMoxDrwt request;
    // Checked before the user is asked: an order that cannot be cancelled gets no price dialog.
    if (!BuildCancelRequest(order, request)) {
        CTradeLog::TradeLog(L"[Hang Order]:生成撤单信息失败");
        return -1;
    }
    // The dialog is given what this local holds, so it has to live until DoModal has returned.
    const ScopedPackager<OrderConfirm::TradeOrderPriceChangeParam> box(PriceChangeParam(order, quote));
    dialog->SetParam(box.Get());
    // Set only while the dialog runs. Refreshes go on meanwhile, and NotifyPriceDialogs uses this
    // key to report on this order alone.
    m_priceDialogOrder = KeyOf(order);
    const INT_PTR result = dialog->DoModal();
    m_priceDialogOrder.reset();
    if (result != IDOK) {
        return 0;
    }
    // The dialog's text is read while closes still keeps the dialog open.
    const double price = ChosenPrice(chase, order, dialog->GetUserData(), quote.decimals);
    if (price <= 0.0) {
        return -1;
    }
    if (newPrice != nullptr) {
        *newPrice = price;
    }
    return 0;
}
