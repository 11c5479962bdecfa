/*
 * Finds the data directory and loads one contract table from it on the first call, which later
 * callers share.
 */
#include "CoreSupport.h"

#include <windows.h>

std::string CoreDataDir() {
    char source[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA("CTP_SOURCE_DIR", source, sizeof source);
    // A length of sizeof source or more means the value did not fit, so "data" is used then too.
    return length > 0 && length < sizeof source ? std::string(source) + "\\data" : "data";
}

const frontsim::ContractTable& Contracts() {
    static const frontsim::ContractTable table = [] {
        frontsim::ContractTable contracts;
        std::string error;
        contracts.Load(CoreDataDir(), error);
        return contracts;
    }();
    return table;
}
