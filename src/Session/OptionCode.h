#pragma once

#include <string>

// Reads an option code such as IO2405-C-3800, SR405C6000 or m2405-C-3000: type '1' for a call, '2' for a put, and
// the strike. False when the code is not an option code; the outputs are then left alone.
bool ParseOptionCode(const std::string& code, char& optionType, double& strikePrice);

// The CTP form of a DCE option code of the terminal's dictionary: m2405c3000 becomes m2405-C-3000. Codes of any
// other form come back unchanged.
std::string ToDceOptionCtpCode(const std::string& dictCode);

// Whether the letters between the delivery month and the strike mark a call: the first digit that is followed by a
// non-digit ends the month, and of the characters after it, up to the last but one, a "c" or "C" before any digit
// makes a call.
bool IsCallOptionCode(const std::string& code);
