/*
 * Turns instruments into wizard entries, each with a reference-counted box in pAttached that holds
 * a copy of the entry. BuildKeyboardItems gathers what MakeItem accepts and registers it all in
 * one call.
 */
#include "KeyboardItems.h"

#include "CCtpTradeDataMgr.h"
#include "CodeConfigDataMgr.h"
#include "CtpFieldText.h"
#include "KeyboardItemRegistration.h"
#include "ProductClass.h"
#include "TextHelpers.h"

#include <vector>

namespace {

// The box owns a reference on the attached object, as the entry it copies does.
class KeyboardItemPackage final : public CPackager<KeyboardItemInfo> {
public:
    explicit KeyboardItemPackage(const KeyboardItemInfo& item) : CPackager(item) {
        if (GetData().pAttached != nullptr) {
            GetData().pAttached->AddRef();
        }
    }
    ~KeyboardItemPackage() override {
        if (GetData().pAttached != nullptr) {
            GetData().pAttached->Release();
        }
    }
};

bool IsOption(const CThostFtdcInstrumentField& instrument) {
    return IsOptionProductClass(instrument.ProductClass);
}

// The instrument's entry, or false for an instrument the wizard does not list.
bool MakeItem(const CCtpTradeDataMgr& manager, const CThostFtdcInstrumentField& instrument, KeyboardItemInfo& item) {
    const std::string ctpCode = FieldText(instrument.InstrumentID);
    const std::string product = FieldText(instrument.ProductID);
    const CString code = GbkToWide(ctpCode);
    // Decided before item is written, so a rejected instrument leaves it unchanged and creates no
    // box.
    if (code.Find(L'&') >= 0 || product.empty()) {
        return false;
    }
    const CString name = GbkToWide(CodeConfigDataMgr::GetInstance()->GetNameByCode(
        ctpCode, product, FieldText(instrument.ExchangeID), IsOption(instrument)));
    const int market = manager.GetCodeMarket(ctpCode);
    // The market number moves into the high byte: market 3 gives 768 here and stays 3 in wMarket.
    item.wMarketKind = static_cast<uint16_t>(market * 256);
    item.wMarket = static_cast<uint16_t>(market);
    SetKeyboardText(item.szCode, code.GetString());
    SetKeyboardText(item.szPinyin, GetPinyinInitials(name.GetString()).GetString());
    SetKeyboardText(item.szName, name.GetString());
    item.nState = 1;
    IUnknown* previous = item.pAttached;
    // Boxing must come after the other fields are set, because the box keeps a snapshot. The
    // snapshot still carries the previous attached object, so a box never refers to itself. That
    // object is released only afterwards, when the box already holds its own reference.
    item.pAttached = PackageKeyboardItem(item);
    if (previous != nullptr) {
        previous->Release();
    }
    return true;
}

} // namespace

CPackager<KeyboardItemInfo>* PackageKeyboardItem(const KeyboardItemInfo& item) {
    auto* box = new KeyboardItemPackage(item);
    // This is the reference handed to the caller, who has to release it.
    box->AddRef();
    return box;
}

int BuildKeyboardItems(CCtpTradeDataMgr& manager) {
    std::vector<KeyboardItemInfo> items;
    for (const CThostFtdcInstrumentField& instrument : manager.GetInstruments()) {
        KeyboardItemInfo item;
        if (MakeItem(manager, instrument, item)) {
            items.push_back(item);
        }
    }
    // Taken before the hand-over, so the answer does not depend on what registration does with the
    // vector.
    const int count = static_cast<int>(items.size());
    RegisterKeyboardItems(items);
    return count;
}
