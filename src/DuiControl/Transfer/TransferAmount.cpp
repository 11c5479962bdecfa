#include "TransferAmount.h"

#include <algorithm>
#include <charconv>
#include <cwctype>
#include <iterator>
#include <system_error>

namespace {

bool IsDigit(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

bool AllDigits(const std::wstring& text) {
    for (wchar_t c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return !text.empty();
}

std::wstring Trimmed(const std::wstring& text) {
    size_t first = 0;
    size_t last = text.size();
    while (first < last && std::iswspace(text[first])) {
        ++first;
    }
    while (last > first && std::iswspace(text[last - 1])) {
        --last;
    }
    return text.substr(first, last - first);
}

// The amount with two places, as exactly as the number holds it.
std::string WithTwoPlaces(double value) {
    char text[400];
    const std::to_chars_result printed =
        std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed, 2);
    return printed.ec == std::errc{} ? std::string(text, printed.ptr) : std::string();
}

} // namespace

TransferAmountCheck ReadTransferAmount(const std::wstring& typed, TransferAmount& amount) {
    const std::wstring trimmed = Trimmed(typed);
    if (trimmed.empty()) {
        return TransferAmountCheck::kEmpty;
    }
    const size_t point = trimmed.find(L'.');
    std::wstring whole = trimmed.substr(0, point);
    std::wstring places = point == std::wstring::npos ? std::wstring() : trimmed.substr(point + 1);
    if (!AllDigits(whole) || (point != std::wstring::npos && !AllDigits(places))) {
        return TransferAmountCheck::kMalformed;
    }
    if (places.size() > 2) {
        return TransferAmountCheck::kTooManyPlaces;
    }
    whole.erase(0, std::min(whole.find_first_not_of(L'0'), whole.size() - 1));
    places.resize(2, L'0');
    // Digits and a point only, so each character is its own narrow one.
    const std::wstring text = whole + L"." + places;
    const std::string decimal(text.begin(), text.end());
    if (decimal.find_first_not_of("0.") == std::string::npos) {
        return TransferAmountCheck::kZero;
    }
    // The request carries a double: the amount goes out only if that double reads back as the very amount asked.
    double value = 0.0;
    const std::from_chars_result read = std::from_chars(decimal.data(), decimal.data() + decimal.size(), value);
    if (read.ec != std::errc{} || WithTwoPlaces(value) != decimal) {
        return TransferAmountCheck::kTooLarge;
    }
    amount = {text, value};
    return TransferAmountCheck::kValid;
}

const wchar_t* TransferAmountMessage(TransferAmountCheck check) {
    switch (check) {
    case TransferAmountCheck::kValid:
        return L"";
    case TransferAmountCheck::kEmpty:
        return L"请输入转账金额";
    case TransferAmountCheck::kMalformed:
        return L"请输入正确的转账金额";
    case TransferAmountCheck::kZero:
        return L"转账金额必须大于0";
    case TransferAmountCheck::kTooManyPlaces:
        return L"转账金额最多保留两位小数";
    case TransferAmountCheck::kTooLarge:
        return L"转账金额超出允许的范围，请重新输入";
    }
    return L"";
}
