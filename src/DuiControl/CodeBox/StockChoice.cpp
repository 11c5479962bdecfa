/*
 * Converts wizard items into the GBK forms the trade code uses and carries a picked contract
 * across the terminal environment. Store boxes the record and returns a cookie; Take looks the
 * cookie up and copies the record out, so list and box share only a number.
 */
#include "StockChoice.h"

#include "CGlobalEnv.h"
#include "CtpFieldText.h"
#include "ScopedPackager.h"
#include "TextHelpers.h"

MarketCode StockChoice::ToMarketCode(const KeyboardItemInfo& item) {
    return MarketCode(item.wMarket, WideToGbk(item.szCode).c_str());
}

tagTradeStockName StockChoice::ToStockRecord(const KeyboardItemInfo& item) {
    tagTradeStockName record{};
    record.wMarket = item.MarketByte();
    SetTextField(record.szCode, WideToGbk(item.szCode));
    SetTextField(record.szName, WideToGbk(item.szName));
    return record;
}

int StockChoice::Store(const KeyboardItemInfo& item) {
    CGlobalEnv* env = CGlobalEnv::GetGlobalEnv();
    if (env == nullptr) {
        return 0;
    }
    const ScopedPackager<tagTradeStockName> box(ToStockRecord(item));
    const int cookie = env->AddObject(box.Get());
    env->Release();
    return cookie;
}

bool StockChoice::Take(int cookie, tagTradeStockName& record) {
    CGlobalEnv* env = CGlobalEnv::GetGlobalEnv();
    if (env == nullptr) {
        return false;
    }
    IUnknown* object = env->FindObject(cookie);
    env->Release();
    if (object == nullptr) {
        return false;
    }
    // An object of another type gives null here, which makes the result false and leaves the
    // caller's record unchanged.
    const auto* box = CPackager<tagTradeStockName>::FromUnknown(object);
    if (box != nullptr) {
        // Copied before the Release below, after which the box may be gone.
        record = box->GetData();
    }
    object->Release();
    return box != nullptr;
}

CString StockChoice::CompletionText(const tagTradeStockName& record) {
    return GbkToWide(record.wMarket == 8 ? FieldText(record.szName) : FieldText(record.szCode));
}
