#include "TransferAmount.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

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

} // namespace

TransferAmountCheck CheckTransferAmount(const std::wstring& text, double& amount) {
    const std::wstring trimmed = Trimmed(text);
    if (trimmed.empty()) {
        return TransferAmountCheck::kEmpty;
    }
    const size_t point = trimmed.find(L'.');
    const std::wstring whole = trimmed.substr(0, point);
    const std::wstring places = point == std::wstring::npos ? std::wstring() : trimmed.substr(point + 1);
    if (!AllDigits(whole) || (point != std::wstring::npos && !AllDigits(places))) {
        return TransferAmountCheck::kMalformed;
    }
    if (places.size() > 2) {
        return TransferAmountCheck::kTooManyPlaces;
    }
    const double value = std::wcstod(trimmed.c_str(), nullptr);
    // So many digits that no number holds them.
    if (!std::isfinite(value)) {
        return TransferAmountCheck::kMalformed;
    }
    if (!(value > 0)) {
        return TransferAmountCheck::kZero;
    }
    amount = value;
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
    }
    return L"";
}
