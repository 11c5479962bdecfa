#pragma once

#include <string>
#include <string_view>
#include <vector>

// One call of a script the page was asked to run: a function name and literal arguments.
struct CCefScriptCall {
    struct Argument {
        bool isString = false;
        std::wstring text; // string arguments, unescaped
        double number = 0; // numeric and boolean arguments
    };

    std::wstring name;
    std::vector<Argument> arguments;
};

// Reads scripts made of plain calls with literal arguments, such as
//     ChangeStyle(2); SetFont('宋体'); SetText('line 1\nline 2');
// and nothing more: the page is never scripted, so anything that is not such a call (an expression, a variable,
// a nested call) ends the reading, and the calls read before it are all that is returned.
class CCefScriptParser {
public:
    static std::vector<CCefScriptCall> Parse(std::wstring_view script);

private:
    explicit CCefScriptParser(std::wstring_view script) : m_script(script) {}

    bool ParseCall(CCefScriptCall& call);
    bool ParseArgument(CCefScriptCall::Argument& argument);
    bool ParseString(std::wstring& text);
    bool ParseEscape(std::wstring& text);
    bool ParseNumber(double& number);
    bool ParseHex(size_t digits, unsigned& value);
    void SkipSpace();
    bool AtEnd() const { return m_pos >= m_script.size(); }
    wchar_t Peek(size_t ahead = 0) const { return m_pos + ahead < m_script.size() ? m_script[m_pos + ahead] : L'\0'; }

    std::wstring_view m_script;
    size_t m_pos = 0;
};
