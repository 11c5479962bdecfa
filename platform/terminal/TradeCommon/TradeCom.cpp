#include "TradeCom.h"

#include "CLogger.h"
#include "ContractTable.h"
#include "OpenUrlInBrowser.h"
#include "CPackager.h"
#include "RiskWarning.h"
#include "StyleManager.h"
#include "TradeRiskTipParam.h"
#include "StockDictModule.h"
#include "TerminalText.h"

namespace TradeCom {
namespace {

int ContractRank(const MarketCode& code) {
    const ContractTable::Contract* contract = ContractTable::Instance().FindByDictCode(code.wMarket, code.szCode);
    return contract != nullptr ? contract->rank : 0;
}

} // namespace

int AtoW(const char* text, std::wstring& wide, UINT codePage) {
    wide = text != nullptr ? TerminalText::FromCodePage(text, codePage) : std::wstring();
    return static_cast<int>(wide.size());
}

int AtoW(const char* text, CString& wide, UINT codePage) {
    std::wstring converted;
    const int n = AtoW(text, converted, codePage);
    wide = converted.c_str();
    return n;
}

void WriteLog(const wchar_t* title, const wchar_t* text, int level, const wchar_t* extra) {
    std::wstring line = text != nullptr ? text : L"";
    if (extra != nullptr && *extra != L'\0') {
        line += L" ";
        line += extra;
    }
    LightLogger::CLogger* logger = LightLogger::CLogger::GetLogger(title != nullptr ? title : L"");
    logger->WriteLogLine(line.c_str(), level);
    logger->Release();
}

void WriteLog(const char* title, const char* text, int level, const char* extra) {
    using TerminalText::GbkToWide;
    WriteLog(GbkToWide(title != nullptr ? title : "").c_str(), GbkToWide(text != nullptr ? text : "").c_str(), level,
             GbkToWide(extra != nullptr ? extra : "").c_str());
}

bool CheckCodeValid(int market, const char* code, tagTradeStockName& record) {
    if (code == nullptr || *code == '\0') {
        return false;
    }
    const ContractTable& table = ContractTable::Instance();
    const ContractTable::Contract* found = nullptr;
    if (market != 0) {
        found = table.FindByDictCode(market, code);
    } else {
        for (const ContractTable::Contract& contract : table.Contracts()) {
            if (contract.dictCode == code) {
                found = &contract;
                break;
            }
        }
    }
    if (found == nullptr) {
        return false;
    }
    record = StockDictModule::ToRecord(*found);
    return true;
}

bool IsCodeMainContract(const MarketCode& code) {
    return ContractRank(code) == 1;
}
bool IsCodeSubMainContract(const MarketCode& code) {
    return ContractRank(code) == 2;
}

bool IsCodeMainOrSubMainContract(const MarketCode& code) {
    const int rank = ContractRank(code);
    return rank == 1 || rank == 2;
}

bool IsCodeMainOrSubMainContinuous(const MarketCode& code) {
    const int rank = ContractRank(code);
    return rank == 3 || rank == 4;
}

bool IsFutureVariety(int market) {
    switch (market) {
    case 113:
    case 114:
    case 115:
    case 142:
    case 220:
    case 225:
        return true;
    default:
        return false;
    }
}

bool OpenWebModalDialog(const CString& /*title*/, const CString& url, int /*width*/, int /*height*/, int /*style1*/,
                        int /*style2*/, int /*style3*/, int /*style4*/, int /*style5*/, HWND /*owner*/) {
    return OpenUrlInBrowser::OpenQSInBrowser(url);
}

bool ExecuteFuncByNameAndParam(const wchar_t* name, IUnknown* param) {
    if (name == nullptr || wcscmp(name, L"Position.Risk.Tip.Dialog") != 0 ||
        CPackager<OrderConfirm::TradeRiskTipParam>::FromUnknown(param) == nullptr) {
        return false;
    }
    OpenUrlInBrowser::OpenQSInBrowser(RiskWarning::GetRiskTipUrl(nullptr));
    return true;
}

void SwitchStyle2KLineByMarketCodeInTradeListClick(const MarketCode& code) {
    StyleManager::GetInstance()->SwitchToKLinePage(code);
}

HWND GetFirmTradeHwnd() {
    return nullptr;
}

} // namespace TradeCom
