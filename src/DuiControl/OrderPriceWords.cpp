/*
 * Turns order kinds and price words into what an order needs: a price taken from a quote, a label,
 * or the matching call on the trade-data manager.
 */
#include "OrderPriceWords.h"

#include "CCtpTradeDataMgr.h"

#include <algorithm>
#include <iterator>

const wchar_t* const kOrderPriceWords[kOrderPriceWordCount] = {L"排队价", L"对手价", L"市价", L"最新价"};

bool IsOrderPriceWord(const CString& text) {
    return std::any_of(std::begin(kOrderPriceWords), std::end(kOrderPriceWords),
                       [&text](const wchar_t* word) { return text == word; });
}

bool IsBuyingKind(int kind) {
    return kind == 0 || kind == 3;
}

bool PriceOfWord(const CThostFtdcDepthMarketDataField& quote, const CString& word, int kind, double& price) {
    if (word == L"最新价") {
        price = quote.LastPrice;
        return true;
    }
    if (word != L"排队价" && word != L"对手价" && word != L"市价") {
        return false;
    }
    // Set before the kind is checked, so an unknown kind gives 0 with true, while a text that is
    // no price word has left price untouched.
    price = 0.0;
    if (kind < 0 || kind > 3) {
        return true;
    }
    // With bid 3500 and ask 3501, kind 3 (a buy) gets 3500 for "排队价" and 3501 for "对手价"; kind 2
    // gets them the other way round.
    const bool buy = IsBuyingKind(kind);
    if (word == L"排队价") {
        price = buy ? quote.BidPrice1 : quote.AskPrice1;
    } else if (word == L"对手价") {
        price = buy ? quote.AskPrice1 : quote.BidPrice1;
    } else {
        price = buy ? quote.UpperLimitPrice : quote.LowerLimitPrice;
    }
    return true;
}

const wchar_t* OrderOperationText(int kind) {
    static const wchar_t* const texts[] = {L"买入开仓", L"卖出开仓", L"卖出平仓", L"买入平仓"};
    return kind >= 0 && kind <= 3 ? texts[kind] : L"";
}

void SendOrderOfKind(int kind, const std::string& code, double price, int volume) {
    CCtpTradeDataMgr* manager = CCtpTradeDataMgr::GetInstance();
    switch (kind) {
    case 0:
        manager->BuyOpen(code, price, volume);
        break;
    case 1:
        manager->SellOpen(code, price, volume);
        break;
    case 2:
        manager->CloseLong(code, price, volume);
        break;
    case 3:
        manager->CloseShort(code, price, volume);
        break;
    // An unknown kind sends nothing, and the caller gets no sign of it.
    default:
        break;
    }
}
