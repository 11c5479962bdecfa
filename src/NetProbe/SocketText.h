#pragma once

#include <winsock2.h>

#include <string>

// prefix, ": ", the text of a WinSock error code, " (", the code, ")"; code 0 takes the thread's last WinSock error.
// A code outside the table reads "unknown error". At most 255 characters.
std::string WinsockErrorText(const std::string& prefix, int code);

// The numeric form of an IPv4 or IPv6 socket address, at most 45 characters; empty for any other family.
std::string NumericAddressText(const sockaddr* address, int length);
