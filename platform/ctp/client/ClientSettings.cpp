/*
 * Fills a ClientSettings from environment variables, where a setting keeps its default unless its
 * variable holds a whole decimal number within the given range.
 */
#include "ClientSettings.h"

#include <windows.h>

#include <cstdlib>

namespace ctp::client {
namespace {

void ReadSetting(const char* name, int& value, int lowest, int highest) {
    char text[32] = {};
    const DWORD length = GetEnvironmentVariableA(name, text, sizeof text);
    // The call returns 0 for an unset or empty variable, and the size it needs when the text does
    // not fit.
    if (length == 0 || length >= sizeof text) {
        return;
    }
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    // Trailing characters void the value: 250x stops end at the x and is ignored, not read as 250.
    if (end != text && *end == 0 && parsed >= lowest && parsed <= highest) {
        value = static_cast<int>(parsed);
    }
}

} // namespace

ClientSettings ClientSettings::FromEnvironment() {
    ClientSettings settings;
    ReadSetting("CTP_STANDIN_RECONNECT_MS", settings.reconnectMs, 10, 600000);
    ReadSetting("CTP_STANDIN_CONNECT_TIMEOUT_MS", settings.connectTimeoutMs, 10, 600000);
    ReadSetting("CTP_STANDIN_HEARTBEAT_MS", settings.heartbeatMs, 10, 600000);
    ReadSetting("CTP_STANDIN_MAX_PENDING", settings.maxPending, 1, 10000000);
    ReadSetting("CTP_STANDIN_MAX_PER_SECOND", settings.maxPerSecond, 1, 10000000);
    ReadSetting("CTP_STANDIN_MAX_QUEUED", settings.maxQueued, 1, 10000000);
    return settings;
}

} // namespace ctp::client
