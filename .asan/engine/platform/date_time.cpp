/*
 * Converts between seconds since the epoch and local calendar fields through the C library, so
 * results follow the process's time zone. The current time comes from a process-wide override when
 * one is set, otherwise from the system clock.
 */
#include "engine/platform/date_time.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {
std::optional<DateTime> g_override;

std::tm Local(std::int64_t s) {
    std::time_t t = static_cast<std::time_t>(s);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}
}  // namespace

DateTime DateTime::FromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A negative value makes mktime work out whether daylight saving applies at that time.
    tm.tm_isdst = -1;
    return DateTime(static_cast<std::int64_t>(std::mktime(&tm)));
}

DateTime DateTime::Now() {
    if (g_override) return *g_override;
    return DateTime(static_cast<std::int64_t>(std::time(nullptr)));
}

void DateTime::SetNowOverride(std::optional<DateTime> now) {
    g_override = now;
}

std::string DateTime::ToString() const {
    std::tm tm = Local(seconds_);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::optional<DateTime> DateTime::Parse(const std::string& text) {
    int mo, d, y, h, mi, s;
    char tail;
    // Six means every field was read and nothing followed; a trailing character would fill `tail`,
    // give seven and be refused.
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &mo, &d, &y, &h, &mi, &s, &tail) !=
        6)
        return std::nullopt;
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || y < 1970 || y > 9999 || h > 23 || mi > 59 ||
        s > 60 || h < 0 || mi < 0 || s < 0)
        return std::nullopt;
    // mktime turns 31 April into 1 May, so day() then gives 1 instead of 31.
    DateTime dt = FromLocal(y, mo, d, h, mi, s);
    if (dt.day() != d) return std::nullopt;  // 31 April and the like
    return dt;
}

int DateTime::year() const {
    return Local(seconds_).tm_year + 1900;
}
int DateTime::month() const {
    return Local(seconds_).tm_mon + 1;
}
int DateTime::day() const {
    return Local(seconds_).tm_mday;
}

}  // namespace engine
