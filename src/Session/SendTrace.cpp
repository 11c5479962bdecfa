/*
 * Traces the result of one send; the converted text goes through "%s", so a percent sign in it
 * prints as it is.
 */
#include "SendTrace.h"

#include "TextHelpers.h"
#include "TraceFile.h"

void TraceSendResult(int result, const wchar_t* success, const wchar_t* failureFormat) {
    if (result == 0) {
        TraceLine("%s", WideToGbk(success).c_str());
        return;
    }
    CString line;
    line.Format(failureFormat, result);
    TraceLine("%s", WideToGbk(line.GetString()).c_str());
}
