#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ctp::client {

// A front as RegisterFront names it: "tcp://host:port".
struct FrontAddress {
    std::string host;
    unsigned short port = 0;

    static std::optional<FrontAddress> Parse(std::string_view text);
};

} // namespace ctp::client
