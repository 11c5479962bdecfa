#include "CTradeLog.h"

#include "CLogger.h"

void CTradeLog::TradeLog(const wchar_t* text) {
    LightLogger::CLogger* logger = LightLogger::CLogger::GetLogger(L"TradeLog");
    logger->WriteLogLine(text != nullptr ? text : L"", LightLogger::LOG_LEVEL_INFO);
    logger->Release();
}

void CTradeLog::TradeLog(const char* text) {
    LightLogger::CLogger* logger = LightLogger::CLogger::GetLogger(L"TradeLog");
    logger->WriteLogLine(text != nullptr ? text : "", LightLogger::LOG_LEVEL_INFO);
    logger->Release();
}
