#include "CellSortKeys.h"

#include "TradeFormat.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <cwctype>

namespace {

// towlower as the runtime has it, without a call for the ASCII letters that codes, times and numbers are made of.
wchar_t FoldCase(wchar_t c) {
    if (c < 0x80) {
        return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
    }
    return static_cast<wchar_t>(std::towlower(c));
}

// The texts by their characters' values, a text before every longer one it begins; in line, as a sort makes a
// million of these.
int CompareTexts(std::wstring_view a, std::wstring_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) {
            return a[i] < b[i] ? -1 : 1;
        }
    }
    return a.size() < b.size() ? -1 : b.size() < a.size() ? 1 : 0;
}

} // namespace

void CellSortKeys::Reset(int mode, std::size_t expected) {
    m_mode = mode;
    m_keys.clear();
    m_keys.reserve(expected);
    m_texts.clear();
}

void CellSortKeys::Add(const CString& text) {
    m_keys.push_back(MakeKey(text));
}

void CellSortKeys::Resize(std::size_t count) {
    m_keys.resize(count);
}

bool CellSortKeys::Replace(std::size_t index, const CString& text) {
    const std::size_t texts = m_texts.size();
    const Key key = MakeKey(text);
    if (Compare(key, m_keys[index]) == 0) {
        m_texts.resize(texts);
        return false;
    }
    m_keys[index] = key;
    return true;
}

int CellSortKeys::Compare(std::size_t a, std::size_t b) const {
    return Compare(m_keys[a], m_keys[b]);
}

CellSortKeys::Key CellSortKeys::MakeKey(const CString& text) {
    Key key;
    if (m_mode == 1) {
        // Only the thousands separators go: the sign stays, so that a loss sorts below a gain.
        CString number = text;
        number.Remove(L',');
        key.number = _wtof(number);
    } else if (m_mode == 2) {
        key.number = GetKXZSValueFromString(text);
    } else if (m_mode == 0) {
        const wchar_t* chars = text.GetString();
        const std::size_t length = static_cast<std::size_t>(std::find(chars, chars + text.GetLength(), L'\0') - chars);
        key.length = static_cast<std::uint32_t>(length);
        wchar_t folded[kPackedChars];
        if (length <= kPackedChars) {
            std::transform(chars, chars + length, folded, FoldCase);
            key.packed = std::all_of(folded, folded + length, [](wchar_t c) { return c < 0x80; });
        }
        if (key.packed) {
            for (std::size_t i = 0; i < length; ++i) {
                std::uint64_t& half = i < kPackedChars / 2 ? key.high : key.low;
                half |= static_cast<std::uint64_t>(folded[i]) << (7 * (kPackedChars / 2 - 1 - i % (kPackedChars / 2)));
            }
        } else {
            key.at = static_cast<std::uint32_t>(m_texts.size());
            m_texts.resize(m_texts.size() + length);
            std::transform(chars, chars + length, m_texts.begin() + key.at, FoldCase);
        }
    }
    return key;
}

std::wstring_view CellSortKeys::TextOf(const Key& key, Unpacked& room) const {
    if (!key.packed) {
        return {m_texts.data() + key.at, key.length};
    }
    for (std::size_t i = 0; i < key.length; ++i) {
        const std::uint64_t half = i < kPackedChars / 2 ? key.high : key.low;
        room[i] = static_cast<wchar_t>(half >> (7 * (kPackedChars / 2 - 1 - i % (kPackedChars / 2))) & 0x7f);
    }
    return {room, key.length};
}

int CellSortKeys::Compare(const Key& a, const Key& b) const {
    switch (m_mode) {
    case 0: {
        if (a.packed && b.packed) {
            return a.high != b.high ? (a.high < b.high ? -1 : 1) : a.low != b.low ? (a.low < b.low ? -1 : 1) : 0;
        }
        Unpacked first;
        Unpacked second;
        return CompareTexts(TextOf(a, first), TextOf(b, second));
    }
    case 1:
    case 2:
        return a.number < b.number ? -1 : b.number < a.number ? 1 : 0;
    default:
        return 0;
    }
}
