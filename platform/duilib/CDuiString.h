#pragma once

#include <windows.h>

#include <string>

// The UI library's own UTF-16 string, a thin value type over std::wstring.
class CDuiString {
public:
    CDuiString() = default;
    CDuiString(const wchar_t* text, int length = -1);
    CDuiString(wchar_t ch);
    CDuiString(const std::wstring& text) : m_s(text) {}

    void Empty() { m_s.clear(); }
    int GetLength() const { return static_cast<int>(m_s.size()); }
    bool IsEmpty() const { return m_s.empty(); }
    wchar_t GetAt(int index) const;
    void SetAt(int index, wchar_t ch);
    void Append(const wchar_t* text);
    void Assign(const wchar_t* text, int length = -1);
    const wchar_t* GetData() const { return m_s.c_str(); }
    const std::wstring& str() const { return m_s; }

    operator const wchar_t*() const { return m_s.c_str(); }
    wchar_t operator[](int index) const { return GetAt(index); }

    CDuiString& operator=(const wchar_t* text);
    CDuiString& operator=(wchar_t ch);
    CDuiString& operator+=(const wchar_t* text);
    CDuiString& operator+=(const CDuiString& text);
    CDuiString& operator+=(wchar_t ch);
    CDuiString operator+(const wchar_t* text) const;
    CDuiString operator+(const CDuiString& text) const;

    bool operator==(const wchar_t* text) const { return Compare(text) == 0; }
    bool operator!=(const wchar_t* text) const { return Compare(text) != 0; }
    bool operator<(const wchar_t* text) const { return Compare(text) < 0; }
    bool operator==(const CDuiString& text) const { return m_s == text.m_s; }
    bool operator!=(const CDuiString& text) const { return m_s != text.m_s; }
    bool operator<(const CDuiString& text) const { return m_s < text.m_s; }

    int Compare(const wchar_t* text) const;
    int CompareNoCase(const wchar_t* text) const;

    void MakeUpper();
    void MakeLower();
    CDuiString Left(int length) const;
    CDuiString Mid(int start, int length = -1) const;
    CDuiString Right(int length) const;

    int Find(wchar_t ch, int start = 0) const;
    int Find(const wchar_t* text, int start = 0) const;
    int ReverseFind(wchar_t ch) const;
    int Replace(const wchar_t* from, const wchar_t* to);

    int __cdecl Format(const wchar_t* format, ...);

private:
    std::wstring m_s;
};
