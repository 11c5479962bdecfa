#pragma once

#include "MarketCode.h"
#include "tagTradeStockName.h"

#include "CStringT.h"

#include <windows.h>
#include <unknwn.h>

#include <string>

// Helpers of the trade library.
namespace TradeCom {

// Converts text in codePage (936 for the CTP and dictionary texts) to UTF-16; a null or unconvertible text gives
// an empty result. Answers the number of characters written.
int AtoW(const char* text, CString& wide, UINT codePage);
int AtoW(const char* text, std::wstring& wide, UINT codePage);

// One line "text extra" in the log named title (<program dir>\log\<title>.log) at level (20000 information).
// Narrow texts are code page 936.
void WriteLog(const char* title, const char* text, int level, const char* extra);
void WriteLog(const wchar_t* title, const wchar_t* text, int level, const wchar_t* extra);

// Whether the code is a contract of the market in the dictionary; a market of 0 accepts any market. Fills record
// as the dictionary does when it is.
bool CheckCodeValid(int market, const char* code, tagTradeStockName& record);

// Main-contract marks of the dictionary (rank 1 main, 2 second main, 3 and 4 their continuous contracts).
bool IsCodeMainContract(const MarketCode& code);
bool IsCodeSubMainContract(const MarketCode& code);
bool IsCodeMainOrSubMainContract(const MarketCode& code);
bool IsCodeMainOrSubMainContinuous(const MarketCode& code);

// The futures markets of the six exchanges (113, 114, 115, 142, 220, 225).
bool IsFutureVariety(int market);

// Shows a web page of the terminal. This terminal has no embedded browser, so the page opens in the user's
// browser; the size and the style arguments only describe the dialog a browser-equipped terminal would show.
// Only http and https addresses are opened. True when the browser was started.
bool OpenWebModalDialog(const CString& title, const CString& url, int width, int height, int style1, int style2,
                        int style3, int style4, int style5, HWND owner);

// Runs a function of the terminal by its name with a boxed parameter; false for a name the terminal does not know
// or a parameter of another kind. "Position.Risk.Tip.Dialog" (a CPackager<OrderConfirm::TradeRiskTipParam>)
// opens the broker's page of risk notices in the user's browser.
bool ExecuteFuncByNameAndParam(const wchar_t* name, IUnknown* param);

// A list row asked for the chart of its contract.
void SwitchStyle2KLineByMarketCodeInTradeListClick(const MarketCode& code);

// The firm-trading page's window; null, since this terminal has none.
HWND GetFirmTradeHwnd();

} // namespace TradeCom
