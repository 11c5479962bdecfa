/*
 * Logs each request in call order and answers it with the preset result; the lookups scan that log
 * by method name. The request overrides that the header's macros make all end in Note.
 */
#include "RecordingTraderApi.h"

int RecordingTraderApi::Count(const char* method) const {
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [method](const Call& c) { return c.method == method; }));
}

std::vector<RecordingTraderApi::Call> RecordingTraderApi::Calls(const std::string& method) const {
    std::vector<Call> found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [&method](const Call& c) { return c.method == method; });
    return found;
}

int RecordingTraderApi::Note(const char* method, const void* record, size_t size, int requestId) {
    Call call;
    call.method = method;
    // A null record is logged with no bytes, which RecordOf turns into a zeroed record.
    if (record != nullptr) {
        call.record.assign(static_cast<const char*>(record), static_cast<const char*>(record) + size);
    }
    call.requestId = requestId;
    calls.push_back(std::move(call));
    return result;
}
