#pragma once

// The line a request sender writes after its call: the success text when the library took the request (0), else
// the failure text with the returned value in place of its %d. The texts are the program's own; like every value
// of the trace they are written in code page 936.
void TraceSendResult(int result, const wchar_t* success, const wchar_t* failureFormat);
