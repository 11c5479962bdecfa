#pragma once

#include "CStringT.h"

#include <map>

// The Chinese short names of the six exchanges the session trades on, and a last empty pair.
struct ExchangeNamePair {
    const wchar_t* exchangeId;
    const wchar_t* shortName;
};

// The compact lists' form: exchange ID → short name, keys compared by their UTF-16 code units.
class ExchangeNameMap {
public:
    // The short name, or an empty text for an ID the table does not hold.
    static CString Lookup(const CString& exchangeId);
    static const std::map<CString, CString>& Entries();
};

// The chooser's form: the pairs in their fixed order.
inline constexpr int kExchangeNameCount = 7;
extern const ExchangeNamePair ExchangeNameTable[kExchangeNameCount];

// The short name of the first pair whose ID is exactly the given one; empty when none is.
CString ExchangeCodeToName(const CString& exchangeId);
// The ID of the first pair whose short name is exactly the given one; empty when none is.
CString ExchangeNameToCode(const CString& shortName);
