/*
 * Reads INI text into sections in file order, each with its entries and line numbers. Parse takes
 * one line at a time and adds each setting to the latest section. The first bad line ends it with
 * a message and no document. Repeated sections and keys are all kept, and names and values are
 * copied, so the document does not depend on the text passed in.
 */
#include "IniDocument.h"

#include <algorithm>
#include <cctype>

namespace frontsim {
namespace {

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which UTF-8 bytes can be in a plain char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return out;
}

std::string LineError(int line, const char* what) {
    return "line " + std::to_string(line) + ": " + what;
}

} // namespace

std::optional<IniDocument> IniDocument::Parse(std::string_view text, std::string& error) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // Some editors put this mark before UTF-8 text; left in, it would become part of the first
    // line.
    if (text.substr(0, kBom.size()) == kBom) {
        text.remove_prefix(kBom.size());
    }
    IniDocument document;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Trimming also removes the '\r' of Windows line ends. A last line without '\n' gives
        // npos, and substr then takes all that is left.
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        // Only a whole line can be a comment; a ';' or '#' after a value belongs to the value.
        if (line.empty() || line.front() == ';' || line.front() == '#') {
            continue;
        }
        if (line.front() == '[') {
            if (line.back() != ']') {
                error = LineError(lineNumber, "a section header must end with ']'");
                return std::nullopt;
            }
            // "[Account  A1]" gives the name "account" and the argument "A1", whose case is kept.
            // A lone "[" has failed the check above, so the size is at least 2 here.
            const std::string_view header = Trim(line.substr(1, line.size() - 2));
            const std::size_t space = header.find_first_of(" \t");
            IniSection section;
            section.name = Lower(header.substr(0, space));
            section.argument =
                space == std::string_view::npos ? std::string() : std::string(Trim(header.substr(space)));
            section.line = lineNumber;
            if (section.name.empty()) {
                error = LineError(lineNumber, "empty section name");
                return std::nullopt;
            }
            document.m_sections.push_back(std::move(section));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            error = LineError(lineNumber, "expected key = value");
            return std::nullopt;
        }
        if (document.m_sections.empty()) {
            error = LineError(lineNumber, "a setting before the first section");
            return std::nullopt;
        }
        // The first '=' splits the line, so "Key = a=b" gives "key" and "a=b". An empty value is
        // accepted, an empty key is not.
        IniEntry entry{Lower(Trim(line.substr(0, equals))), std::string(Trim(line.substr(equals + 1))), lineNumber};
        if (entry.key.empty()) {
            error = LineError(lineNumber, "empty key");
            return std::nullopt;
        }
        document.m_sections.back().entries.push_back(std::move(entry));
    }
    return document;
}

} // namespace frontsim
