#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

// CTP text fields are fixed arrays that need not hold a terminating zero when full: read them within their bounds,
// and write them cut to fit with the zero kept.
template <std::size_t N> std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

template <std::size_t N> void SetFieldText(char (&field)[N], const std::string& text) {
    const std::size_t size = std::min(text.size(), N - 1);
    std::memcpy(field, text.data(), size);
    field[size] = '\0';
}

template <std::size_t N, std::size_t M> void SetFieldText(char (&field)[N], const char (&text)[M]) {
    SetFieldText(field, FieldText(text));
}
