#include "PasswordHash.h"

#include <windows.h>

#include <bcrypt.h>

#include <vector>

namespace frontsim {
namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256$";
constexpr ULONGLONG kIterations = 10000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kDigestBytes = 32;

std::string ToHex(const unsigned char* bytes, std::size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        hex.push_back(kDigits[bytes[i] >> 4]);
        hex.push_back(kDigits[bytes[i] & 15]);
    }
    return hex;
}

bool IsHex(std::string_view text, std::size_t length) {
    if (text.size() != length) {
        return false;
    }
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string PasswordHash::Digest(std::string_view saltHex, std::string_view password) {
    std::string secret(password);
    std::string salt(saltHex);
    unsigned char key[kDigestBytes] = {};
    BCRYPT_ALG_HANDLE hmac = nullptr;
    if (BCryptOpenAlgorithmProvider(&hmac, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG) != 0) {
        return {};
    }
    const NTSTATUS status = BCryptDeriveKeyPBKDF2(
        hmac, reinterpret_cast<PUCHAR>(secret.data()), static_cast<ULONG>(secret.size()),
        reinterpret_cast<PUCHAR>(salt.data()), static_cast<ULONG>(salt.size()), kIterations, key, sizeof key, 0);
    BCryptCloseAlgorithmProvider(hmac, 0);
    return status == 0 ? ToHex(key, sizeof key) : std::string();
}

std::string PasswordHash::Make(std::string_view password) {
    unsigned char salt[kSaltBytes] = {};
    BCryptGenRandom(nullptr, salt, sizeof salt, BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    const std::string saltHex = ToHex(salt, sizeof salt);
    return std::string(kScheme) + saltHex + "$" + Digest(saltHex, password);
}

bool PasswordHash::IsWellFormed(std::string_view stored) {
    if (stored.substr(0, kScheme.size()) != kScheme) {
        return false;
    }
    stored.remove_prefix(kScheme.size());
    const std::size_t dollar = stored.find('$');
    return dollar != std::string_view::npos && IsHex(stored.substr(0, dollar), kSaltBytes * 2) &&
           IsHex(stored.substr(dollar + 1), kDigestBytes * 2);
}

bool PasswordHash::Verify(std::string_view stored, std::string_view password) {
    if (!IsWellFormed(stored)) {
        return false;
    }
    stored.remove_prefix(kScheme.size());
    const std::size_t dollar = stored.find('$');
    const std::string expected = Digest(stored.substr(0, dollar), password);
    const std::string_view actual = stored.substr(dollar + 1);
    if (expected.size() != actual.size()) {
        return false;
    }
    // Every byte is compared, so the time taken says nothing about where a guess went wrong.
    unsigned difference = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        difference |= static_cast<unsigned>(expected[i] ^ actual[i]);
    }
    return difference == 0;
}

} // namespace frontsim
