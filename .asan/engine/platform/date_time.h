#pragma once
// Local date and time with the engine's default text form "MM/dd/yyyy HH:mm:ss" (the invariant
// form: it reads back the same whatever the user's locale).
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class DateTime {
  public:
    DateTime() = default;
    // Local civil time; out-of-range fields are normalised as mktime does.
    static DateTime FromLocal(int year, int month, int day, int hour = 0, int minute = 0,
                              int second = 0);
    static DateTime Now();
    // Tests and support tools can pin "now"; pass std::nullopt to follow the real clock again.
    static void SetNowOverride(std::optional<DateTime> now);

    std::string ToString() const;
    static std::optional<DateTime> Parse(const std::string& text);

    DateTime AddSeconds(double s) const {
        return DateTime(seconds_ + static_cast<std::int64_t>(s));
    }
    DateTime AddDays(double d) const { return AddSeconds(d * 86400.0); }
    // Seconds from `other` to this.
    double SecondsSince(const DateTime& other) const {
        return static_cast<double>(seconds_ - other.seconds_);
    }
    double HoursSince(const DateTime& other) const { return SecondsSince(other) / 3600.0; }
    std::int64_t epochSeconds() const { return seconds_; }
    int year() const;
    int month() const;
    int day() const;
    bool operator==(const DateTime&) const = default;

  private:
    explicit DateTime(std::int64_t s) : seconds_(s) {}
    std::int64_t seconds_ = 0;
};

}  // namespace engine
