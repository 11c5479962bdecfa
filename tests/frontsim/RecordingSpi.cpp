/*
 * Copies what an API callback was given, record bytes, error and request id, into a Callback, so
 * the log stays readable after the callback returns and its pointers lapse.
 */
#include "RecordingSpi.h"

Callback RecordingTraderSpi::Make(const char* name, const void* record, std::size_t size,
                                  const CThostFtdcRspInfoField* info, int requestId, bool isLast) {
    Callback c;
    c.name = name;
    if (record) {
        c.hasRecord = true;
        const auto* bytes = static_cast<const unsigned char*>(record);
        c.record.assign(bytes, bytes + size);
    }
    if (info) {
        c.hasInfo = true;
        c.errorId = info->ErrorID;
        c.errorMsg = info->ErrorMsg;
    }
    c.requestId = requestId;
    c.isLast = isLast;
    return c;
}
