#pragma once

#include <map>
#include <string>

// A read-only INI file in UTF-8 (a byte-order mark is allowed). The Windows profile functions read INI files in
// the ANSI code page, which would garble the Chinese server names on a machine with another code page.
// Sections and keys compare without regard to ASCII case; lines starting with ';' or '#' are comments.
class IniFile {
public:
    bool Load(const std::wstring& path);

    std::wstring GetString(const std::wstring& section, const std::wstring& key, const std::wstring& fallback) const;
    // The leading decimal integer of the value; fallback when the key is missing or has no digits.
    int GetInt(const std::wstring& section, const std::wstring& key, int fallback) const;

private:
    std::map<std::wstring, std::map<std::wstring, std::wstring>> m_sections;
};
