#pragma once

#include <string>
#include <string_view>

namespace frontsim {

// A trading password as the front keeps it: PBKDF2 with HMAC-SHA256 and a random salt, so that the state file never
// holds a password a user chose. Form: "pbkdf2-sha256$<salt hex>$<key hex>".
class PasswordHash {
public:
    static std::string Make(std::string_view password);
    static bool Verify(std::string_view stored, std::string_view password);
    static bool IsWellFormed(std::string_view stored);

private:
    static std::string Digest(std::string_view saltHex, std::string_view password);
};

} // namespace frontsim
