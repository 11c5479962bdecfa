#include "ProbeOptions.h"

#include "TeeStream.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum class ValueKind { None, Required, OptionalNumber };

struct ProbeOption {
    const char* name;
    ValueKind value;
    void (*apply)(ProbeArguments& arguments, const char* value);
};

void Say(const char* message) {
    TeeStream::PrintConsole(std::string("\n") + message + "\n");
}

void SetHttp(ProbeArguments& arguments, int method) {
    arguments.settings.http = true;
    arguments.settings.method = method;
}

void SetBeep(ProbeArguments& arguments, const char* value) {
    static const char* const kMessages[] = {
        "** Beeping on \"down\" - (two beeps) **",
        "** Beeping on \"up\"  - (one beep) **",
        "** Beeping on \"change\" - (one beep up, two beeps down) **",
        "** Beeping constantly - (one beep up, two beeps down) **",
    };
    const int mode = std::atoi(value);
    if (mode >= 1 && mode <= 4) {
        arguments.settings.beepMode = mode;
        Say(kMessages[mode - 1]);
    }
}

// In the order the options are matched.
const ProbeOption kOptions[] = {
    {"--proxy-port", ValueKind::Required,
     [](ProbeArguments& a, const char* v) { a.settings.proxyPort = std::atoi(v); }},
    {"--proxy-server", ValueKind::Required, [](ProbeArguments& a, const char* v) { a.settings.proxyServer = v; }},
    {"--proxy-credentials", ValueKind::Required,
     [](ProbeArguments& a, const char* v) {
         a.settings.useCredentials = true;
         a.settings.credentials = v;
     }},
    {"-4", ValueKind::None, [](ProbeArguments& a, const char*) { a.settings.family = 4; }},
    {"-6", ValueKind::None, [](ProbeArguments& a, const char*) { a.settings.family = 6; }},
    {"-t", ValueKind::None,
     [](ProbeArguments& a, const char*) {
         a.settings.continuous = true;
         Say("** Pinging continuously. Press Ctrl-C to stop **");
     }},
    {"-n", ValueKind::Required, [](ProbeArguments& a, const char* v) { a.settings.count = std::atoi(v); }},
    {"-g", ValueKind::Required, [](ProbeArguments& a, const char* v) { a.settings.giveUpAfter = std::atoi(v); }},
    {"-s", ValueKind::None, [](ProbeArguments& a, const char*) { a.settings.stopAfterSuccess = true; }},
    {"--header", ValueKind::None, [](ProbeArguments& a, const char*) { a.settings.header = true; }},
    {"--block", ValueKind::None, [](ProbeArguments& a, const char*) { a.settings.blocking = true; }},
    {"-p", ValueKind::Required,
     [](ProbeArguments& a, const char* v) {
         a.settings.port = std::atoi(v);
         a.portGiven = true;
     }},
    {"--ansi", ValueKind::None, [](ProbeArguments& a, const char*) { a.settings.colourMode = PROBE_COLOURS_ANSI; }},
    {"--color", ValueKind::None, [](ProbeArguments& a, const char*) { a.settings.colourMode = PROBE_COLOURS_CONSOLE; }},
    {"--fqdn", ValueKind::None, [](ProbeArguments& a, const char*) { a.settings.showName = true; }},
    {"--tee", ValueKind::Required,
     [](ProbeArguments& a, const char* v) {
         a.settings.logFile = v;
         a.settings.logging = true;
         a.settings.header = true;
     }},
    {"--append", ValueKind::None, [](ProbeArguments& a, const char*) { a.settings.appendLog = true; }},
    {"--file", ValueKind::None, [](ProbeArguments& a, const char*) { a.settings.hostsFile = true; }},
    {"-h", ValueKind::None, [](ProbeArguments& a, const char*) { SetHttp(a, PROBE_METHOD_GET); }},
    {"--get", ValueKind::None, [](ProbeArguments& a, const char*) { SetHttp(a, PROBE_METHOD_GET); }},
    {"--head", ValueKind::None, [](ProbeArguments& a, const char*) { SetHttp(a, PROBE_METHOD_HEAD); }},
    {"--post", ValueKind::None, [](ProbeArguments& a, const char*) { SetHttp(a, PROBE_METHOD_POST); }},
    {"-u", ValueKind::None, [](ProbeArguments& a, const char*) { a.settings.showPage = true; }},
    {"-f", ValueKind::None, [](ProbeArguments& a, const char*) { a.settings.sendOneByte = true; }},
    {"-i", ValueKind::Required, [](ProbeArguments& a, const char* v) { a.settings.intervalSeconds = std::atof(v); }},
    {"-w", ValueKind::Required,
     [](ProbeArguments& a, const char* v) { a.settings.timeoutMs = static_cast<int>(std::atof(v) * 1000.0); }},
    {"-S", ValueKind::Required,
     [](ProbeArguments& a, const char* v) {
         a.settings.useSource = true;
         a.settings.source = v;
     }},
    {"-d", ValueKind::None, [](ProbeArguments& a, const char*) { a.settings.showDate = true; }},
    {"-j", ValueKind::None, [](ProbeArguments& a, const char*) { a.settings.jitter = true; }},
    {"-js", ValueKind::OptionalNumber,
     [](ProbeArguments& a, const char* v) {
         a.settings.jitter = true;
         a.settings.jitterSamples = v != nullptr ? std::atoi(v) : 0;
     }},
    {"-r", ValueKind::Required, [](ProbeArguments& a, const char* v) { a.settings.resolveEvery = std::atoi(v); }},
    {"-c", ValueKind::None,
     [](ProbeArguments& a, const char*) {
         a.settings.stateChangesOnly = true;
         Say("** Only displaying output for state changes. **");
     }},
    {"-b", ValueKind::Required, SetBeep},
};

bool IsHelp(const char* element) {
    for (const char* help : {"/?", "?", "--help", "-help"}) {
        if (std::strcmp(element, help) == 0) {
            return true;
        }
    }
    return false;
}

const ProbeOption* FindOption(const char* element) {
    for (const ProbeOption& option : kOptions) {
        if (std::strcmp(element, option.name) == 0) {
            return &option;
        }
    }
    return nullptr;
}

// "0" or any text that reads as a number other than 0.
bool IsCount(const char* element) {
    return std::strcmp(element, "0") == 0 || std::atoi(element) != 0;
}

} // namespace

ProbeArguments ReadProbeArguments(int argc, const char* const argv[]) {
    ProbeArguments arguments;
    for (int i = 0; i < argc; ++i) {
        if (IsHelp(argv[i])) {
            arguments.help = true;
            return arguments;
        }
        const ProbeOption* option = FindOption(argv[i]);
        if (option == nullptr) {
            continue;
        }
        const char* value = nullptr;
        if (option->value == ValueKind::Required) {
            ++i;
            value = i < argc ? argv[i] : nullptr;
        } else if (option->value == ValueKind::OptionalNumber && i + 1 < argc && IsCount(argv[i + 1])) {
            value = argv[++i];
        }
        arguments.last = i;
        if (option->value != ValueKind::Required || value != nullptr) {
            option->apply(arguments, value);
        }
    }
    return arguments;
}
