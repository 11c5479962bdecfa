#pragma once

#include "TextHelpers.h"

#include <string>

// The GBK bytes of a text written here in UTF-16: the CTP records' encoding.
inline std::string Gbk(const wchar_t* text) {
    return WideToGbk(text);
}
