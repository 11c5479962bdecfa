/*
 * Turns the price words of an order into prices of the quote, choosing the side of the book by
 * whether the kind buys.
 */
#include "OrderPriceWords.h"

#include <algorithm>
#include <iterator>

const wchar_t* const kOrderPriceWords[kOrderPriceWordCount] = {L"排队价", L"对手价", L"市价", L"最新价"};

bool IsOrderPriceWord(const CString& text) {
    return std::any_of(std::begin(kOrderPriceWords), std::end(kOrderPriceWords),
                       [&text](const wchar_t* word) { return text == word; });
}

// With bid 100 and ask 101, BuyOpen gets 100 for "排队价" and 101 for "对手价"; SellClose gets them the
// other way round.
bool PriceOfWord(const CThostFtdcDepthMarketDataField& quote, const CString& word, OrderKind kind, double& price) {
    if (word == L"最新价") {
        price = quote.LastPrice;
        return true;
    }
    // Any other text leaves before price is touched, so the last branch below can only mean "市价".
    if (word != L"排队价" && word != L"对手价" && word != L"市价") {
        return false;
    }
    const bool buy = IsBuying(kind);
    if (word == L"排队价") {
        price = buy ? quote.BidPrice1 : quote.AskPrice1;
    } else if (word == L"对手价") {
        price = buy ? quote.AskPrice1 : quote.BidPrice1;
    } else {
        price = buy ? quote.UpperLimitPrice : quote.LowerLimitPrice;
    }
    return true;
}
