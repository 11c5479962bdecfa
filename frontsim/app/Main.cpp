// frontsim.exe: the simulated CTP front. Reads its settings, listens on every trading and market-data port, prints
// one ready line and serves until "quit" or Ctrl+C; the state is saved on the way out.

#include "Broker.h"
#include "ContractTable.h"
#include "ControlChannel.h"
#include "FrontConfig.h"
#include "FrontOptions.h"
#include "FrontServer.h"
#include "StateStore.h"

#include <windows.h>

#include <shellapi.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

HANDLE g_quit = nullptr;
// The exit code "quit" asked for.
std::atomic<int> g_quitCode{0};

std::string ToUtf8(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), length, nullptr, nullptr);
    out.resize(out.size() - 1);
    return out;
}

std::vector<std::string> Arguments() {
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(ToUtf8(words[i]));
    }
    LocalFree(words);
    return arguments;
}

std::string ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::string folder = ToUtf8(path);
    return folder.substr(0, folder.find_last_of("\\/"));
}

bool IsAbsolute(const std::string& path) {
    return (path.size() > 1 && path[1] == ':') || (!path.empty() && (path[0] == '\\' || path[0] == '/'));
}

std::string Resolve(const std::string& folder, const std::string& path) {
    return IsAbsolute(path) ? path : folder + "\\" + path;
}

bool ReadText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "frontsim: %s\n", message.c_str());
    return 2;
}

std::string PortList(const std::vector<int>& ports) {
    std::string list;
    for (int port : ports) {
        list += (list.empty() ? "" : ",") + std::to_string(port);
    }
    return list;
}

BOOL WINAPI OnConsoleEvent(DWORD) {
    SetEvent(g_quit);
    return TRUE;
}

bool LoadConfig(const frontsim::FrontOptions& options, const std::string& folder, frontsim::FrontConfig& config,
                std::string& error) {
    std::string text;
    std::string source = "the built-in settings";
    if (options.configPath) {
        source = *options.configPath;
        if (!ReadText(source, text)) {
            error = "cannot read " + source;
            return false;
        }
    } else if (ReadText(folder + "\\frontsim.ini", text)) {
        source = folder + "\\frontsim.ini";
    } else {
        text = std::string(frontsim::FrontConfig::DefaultText());
    }
    const auto parsed = frontsim::FrontConfig::Parse(text, error);
    if (!parsed) {
        error = source + ": " + error;
        return false;
    }
    config = *parsed;
    options.ApplyTo(config);
    config.dataDir = Resolve(folder, config.dataDir);
    config.stateFile = Resolve(folder, config.stateFile);
    return true;
}

int Run() {
    frontsim::FrontOptions options;
    std::string error;
    if (!options.Parse(Arguments(), error)) {
        std::fputs(frontsim::FrontOptions::Usage(), stderr);
        return Fail(error);
    }
    if (options.help) {
        std::fputs(frontsim::FrontOptions::Usage(), stdout);
        return 0;
    }
    const std::string folder = ProgramFolder();
    frontsim::FrontConfig config;
    if (!LoadConfig(options, folder, config, error)) {
        return Fail(error);
    }
    frontsim::ContractTable contracts;
    if (!contracts.Load(config.dataDir, error)) {
        return Fail(error);
    }
    frontsim::Broker broker(config, contracts);
    if (!broker.Init(error)) {
        return Fail(error);
    }
    frontsim::StateStore state(config.stateFile);
    // A state that cannot be read, or kept where it is asked to be, stops the start: running on would lose it.
    if (!options.noState && !state.Load(broker, error)) {
        return Fail(error);
    }
    frontsim::FrontServer server(broker, options.noState ? nullptr : &state);
    if (!server.Start(error)) {
        return Fail(error);
    }
    g_quit = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    frontsim::ControlChannel control(server, [](int code) {
        g_quitCode = code;
        SetEvent(g_quit);
    });
    // Commands change accounts and faults: the control port answers on loopback only, whatever the fronts listen on.
    if (config.controlPort >= 0 && !control.StartPort("127.0.0.1", config.controlPort, error)) {
        server.Stop();
        return Fail(error);
    }
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
    std::printf("frontsim ready trade=%s md=%s control=%d\n", PortList(server.TradePorts()).c_str(),
                PortList(server.MdPorts()).c_str(), config.controlPort >= 0 ? control.Port() : -1);
    std::printf("trading day %s, broker %s, %zu instruments, %zu accounts; type help for commands\n",
                broker.TradingDay().c_str(), config.brokerId.c_str(), contracts.All().size(), config.accounts.size());
    std::fflush(stdout);
    if (!options.noStdin) {
        control.StartStdin();
    }
    WaitForSingleObject(g_quit, INFINITE);
    control.Stop();
    // A state that could not be saved is an error the caller must see.
    const bool saved = server.Stop();
    return g_quitCode != 0 || !saved ? 1 : 0;
}

} // namespace

int main() {
    // The standard-input reader may still be blocked in a read: the process ends here rather than unwinding it.
    std::fflush(stdout);
    ExitProcess(static_cast<UINT>(Run()));
}
