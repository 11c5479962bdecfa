#include "WipeSecret.h"

#include <windows.h>

void WipeSecret(std::string& secret) {
    SecureZeroMemory(secret.data(), secret.size());
    secret.clear();
}

void WipeSecret(std::wstring& secret) {
    SecureZeroMemory(secret.data(), secret.size() * sizeof(wchar_t));
    secret.clear();
}

void WipeSecret(CString& secret) {
    const int length = secret.GetLength();
    if (length > 0) {
        SecureZeroMemory(secret.GetBuffer(), static_cast<size_t>(length) * sizeof(wchar_t));
        secret.ReleaseBuffer(0);
    }
}
