#include "TradingCalendar.h"

#include <windows.h>

#include <chrono>
#include <cstdio>

namespace frontsim {
namespace {

bool ToYmd(std::string_view date, std::chrono::year_month_day& ymd) {
    if (date.size() != 8) {
        return false;
    }
    int number = 0;
    for (char c : date) {
        if (c < '0' || c > '9') {
            return false;
        }
        number = number * 10 + (c - '0');
    }
    ymd = std::chrono::year_month_day(std::chrono::year(number / 10000),
                                      std::chrono::month(static_cast<unsigned>(number / 100 % 100)),
                                      std::chrono::day(static_cast<unsigned>(number % 100)));
    return ymd.ok() && number / 10000 >= 1990;
}

std::string Format(std::chrono::year_month_day ymd) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02u%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));
    return text;
}

std::string Step(std::string_view date, int direction) {
    std::chrono::year_month_day ymd;
    if (!ToYmd(date, ymd)) {
        return std::string(date);
    }
    std::chrono::sys_days day(ymd);
    do {
        day += std::chrono::days(direction);
    } while (std::chrono::weekday(day) == std::chrono::Saturday || std::chrono::weekday(day) == std::chrono::Sunday);
    return Format(std::chrono::year_month_day(day));
}

} // namespace

bool TradingCalendar::IsDate(std::string_view date) {
    std::chrono::year_month_day ymd;
    return ToYmd(date, ymd);
}

std::string TradingCalendar::NextTradingDay(std::string_view date) {
    return Step(date, 1);
}

std::string TradingCalendar::PreviousTradingDay(std::string_view date) {
    return Step(date, -1);
}

std::string TradingCalendar::Today() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
    return text;
}

std::string TradingCalendar::TimeOfDay() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", now.wHour, now.wMinute, now.wSecond);
    return text;
}

int TradingCalendar::Millisecond() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wMilliseconds;
}

} // namespace frontsim
