#include "MonitorLog.h"

#include "CLogger.h"
#include "TerminalText.h"

#include <string>

MonitorLog* MonitorLog::GetInstance() {
    static MonitorLog instance;
    return &instance;
}

void MonitorLog::RecordEventInfo(int eventId, const wchar_t* key) {
    const std::wstring line = L"event " + std::to_wstring(eventId) + L" " + (key != nullptr ? key : L"");
    LightLogger::CLogger* logger = LightLogger::CLogger::GetLogger(L"MonitorLog");
    logger->WriteLogLine(line.c_str(), LightLogger::LOG_LEVEL_INFO);
    logger->Release();
}

void MonitorLog::RecordEventInfo(int eventId, const char* key) {
    RecordEventInfo(eventId, TerminalText::GbkToWide(key != nullptr ? key : "").c_str());
}
