#include "IniFile.h"

#include "TerminalText.h"

#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::wstring Trim(const std::wstring& text) {
    const size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return text;
}

} // namespace

bool IniFile::Load(const std::wstring& path) {
    m_sections.clear();
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) {
        return false;
    }
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string content = bytes.str();
    if (content.starts_with("\xEF\xBB\xBF")) {
        content.erase(0, 3);
    }
    std::wstringstream lines(TerminalText::FromCodePage(content, 65001));
    std::wstring line;
    std::wstring section;
    while (std::getline(lines, line)) {
        line = Trim(line.ends_with(L'\r') ? line.substr(0, line.size() - 1) : line);
        if (line.empty() || line[0] == L';' || line[0] == L'#') {
            continue;
        }
        if (line.front() == L'[' && line.back() == L']') {
            section = Lower(Trim(line.substr(1, line.size() - 2)));
            m_sections[section];
            continue;
        }
        const size_t equals = line.find(L'=');
        if (equals == std::wstring::npos) {
            continue;
        }
        m_sections[section][Lower(Trim(line.substr(0, equals)))] = Trim(line.substr(equals + 1));
    }
    return true;
}

std::wstring IniFile::GetString(const std::wstring& section, const std::wstring& key,
                                const std::wstring& fallback) const {
    const auto s = m_sections.find(Lower(section));
    if (s == m_sections.end()) {
        return fallback;
    }
    const auto k = s->second.find(Lower(key));
    return k != s->second.end() ? k->second : fallback;
}

int IniFile::GetInt(const std::wstring& section, const std::wstring& key, int fallback) const {
    const std::wstring text = GetString(section, key, L"");
    wchar_t* end = nullptr;
    const long value = std::wcstol(text.c_str(), &end, 10);
    return end != text.c_str() ? static_cast<int>(value) : fallback;
}
