/*
 * Parses XML text into a tree of TMarkupElement, which callers walk through CMarkupNode. A file is
 * read whole and handed on as bytes, bytes are converted from UTF-8, and wide text goes to Parse.
 * The parsing methods share one text and one position, `pos`, which each moves past what it has
 * consumed. The first error ends the load: Fail drops the tree, records message and place, and
 * returns false for the callers to pass up. The root is stored only after the whole text was
 * accepted, so a partial tree is not exposed.
 */
#include "CMarkup.h"

#include <cwctype>

namespace {

bool IsSpace(wchar_t ch) {
    return ch == L' ' || ch == L'\t' || ch == L'\r' || ch == L'\n';
}

// Names are bounded by what ends them, not by the XML name rules, so `a:b` is one plain name and
// the colon has no special meaning.
bool IsNameChar(wchar_t ch) {
    return ch != 0 && !IsSpace(ch) && ch != L'=' && ch != L'>' && ch != L'/' && ch != L'<' && ch != L'"' && ch != L'\'';
}

void SkipSpace(const std::wstring& xml, size_t& pos) {
    while (pos < xml.size() && IsSpace(xml[pos])) {
        ++pos;
    }
}

// `pos` may equal the length, which compares as an empty string, but a larger one makes compare
// throw std::out_of_range.
bool StartsWith(const std::wstring& xml, size_t pos, const wchar_t* text) {
    return xml.compare(pos, wcslen(text), text) == 0;
}

} // namespace

// `out` is cleared first, so it must not be the same string as `text`. After a false return it
// holds only the part decoded so far.
bool CMarkup::DecodeEntities(const std::wstring& text, std::wstring& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'&') {
            out += text[i];
            continue;
        }
        const size_t end = text.find(L';', i);
        // The semicolon must come within 12 characters of the ampersand. The longest unpadded
        // reference, `&#x10FFFF;`, has it 9 after, so a bare ampersand fails here when no
        // semicolon is near.
        if (end == std::wstring::npos || end - i > 12) {
            return false;
        }
        const std::wstring name = text.substr(i + 1, end - i - 1);
        if (name == L"amp") {
            out += L'&';
        } else if (name == L"lt") {
            out += L'<';
        } else if (name == L"gt") {
            out += L'>';
        } else if (name == L"quot") {
            out += L'"';
        } else if (name == L"apos") {
            out += L'\'';
        } else if (name.size() >= 2 && name[0] == L'#') {
            const bool hex = name[1] == L'x' || name[1] == L'X';
            const std::wstring digits = name.substr(hex ? 2 : 1);
            if (digits.empty()) {
                return false;
            }
            unsigned long code = 0;
            for (wchar_t ch : digits) {
                const bool ok = hex ? iswxdigit(ch) != 0 : (ch >= L'0' && ch <= L'9');
                if (!ok) {
                    return false;
                }
                const unsigned long digit =
                    (ch >= L'0' && ch <= L'9') ? ch - L'0' : static_cast<unsigned long>(towlower(ch) - L'a' + 10);
                code = code * (hex ? 16 : 10) + digit;
                // Checking after each digit keeps the value small enough that the next
                // multiplication cannot overflow 32 bits.
                if (code > 0x10FFFF) {
                    return false;
                }
            }
            if (code == 0) {
                return false;
            }
            if (code >= 0x10000) {
                // Characters above 0xFFFF need two UTF-16 units: 0x1F600 becomes 0xF600, whose
                // upper bits give 0xD83D and lower ten bits 0xDE00.
                code -= 0x10000;
                out += static_cast<wchar_t>(0xD800 + (code >> 10));
                out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
            } else {
                out += static_cast<wchar_t>(code);
            }
        } else {
            return false;
        }
        // Stops on the semicolon; the loop's own increment steps past it.
        i = end;
    }
    return true;
}

bool CMarkup::Load(LPCTSTR xml) {
    Release();
    if (xml == nullptr) {
        return Fail(L"no text", 0);
    }
    return Parse(xml);
}

bool CMarkup::LoadFromMem(const BYTE* data, DWORD size) {
    Release();
    if (data == nullptr) {
        return Fail(L"no data", 0);
    }
    // The mark is dropped before conversion, so error positions count from the first character
    // after it.
    if (size >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        data += 3;
        size -= 3;
    }
    std::wstring text;
    if (size > 0) {
        // The first call both measures and validates: with MB_ERR_INVALID_CHARS it returns 0 on
        // malformed bytes. An empty input skips it, since the function also fails for length 0,
        // and Parse then reports the lack of a root.
        const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, reinterpret_cast<const char*>(data),
                                          static_cast<int>(size), nullptr, 0);
        if (n <= 0) {
            return Fail(L"not valid UTF-8", 0);
        }
        text.resize(static_cast<size_t>(n));
        MultiByteToWideChar(CP_UTF8, 0, reinterpret_cast<const char*>(data), static_cast<int>(size), text.data(), n);
    }
    return Parse(text);
}

bool CMarkup::LoadFromFile(LPCTSTR path) {
    Release();
    HANDLE file =
        CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return Fail(L"cannot open file", 0);
    }
    LARGE_INTEGER size{};
    // Skins are small; a huge file is a mistake, not a skin.
    if (!GetFileSizeEx(file, &size) || size.QuadPart > 16 * 1024 * 1024) {
        CloseHandle(file);
        return Fail(L"file too large", 0);
    }
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file needs no read. A read that returns fewer bytes than the measured size is
    // treated as a failure, so a truncated text is not parsed.
    const BOOL ok = bytes.empty() || ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    if (!ok || read != bytes.size()) {
        return Fail(L"cannot read file", 0);
    }
    return LoadFromMem(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
}

// Destroys the elements, so nodes and string pointers taken from an earlier load must not be used
// afterwards. Each load begins with this call, even one that then fails.
void CMarkup::Release() {
    m_root.reset();
    m_error.clear();
    m_errorPos = -1;
}

// `pos` is an index into the wide text, not a byte offset in the file. Returning false lets
// callers fail in one statement.
bool CMarkup::Fail(const wchar_t* message, size_t pos) {
    m_root.reset();
    m_error = message;
    m_errorPos = static_cast<int>(pos);
    return false;
}

// Runs both before and after the root. It loops because these pieces may follow one another in any
// number, and it stops with true at the first thing it does not know, leaving the caller to judge
// it.
bool CMarkup::SkipMisc(const std::wstring& xml, size_t& pos) {
    for (;;) {
        SkipSpace(xml, pos);
        if (StartsWith(xml, pos, L"<?")) {
            const size_t end = xml.find(L"?>", pos);
            if (end == std::wstring::npos) {
                return Fail(L"unterminated processing instruction", pos);
            }
            pos = end + 2;
        } else if (StartsWith(xml, pos, L"<!--")) {
            // The search starts behind the opening mark, so the dashes of `<!-->` do not also
            // serve as the end.
            const size_t end = xml.find(L"-->", pos + 4);
            if (end == std::wstring::npos) {
                return Fail(L"unterminated comment", pos);
            }
            pos = end + 3;
        } else if (StartsWith(xml, pos, L"<!DOCTYPE")) {
            const size_t end = xml.find(L'>', pos);
            if (end == std::wstring::npos) {
                return Fail(L"unterminated doctype", pos);
            }
            pos = end + 1;
        } else {
            return true;
        }
    }
}

bool CMarkup::Parse(const std::wstring& xml) {
    size_t pos = 0;
    if (!xml.empty() && xml[0] == 0xFEFF) {
        pos = 1;
    }
    if (!SkipMisc(xml, pos)) {
        return false;
    }
    if (pos >= xml.size() || xml[pos] != L'<') {
        return Fail(L"no root element", pos);
    }
    std::unique_ptr<TMarkupElement> root;
    if (!ParseElement(xml, pos, nullptr, root)) {
        return false;
    }
    if (!SkipMisc(xml, pos)) {
        return false;
    }
    // Only white space and skippable pieces may follow the root, so a second root element ends up
    // here.
    if (pos != xml.size()) {
        return Fail(L"text after the root element", pos);
    }
    m_root = std::move(root);
    return true;
}

bool CMarkup::ParseElement(const std::wstring& xml, size_t& pos, TMarkupElement* parent,
                           std::unique_ptr<TMarkupElement>& out) {
    // Nesting is bounded so a hostile file cannot exhaust the stack.
    int depth = 0;
    // Depth is counted along the parent links. An element with 200 ancestors passes and one with
    // 201 fails.
    for (const TMarkupElement* p = parent; p != nullptr; p = p->parent) {
        if (++depth > 200) {
            return Fail(L"elements nested too deeply", pos);
        }
    }
    auto element = std::make_unique<TMarkupElement>();
    element->parent = parent;
    ++pos;
    const size_t nameStart = pos;
    while (pos < xml.size() && IsNameChar(xml[pos])) {
        ++pos;
    }
    if (pos == nameStart) {
        return Fail(L"element without a name", pos);
    }
    element->name = xml.substr(nameStart, pos - nameStart);

    for (;;) {
        SkipSpace(xml, pos);
        if (pos >= xml.size()) {
            return Fail(L"unterminated start tag", pos);
        }
        if (xml[pos] == L'/') {
            if (!StartsWith(xml, pos, L"/>")) {
                return Fail(L"expected />", pos);
            }
            pos += 2;
            // `out` is set only on success; on the error paths the unfinished element is freed
            // with its children.
            out = std::move(element);
            return true;
        }
        if (xml[pos] == L'>') {
            ++pos;
            break;
        }
        const size_t attrStart = pos;
        while (pos < xml.size() && IsNameChar(xml[pos])) {
            ++pos;
        }
        if (pos == attrStart) {
            return Fail(L"bad attribute name", pos);
        }
        std::wstring name = xml.substr(attrStart, pos - attrStart);
        SkipSpace(xml, pos);
        if (pos >= xml.size() || xml[pos] != L'=') {
            return Fail(L"expected = after attribute name", pos);
        }
        ++pos;
        SkipSpace(xml, pos);
        if (pos >= xml.size() || (xml[pos] != L'"' && xml[pos] != L'\'')) {
            return Fail(L"attribute value without quotes", pos);
        }
        const wchar_t quote = xml[pos++];
        const size_t end = xml.find(quote, pos);
        if (end == std::wstring::npos) {
            return Fail(L"unterminated attribute value", pos);
        }
        std::wstring value;
        // The value is cut at the closing quote before it is decoded, so `&quot;` inside a value
        // does not end it.
        if (!DecodeEntities(xml.substr(pos, end - pos), value)) {
            return Fail(L"bad entity in attribute value", pos);
        }
        pos = end + 1;
        // Repeated names are all kept in order; a lookup by name finds the first.
        element->attributes.emplace_back(std::move(name), std::move(value));
    }

    for (;;) {
        const size_t textStart = pos;
        while (pos < xml.size() && xml[pos] != L'<') {
            ++pos;
        }
        if (pos > textStart) {
            std::wstring text;
            if (!DecodeEntities(xml.substr(textStart, pos - textStart), text)) {
                return Fail(L"bad entity in text", textStart);
            }
            // Text around children is joined into one string: `a<b/>c` gives "ac", and where the
            // child stood is lost. White space is kept.
            element->text += text;
        }
        if (pos >= xml.size()) {
            return Fail(L"element not closed", pos);
        }
        if (StartsWith(xml, pos, L"</")) {
            pos += 2;
            const size_t closeStart = pos;
            while (pos < xml.size() && IsNameChar(xml[pos])) {
                ++pos;
            }
            if (xml.compare(closeStart, pos - closeStart, element->name) != 0 ||
                pos - closeStart != element->name.size()) {
                return Fail(L"mismatched end tag", closeStart);
            }
            SkipSpace(xml, pos);
            if (pos >= xml.size() || xml[pos] != L'>') {
                return Fail(L"expected > in end tag", pos);
            }
            ++pos;
            out = std::move(element);
            return true;
        }
        if (StartsWith(xml, pos, L"<!--")) {
            const size_t end = xml.find(L"-->", pos + 4);
            if (end == std::wstring::npos) {
                return Fail(L"unterminated comment", pos);
            }
            pos = end + 3;
        } else if (StartsWith(xml, pos, L"<![CDATA[")) {
            const size_t end = xml.find(L"]]>", pos + 9);
            if (end == std::wstring::npos) {
                return Fail(L"unterminated CDATA", pos);
            }
            // CDATA content is copied without decoding, so `&lt;` in it stays four characters. The
            // 9 is the length of the opening mark.
            element->text += xml.substr(pos + 9, end - pos - 9);
            pos = end + 3;
        } else {
            std::unique_ptr<TMarkupElement> child;
            // The child keeps a raw pointer to this element. It stays valid when the element is
            // later moved into `out`, because only the owning pointer moves, not the object.
            if (!ParseElement(xml, pos, element.get(), child)) {
                return false;
            }
            element->children.push_back(std::move(child));
        }
    }
}
