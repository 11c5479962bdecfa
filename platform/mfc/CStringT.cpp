/*
 * Implements a growable string kept in one heap block: a header with length and capacity, then the
 * characters, with m_data pointing just past the header. A null m_data stands for an empty string
 * that has no block yet. Assign and Append get room from Reserve and finish in SetLength, which
 * stores the length and the terminating zero. Searching, trimming and replacing walk the text with
 * ForEachChar, so double-byte characters in narrow text stay whole. Lengths and positions count
 * code units, not characters.
 */
#include "CStringT.h"

#include <windows.h>

#include <algorithm>
#include <functional>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

// Number of code units of the character that starts at p: 2 for a code page 936 double-byte character (a lead
// byte 0x81-0xFE followed by a trail byte 0x40-0xFE other than 0x7F), else 1. A lead byte without a trail byte
// stands alone.
template <typename Ch> int UnitsAt(const Ch* p, const Ch* end) noexcept {
    if constexpr (sizeof(Ch) == 1) {
        // Plain char may be signed, and then a byte such as 0x81 would be negative and fail the
        // range test.
        const auto lead = static_cast<unsigned char>(p[0]);
        if (lead >= 0x81 && lead <= 0xFE && end - p >= 2) {
            const auto trail = static_cast<unsigned char>(p[1]);
            if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
                return 2;
            }
        }
    }
    // Wide text advances one wchar_t at a time, so a surrogate pair is visited as two characters.
    return 1;
}

// Calls fn(position, units) for every whole character of text, in order; stops early when fn returns true.
template <typename Ch, typename Fn> void ForEachChar(std::basic_string_view<Ch> text, Fn fn) {
    const Ch* begin = text.data();
    const Ch* end = begin + text.size();
    for (const Ch* p = begin; p < end;) {
        // The width is read before fn runs, so fn may overwrite the current character without
        // upsetting the step to the next one.
        const int units = UnitsAt(p, end);
        if (fn(static_cast<int>(p - begin), units)) {
            return;
        }
        p += units;
    }
}

template <typename Ch> bool IsSpaceChar(std::basic_string_view<Ch> ch) {
    // A double-byte character is not counted as a space, so the plain Trim methods stop at it.
    if (ch.size() != 1) {
        return false;
    }
    if constexpr (sizeof(Ch) == 1) {
        return std::string_view(" \t\n\v\f\r").find(ch[0]) != std::string_view::npos;
    } else {
        WORD type = 0;
        return GetStringTypeW(CT_CTYPE1, &ch[0], 1, &type) && (type & C1_SPACE);
    }
}

template <typename Ch> bool SetContains(std::basic_string_view<Ch> set, std::basic_string_view<Ch> ch) {
    bool found = false;
    ForEachChar(set, [&](int pos, int units) {
        // Comparing whole characters keeps a single-byte ch from matching the trail byte of a
        // double-byte character in the set.
        found = set.substr(pos, units) == ch;
        return found;
    });
    return found;
}

template <typename Ch> Ch AsciiUpper(Ch c) noexcept {
    return c >= 'a' && c <= 'z' ? static_cast<Ch>(c - 'a' + 'A') : c;
}
template <typename Ch> Ch AsciiLower(Ch c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<Ch>(c - 'A' + 'a') : c;
}

int Sign(int value) noexcept {
    return (value > 0) - (value < 0);
}

// The Microsoft CRT's own formatting (msvcrt), not mingw's C99 one: wide "%s" means a wide string, as callers
// written for Windows expect.
int FormattedLength(const char* format, va_list args) {
    // The count leaves out the terminating zero, and a failure gives a negative value.
    return _vscprintf(format, args);
}
int FormattedLength(const wchar_t* format, va_list args) {
    return _vscwprintf(format, args);
}
int FormatInto(char* buffer, size_t count, const char* format, va_list args) {
    return _vsnprintf(buffer, count, format, args);
}
int FormatInto(wchar_t* buffer, size_t count, const wchar_t* format, va_list args) {
    return _vsnwprintf(buffer, count, format, args);
}

int ToLength(size_t size) {
    // The limit is 536870911 characters. Reserve relies on it: doubling a capacity within the
    // limit gives at most 1073741822, which still fits in an int.
    if (size > static_cast<size_t>(INT_MAX / 4)) {
        throw std::length_error("CString too long");
    }
    return static_cast<int>(size);
}

} // namespace

template <typename Ch> CStringT<Ch>::CStringT(const CStringT& other) {
    Assign(other.View());
}

// The source is left with a null m_data, which is a valid empty string, so its destructor frees
// nothing.
template <typename Ch> CStringT<Ch>::CStringT(CStringT&& other) noexcept : m_data(other.m_data) {
    other.m_data = nullptr;
}

template <typename Ch> CStringT<Ch>::CStringT(PCXSTR psz) {
    Assign(ViewOf(psz));
}

template <typename Ch> CStringT<Ch>::CStringT(PCXSTR pch, int nLength) {
    // A null pointer or a length of zero or less gives an empty string. Zeros inside the given
    // range are kept as characters.
    if (pch && nLength > 0) {
        Assign({pch, static_cast<size_t>(nLength)});
    }
}

template <typename Ch> CStringT<Ch>::CStringT(Ch ch, int nRepeat) {
    if (nRepeat > 0) {
        Reserve(nRepeat);
        std::fill_n(m_data, nRepeat, ch);
        SetLength(nRepeat);
    }
}

template <typename Ch> CStringT<Ch>::CStringT(const std::basic_string<Ch>& str) {
    Assign(str);
}

template <typename Ch> CStringT<Ch>::~CStringT() {
    // The block starts at the header, so Head() must be freed, not m_data.
    if (m_data) {
        ::operator delete(Head());
    }
}

template <typename Ch> CStringT<Ch>& CStringT<Ch>::operator=(const CStringT& other) {
    if (this != &other) {
        Assign(other.View());
    }
    return *this;
}

template <typename Ch> CStringT<Ch>& CStringT<Ch>::operator=(CStringT&& other) noexcept {
    // The swap hands the old buffer to other, which frees it later; moving a string onto itself
    // changes nothing.
    std::swap(m_data, other.m_data);
    return *this;
}

template <typename Ch> CStringT<Ch>& CStringT<Ch>::operator=(PCXSTR psz) {
    Assign(ViewOf(psz));
    return *this;
}

template <typename Ch> CStringT<Ch>& CStringT<Ch>::operator=(Ch ch) {
    Assign({&ch, 1});
    return *this;
}

template <typename Ch> CStringT<Ch>& CStringT<Ch>::operator=(const std::basic_string<Ch>& str) {
    Assign(str);
    return *this;
}

template <typename Ch> CStringT<Ch>& CStringT<Ch>::operator+=(const CStringT& other) {
    Append(other.View());
    return *this;
}

template <typename Ch> CStringT<Ch>& CStringT<Ch>::operator+=(PCXSTR psz) {
    Append(ViewOf(psz));
    return *this;
}

template <typename Ch> CStringT<Ch>& CStringT<Ch>::operator+=(Ch ch) {
    Append({&ch, 1});
    return *this;
}

template <typename Ch> void CStringT<Ch>::Empty() noexcept {
    // Only the length is reset, so the buffer stays for reuse. Without a buffer there is no header
    // to write to.
    if (m_data) {
        SetLength(0);
    }
}

template <typename Ch> Ch CStringT<Ch>::GetAt(int nIndex) const noexcept {
    return nIndex >= 0 && nIndex < GetLength() ? m_data[nIndex] : Ch();
}

template <typename Ch> void CStringT<Ch>::SetAt(int nIndex, Ch ch) noexcept {
    if (nIndex >= 0 && nIndex < GetLength()) {
        m_data[nIndex] = ch;
    }
}

template <typename Ch> Ch* CStringT<Ch>::GetBuffer(int nMinBufferLength) {
    // The current text is kept, and a string without a buffer gets one even for a request of 0, so
    // the pointer is not null. After writing through it the caller must call ReleaseBuffer,
    // because the stored length does not follow direct writes.
    Reserve(std::max(nMinBufferLength, GetLength()));
    return m_data;
}

template <typename Ch> Ch* CStringT<Ch>::GetBufferSetLength(int nLength) {
    nLength = std::max(nLength, 0);
    Reserve(nLength);
    // The length is set at once, but characters past the old text are not initialized and the
    // caller has to fill them.
    SetLength(nLength);
    return m_data;
}

template <typename Ch> void CStringT<Ch>::ReleaseBuffer(int nNewLength) noexcept {
    if (!m_data) {
        return;
    }
    const int capacity = Head()->capacity;
    // A negative length means the text ends at its first zero. After GetBuffer(20) and writing
    // "abc" with its zero, the length becomes 3; if no zero is found the whole capacity counts as
    // text.
    if (nNewLength < 0) {
        nNewLength = static_cast<int>(std::find(m_data, m_data + capacity, Ch()) - m_data);
    }
    SetLength(std::min(nNewLength, capacity));
}

template <typename Ch> void CStringT<Ch>::Format(PCXSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

template <typename Ch> void CStringT<Ch>::AppendFormat(PCXSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

template <typename Ch> void CStringT<Ch>::FormatV(PCXSTR pszFormat, va_list args) {
    // Format into a fresh string: the arguments may point into this one.
    CStringT result;
    // A null format or a formatting failure leaves result empty, so Format then clears the string,
    // whereas AppendFormat leaves it as it was.
    result.AppendFormatV(pszFormat, args);
    *this = std::move(result);
}

template <typename Ch> void CStringT<Ch>::AppendFormatV(PCXSTR pszFormat, va_list args) {
    if (!pszFormat) {
        return;
    }
    // Measuring consumes an argument list, so it works on a copy and args remains usable for the
    // real formatting.
    va_list counting;
    va_copy(counting, args);
    const int added = FormattedLength(pszFormat, counting);
    va_end(counting);
    if (added <= 0) {
        return;
    }
    // The text is built in a separate piece because the arguments may point into this string,
    // whose buffer Append may replace.
    CStringT piece;
    piece.Reserve(added);
    // The extra unit is for the terminating zero; Reserve(added) allocates room for it beyond the
    // capacity.
    if (FormatInto(piece.m_data, static_cast<size_t>(added) + 1, pszFormat, args) < 0) {
        return;
    }
    piece.SetLength(added);
    Append(piece.View());
}

template <typename Ch> int CStringT<Ch>::Compare(PCXSTR psz) const noexcept {
    // A null psz compares as an empty string.
    const auto order = View() <=> ViewOf(psz);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

template <typename Ch> int CStringT<Ch>::CompareNoCase(PCXSTR psz) const noexcept {
    const auto other = ViewOf(psz);
    if constexpr (sizeof(Ch) == 1) {
        // Fold only single-byte letters: a trail byte in 'A'..'Z' belongs to a Chinese character.
        const auto mine = View();
        size_t i = 0;
        size_t j = 0;
        while (i < mine.size() && j < other.size()) {
            const int a = UnitsAt(mine.data() + i, mine.data() + mine.size());
            const int b = UnitsAt(other.data() + j, other.data() + other.size());
            for (int k = 0; k < std::min(a, b); ++k) {
                // Bytes compare as unsigned values, so a double-byte character sorts after ASCII
                // letters. Single letters are folded to lower case first, which makes 'B' and 'b'
                // equal.
                const auto ca = static_cast<unsigned char>(a == 1 ? AsciiLower(mine[i]) : mine[i + k]);
                const auto cb = static_cast<unsigned char>(b == 1 ? AsciiLower(other[j]) : other[j + k]);
                if (ca != cb) {
                    return ca < cb ? -1 : 1;
                }
            }
            // All shared bytes match but the widths differ: a lone lead byte sorts before the full
            // character that starts with it.
            if (a != b) {
                return a < b ? -1 : 1;
            }
            i += a;
            j += b;
        }
        // One side has run out, so the side with units left is greater: "ab" against "ABC" gives 0
        // - 1, hence -1.
        return Sign(static_cast<int>(mine.size() - i) - static_cast<int>(other.size() - j));
    } else {
        const int result =
            CompareStringOrdinal(GetString(), GetLength(), other.data(), static_cast<int>(other.size()), TRUE);
        // CompareStringOrdinal returns 1, 2 or 3, and subtracting CSTR_EQUAL, which is 2, gives
        // -1, 0 or 1. A return of 0 means the call failed, and the case-sensitive order is used
        // instead.
        return result == 0 ? Compare(psz) : result - CSTR_EQUAL;
    }
}

template <typename Ch> CStringT<Ch> CStringT<Ch>::Mid(int iFirst) const {
    return Mid(iFirst, GetLength());
}

template <typename Ch> CStringT<Ch> CStringT<Ch>::Mid(int iFirst, int nCount) const {
    const int length = GetLength();
    // Out-of-range arguments are clamped, not rejected: on a string of length 5, Mid(3, 9) yields
    // the 2 units from position 3. In narrow text the caller must pass character boundaries, since
    // the cut is made by code unit.
    iFirst = std::clamp(iFirst, 0, length);
    nCount = std::clamp(nCount, 0, length - iFirst);
    return CStringT(GetString() + iFirst, nCount);
}

template <typename Ch> CStringT<Ch> CStringT<Ch>::Left(int nCount) const {
    return Mid(0, nCount);
}

template <typename Ch> CStringT<Ch> CStringT<Ch>::Right(int nCount) const {
    nCount = std::clamp(nCount, 0, GetLength());
    return Mid(GetLength() - nCount, nCount);
}

template <typename Ch> int CStringT<Ch>::Find(Ch ch, int iStart) const noexcept {
    int found = -1;
    // The walk starts at the beginning even when iStart is larger, since only that shows where
    // characters begin. In the bytes 0x81 0x41 0x41, searching for 'A' gives 2, because the first
    // 0x41 is a trail byte.
    ForEachChar(View(), [&](int pos, int units) {
        if (pos >= iStart && units == 1 && m_data[pos] == ch) {
            found = pos;
        }
        return found >= 0;
    });
    return found;
}

template <typename Ch> int CStringT<Ch>::Find(PCXSTR pszSub, int iStart) const noexcept {
    iStart = std::max(iStart, 0);
    // A start equal to the length is allowed, so an empty pszSub is found there; any other pszSub
    // gives -1.
    if (iStart > GetLength()) {
        return -1;
    }
    const auto sub = ViewOf(pszSub);
    if (sub.empty()) {
        return iStart;
    }
    const auto text = View();
    int found = -1;
    ForEachChar(text, [&](int pos, int) {
        if (pos >= iStart && text.substr(pos, sub.size()) == sub) {
            found = pos;
        }
        return found >= 0;
    });
    return found;
}

template <typename Ch> int CStringT<Ch>::ReverseFind(Ch ch) const noexcept {
    int found = -1;
    // The scan runs forward to the end and keeps the last hit, because character boundaries cannot
    // be told reliably from the back.
    ForEachChar(View(), [&](int pos, int units) {
        if (units == 1 && m_data[pos] == ch) {
            found = pos;
        }
        return false;
    });
    return found;
}

template <typename Ch> int CStringT<Ch>::Replace(Ch chOld, Ch chNew) noexcept {
    int count = 0;
    ForEachChar(View(), [&](int pos, int units) {
        if (units == 1 && m_data[pos] == chOld) {
            m_data[pos] = chNew;
            ++count;
        }
        return false;
    });
    return count;
}

template <typename Ch> int CStringT<Ch>::Replace(PCXSTR pszOld, PCXSTR pszNew) {
    const auto from = ViewOf(pszOld);
    if (from.empty()) {
        return 0;
    }
    const auto to = ViewOf(pszNew);
    const auto text = View();
    std::basic_string<Ch> result;
    int count = 0;
    int skipUntil = 0;
    ForEachChar(text, [&](int pos, int units) {
        // Characters covered by the last match are passed over, so matches do not overlap.
        // Replacing "aa" with "b" in "aaa" matches at 0, skips position 1, copies the last 'a' and
        // gives "ba" with a count of 1.
        if (pos < skipUntil) {
            return false;
        }
        if (text.substr(pos, from.size()) == from) {
            result += to;
            skipUntil = pos + static_cast<int>(from.size());
            ++count;
        } else {
            result += text.substr(pos, units);
        }
        return false;
    });
    if (count > 0) {
        // The string changes only now, so pszOld and pszNew may point into it while the result is
        // being built.
        Assign(result);
    }
    return count;
}

template <typename Ch> int CStringT<Ch>::Remove(Ch ch) noexcept {
    int kept = 0;
    int count = 0;
    ForEachChar(View(), [&](int pos, int units) {
        if (units == 1 && m_data[pos] == ch) {
            ++count;
        } else {
            // Kept characters slide down in place. kept never passes pos, so nothing still to be
            // read is overwritten: removing 'a' from "abcab" leaves "bcb" with kept at 3.
            std::copy_n(m_data + pos, units, m_data + kept);
            kept += units;
        }
        return false;
    });
    if (count > 0) {
        SetLength(kept);
    }
    return count;
}

template <typename Ch> int CStringT<Ch>::Insert(int iIndex, Ch ch) {
    // A zero ch makes this an empty string, so nothing is inserted.
    const Ch text[2] = {ch, Ch()};
    return Insert(iIndex, text);
}

template <typename Ch> int CStringT<Ch>::Insert(int iIndex, PCXSTR psz) {
    const auto text = View();
    const auto at = static_cast<size_t>(std::clamp(iIndex, 0, GetLength()));
    // The result is built apart from this buffer, so psz may point into it. The index is clamped,
    // so a too large one appends.
    std::basic_string<Ch> result(text.substr(0, at));
    result += ViewOf(psz);
    result += text.substr(at);
    Assign(result);
    return GetLength();
}

template <typename Ch> int CStringT<Ch>::Delete(int iIndex, int nCount) noexcept {
    const int length = GetLength();
    iIndex = std::max(iIndex, 0);
    if (nCount <= 0 || iIndex >= length) {
        return length;
    }
    // Deleting past the end stops at the end: on "abcdef", Delete(2, 10) removes 4 units and
    // returns 2.
    nCount = std::min(nCount, length - iIndex);
    std::copy(m_data + iIndex + nCount, m_data + length, m_data + iIndex);
    SetLength(length - nCount);
    return GetLength();
}

template <typename Ch> template <typename Pred> CStringT<Ch>& CStringT<Ch>::TrimLeftIf(Pred isTrimmed) {
    const auto text = View();
    // Starting at the full length makes a string of nothing but trimmed characters end up empty,
    // as the walk then never sets first.
    int first = static_cast<int>(text.size());
    ForEachChar(text, [&](int pos, int units) {
        if (!isTrimmed(text.substr(pos, units))) {
            first = pos;
            return true;
        }
        return false;
    });
    return first > 0 ? *this = Mid(first) : *this;
}

template <typename Ch> template <typename Pred> CStringT<Ch>& CStringT<Ch>::TrimRightIf(Pred isTrimmed) {
    const auto text = View();
    int end = 0;
    ForEachChar(text, [&](int pos, int units) {
        if (!isTrimmed(text.substr(pos, units))) {
            // end follows the last character to keep, so inner matches survive: trimming spaces
            // from "a b  " leaves end at 3.
            end = pos + units;
        }
        return false;
    });
    if (end < GetLength()) {
        SetLength(end);
    }
    return *this;
}

template <typename Ch> CStringT<Ch>& CStringT<Ch>::Trim() {
    // Trimming the right end first leaves less text for TrimLeft to copy.
    return TrimRight().TrimLeft();
}
template <typename Ch> CStringT<Ch>& CStringT<Ch>::Trim(Ch chTarget) {
    return TrimRight(chTarget).TrimLeft(chTarget);
}
template <typename Ch> CStringT<Ch>& CStringT<Ch>::Trim(PCXSTR pszTargets) {
    return TrimRight(pszTargets).TrimLeft(pszTargets);
}

template <typename Ch> CStringT<Ch>& CStringT<Ch>::TrimLeft() {
    return TrimLeftIf(IsSpaceChar<Ch>);
}
template <typename Ch> CStringT<Ch>& CStringT<Ch>::TrimLeft(Ch chTarget) {
    return TrimLeftIf([chTarget](std::basic_string_view<Ch> ch) { return ch.size() == 1 && ch[0] == chTarget; });
}
template <typename Ch> CStringT<Ch>& CStringT<Ch>::TrimLeft(PCXSTR pszTargets) {
    const auto set = ViewOf(pszTargets);
    return TrimLeftIf([set](std::basic_string_view<Ch> ch) { return SetContains(set, ch); });
}

template <typename Ch> CStringT<Ch>& CStringT<Ch>::TrimRight() {
    return TrimRightIf(IsSpaceChar<Ch>);
}
template <typename Ch> CStringT<Ch>& CStringT<Ch>::TrimRight(Ch chTarget) {
    return TrimRightIf([chTarget](std::basic_string_view<Ch> ch) { return ch.size() == 1 && ch[0] == chTarget; });
}
template <typename Ch> CStringT<Ch>& CStringT<Ch>::TrimRight(PCXSTR pszTargets) {
    const auto set = ViewOf(pszTargets);
    return TrimRightIf([set](std::basic_string_view<Ch> ch) { return SetContains(set, ch); });
}

template <typename Ch> CStringT<Ch>& CStringT<Ch>::MakeUpper() noexcept {
    if constexpr (sizeof(Ch) == 1) {
        ForEachChar(View(), [&](int pos, int units) {
            // Only ASCII letters are mapped. A trail byte can have the value of a letter, and
            // changing it would turn the character into another one.
            if (units == 1) {
                m_data[pos] = AsciiUpper(m_data[pos]);
            }
            return false;
        });
    } else if (m_data) {
        CharUpperBuffW(m_data, static_cast<DWORD>(GetLength()));
    }
    return *this;
}

template <typename Ch> CStringT<Ch>& CStringT<Ch>::MakeLower() noexcept {
    if constexpr (sizeof(Ch) == 1) {
        ForEachChar(View(), [&](int pos, int units) {
            if (units == 1) {
                m_data[pos] = AsciiLower(m_data[pos]);
            }
            return false;
        });
    } else if (m_data) {
        CharLowerBuffW(m_data, static_cast<DWORD>(GetLength()));
    }
    return *this;
}

template <typename Ch> std::basic_string_view<Ch> CStringT<Ch>::ViewOf(PCXSTR psz) noexcept {
    // Null is read as an empty string, which is what lets the PCXSTR parameters be null.
    return std::basic_string_view<Ch>(psz ? psz : kEmpty);
}

template <typename Ch> CStringT<Ch> CStringT<Ch>::Concat(std::basic_string_view<Ch> a, std::basic_string_view<Ch> b) {
    CStringT result;
    // The combined size is checked before any allocation, and two empty parts give a string
    // without a buffer.
    const int length = ToLength(a.size() + b.size());
    if (length > 0) {
        result.Reserve(length);
        std::copy(b.begin(), b.end(), std::copy(a.begin(), a.end(), result.m_data));
        result.SetLength(length);
    }
    return result;
}

template <typename Ch> void CStringT<Ch>::Assign(std::basic_string_view<Ch> text) {
    const int length = ToLength(text.size());
    if (length == 0) {
        Empty();
        return;
    }
    if (m_data && Head()->capacity >= length) {
        // The text may lie inside our own buffer.
        std::char_traits<Ch>::move(m_data, text.data(), text.size());
        SetLength(length);
        return;
    }
    // Filling a new string and swapping leaves this one unchanged if the allocation throws; fresh
    // then frees the old buffer.
    CStringT fresh;
    fresh.Reserve(length);
    std::copy(text.begin(), text.end(), fresh.m_data);
    fresh.SetLength(length);
    std::swap(m_data, fresh.m_data);
}

template <typename Ch> void CStringT<Ch>::Append(std::basic_string_view<Ch> text) {
    if (text.empty()) {
        return;
    }
    const int length = GetLength();
    const int added = ToLength(text.size());
    // Checks the combined length too, so the int sum passed to Reserve cannot overflow.
    ToLength(static_cast<size_t>(length) + text.size());
    // The text may lie inside our own buffer, which Reserve may move.
    const bool inside =
        m_data && !std::less<const Ch*>{}(text.data(), m_data) && std::less<const Ch*>{}(text.data(), m_data + length);
    // The offset survives a move of the buffer where the pointer would not. Appending a string of
    // 10 characters to itself with capacity 15 reallocates, and the source is then found again at
    // m_data + 0.
    const ptrdiff_t offset = inside ? text.data() - m_data : 0;
    Reserve(length + added);
    const Ch* source = inside ? m_data + offset : text.data();
    std::copy_n(source, added, m_data + length);
    SetLength(length + added);
}

template <typename Ch> void CStringT<Ch>::Reserve(int nCapacity) {
    // Capacity only grows; a smaller request keeps the present buffer.
    if (m_data && Head()->capacity >= nCapacity) {
        return;
    }
    const int length = GetLength();
    int capacity = std::max(nCapacity, 15);
    if (m_data) {
        // Grow geometrically so that repeated appends stay linear.
        capacity = std::max(capacity, std::min(Head()->capacity * 2, INT_MAX / 4));
    }
    ToLength(static_cast<size_t>(capacity));
    auto* head =
        static_cast<Header*>(::operator new(sizeof(Header) + (static_cast<size_t>(capacity) + 1) * sizeof(Ch)));
    head->capacity = capacity;
    Ch* data = reinterpret_cast<Ch*>(head + 1);
    if (m_data) {
        std::copy_n(m_data, length, data);
        ::operator delete(Head());
    }
    m_data = data;
    // Fills in the new header's length and restores the terminator, which copy_n did not carry
    // over.
    SetLength(length);
}

template <typename Ch> void CStringT<Ch>::SetLength(int nLength) noexcept {
    // Needs an existing buffer and a length from 0 to the capacity, as it neither allocates nor
    // checks. At full capacity the zero goes into the extra unit that Reserve provides.
    Head()->length = nLength;
    m_data[nLength] = Ch();
}

// The member templates are defined in this source file and the header declares these two
// instantiations extern, so another character type would need its own line here.
template class CStringT<char>;
template class CStringT<wchar_t>;
