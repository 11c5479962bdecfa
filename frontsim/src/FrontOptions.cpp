/*
 * Turns the program's arguments into a set of optional overrides and lays them over a loaded
 * config. Parse runs first and stores a value just for the options given, so ApplyTo can tell an
 * option left out from one set to a value such as -1 or 0. Parsing stops at the first bad option
 * with a message, and what was read before it stays stored. When an option is repeated, the last
 * one wins.
 */
#include "FrontOptions.h"

#include <charconv>
#include <cstdint>

namespace frontsim {
namespace {

// The number must fill the whole text: "80x", " 80", "+80" and an empty text all fail, as does one
// too large for long long. On a range failure value has already been overwritten, so callers use
// it only after true.
bool ToNumber(const std::string& text, long long lowest, long long highest, long long& value) {
    const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
    return status == std::errc() && end == text.data() + text.size() && value >= lowest && value <= highest;
}

// Each pass reads up to the next comma or the end of the text. "7001,0" gives end = 4, then start
// = 5 and end = 6, and start = 7 ends the loop. An empty text or a trailing comma still gets a
// pass with an empty item, which ToNumber refuses.
bool ToPorts(const std::string& text, std::vector<int>& ports) {
    ports.clear();
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string::npos ? text.size() : comma;
        long long port = 0;
        if (!ToNumber(text.substr(start, end - start), 0, 65535, port)) {
            return false;
        }
        ports.push_back(static_cast<int>(port));
        start = end + 1;
    }
    return !ports.empty();
}

} // namespace

const char* FrontOptions::Usage() {
    return "usage: frontsim [options]\n"
           "  --config FILE        settings (default: frontsim.ini beside the program, else the built-in ones)\n"
           "  --state FILE         state file (default: state_file of the settings)\n"
           "  --no-state           keep nothing across a restart\n"
           "  --data DIR           folder of contracts.csv and products.csv\n"
           "  --listen ADDRESS     address to listen on\n"
           "  --trade-ports LIST   trading front ports, comma-separated; 0 takes a free port\n"
           "  --md-ports LIST      market-data front ports, comma-separated; 0 takes a free port\n"
           "  --control-port N     loopback control port (0: a free port; -1: none)\n"
           "  --seed N             seed of the quote walk\n"
           "  --quote-ms N         milliseconds between quote steps\n"
           "  --no-stdin           take no commands from standard input\n"
           "Once it listens it prints one line: frontsim ready trade=P,... md=P,... control=P\n";
}

bool FrontOptions::Parse(const std::vector<std::string>& arguments, std::string& error) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // Moves i past the value, so the loop does not read it as an option. The next argument is
        // taken whatever it looks like: "--config --state" makes "--state" the config path.
        const auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) {
                error = option + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        std::string text;
        long long number = 0;
        if (option == "--help" || option == "-h" || option == "/?") {
            // Parsing goes on after this, so a bad option further along still makes Parse fail.
            help = true;
        } else if (option == "--no-stdin") {
            noStdin = true;
        } else if (option == "--no-state") {
            noState = true;
        } else if (option == "--config" || option == "--state" || option == "--data" || option == "--listen") {
            if (!value(text)) {
                return false;
            }
            (option == "--config"  ? configPath
             : option == "--state" ? statePath
             : option == "--data"  ? dataDir
                                   : listen) = text;
        } else if (option == "--trade-ports" || option == "--md-ports") {
            // Read into a local list first, so that a bad list leaves the stored ports as they
            // were.
            std::vector<int> ports;
            if (!value(text) || !ToPorts(text, ports)) {
                // A missing value has already put its own message in error, which is kept over the
                // one about the range.
                error = error.empty() ? option + " takes ports 0 to 65535, comma-separated" : error;
                return false;
            }
            (option == "--trade-ports" ? tradePorts : mdPorts) = ports;
        } else if (option == "--control-port") {
            if (!value(text) || !ToNumber(text, -1, 65535, number)) {
                error = error.empty() ? "--control-port takes -1 to 65535" : error;
                return false;
            }
            controlPort = static_cast<int>(number);
        } else if (option == "--seed") {
            // The upper bound is that of the signed type ToNumber reads into, so the cast to
            // unsigned below changes no value.
            if (!value(text) || !ToNumber(text, 0, INT64_MAX, number)) {
                error = error.empty() ? "--seed takes a whole number" : error;
                return false;
            }
            seed = static_cast<std::uint64_t>(number);
        } else if (option == "--quote-ms") {
            if (!value(text) || !ToNumber(text, 10, 60000, number)) {
                error = error.empty() ? "--quote-ms takes 10 to 60000" : error;
                return false;
            }
            quoteIntervalMs = static_cast<int>(number);
        } else {
            error = "unknown option " + option;
            return false;
        }
    }
    return true;
}

// Only options that have a field in FrontConfig are copied. configPath, noState, noStdin and help
// stay here for the caller to read.
void FrontOptions::ApplyTo(FrontConfig& config) const {
    if (dataDir) {
        config.dataDir = *dataDir;
    }
    if (listen) {
        config.listen = *listen;
    }
    if (tradePorts) {
        config.tradePorts = *tradePorts;
    }
    if (mdPorts) {
        config.mdPorts = *mdPorts;
    }
    if (controlPort) {
        config.controlPort = *controlPort;
    }
    if (seed) {
        config.quoteSeed = *seed;
    }
    if (quoteIntervalMs) {
        config.quoteIntervalMs = *quoteIntervalMs;
    }
    if (statePath) {
        config.stateFile = *statePath;
    }
}

} // namespace frontsim
