#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frontsim {

struct IniEntry {
    std::string key; // lower case
    std::string value;
    int line = 0;
};

// "[account 000001]": name "account", argument "000001".
struct IniSection {
    std::string name;
    std::string argument;
    int line = 0;
    std::vector<IniEntry> entries;
};

// A small INI reader for the front's config: sections with an optional argument, keys that may repeat, and whole
// comment lines starting with ';' or '#'. Values are taken as written, so a password may hold any character.
class IniDocument {
public:
    // Null, with a message naming the line, when the text is not well formed.
    static std::optional<IniDocument> Parse(std::string_view text, std::string& error);

    const std::vector<IniSection>& Sections() const { return m_sections; }

private:
    std::vector<IniSection> m_sections;
};

} // namespace frontsim
