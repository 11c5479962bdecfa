#include "TextModeBytes.h"

void AppendTextModeBytes(std::string& out, std::string_view text) {
    std::size_t start = 0;
    for (std::size_t feed = text.find('\n'); feed != std::string_view::npos; feed = text.find('\n', start)) {
        out.append(text, start, feed - start);
        out += "\r\n";
        start = feed + 1;
    }
    out.append(text, start);
}
