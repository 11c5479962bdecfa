#pragma once

#include "CStringT.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// Shows a failing comparison's strings as text rather than as the bytes of the object.
inline void PrintTo(const CStringA& s, std::ostream* os) {
    *os << ::testing::PrintToString(std::string(s.View()));
}
inline void PrintTo(const CStringW& s, std::ostream* os) {
    *os << ::testing::PrintToString(std::wstring(s.View()));
}
