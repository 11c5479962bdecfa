#include "CCefPageStyle.h"

#include <algorithm>
#include <cwctype>

namespace {

std::wstring Lower(std::wstring_view text) {
    std::wstring result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](wchar_t ch) { return std::towlower(ch); });
    return result;
}

std::wstring_view Trim(std::wstring_view text) {
    while (!text.empty() && std::iswspace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && std::iswspace(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::vector<std::wstring_view> Split(std::wstring_view text, wchar_t separator) {
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start));
        if (end == std::wstring_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// The text between an opening tag <name ...> and its closing tag, for every such element.
std::vector<std::wstring_view> ElementContents(std::wstring_view html, std::wstring_view lowerHtml,
                                               std::wstring_view name) {
    std::vector<std::wstring_view> contents;
    const std::wstring open = L"<" + std::wstring(name);
    const std::wstring close = L"</" + std::wstring(name);
    size_t pos = 0;
    while ((pos = lowerHtml.find(open, pos)) != std::wstring_view::npos) {
        const wchar_t after = pos + open.size() < lowerHtml.size() ? lowerHtml[pos + open.size()] : L'\0';
        if (after != L'>' && !std::iswspace(after)) {
            pos += open.size();
            continue;
        }
        const size_t bodyStart = lowerHtml.find(L'>', pos);
        if (bodyStart == std::wstring_view::npos) {
            break;
        }
        const size_t bodyEnd = lowerHtml.find(close, bodyStart);
        if (bodyEnd == std::wstring_view::npos) {
            break;
        }
        contents.push_back(html.substr(bodyStart + 1, bodyEnd - bodyStart - 1));
        pos = bodyEnd + close.size();
    }
    return contents;
}

std::wstring DecodeEntities(std::wstring_view text) {
    static constexpr std::pair<std::wstring_view, wchar_t> kNamed[] = {
        {L"&amp;", L'&'}, {L"&lt;", L'<'}, {L"&gt;", L'>'}, {L"&quot;", L'"'}, {L"&apos;", L'\''}, {L"&nbsp;", L' '}};
    std::wstring result;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == L'&') {
            bool matched = false;
            for (const auto& [entity, ch] : kNamed) {
                if (text.substr(i, entity.size()) == entity) {
                    result.push_back(ch);
                    i += entity.size();
                    matched = true;
                    break;
                }
            }
            if (matched) {
                continue;
            }
            const size_t semicolon = text.find(L';', i);
            if (text.substr(i, 2) == L"&#" && semicolon != std::wstring_view::npos && semicolon - i <= 10) {
                const std::wstring digits(text.substr(i + 2, semicolon - i - 2));
                wchar_t* end = nullptr;
                const bool hex = !digits.empty() && (digits[0] == L'x' || digits[0] == L'X');
                const unsigned long value = std::wcstoul(digits.c_str() + (hex ? 1 : 0), &end, hex ? 16 : 10);
                if (end != nullptr && *end == L'\0' && value > 0 && value < 0x10000) {
                    result.push_back(static_cast<wchar_t>(value));
                    i = semicolon + 1;
                    continue;
                }
            }
        }
        result.push_back(text[i]);
        ++i;
    }
    return result;
}

bool IsBaseSelector(const std::wstring& selector) {
    return selector == L"html" || selector == L"body" || selector == L"pre" || selector == L"#content";
}

// The selector names class .style<n> in one of its compound parts.
bool NamesStyleClass(const std::wstring& selector, int styleIndex) {
    const std::wstring token = L".style" + std::to_wstring(styleIndex);
    for (size_t pos = selector.find(token); pos != std::wstring::npos; pos = selector.find(token, pos + 1)) {
        const size_t end = pos + token.size();
        if (end == selector.size() ||
            !(std::iswalnum(selector[end]) || selector[end] == L'-' || selector[end] == L'_')) {
            return true;
        }
    }
    return false;
}

int ParseFontSize(std::wstring_view value) {
    const std::wstring text(Trim(value));
    wchar_t* end = nullptr;
    const double number = std::wcstod(text.c_str(), &end);
    if (end == text.c_str() || number <= 0 || number > 200) {
        return 0;
    }
    const std::wstring unit = Lower(Trim(end));
    if (unit == L"px") {
        return static_cast<int>(number + 0.5);
    }
    if (unit == L"pt") {
        return static_cast<int>(number * 96.0 / 72.0 + 0.5);
    }
    return 0;
}

// The padding shorthand in pixels: one to four lengths, top first and then clockwise, as CSS spreads them.
std::optional<RECT> ParsePadding(std::wstring_view value) {
    std::vector<int> sides;
    for (std::wstring_view word : Split(value, L' ')) {
        word = Trim(word);
        if (word.empty()) {
            continue;
        }
        const int px = word == L"0" ? 0 : ParseFontSize(word);
        if (px == 0 && word != L"0") {
            return std::nullopt;
        }
        sides.push_back(px);
    }
    if (sides.empty() || sides.size() > 4) {
        return std::nullopt;
    }
    const int top = sides[0];
    const int right = sides.size() > 1 ? sides[1] : top;
    const int bottom = sides.size() > 2 ? sides[2] : top;
    const int left = sides.size() > 3 ? sides[3] : right;
    return RECT{left, top, right, bottom};
}

} // namespace

std::optional<COLORREF> CCefPageStyle::ParseColor(std::wstring_view value) {
    const std::wstring text = Lower(Trim(value));
    if (text.size() >= 4 && text[0] == L'#') {
        const std::wstring digits = text.substr(1);
        if (!std::all_of(digits.begin(), digits.end(), [](wchar_t ch) { return std::iswxdigit(ch) != 0; })) {
            return std::nullopt;
        }
        const unsigned long raw = std::wcstoul(digits.c_str(), nullptr, 16);
        if (digits.size() == 3) {
            const unsigned r = (raw >> 8) & 0xF;
            const unsigned g = (raw >> 4) & 0xF;
            const unsigned b = raw & 0xF;
            return RGB(r * 17, g * 17, b * 17);
        }
        if (digits.size() == 6) {
            return RGB((raw >> 16) & 0xFF, (raw >> 8) & 0xFF, raw & 0xFF);
        }
        return std::nullopt;
    }
    if (text.rfind(L"rgb", 0) == 0) {
        const size_t open = text.find(L'(');
        const size_t close = text.find(L')');
        if (open == std::wstring::npos || close == std::wstring::npos || close < open) {
            return std::nullopt;
        }
        const auto parts = Split(std::wstring_view(text).substr(open + 1, close - open - 1), L',');
        if (parts.size() < 3) {
            return std::nullopt;
        }
        int channels[3];
        for (int i = 0; i < 3; ++i) {
            const std::wstring part(Trim(parts[i]));
            wchar_t* end = nullptr;
            const long v = std::wcstol(part.c_str(), &end, 10);
            if (end == part.c_str() || *end != L'\0' || v < 0 || v > 255) {
                return std::nullopt;
            }
            channels[i] = static_cast<int>(v);
        }
        return RGB(channels[0], channels[1], channels[2]);
    }
    static constexpr std::pair<std::wstring_view, COLORREF> kNames[] = {
        {L"black", RGB(0, 0, 0)},         {L"white", RGB(255, 255, 255)},  {L"gray", RGB(128, 128, 128)},
        {L"grey", RGB(128, 128, 128)},    {L"silver", RGB(192, 192, 192)}, {L"red", RGB(255, 0, 0)},
        {L"green", RGB(0, 128, 0)},       {L"blue", RGB(0, 0, 255)},       {L"yellow", RGB(255, 255, 0)},
        {L"orange", RGB(255, 165, 0)},    {L"navy", RGB(0, 0, 128)},       {L"maroon", RGB(128, 0, 0)},
        {L"darkgray", RGB(169, 169, 169)}};
    for (const auto& [name, color] : kNames) {
        if (text == name) {
            return color;
        }
    }
    return std::nullopt;
}

CCefPageStyle CCefPageStyle::FromHtml(std::wstring_view html) {
    CCefPageStyle page;
    const std::wstring lowerHtml = Lower(html);
    const auto titles = ElementContents(html, lowerHtml, L"title");
    if (!titles.empty()) {
        page.m_title = std::wstring(Trim(DecodeEntities(titles.front())));
    }
    for (std::wstring_view css : ElementContents(html, lowerHtml, L"style")) {
        ParseStyleSheet(css, page.m_rules);
    }
    return page;
}

void CCefPageStyle::ParseStyleSheet(std::wstring_view css, std::vector<Rule>& rules) {
    std::wstring text(css);
    for (size_t start = text.find(L"/*"); start != std::wstring::npos; start = text.find(L"/*", start)) {
        const size_t end = text.find(L"*/", start + 2);
        text.erase(start, end == std::wstring::npos ? std::wstring::npos : end + 2 - start);
    }
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t open = text.find(L'{', pos);
        if (open == std::wstring::npos) {
            break;
        }
        const size_t close = text.find(L'}', open);
        if (close == std::wstring::npos) {
            break;
        }
        const std::wstring_view prelude = Trim(std::wstring_view(text).substr(pos, open - pos));
        // At-rules (@media and the like) are not for this view; skip the block they open.
        if (!prelude.empty() && prelude.front() == L'@') {
            int depth = 0;
            size_t i = open;
            for (; i < text.size(); ++i) {
                if (text[i] == L'{') {
                    ++depth;
                } else if (text[i] == L'}' && --depth == 0) {
                    break;
                }
            }
            pos = i + 1;
            continue;
        }
        Rule rule;
        for (std::wstring_view selector : Split(prelude, L',')) {
            rule.selectors.push_back(Lower(Trim(selector)));
        }
        rule.style = ParseDeclarations(std::wstring_view(text).substr(open + 1, close - open - 1));
        rules.push_back(std::move(rule));
        pos = close + 1;
    }
}

CCefTextStyle CCefPageStyle::ParseDeclarations(std::wstring_view block) {
    CCefTextStyle style;
    for (std::wstring_view declaration : Split(block, L';')) {
        const size_t colon = declaration.find(L':');
        if (colon == std::wstring_view::npos) {
            continue;
        }
        const std::wstring property = Lower(Trim(declaration.substr(0, colon)));
        std::wstring_view value = Trim(declaration.substr(colon + 1));
        const size_t important = Lower(value).find(L"!important");
        if (important != std::wstring::npos) {
            value = Trim(value.substr(0, important));
        }
        if (property == L"color") {
            style.color = ParseColor(value);
        } else if (property == L"background-color") {
            style.background = ParseColor(value);
        } else if (property == L"background") {
            // The shorthand may list an image or position too; the first word that is a colour counts.
            std::wstring words(value);
            size_t start = 0;
            while (start < words.size() && !style.background) {
                size_t end = words.find(L' ', start);
                if (words.compare(start, 3, L"rgb") == 0) {
                    end = words.find(L')', start);
                    end = end == std::wstring::npos ? end : end + 1;
                }
                style.background = ParseColor(std::wstring_view(words).substr(start, end - start));
                start = end == std::wstring::npos ? words.size() : end + 1;
            }
        } else if (property == L"font-family") {
            for (std::wstring_view family : Split(value, L',')) {
                family = Trim(family);
                if (family.size() >= 2 && (family.front() == L'\'' || family.front() == L'"') &&
                    family.back() == family.front()) {
                    family = family.substr(1, family.size() - 2);
                }
                if (!family.empty()) {
                    style.fontFamilies.emplace_back(family);
                }
            }
        } else if (property == L"font-size") {
            style.fontSizePx = ParseFontSize(value);
        } else if (property == L"padding") {
            style.paddingPx = ParsePadding(value);
        }
    }
    return style;
}

void CCefPageStyle::Apply(CCefTextStyle& target, const CCefTextStyle& source) {
    if (source.background) {
        target.background = source.background;
    }
    if (source.color) {
        target.color = source.color;
    }
    if (!source.fontFamilies.empty()) {
        target.fontFamilies = source.fontFamilies;
    }
    if (source.fontSizePx > 0) {
        target.fontSizePx = source.fontSizePx;
    }
    if (source.paddingPx) {
        target.paddingPx = source.paddingPx;
    }
}

CCefTextStyle CCefPageStyle::Resolve(int styleIndex) const {
    CCefTextStyle result;
    for (const Rule& rule : m_rules) {
        if (std::any_of(rule.selectors.begin(), rule.selectors.end(), IsBaseSelector)) {
            Apply(result, rule.style);
        }
    }
    for (const Rule& rule : m_rules) {
        if (std::any_of(rule.selectors.begin(), rule.selectors.end(),
                        [styleIndex](const std::wstring& s) { return NamesStyleClass(s, styleIndex); })) {
            Apply(result, rule.style);
        }
    }
    return result;
}
