#pragma once

#include "FrontConfig.h"

#include <optional>
#include <string>
#include <vector>

namespace frontsim {

// The command line of frontsim.exe; every option overrides the config.
struct FrontOptions {
    std::optional<std::string> configPath;
    std::optional<std::string> statePath;
    std::optional<std::string> dataDir;
    std::optional<std::string> listen;
    std::optional<std::vector<int>> tradePorts;
    std::optional<std::vector<int>> mdPorts;
    std::optional<int> controlPort;
    std::optional<std::uint64_t> seed;
    std::optional<int> quoteIntervalMs;
    bool noStdin = false;
    bool noState = false;
    bool help = false;

    // False, with a message, for an unknown option or a bad value.
    bool Parse(const std::vector<std::string>& arguments, std::string& error);
    void ApplyTo(FrontConfig& config) const;

    static const char* Usage();
};

} // namespace frontsim
