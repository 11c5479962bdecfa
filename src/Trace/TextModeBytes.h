#pragma once

#include <string>
#include <string_view>

// Appends text as the runtime's text mode writes it: every line feed goes out as CR LF, every other byte as it is.
// The trace writes its bytes to the operating system itself, so this is the one place where that happens.
void AppendTextModeBytes(std::string& out, std::string_view text);
