#pragma once

#include <string>
#include <string_view>

namespace frontsim {

// Trading days are the weekdays; holidays are not kept. Dates are "YYYYMMDD".
class TradingCalendar {
public:
    static bool IsDate(std::string_view date);
    static std::string NextTradingDay(std::string_view date);
    static std::string PreviousTradingDay(std::string_view date);

    // The local calendar date and time of day ("HH:MM:SS"), as the exchanges stamp orders and trades.
    static std::string Today();
    static std::string TimeOfDay();
    static int Millisecond();
};

} // namespace frontsim
