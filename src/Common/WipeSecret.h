#pragma once

#include "CStringT.h"

#include <string>

// Passwords and codes are zeroed in place before their memory goes back to the heap, then emptied.
void WipeSecret(std::string& secret);
void WipeSecret(std::wstring& secret);
void WipeSecret(CString& secret);
