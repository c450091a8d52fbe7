#pragma once

#include "engine/text/Format.h"

#include <chrono>
#include <compare>
#include <optional>

namespace Engine {

inline double TotalSeconds(TimeSpan span) { return std::chrono::duration<double>(span).count(); }

inline TimeSpan TimeSpanFromSeconds(double seconds) {
    return std::chrono::round<TimeSpan>(std::chrono::duration<double>(seconds));
}

/// A point in time, shown in UTC or in the device's zone; two are compared by instant, whatever their zones.
class DateTime {
public:
    /// The smallest date: 1 January of year 1.
    constexpr DateTime() = default;
    /// A date in UTC; throws `ArgumentException` when there is no such date.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    /// The engine's calendar clock, which tests can steer.
    static DateTime UtcNow();
    static DateTime Now() { return UtcNow().ToLocal(); }
    static DateTime UnixEpoch();

    /// Reads ISO 8601: a date, optionally with a time, a fraction and "Z" or an offset. No zone means UTC.
    static std::optional<DateTime> TryParse(std::string_view text);
    /// Throws `FormatException` where `TryParse` gives nothing.
    static DateTime Parse(std::string_view text);
    /// Reads a UTC date written in a pattern of `ToString`.
    static std::optional<DateTime> TryParseExact(std::string_view text, std::string_view pattern);

    DateTime ToUtc() const;
    DateTime ToLocal() const;

    /// Ticks of 100 nanoseconds since the smallest date, in UTC.
    std::int64_t Ticks() const { return _sinceYearOne.count(); }
    std::int64_t ToUnixSeconds() const;
    std::int64_t ToUnixMilliseconds() const;
    int Year() const;
    int Month() const;
    int Day() const;
    TimeSpan TimeOfDay() const;

    /// ISO 8601 without trailing zeros in the fraction, ending in "Z" or the local offset.
    std::string ToString() const;
    /// "o" is ISO 8601 with all seven digits. Otherwise a pattern of yyyy, MM, M, dd, d, HH, H, hh, h, mm, ss, f to
    /// fffffff, tt (AM or PM) and K (the zone); other characters, and those in single quotes, stand for themselves.
    std::string ToString(std::string_view pattern) const;

    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const { return *this + -span; }
    TimeSpan operator-(const DateTime& other) const { return _sinceYearOne - other._sinceYearOne; }
    bool operator==(const DateTime& other) const { return Ticks() == other.Ticks(); }
    std::strong_ordering operator<=>(const DateTime& other) const { return Ticks() <=> other.Ticks(); }

private:
    std::chrono::sys_time<TimeSpan> WallClock() const;
    std::chrono::year_month_day Date() const;
    std::string FieldText(std::string_view field) const;

    TimeSpan _sinceYearOne{};
    std::optional<std::chrono::minutes> _localOffset;
};

} // namespace Engine
