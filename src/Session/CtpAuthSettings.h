#pragma once

#include "CStringT.h"

#include <string>

// The client authentication data issued for the program: an app id and its 16-character code for the production
// brokers, and another pair for the simulation broker "9999". They live in config\CtpAuth.ini beside the program,
// not in the code; a code missing there stays empty and the front refuses the authentication. The codes are
// secrets of the program: they go into the authentication request and nowhere else.
struct CtpAuthSettings {
    std::string productionAppId;
    std::string productionAuthCode;
    std::string simulationAppId;
    std::string simulationAuthCode;

    // Reads the file; an app id missing there keeps the one the codes were issued for.
    static CtpAuthSettings Load(const CString& file);
    // The settings beside the program, read on the first call.
    static const CtpAuthSettings& Get();
};
