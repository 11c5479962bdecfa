#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the page's simple CSS says about the text view: colours, font families and size, and the space around the
// text.
struct CCefTextStyle {
    std::optional<COLORREF> background;
    std::optional<COLORREF> color;
    std::vector<std::wstring> fontFamilies; // in the order the page prefers them
    int fontSizePx = 0;                     // 0 when the page gives none
    std::optional<RECT> paddingPx;          // left, top, right, bottom
};

// The style and title of a page, read from its <title> and <style> blocks. The rules that count are those of the
// page's text (selectors html, body, pre, #content) and, for ChangeStyle(n), those of the class .style<n>
// (body.style2, .style2 #content, ...), which win over the former.
class CCefPageStyle {
public:
    static CCefPageStyle FromHtml(std::wstring_view html);

    CCefTextStyle Resolve(int styleIndex) const;
    const std::wstring& Title() const { return m_title; }

    // Colour values as CSS writes them: #rgb, #rrggbb, rgb(r, g, b), rgba(...) and a few names.
    static std::optional<COLORREF> ParseColor(std::wstring_view value);

private:
    struct Rule {
        std::vector<std::wstring> selectors; // lower case, trimmed
        CCefTextStyle style;
    };

    static void ParseStyleSheet(std::wstring_view css, std::vector<Rule>& rules);
    static CCefTextStyle ParseDeclarations(std::wstring_view block);
    static void Apply(CCefTextStyle& target, const CCefTextStyle& source);

    std::vector<Rule> m_rules;
    std::wstring m_title;
};
