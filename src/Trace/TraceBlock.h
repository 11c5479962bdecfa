#pragma once

#include "CtpRecordInfo.h"

#include <string_view>

// The blocks of the trace. A block is the opening line "<Method>", one line per record field or argument
// ("\tName [value]"), and the closing line "</Method>"; every line goes through TraceLine. No lock spans a block:
// blocks of two threads may interleave line by line.
//
// A callback whose work happens between the lines of its block writes it piece by piece, for example
//     TraceOpen("OnRspUserPasswordUpdate");
//     TraceFields(pUserPasswordUpdate);
//     TraceRspInfo(pRspInfo);
//     ...hand the result on...
//     TraceArg("nRequestID", nRequestID);
//     TraceArg("bIsLast", bIsLast);
//     TraceClose("OnRspUserPasswordUpdate");
// and every other call writes its block with one of the whole-block writers at the end of this file.

// The text that stands for the value of a masked field.
inline constexpr std::string_view kTraceMask = "******";

// Passwords, codes, keys, tokens and personal data, by field name in every record; besides them the settlement
// statement's Content, which carries the investor's name, account and funds. Writers of their own lines pass
// RecordKind::None.
bool IsMaskedField(ctp::RecordKind record, std::string_view field);

void TraceOpen(const char* method);
void TraceClose(const char* method);

// Every field of the record in the trace order: texts, 32-bit integers, characters, doubles, 16-bit integers, each
// group in declaration order. Nothing for a null record.
void TraceFields(const ctp::RecordInfo& info, const void* record);

template <class Record> void TraceFields(const Record* record) {
    if (record) {
        TraceFields(ctp::Describe<Record>(), record);
    }
}

// ErrorMsg, then ErrorID; nothing for a null result record.
void TraceRspInfo(const CThostFtdcRspInfoField* pRspInfo);

// An argument line: nRequestID, bIsLast (1 or 0), nResumeType, nReason, nTimeLapse; pszFrontAddress, pszNsAddress.
void TraceArg(const char* name, int value);
void TraceArg(const char* name, const char* text);

// Opening and closing line only: Release, Init, Join, GetTradingDay, RegisterSpi, OnFrontConnected.
void TraceBlock(const char* method);
// One argument line: RegisterFront, RegisterNameServer, the topic subscriptions, OnFrontDisconnected,
// OnHeartBeatWarning.
void TraceBlock(const char* method, const char* name, int value);
void TraceBlock(const char* method, const char* name, const char* text);

// The record's fields and nothing after them: RegisterFensUserInfo, RegisterUserSystemInfo, SubmitUserSystemInfo and
// the returns (OnRtn...).
template <class Record> void TraceRecordBlock(const char* method, const Record* record) {
    TraceOpen(method);
    TraceFields(record);
    TraceClose(method);
}

template <class Record> void TraceRequestBlock(const char* method, const Record* record, int nRequestID) {
    TraceOpen(method);
    TraceFields(record);
    TraceArg("nRequestID", nRequestID);
    TraceClose(method);
}

template <class Record>
void TraceResponseBlock(const char* method, const Record* record, const CThostFtdcRspInfoField* pRspInfo,
                        int nRequestID, bool bIsLast) {
    TraceOpen(method);
    TraceFields(record);
    TraceRspInfo(pRspInfo);
    TraceArg("nRequestID", nRequestID);
    TraceArg("bIsLast", bIsLast);
    TraceClose(method);
}

// OnRspError: the result record is the only record.
void TraceResponseBlock(const char* method, const CThostFtdcRspInfoField* pRspInfo, int nRequestID, bool bIsLast);

template <class Record>
void TraceErrorReturnBlock(const char* method, const Record* record, const CThostFtdcRspInfoField* pRspInfo) {
    TraceOpen(method);
    TraceFields(record);
    TraceRspInfo(pRspInfo);
    TraceClose(method);
}
