#pragma once

#include "CStringT.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The keys by which a list sorts its records, one per record index, each made once from the text of the record's
// cell in the sort column, in one of DListBase::CompareCellText's modes: 0 the text as _wcsicoll compares it in the
// runtime's C locale (each character as towlower makes it, up to the first zero), 1 a number with thousands
// separators, 2 one of the terminal's display values. A busy day's keys are not a hundred thousand allocations to make
// and to free: the numbers and the short texts are packed in the keys, the other texts lie side by side in one buffer.
class CellSortKeys {
public:
    std::size_t size() const { return m_keys.size(); }
    // No keys, for the mode given.
    void Reset(int mode, std::size_t expected);
    void Add(const CString& text);
    // Keys for the indices up to count, the new ones sorting as empty texts.
    void Resize(std::size_t count);
    // The key of the index made again from the text; false when it stayed as it was.
    bool Replace(std::size_t index, const CString& text);
    // Below 0 when the key of a sorts before that of b, 0 when neither sorts first.
    int Compare(std::size_t a, std::size_t b) const;
    // The indices in the order of their keys, equal keys by index: the same keys give the same order every time.
    std::vector<std::uint32_t> Sorted(bool ascending) const;

private:
    // A packed key compares with another packed one as high, then low: a number in an encoding that keeps its order,
    // or a text of up to kPackedChars characters that fold to ASCII, seven bits a character, the first highest. Any
    // other text lies in m_texts.
    static constexpr std::size_t kPackedChars = 18;
    struct Key {
        std::uint64_t high = 0;
        std::uint64_t low = 0;
        double number = 0.0;
        std::uint32_t at = 0;
        std::uint32_t length = 0;
        bool packed = false;
    };
    using Unpacked = wchar_t[kPackedChars];
    // Where the character at i lies in its half of a packed text.
    static unsigned ShiftOf(std::size_t i) { return 7 * (kPackedChars / 2 - 1 - i % (kPackedChars / 2)); }

    Key MakeKey(const CString& text);
    Key NumberKey(double number) const;
    Key TextKey(const CString& text);
    int Compare(const Key& a, const Key& b) const;
    // The key's folded text; a packed one is written out into the room given.
    std::wstring_view TextOf(const Key& key, Unpacked& room) const;

    int m_mode = 0;
    std::vector<Key> m_keys;
    std::vector<wchar_t> m_texts;
};
