#pragma once

#include "CMarkupNode.h"

// A small XML reader for skins: elements, attributes, text, comments, CDATA and the five
// named entities plus numeric character references. Files are UTF-8 (a BOM is skipped).
class CMarkup {
public:
    CMarkup() = default;
    CMarkup(const CMarkup&) = delete;
    CMarkup& operator=(const CMarkup&) = delete;

    bool Load(LPCTSTR xml);
    bool LoadFromMem(const BYTE* data, DWORD size);
    bool LoadFromFile(LPCTSTR path);
    void Release();
    bool IsValid() const { return m_root != nullptr; }

    CMarkupNode GetRoot() const { return CMarkupNode(m_root.get()); }
    LPCTSTR GetLastErrorMessage() const { return m_error.c_str(); }
    int GetLastErrorLocation() const { return m_errorPos; }

    // Decodes entities and character references in `text`; false on a malformed reference.
    static bool DecodeEntities(const std::wstring& text, std::wstring& out);

private:
    bool Fail(const wchar_t* message, size_t pos);
    bool Parse(const std::wstring& xml);
    bool SkipMisc(const std::wstring& xml, size_t& pos);
    bool ParseElement(const std::wstring& xml, size_t& pos, TMarkupElement* parent,
                      std::unique_ptr<TMarkupElement>& out);

    std::unique_ptr<TMarkupElement> m_root;
    std::wstring m_error;
    int m_errorPos = -1;
};
