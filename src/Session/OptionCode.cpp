/*
 * Takes option codes apart by their letters and digits. ParseOptionCode and ToDceOptionCtpCode
 * test the whole text against a pattern compiled once, while IsCallOptionCode scans the characters
 * itself and does not check the rest of the form.
 */
#include "OptionCode.h"

#include <cctype>
#include <cstdlib>
#include <regex>

namespace {

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

bool ParseOptionCode(const std::string& code, char& optionType, double& strikePrice) {
    static const std::regex pattern("([a-zA-z]+)([0-9]+)([MS]{0,2})(-?[CPcp]+-?)([0-9]+)");
    std::smatch match;
    if (!std::regex_match(code, match, pattern)) {
        return false;
    }
    std::string kind = match[4].str();
    // The hyphens were matched along with the letter: IO2405-C-3800 gives "-C-", which becomes
    // "C", so type '1' and strike 3800.
    std::erase(kind, '-');
    optionType = kind == "C" || kind == "c" ? '1' : '2';
    strikePrice = std::atof(match[5].str().c_str());
    return true;
}

std::string ToDceOptionCtpCode(const std::string& dictCode) {
    static const std::regex pattern("([a-zA-z]+[0-9]+)([cp]+)([0-9]+)");
    std::string code = dictCode;
    if (std::regex_match(code, pattern)) {
        code = std::regex_replace(code, pattern, "$1-$2-$3");
    }
    // m2405c3000 is m2405-c-3000 by now; a code that came with its hyphens gets its small letter
    // raised here too.
    const size_t call = code.find("-c-");
    if (call != std::string::npos && call > 0) {
        code[call + 1] = 'C';
        return code;
    }
    const size_t put = code.find("-p-");
    if (put != std::string::npos && put > 0) {
        code[put + 1] = 'P';
    }
    return code;
}

bool IsCallOptionCode(const std::string& code) {
    if (code.size() < 2) {
        return false;
    }
    // The size check above keeps this subtraction from wrapping. In m2405-C-3000 the month ends at
    // index 4, and the C at index 6 answers true.
    const size_t lastButOne = code.size() - 2;
    size_t month = 0;
    while (month <= lastButOne && !(IsDigit(code[month]) && !IsDigit(code[month + 1]))) {
        ++month;
    }
    for (size_t i = month + 1; i <= lastButOne; ++i) {
        if (IsDigit(code[i])) {
            return false;
        }
        if (code[i] == 'c' || code[i] == 'C') {
            return true;
        }
    }
    return false;
}
