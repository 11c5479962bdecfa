#pragma once

#include "CStringT.h"

#include <string>

// Number and date texts of the trade library.
//
// TradeFormatValue writes value with decimals digits after the point (0 .. 10; no point for 0), rounded as the C
// runtime's fixed notation rounds, without a minus sign when the text shows zero. A value that is no number
// (DBL_MAX, which CTP sends for a missing price, infinity, NaN) shows "--" with flag 0; with flag 1, the form
// for texts that are read back as numbers, it shows as zero. Answers the length of the text.
int TradeFormatValue(double value, CString& text, int flag, int decimals);
CString TradeFormatValue(double value, int flag, int decimals = 0);
// The same with the integer digits grouped by three with commas.
int TradeFormatValueWithCommas(double value, CString& text, int flag, int decimals);
CString TradeFormatValueWithCommas(double value, int flag, int decimals = 0);

// An average price: value with the contract's decimals and up to two digits more where the average has them
// (3500.3333 with 0 decimals "3500.33", 3500.5 "3500.5", 3500 "3500"); otherwise as TradeFormatValue.
int AvgPriceFormatValue(double value, CString& text, int flag, int decimals);

// "YYYYMMDD" as "YYYY-MM-DD" (style 1) or "YYYY/MM/DD" (style 2); other styles, and texts that are not eight
// digits, are copied unchanged. Nonzero when the date was reformatted.
int TradeFormat2Date(const CString& date, CString& result, int style);

// Trims the zeros after the decimal point of a number text in place, and the point when nothing follows it
// ("3500.500" → "3500.5", "3500.000" → "3500", "-0.000" → "0"). A text without a point is left alone.
void TrimRightZero(CString& text);
void TrimRightZero(std::wstring& text);
void TrimRightZero(std::string& text);

// The number a list shows in a cell: blanks around it, a sign, digits with "," separators and a decimal point, then
// an optional unit: "万" (× 10^4), "亿" (× 10^8) or "万亿" (× 10^12); a "%" or any other text after the number is
// ignored, so "12.5%" reads 12.5. A text without digits ("--", "") reads 0.
double GetKXZSValueFromString(const wchar_t* text);
