/*
 * Splits the address of a front into host and port, and gives nullopt for text that does not fit
 * the form.
 */
#include "FrontAddress.h"

#include <cctype>

namespace ctp::client {

std::optional<FrontAddress> FrontAddress::Parse(std::string_view text) {
    constexpr std::string_view scheme = "tcp://";
    if (text.size() <= scheme.size()) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != scheme[i]) {
            return std::nullopt;
        }
    }
    text.remove_prefix(scheme.size());
    const std::size_t colon = text.rfind(':');
    // The last colon starts the port. The size minus its position counts the colon too, so 6
    // allows five digits: the number stays below 100000 and cannot overflow before the range
    // check.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 == text.size() || text.size() - colon > 6) {
        return std::nullopt;
    }
    unsigned long port = 0;
    for (char c : text.substr(colon + 1)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        port = port * 10 + static_cast<unsigned long>(c - '0');
    }
    if (port == 0 || port > 65535) {
        return std::nullopt;
    }
    FrontAddress address;
    address.host = std::string(text.substr(0, colon));
    address.port = static_cast<unsigned short>(port);
    return address;
}

} // namespace ctp::client
