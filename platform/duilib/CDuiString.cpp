#include "CDuiString.h"

#include <cstdarg>
#include <cwchar>
#include <cwctype>
#include <vector>

CDuiString::CDuiString(const wchar_t* text, int length) {
    Assign(text, length);
}

CDuiString::CDuiString(wchar_t ch) : m_s(1, ch) {}

wchar_t CDuiString::GetAt(int index) const {
    return (index >= 0 && index < GetLength()) ? m_s[index] : L'\0';
}

void CDuiString::SetAt(int index, wchar_t ch) {
    if (index >= 0 && index < GetLength()) {
        m_s[index] = ch;
    }
}

void CDuiString::Append(const wchar_t* text) {
    if (text != nullptr) {
        m_s += text;
    }
}

void CDuiString::Assign(const wchar_t* text, int length) {
    if (text == nullptr) {
        m_s.clear();
    } else if (length < 0) {
        m_s = text;
    } else {
        m_s.assign(text, wcsnlen(text, static_cast<size_t>(length)));
    }
}

CDuiString& CDuiString::operator=(const wchar_t* text) {
    Assign(text);
    return *this;
}

CDuiString& CDuiString::operator=(wchar_t ch) {
    m_s.assign(1, ch);
    return *this;
}

CDuiString& CDuiString::operator+=(const wchar_t* text) {
    Append(text);
    return *this;
}

CDuiString& CDuiString::operator+=(const CDuiString& text) {
    m_s += text.m_s;
    return *this;
}

CDuiString& CDuiString::operator+=(wchar_t ch) {
    m_s += ch;
    return *this;
}

CDuiString CDuiString::operator+(const wchar_t* text) const {
    CDuiString result(*this);
    result.Append(text);
    return result;
}

CDuiString CDuiString::operator+(const CDuiString& text) const {
    return CDuiString(m_s + text.m_s);
}

int CDuiString::Compare(const wchar_t* text) const {
    return wcscmp(m_s.c_str(), text != nullptr ? text : L"");
}

int CDuiString::CompareNoCase(const wchar_t* text) const {
    return _wcsicmp(m_s.c_str(), text != nullptr ? text : L"");
}

void CDuiString::MakeUpper() {
    for (auto& ch : m_s) {
        ch = static_cast<wchar_t>(towupper(ch));
    }
}

void CDuiString::MakeLower() {
    for (auto& ch : m_s) {
        ch = static_cast<wchar_t>(towlower(ch));
    }
}

CDuiString CDuiString::Left(int length) const {
    if (length < 0) {
        length = 0;
    }
    return CDuiString(m_s.substr(0, static_cast<size_t>(length)));
}

CDuiString CDuiString::Mid(int start, int length) const {
    if (start < 0) {
        start = 0;
    }
    if (start >= GetLength()) {
        return CDuiString();
    }
    return CDuiString(
        m_s.substr(static_cast<size_t>(start), length < 0 ? std::wstring::npos : static_cast<size_t>(length)));
}

CDuiString CDuiString::Right(int length) const {
    if (length <= 0) {
        return CDuiString();
    }
    if (length >= GetLength()) {
        return *this;
    }
    return CDuiString(m_s.substr(m_s.size() - static_cast<size_t>(length)));
}

int CDuiString::Find(wchar_t ch, int start) const {
    if (start < 0 || start > GetLength()) {
        return -1;
    }
    const size_t pos = m_s.find(ch, static_cast<size_t>(start));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CDuiString::Find(const wchar_t* text, int start) const {
    if (text == nullptr || start < 0 || start > GetLength()) {
        return -1;
    }
    const size_t pos = m_s.find(text, static_cast<size_t>(start));
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CDuiString::ReverseFind(wchar_t ch) const {
    const size_t pos = m_s.rfind(ch);
    return pos == std::wstring::npos ? -1 : static_cast<int>(pos);
}

int CDuiString::Replace(const wchar_t* from, const wchar_t* to) {
    if (from == nullptr || *from == L'\0') {
        return 0;
    }
    const std::wstring what(from);
    const std::wstring with(to != nullptr ? to : L"");
    int count = 0;
    size_t pos = 0;
    while ((pos = m_s.find(what, pos)) != std::wstring::npos) {
        m_s.replace(pos, what.size(), with);
        pos += with.size();
        ++count;
    }
    return count;
}

int __cdecl CDuiString::Format(const wchar_t* format, ...) {
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list args;
        va_start(args, format);
        // The C runtime's own formatter: "%s" takes a wide string here, as the UI code expects.
        const int n = _vsnwprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (n >= 0 && static_cast<size_t>(n) < buffer.size()) {
            m_s.assign(buffer.data(), static_cast<size_t>(n));
            return n;
        }
        if (buffer.size() > (1u << 20)) {
            m_s.clear();
            return -1;
        }
        buffer.resize(buffer.size() * 4);
    }
}
