#include "TradeModule.h"

#include <optional>

namespace TradeModule {
namespace {

std::optional<TradeUser>& Current() {
    static std::optional<TradeUser> user;
    return user;
}

} // namespace

const TradeUser* User(const wchar_t* name) {
    const std::optional<TradeUser>& user = Current();
    if (!user || (name != nullptr && user->strUserId != name)) {
        return nullptr;
    }
    return &*user;
}

void SetUser(const TradeUser& user) {
    Current() = user;
}
void ClearUser() {
    Current().reset();
}

} // namespace TradeModule
