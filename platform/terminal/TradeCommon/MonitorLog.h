#pragma once

// Usage events of the terminal: one line per event in <program dir>\log\MonitorLog.log.
class MonitorLog {
public:
    static MonitorLog* GetInstance();

    // key is a dotted event name such as "CTP.guadan.chedan"; narrow keys are code page 936.
    void RecordEventInfo(int eventId, const wchar_t* key);
    void RecordEventInfo(int eventId, const char* key);
};
