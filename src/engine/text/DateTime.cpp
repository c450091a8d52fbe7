/*
 * Represents a moment as 100-nanosecond ticks since the start of year 1 in UTC, with an optional
 * local offset for display. Parsing and formatting share one pattern language, which `TakePiece`
 * cuts into runs. `DateScanner` eats a text from the front, gathers its fields and corrections,
 * and builds a date only in `Result`. The calendar getters and `ToString` go through `WallClock`,
 * which adds the offset.
 */
#include "engine/text/DateTime.h"

#include "engine/async/Time.h"
#include "engine/core/Exception.h"
#include "engine/text/Strings.h"

#include <algorithm>
#include <ctime>

namespace Engine {
namespace {

namespace chrono = std::chrono;

constexpr chrono::sys_days YEAR_ONE = chrono::year(1) / 1 / 1;
// One tick is 100 nanoseconds, so seven digits of a second are all that a time can hold.
constexpr std::size_t FRACTION_DIGITS = 7;

/// One run of a pattern: a field such as "yyyy", or text that stands for itself.
struct PatternPiece {
    std::string_view Text;
    bool IsField;
};

// Cuts the first run off the pattern, which must not be empty. "yyyy-MM" yields the field "yyyy"
// and leaves "-MM". Quoted text such as 'at' yields its inside as a literal, and a quote left open
// runs to the end.
PatternPiece TakePiece(std::string_view& pattern) {
    const std::string_view all = pattern;
    if (all.front() == '\'') {
        const std::size_t close = std::min(all.find('\'', 1), all.size());
        pattern.remove_prefix(std::min(close + 1, all.size()));
        return {all.substr(1, close - 1), false};
    }
    const std::string_view run = all.substr(0, all.find_first_not_of(all.front()));
    pattern.remove_prefix(run.size());
    return {run, Strings::Contains("yMdHhmsftK", run.substr(0, 1))};
}

/// Takes the fields of a date off the front of a text, remembering any mismatch.
class DateScanner {
public:
    explicit DateScanner(std::string_view text) : _rest(text) {}

    bool AtEnd() const { return _rest.empty(); }

    bool Skip(std::string_view literal) {
        if (!_rest.starts_with(literal)) return false;
        _rest.remove_prefix(literal.size());
        return true;
    }

    // A mismatch does not stop the scan; it only makes `Result` return nothing.
    void Scan(std::string_view pattern) {
        while (!pattern.empty()) {
            const PatternPiece piece = TakePiece(pattern);
            if (piece.IsField)
                ScanField(piece.Text);
            else
                _failed |= !Skip(piece.Text);
        }
    }

    // Pads on the right, because the first digit after the point is worth the most: "5" becomes
    // 5000000 ticks, half a second. Digits past the seventh are dropped, not rounded.
    void ScanFraction() {
        const std::string digits = Strings::PadRight(Digits(1, std::string_view::npos), FRACTION_DIGITS, '0');
        _correction += TimeSpan(Numbers::Parse<int>(digits.substr(0, FRACTION_DIGITS)));
    }

    // Turns the written time into UTC by taking its offset away: 10:00+02:00 becomes 08:00, while
    // -05:30 moves the time 5:30 later. Without a sign the time counts as UTC, whether "Z" is
    // there or not.
    void ScanZone() {
        const int sign = Skip("+") ? 1 : Skip("-") ? -1 : 0;
        if (sign == 0) {
            Skip("Z");
            return;
        }
        const chrono::hours hours(Number(2, 2));
        // Accepts "+02:00", "+0200" and a bare "+02".
        const chrono::minutes minutes(Skip(":") || !AtEnd() ? Number(2, 2) : 0);
        _correction -= sign * (hours + minutes);
    }

    std::optional<DateTime> Result() const {
        if (_failed || !AtEnd()) return std::nullopt;
        try {
            // On a 12-hour clock 12 stands for 0: 12 AM gives 0, 12 PM gives 12, and 3 PM gives
            // 15.
            const int hour = _afternoon ? _hour % 12 + (*_afternoon ? 12 : 0) : _hour;
            // An offset may carry the first or last day past the range that dates are written in, and so read back.
            static const DateTime LAST = DateTime(9999, 12, 31, 23, 59, 59) + TimeSpan(9'999'999);
            return std::clamp(DateTime(_year, _month, _day, hour, _minute, _second) + _correction, DateTime(), LAST);
        } catch (const ArgumentException&) {
            // The constructor refuses fields that make no date, such as 30 February; for a parser
            // that is one more mismatch.
            return std::nullopt;
        }
    }

private:
    std::string_view Digits(std::size_t least, std::size_t most) {
        const std::string_view digits = _rest.substr(0, std::min(_rest.find_first_not_of("0123456789"), most));
        _failed |= digits.size() < least;
        _rest.remove_prefix(digits.size());
        return digits;
    }

    int Number(std::size_t least, std::size_t most) { return Numbers::TryParse<int>(Digits(least, most)).value_or(0); }

    void ScanField(std::string_view field) {
        // A single letter takes one or two digits, a longer field exactly its own length: "d"
        // reads "7" or "17", "dd" needs two digits.
        const auto number = [&] { return Number(field.size(), std::max<std::size_t>(field.size(), 2)); };
        switch (field.front()) {
        case 'y': _year = number(); break;
        case 'M': _month = number(); break;
        case 'd': _day = number(); break;
        case 'H': _hour = number(); break;
        case 'h':
            _hour = number();
            _failed |= _hour > 12;
            break;
        case 'm': _minute = number(); break;
        case 's': _second = number(); break;
        case 'f': ScanFraction(); break;
        case 'K': ScanZone(); break;
        // "AM" is tried only when "PM" is not there; with neither, the scan fails.
        default: _afternoon = Skip("PM"); _failed |= !*_afternoon && !Skip("AM");
        }
    }

    std::string_view _rest;
    bool _failed = false;
    int _year = 1;
    int _month = 1;
    int _day = 1;
    int _hour = 0;
    int _minute = 0;
    int _second = 0;
    std::optional<bool> _afternoon;
    // Gathers the fraction and the zone offset, which the whole-second constructor cannot take,
    // until `Result` adds them.
    TimeSpan _correction{};
};

} // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second) {
    const auto within = [](int value, int least, int most) { return value >= least && value <= most; };
    const chrono::year_month_day date = chrono::year(year) / month / day;
    // The plain numbers are checked besides `ok()`, because chrono need not preserve a month or
    // day past 255. It is `ok()` that rejects 30 February.
    if (!within(year, 1, 9999) || !within(month, 1, 12) || !within(day, 1, 31) || !date.ok() || !within(hour, 0, 23) ||
        !within(minute, 0, 59) || !within(second, 0, 59)) {
        throw ArgumentException("There is no such date and time.");
    }
    _sinceYearOne =
        chrono::sys_days(date) - YEAR_ONE + chrono::hours(hour) + chrono::minutes(minute) + chrono::seconds(second);
}

DateTime DateTime::UtcNow() { return UnixEpoch() + chrono::floor<TimeSpan>(Time::Calendar().time_since_epoch()); }

// Year 1 begins 719,162 days before 1970, so its time since the epoch is negative and subtracting
// it moves forward.
DateTime DateTime::UnixEpoch() { return DateTime() - YEAR_ONE.time_since_epoch(); }

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    DateScanner scanner(Strings::TrimView(text));
    scanner.Scan("yyyy-MM-dd");
    // A date alone means midnight UTC. After the separator hours and minutes are required, while
    // seconds, fraction and zone may be absent.
    if (scanner.Skip("T") || scanner.Skip(" ")) {
        scanner.Scan("HH:mm");
        if (scanner.Skip(":")) scanner.Scan("ss");
        if (scanner.Skip(".")) scanner.ScanFraction();
        scanner.ScanZone();
    }
    return scanner.Result();
}

DateTime DateTime::Parse(std::string_view text) {
    if (const auto date = TryParse(text)) return *date;
    throw FormatException(Format("The text '{0}' is not a date.", text));
}

std::optional<DateTime> DateTime::TryParseExact(std::string_view text, std::string_view pattern) {
    // The text is not trimmed here, so a surrounding space that the pattern lacks is a mismatch.
    DateScanner scanner(text);
    scanner.Scan(pattern);
    return scanner.Result();
}

// Built anew from the ticks, which drops the local offset and keeps the moment.
DateTime DateTime::ToUtc() const { return DateTime() + _sinceYearOne; }

DateTime DateTime::ToLocal() const {
    const std::time_t seconds = ToUnixSeconds();
    std::tm local{};
    // Gives the offset in force at the moment held here, not today's, so summer and winter dates
    // can differ.
    localtime_r(&seconds, &local);
    DateTime result = *this;
    result._localOffset = chrono::minutes(local.tm_gmtoff / 60);
    return result;
}

// Rounds down and not towards zero: half a second before 1970 is -1.
std::int64_t DateTime::ToUnixSeconds() const { return chrono::floor<chrono::seconds>(*this - UnixEpoch()).count(); }

std::int64_t DateTime::ToUnixMilliseconds() const {
    return chrono::floor<chrono::milliseconds>(*this - UnixEpoch()).count();
}

// Local time in the guise of a system time, so that chrono can split it into date and time of day.
// With an offset set, it is no real UTC moment.
chrono::sys_time<TimeSpan> DateTime::WallClock() const {
    return YEAR_ONE + _sinceYearOne + _localOffset.value_or(chrono::minutes(0));
}

chrono::year_month_day DateTime::Date() const { return chrono::floor<chrono::days>(WallClock()); }

int DateTime::Year() const { return static_cast<int>(Date().year()); }

int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(Date().month())); }

int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(Date().day())); }

TimeSpan DateTime::TimeOfDay() const { return WallClock() - chrono::floor<chrono::days>(WallClock()); }

std::string DateTime::ToString() const {
    // The fraction loses its closing zeros, and the point too when nothing is left: ".5000000"
    // becomes ".5", and ".0000000" vanishes.
    return ToString("yyyy-MM-ddTHH:mm:ss") + Strings::TrimEnd(ToString(".fffffff"), ".0") + ToString("K");
}

std::string DateTime::ToString(std::string_view pattern) const {
    if (pattern == "o" || pattern == "O") pattern = "yyyy-MM-ddTHH:mm:ss.fffffffK";
    std::string text;
    while (!pattern.empty()) {
        const PatternPiece piece = TakePiece(pattern);
        text += piece.IsField ? FieldText(piece.Text) : piece.Text;
    }
    return text;
}

std::string DateTime::FieldText(std::string_view field) const {
    const chrono::hh_mm_ss time(TimeOfDay());
    const auto padded = [&](std::int64_t number) { return Strings::PadLeft(ToText(number), field.size(), '0'); };
    switch (field.front()) {
    // "yy" shows 2024 as 24, while "yyyy" pads the year 33 to 0033.
    case 'y': return padded(field.size() <= 2 ? Year() % 100 : Year());
    case 'M': return padded(Month());
    case 'd': return padded(Day());
    case 'H': return padded(time.hours().count());
    case 'h': return padded(chrono::make12(time.hours()).count());
    case 'm': return padded(time.minutes().count());
    case 's': return padded(time.seconds().count());
    // Cuts instead of rounding: 0.1239999 seconds under "fff" gives 123.
    case 'f': return ToText(time.subseconds().count(), "D7").substr(0, field.size());
    case 't': return chrono::is_am(time.hours()) ? "AM" : "PM";
    default:
        if (!_localOffset) return "Z";
        // The sign is written apart, so that -210 minutes splits into 3 and 30 and gives "-03:30".
        const auto minutes = std::abs(_localOffset->count());
        return Format("{0}{1:D2}:{2:D2}", _localOffset->count() < 0 ? '-' : '+', minutes / 60, minutes % 60);
    }
}

DateTime DateTime::operator+(TimeSpan span) const {
    // Copying keeps the local offset. The sum is not checked against the years 1 to 9999, which is
    // why `Result` clamps its own.
    DateTime result = *this;
    result._sinceYearOne += span;
    return result;
}

} // namespace Engine
