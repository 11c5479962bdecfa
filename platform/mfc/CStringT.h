#pragma once

#include <compare>
#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// MFC-style string. The object is a single pointer, as in MFC, so records that hold CString fields keep the
// layout the other modules expect. Copies are deep: no shared buffers, so strings may cross threads freely.
// A narrow string holds code page 936 text: the character-wise operations (Find, Replace, Remove, Trim, case
// mapping) step over a double-byte character as a whole and never match or change half of one.
// Format follows the Microsoft CRT: in a wide format "%s" takes a wide string and "%S" a narrow one; 64-bit
// integers take "%lld" or "%I64d". Pass a string argument as GetString(), not as the object.
template <typename Ch> class CStringT {
public:
    using XCHAR = Ch;
    using PXSTR = Ch*;
    using PCXSTR = const Ch*;

    CStringT() noexcept = default;
    CStringT(const CStringT& other);
    CStringT(CStringT&& other) noexcept;
    CStringT(PCXSTR psz);
    CStringT(PCXSTR pch, int nLength);
    explicit CStringT(Ch ch, int nRepeat = 1);
    CStringT(const std::basic_string<Ch>& str);
    ~CStringT();

    CStringT& operator=(const CStringT& other);
    CStringT& operator=(CStringT&& other) noexcept;
    CStringT& operator=(PCXSTR psz);
    CStringT& operator=(Ch ch);
    CStringT& operator=(const std::basic_string<Ch>& str);

    CStringT& operator+=(const CStringT& other);
    CStringT& operator+=(PCXSTR psz);
    CStringT& operator+=(Ch ch);

    int GetLength() const noexcept { return m_data ? Head()->length : 0; }
    bool IsEmpty() const noexcept { return GetLength() == 0; }
    void Empty() noexcept;
    PCXSTR GetString() const noexcept { return m_data ? m_data : kEmpty; }
    operator PCXSTR() const noexcept { return GetString(); }

    // Out-of-range positions read as 0 and are not written.
    Ch GetAt(int nIndex) const noexcept;
    void SetAt(int nIndex, Ch ch) noexcept;
    Ch operator[](int nIndex) const noexcept { return GetAt(nIndex); }

    PXSTR GetBuffer() { return GetBuffer(0); }
    PXSTR GetBuffer(int nMinBufferLength);
    PXSTR GetBufferSetLength(int nLength);
    void ReleaseBuffer(int nNewLength = -1) noexcept;

    void Format(PCXSTR pszFormat, ...);
    void AppendFormat(PCXSTR pszFormat, ...);
    void FormatV(PCXSTR pszFormat, va_list args);
    void AppendFormatV(PCXSTR pszFormat, va_list args);

    int Compare(PCXSTR psz) const noexcept;
    int CompareNoCase(PCXSTR psz) const noexcept;

    CStringT Mid(int iFirst) const;
    CStringT Mid(int iFirst, int nCount) const;
    CStringT Left(int nCount) const;
    CStringT Right(int nCount) const;

    int Find(Ch ch, int iStart = 0) const noexcept;
    int Find(PCXSTR pszSub, int iStart = 0) const noexcept;
    int ReverseFind(Ch ch) const noexcept;

    int Replace(Ch chOld, Ch chNew) noexcept;
    int Replace(PCXSTR pszOld, PCXSTR pszNew);
    int Remove(Ch ch) noexcept;
    int Insert(int iIndex, Ch ch);
    int Insert(int iIndex, PCXSTR psz);
    int Delete(int iIndex, int nCount = 1) noexcept;

    CStringT& Trim();
    CStringT& Trim(Ch chTarget);
    CStringT& Trim(PCXSTR pszTargets);
    CStringT& TrimLeft();
    CStringT& TrimLeft(Ch chTarget);
    CStringT& TrimLeft(PCXSTR pszTargets);
    CStringT& TrimRight();
    CStringT& TrimRight(Ch chTarget);
    CStringT& TrimRight(PCXSTR pszTargets);

    CStringT& MakeUpper() noexcept;
    CStringT& MakeLower() noexcept;

    std::basic_string_view<Ch> View() const noexcept { return {GetString(), static_cast<size_t>(GetLength())}; }

    friend CStringT operator+(const CStringT& a, const CStringT& b) { return Concat(a.View(), b.View()); }
    friend CStringT operator+(const CStringT& a, PCXSTR b) { return Concat(a.View(), ViewOf(b)); }
    friend CStringT operator+(PCXSTR a, const CStringT& b) { return Concat(ViewOf(a), b.View()); }
    friend CStringT operator+(const CStringT& a, Ch b) { return Concat(a.View(), {&b, 1}); }
    friend CStringT operator+(Ch a, const CStringT& b) { return Concat({&a, 1}, b.View()); }

    friend bool operator==(const CStringT& a, const CStringT& b) noexcept { return a.View() == b.View(); }
    friend bool operator==(const CStringT& a, PCXSTR b) noexcept { return a.View() == ViewOf(b); }
    friend std::strong_ordering operator<=>(const CStringT& a, const CStringT& b) noexcept {
        return a.View() <=> b.View();
    }
    friend std::strong_ordering operator<=>(const CStringT& a, PCXSTR b) noexcept { return a.View() <=> ViewOf(b); }

private:
    struct Header {
        int length;
        int capacity; // characters, not counting the terminating zero
    };

    static constexpr Ch kEmpty[1] = {};

    Header* Head() const noexcept { return reinterpret_cast<Header*>(m_data) - 1; }
    static std::basic_string_view<Ch> ViewOf(PCXSTR psz) noexcept;
    static CStringT Concat(std::basic_string_view<Ch> a, std::basic_string_view<Ch> b);

    void Assign(std::basic_string_view<Ch> text);
    void Append(std::basic_string_view<Ch> text);
    void Reserve(int nCapacity);
    void SetLength(int nLength) noexcept;
    template <typename Pred> CStringT& TrimLeftIf(Pred isTrimmed);
    template <typename Pred> CStringT& TrimRightIf(Pred isTrimmed);

    Ch* m_data = nullptr;
};

extern template class CStringT<char>;
extern template class CStringT<wchar_t>;

using CStringA = CStringT<char>;
using CStringW = CStringT<wchar_t>;
using CString = CStringW;

static_assert(sizeof(CString) == sizeof(void*));

template <typename Ch> struct std::hash<CStringT<Ch>> {
    size_t operator()(const CStringT<Ch>& s) const noexcept {
        return std::hash<std::basic_string_view<Ch>>{}(s.View());
    }
};
