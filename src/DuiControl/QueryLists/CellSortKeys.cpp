#include "CellSortKeys.h"

#include "TradeFormat.h"

#include <algorithm>
#include <bit>
#include <cmath>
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

int ComparePacked(std::uint64_t aHigh, std::uint64_t aLow, std::uint64_t bHigh, std::uint64_t bLow) {
    if (aHigh != bHigh) {
        return aHigh < bHigh ? -1 : 1;
    }
    return aLow < bLow ? -1 : bLow < aLow ? 1 : 0;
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

std::vector<std::uint32_t> CellSortKeys::Sorted(bool ascending) const {
    // The packed parts of the keys travel with the indices: a sort of a busy day's keys then reads no key of the day
    // but those that do not pack.
    struct Item {
        std::uint64_t high;
        std::uint64_t low;
        std::uint32_t index;
        bool packed;
    };
    std::vector<Item> items;
    items.reserve(m_keys.size());
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        const Key& key = m_keys[i];
        items.push_back({key.high, key.low, static_cast<std::uint32_t>(i), key.packed});
    }
    std::sort(items.begin(), items.end(), [this, ascending](const Item& x, const Item& y) {
        const int sign = x.packed && y.packed ? ComparePacked(x.high, x.low, y.high, y.low)
                                              : Compare(m_keys[x.index], m_keys[y.index]);
        return sign != 0 ? (ascending ? sign < 0 : sign > 0) : x.index < y.index;
    });
    std::vector<std::uint32_t> order;
    order.reserve(items.size());
    for (const Item& item : items) {
        order.push_back(item.index);
    }
    return order;
}

CellSortKeys::Key CellSortKeys::MakeKey(const CString& text) {
    switch (m_mode) {
    case 0:
        return TextKey(text);
    case 1: {
        // Only the thousands separators go: the sign stays, so that a loss sorts below a gain.
        CString number = text;
        number.Remove(L',');
        return NumberKey(_wtof(number));
    }
    case 2:
        return NumberKey(GetKXZSValueFromString(text));
    default:
        return {};
    }
}

CellSortKeys::Key CellSortKeys::NumberKey(double number) const {
    Key key;
    key.number = number;
    // The bits of a double in an order that unsigned numbers keep: the negative ones turned round below the
    // positive ones. Zero's two signs are one number; a NaN compares as a double does, equal to everything.
    if (!std::isnan(number)) {
        const auto bits = std::bit_cast<std::uint64_t>(number == 0.0 ? 0.0 : number);
        key.high = bits >> 63 != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
        key.packed = true;
    }
    return key;
}

CellSortKeys::Key CellSortKeys::TextKey(const CString& text) {
    Key key;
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
            half |= static_cast<std::uint64_t>(folded[i]) << ShiftOf(i);
        }
    } else {
        key.at = static_cast<std::uint32_t>(m_texts.size());
        m_texts.resize(m_texts.size() + length);
        std::transform(chars, chars + length, m_texts.begin() + key.at, FoldCase);
    }
    return key;
}

std::wstring_view CellSortKeys::TextOf(const Key& key, Unpacked& room) const {
    if (!key.packed) {
        return {m_texts.data() + key.at, key.length};
    }
    for (std::size_t i = 0; i < key.length; ++i) {
        const std::uint64_t half = i < kPackedChars / 2 ? key.high : key.low;
        room[i] = static_cast<wchar_t>(half >> ShiftOf(i) & 0x7f);
    }
    return {room, key.length};
}

int CellSortKeys::Compare(const Key& a, const Key& b) const {
    if (a.packed && b.packed) {
        return ComparePacked(a.high, a.low, b.high, b.low);
    }
    switch (m_mode) {
    case 0: {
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
