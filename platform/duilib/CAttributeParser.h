#pragma once

#include <windows.h>

#include <functional>
#include <string>

// Reads the value syntax of skin attributes: colours, rectangles, sizes, booleans and
// name="value" lists (with " or ' quotes, or the &quot; entity in place of a double quote).
class CAttributeParser {
public:
    // "#AARRGGBB", "0xAARRGGBB" or "AARRGGBB"; six hex digits mean an opaque colour.
    static DWORD ParseColor(LPCTSTR value);
    // Up to four integers separated by commas or blanks; missing ones are 0.
    static RECT ParseRect(LPCTSTR value);
    static SIZE ParseSize(LPCTSTR value);
    static bool ParseBool(LPCTSTR value);
    static int ParseInt(LPCTSTR value);

    // Calls `pair` for every name/value of a list; stops and answers false at a syntax error.
    static bool ForEachPair(LPCTSTR list, const std::function<void(const std::wstring&, const std::wstring&)>& pair);

    // Multiplies every decimal integer of `value` by percent / 100 (rounded as MulDiv does);
    // hexadecimal numbers are left alone.
    static std::wstring ScaleNumbers(LPCTSTR value, int percent);
};
