#pragma once

#include <string>

// The program's own Chinese text for a CTP error id, in GBK; false when the id has no text of its own and the
// front's message stands.
bool GetCtpErrorText(int errorId, std::string& text);
