#pragma once

#include "CStringT.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// The keys by which a list sorts its records, one per record index, each made once from the text of the record's
// cell in the sort column, in one of DListBase::CompareCellText's modes: 0 the text as _wcsicoll compares it in the
// runtime's C locale (each character as towlower makes it, up to the first zero), 1 a number with thousands
// separators, 2 one of the terminal's display values. The texts lie side by side in one buffer: a busy day's keys are
// not a hundred thousand allocations to make and to free.
class CellSortKeys {
public:
    explicit CellSortKeys(int mode = 0) : m_mode(mode) {}

    int Mode() const { return m_mode; }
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

private:
    // A text of up to kPackedChars characters that fold to ASCII is held as two numbers, seven bits a character, the
    // first character highest: two such texts compare as the numbers do. Any other text lies in m_texts.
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

    Key MakeKey(const CString& text);
    int Compare(const Key& a, const Key& b) const;
    // The key's folded text; a packed one is written out into the room given.
    std::wstring_view TextOf(const Key& key, Unpacked& room) const;

    int m_mode;
    std::vector<Key> m_keys;
    std::vector<wchar_t> m_texts;
};
