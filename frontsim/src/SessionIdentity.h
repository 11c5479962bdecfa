#pragma once

#include <string>

namespace frontsim {

// Who a logged-in trading session is: the values every request of the session must carry.
struct SessionIdentity {
    std::string brokerId;
    std::string userId;
    std::string investorId;
    std::string userProductInfo;
    int frontId = 0;
    int sessionId = 0;
};

} // namespace frontsim
