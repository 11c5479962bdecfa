/*
 * Translates between exchange IDs and Chinese short names, all from one fixed table. The free
 * functions scan the table in order, in either direction, while the map class copies the same
 * pairs into a sorted map and searches that.
 */
#include "ExchangeNames.h"

const ExchangeNamePair ExchangeNameTable[kExchangeNameCount] = {
    {L"CFFEX", L"中金所"}, {L"CZCE", L"郑商所"}, {L"DCE", L"大商所"}, {L"INE", L"上期能源"},
    {L"SHFE", L"上期所"},  {L"GFEX", L"广期所"}, {L"", L""},
};

const std::map<CString, CString>& ExchangeNameMap::Entries() {
    static const std::map<CString, CString> entries = [] {
        std::map<CString, CString> built;
        // A repeated ID would keep its first name here, because emplace never overwrites, which
        // matches the first hit of the linear scans below.
        for (const ExchangeNamePair& pair : ExchangeNameTable) {
            built.emplace(pair.exchangeId, pair.shortName);
        }
        return built;
    }();
    return entries;
}

CString ExchangeNameMap::Lookup(const CString& exchangeId) {
    const auto found = Entries().find(exchangeId);
    return found != Entries().end() ? found->second : CString();
}

CString ExchangeCodeToName(const CString& exchangeId) {
    for (const ExchangeNamePair& pair : ExchangeNameTable) {
        if (exchangeId == pair.exchangeId) {
            return pair.shortName;
        }
    }
    return CString();
}

CString ExchangeNameToCode(const CString& shortName) {
    for (const ExchangeNamePair& pair : ExchangeNameTable) {
        if (shortName == pair.shortName) {
            return pair.exchangeId;
        }
    }
    return CString();
}
