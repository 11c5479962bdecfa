/*
 * Recursive descent over a string view with one shared cursor, m_pos. Parse loops over the calls,
 * ParseCall reads a name and its parentheses, and ParseArgument picks the string, word or number
 * reader by what stands at the cursor. Each reader starts on the first character of its token and,
 * on success, leaves the cursor just behind it. On failure nothing backs up: false travels
 * straight to Parse, which stops there.
 */
#include "CCefScriptParser.h"

#include <cwchar>
#include <cwctype>
#include <utility>

namespace {

bool IsIdentifierStart(wchar_t ch) {
    return ch == L'_' || ch == L'$' || std::iswalpha(ch);
}

// Letters are whatever iswalpha accepts in the current locale, but digits are the ASCII ones only.
bool IsIdentifierPart(wchar_t ch) {
    return IsIdentifierStart(ch) || (ch >= L'0' && ch <= L'9');
}

bool IsLineTerminator(wchar_t ch) {
    return ch == L'\n' || ch == L'\r' || ch == 0x2028 || ch == 0x2029;
}

// Answers -1 for anything but a hex digit, including the L'\0' that Peek gives past the end, so
// callers need no end check of their own.
int HexValue(wchar_t ch) {
    if (ch >= L'0' && ch <= L'9') {
        return ch - L'0';
    }
    if (ch >= L'a' && ch <= L'f') {
        return ch - L'a' + 10;
    }
    if (ch >= L'A' && ch <= L'F') {
        return ch - L'A' + 10;
    }
    return -1;
}

void AppendCodePoint(std::wstring& text, unsigned codePoint) {
    if (codePoint >= 0x10000) {
        // Splits the code point into a UTF-16 surrogate pair, ten bits each: 0x1F600 leaves
        // 0xF600, whose upper bits 0x3D give 0xD83D and lower bits 0x200 give 0xDE00.
        codePoint -= 0x10000;
        text.push_back(static_cast<wchar_t>(0xD800 + (codePoint >> 10)));
        text.push_back(static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF)));
    } else {
        text.push_back(static_cast<wchar_t>(codePoint));
    }
}

} // namespace

std::vector<CCefScriptCall> CCefScriptParser::Parse(std::wstring_view script) {
    CCefScriptParser parser(script);
    std::vector<CCefScriptCall> calls;
    for (;;) {
        parser.SkipSpace();
        while (parser.Peek() == L';') {
            ++parser.m_pos;
            parser.SkipSpace();
        }
        if (parser.AtEnd()) {
            break;
        }
        CCefScriptCall call;
        // A call is stored only after its closing parenthesis was read, so a half-read one is
        // dropped: A(1); B(x) returns just A. Semicolons are skipped where they stand but not
        // required between calls.
        if (!parser.ParseCall(call)) {
            break;
        }
        calls.push_back(std::move(call));
    }
    return calls;
}

void CCefScriptParser::SkipSpace() {
    while (!AtEnd()) {
        const wchar_t ch = Peek();
        if (std::iswspace(ch) || ch == 0xFEFF || ch == 0x00A0) {
            ++m_pos;
        } else if (ch == L'/' && Peek(1) == L'/') {
            while (!AtEnd() && !IsLineTerminator(Peek())) {
                ++m_pos;
            }
        } else if (ch == L'/' && Peek(1) == L'*') {
            const size_t end = m_script.find(L"*/", m_pos + 2);
            // A block comment that is never closed swallows the rest of the script.
            m_pos = end == std::wstring_view::npos ? m_script.size() : end + 2;
        } else {
            break;
        }
    }
}

bool CCefScriptParser::ParseCall(CCefScriptCall& call) {
    if (!IsIdentifierStart(Peek())) {
        return false;
    }
    const size_t start = m_pos;
    while (IsIdentifierPart(Peek())) {
        ++m_pos;
    }
    call.name.assign(m_script.substr(start, m_pos - start));
    SkipSpace();
    if (Peek() != L'(') {
        return false;
    }
    ++m_pos;
    SkipSpace();
    if (Peek() == L')') {
        ++m_pos;
        return true;
    }
    for (;;) {
        CCefScriptCall::Argument argument;
        // A comma must be followed by another argument: F(1,) fails here, since ParseNumber finds
        // no digit at the parenthesis.
        if (!ParseArgument(argument)) {
            return false;
        }
        call.arguments.push_back(std::move(argument));
        SkipSpace();
        if (Peek() == L')') {
            ++m_pos;
            return true;
        }
        if (Peek() != L',') {
            return false;
        }
        ++m_pos;
        SkipSpace();
    }
}

bool CCefScriptParser::ParseArgument(CCefScriptCall::Argument& argument) {
    const wchar_t ch = Peek();
    if (ch == L'\'' || ch == L'"') {
        argument.isString = true;
        return ParseString(argument.text);
    }
    static constexpr std::pair<std::wstring_view, double> kWords[] = {{L"true", 1.0}, {L"false", 0.0}};
    for (const auto& [word, value] : kWords) {
        // The character behind the word must not continue an identifier, otherwise trueish would
        // be taken for true.
        if (m_script.substr(m_pos, word.size()) == word && !IsIdentifierPart(Peek(word.size()))) {
            m_pos += word.size();
            argument.number = value;
            return true;
        }
    }
    return ParseNumber(argument.number);
}

bool CCefScriptParser::ParseString(std::wstring& text) {
    const wchar_t quote = Peek();
    ++m_pos;
    while (!AtEnd()) {
        const wchar_t ch = Peek();
        if (ch == quote) {
            ++m_pos;
            return true;
        }
        // A raw line break ends the literal as an error; only a backslash before it, handled in
        // ParseEscape, lets the string run on.
        if (ch == L'\n' || ch == L'\r') {
            return false;
        }
        if (ch == L'\\') {
            ++m_pos;
            if (!ParseEscape(text)) {
                return false;
            }
            continue;
        }
        text.push_back(ch);
        ++m_pos;
    }
    return false;
}

// Expects the backslash to be consumed already, and appends what the escape stands for, which is
// nothing for a line continuation.
bool CCefScriptParser::ParseEscape(std::wstring& text) {
    if (AtEnd()) {
        return false;
    }
    const wchar_t ch = Peek();
    ++m_pos;
    unsigned value = 0;
    switch (ch) {
    case L'n':
        text.push_back(L'\n');
        return true;
    case L'r':
        text.push_back(L'\r');
        return true;
    case L't':
        text.push_back(L'\t');
        return true;
    case L'b':
        text.push_back(L'\b');
        return true;
    case L'f':
        text.push_back(L'\f');
        return true;
    case L'v':
        text.push_back(L'\v');
        return true;
    case L'0':
        if (Peek() >= L'0' && Peek() <= L'9') {
            return false; // legacy octal escapes are not part of strict-mode scripts
        }
        text.push_back(L'\0');
        return true;
    case L'x':
        if (!ParseHex(2, value)) {
            return false;
        }
        text.push_back(static_cast<wchar_t>(value));
        return true;
    case L'u':
        if (Peek() == L'{') {
            ++m_pos;
            const size_t start = m_pos;
            // The bound on value ends the loop after the first digit that exceeds 0x10FFFF, so the
            // unsigned can't wrap round to a small number however many digits follow.
            while (HexValue(Peek()) >= 0 && value <= 0x10FFFF) {
                value = value * 16 + static_cast<unsigned>(HexValue(Peek()));
                ++m_pos;
            }
            if (m_pos == start || Peek() != L'}' || value > 0x10FFFF) {
                return false;
            }
            ++m_pos;
        } else if (!ParseHex(4, value)) {
            return false;
        }
        // A character above 0xFFFF may also come as two four-digit escapes; each half is below
        // 0x10000 and is appended unchanged, which puts the pair together.
        AppendCodePoint(text, value);
        return true;
    case L'\r':
        // A backslash before a line break continues the literal on the next line.
        if (Peek() == L'\n') {
            ++m_pos;
        }
        return true;
    case L'\n':
    case 0x2028:
    case 0x2029:
        return true;
    default:
        if (ch >= L'1' && ch <= L'9') {
            return false;
        }
        // Any other character stands for itself, which covers the escaped quotes and the
        // backslash.
        text.push_back(ch);
        return true;
    }
}

bool CCefScriptParser::ParseHex(size_t digits, unsigned& value) {
    value = 0;
    for (size_t i = 0; i < digits; ++i) {
        const int digit = HexValue(Peek());
        if (digit < 0) {
            return false;
        }
        value = value * 16 + static_cast<unsigned>(digit);
        ++m_pos;
    }
    return true;
}

bool CCefScriptParser::ParseNumber(double& number) {
    const size_t start = m_pos;
    if (Peek() == L'-' || Peek() == L'+') {
        ++m_pos;
    }
    const size_t digitsStart = m_pos;
    while ((Peek() >= L'0' && Peek() <= L'9') || Peek() == L'.') {
        ++m_pos;
    }
    // An identifier character right after the digits rejects the whole literal, so 1e5 and 0x10
    // fail instead of being read as 1 and 0.
    if (m_pos == digitsStart || IsIdentifierPart(Peek())) {
        return false;
    }
    // wcstod needs a terminated string, which a view into the script doesn't give, hence the copy.
    const std::wstring literal(m_script.substr(start, m_pos - start));
    wchar_t* end = nullptr;
    number = std::wcstod(literal.c_str(), &end);
    // The scan above accepts any mix of digits and dots. For 1.2.3 wcstod stops at the second dot,
    // so end falls short of the literal and the number is refused.
    return end == literal.c_str() + literal.size();
}
