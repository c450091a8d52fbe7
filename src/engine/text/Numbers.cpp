#include "engine/text/Numbers.h"

#include "engine/core/Exception.h"
#include "engine/text/Strings.h"

#include <fmt/format.h>
#include <unicode/dcfmtsym.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace Engine::Numbers {
namespace {

constexpr auto NONE = std::string_view::npos;

std::from_chars_result Convert(const char* first, const char* last, float& value) {
    return FromChars(first, last, value);
}

std::from_chars_result Convert(const char* first, const char* last, auto& value, auto... base) {
    return std::from_chars(first, last, value, base...);
}

std::errc ReadAll(std::string_view text, auto& value, auto... base) {
    const auto [end, error] = Convert(text.data(), text.data() + text.size(), value, base...);
    return end == text.data() + text.size() ? error : std::errc::invalid_argument;
}

// A decimal of at most 19 digits and 22 decimals, without an exponent, is read as an integer and one division by a
// power of ten. Where both are exact in a float (digits up to 2^24, powers up to 10^10), as for most numbers of a
// file, the float quotient is the number correctly rounded. Otherwise both are exact in a double (digits up to 2^53,
// powers up to 10^22), so that the double is the number correctly rounded; that double rounds to the float nearest
// the number unless it lies exactly halfway between two floats, where the number itself may lie a little to either
// side: those, and every other text, are left to `std::from_chars`.
constexpr std::size_t MOST_DIGITS = 19;
constexpr std::uint64_t MOST_EXACT_FLOAT_INTEGER = std::uint64_t(1) << 24;
constexpr std::uint64_t MOST_EXACT_INTEGER = std::uint64_t(1) << 53;
template <class T, std::size_t COUNT>
constexpr auto PowersOfTen() {
    std::array<T, COUNT> powers{1};
    for (std::size_t index = 1; index < powers.size(); ++index) powers[index] = powers[index - 1] * 10;
    return powers;
}
constexpr auto FLOAT_POWERS_OF_TEN = PowersOfTen<float, 11>();
constexpr auto POWERS_OF_TEN = PowersOfTen<double, 23>();

constexpr auto POWERS_OF_TEN_INTEGERS = PowersOfTen<std::uint64_t, 9>();

bool IsDigit(char letter) { return letter >= '0' && letter <= '9'; }

/// Adds the digits from `next` on to `digits` one at a time, and returns where they end.
const char* ReadDigits(const char* next, const char* last, std::uint64_t& digits) {
    for (; next != last && IsDigit(*next); ++next) digits = digits * 10 + static_cast<unsigned>(*next - '0');
    return next;
}

/// Adds the up to eight digits from `next` on to `digits` at once, and returns where they end. Eight letters must be
/// there to read, and the first is the lowest byte of a little-endian word.
const char* ReadEightDigits(const char* next, std::uint64_t& digits) {
    constexpr std::uint64_t ZEROS = 0x3030'3030'3030'3030;
    std::uint64_t word = 0;
    std::memcpy(&word, next, sizeof word);
    // A byte is no digit when it is below '0' or when adding 0x46 lifts it to 0x80 or beyond. Carries and borrows
    // only climb, and the letters below the first that is no digit make none, so that one is found rightly.
    const std::uint64_t others = ((word - ZEROS) | (word + 0x4646'4646'4646'4646)) & 0x8080'8080'8080'8080;
    const int count = others == 0 ? 8 : std::countr_zero(others) / 8;
    if (count == 0) return next;
    // The digits go to the top bytes, and zeros come in below them; then pairs, fours and the eight are joined.
    word = (word - ZEROS) << (8 * (8 - count));
    word = word * 10 + (word >> 8);
    constexpr std::uint64_t PAIRS = 0x0000'00FF'0000'00FF;
    word = ((word & PAIRS) * (100 + (std::uint64_t(1'000'000) << 32)) +
            ((word >> 16) & PAIRS) * (1 + (std::uint64_t(10'000) << 32))) >>
           32;
    digits = digits * POWERS_OF_TEN_INTEGERS[static_cast<std::size_t>(count)] + static_cast<std::uint32_t>(word);
    return next + count;
}

/// Whether a double of the float range lies halfway between two floats: its 29 bits below a float's are 100...0.
bool IsHalfwayBetweenFloats(double value) {
    constexpr std::uint64_t BELOW_FLOAT = (std::uint64_t(1) << 29) - 1;
    return (std::bit_cast<std::uint64_t>(value) & BELOW_FLOAT) == std::uint64_t(1) << 28;
}

std::string_view WithoutPlus(std::string_view text) {
    return text.starts_with('+') && !text.starts_with("+-") ? text.substr(1) : text;
}

std::errc Read(std::string_view text, bool& value) {
    value = Strings::EqualsIgnoreCase(text, "true");
    return value || Strings::EqualsIgnoreCase(text, "false") ? std::errc{} : std::errc::invalid_argument;
}

/// Reads a text of plain digits too short to overflow `T`, the form of nearly every integer of a file.
template <std::integral T>
bool ReadPlainDigits(std::string_view text, T& value) {
    if (text.empty() || text.size() > std::numeric_limits<T>::digits10) return false;
    T digits = 0;
    for (const char letter : text) {
        const unsigned digit = static_cast<unsigned char>(letter) - unsigned('0');
        if (digit > 9) return false;
        digits = static_cast<T>(digits * 10 + digit);
    }
    value = digits;
    return true;
}

template <std::integral T>
std::errc Read(std::string_view text, T& value) {
    if (ReadPlainDigits(text, value)) return std::errc{};
    if (std::is_unsigned_v<T> && text.starts_with('-')) {
        const std::errc error = ReadAll(text.substr(1), value);
        return error == std::errc{} && value != 0 ? std::errc::result_out_of_range : error;
    }
    return ReadAll(WithoutPlus(text), value);
}

template <std::floating_point T>
std::errc Read(std::string_view text, T& value) {
    text = WithoutPlus(text);
    std::string ungrouped;
    if (const std::size_t comma = text.find(','); comma != NONE) {
        const std::size_t wholeEnd = std::min(text.find_first_of(".eE"), text.size());
        if (text.find_first_of("0123456789") > comma) return std::errc::invalid_argument;
        ungrouped = Strings::Replace(text.substr(0, wholeEnd), ",", "").append(text.substr(wholeEnd));
        text = ungrouped;
    }
    const std::errc error = ReadAll(text, value);
    if (error != std::errc::result_out_of_range) return error;
    // Too large or too small for T: the wider type rounds it to infinity or zero.
    long double wide = 0;
    const std::errc wideError = ReadAll(text, wide);
    value = static_cast<T>(wide);
    return wideError;
}

/// How a format lays out the digits of a number.
struct Layout {
    int WholeDigits = 1;
    int LeastDecimals = 0;
    int MostDecimals = 0;
    bool Grouped = false;
    bool Percent = false;
};

[[noreturn]] void ThrowBadFormat(std::string_view format) {
    throw FormatException(fmt::format("The number format '{}' is not valid.", format));
}

int PrecisionOf(std::string_view format, int fallback) {
    if (format.size() == 1) return fallback;
    const auto precision = format.size() <= 3 ? TryParse<unsigned>(format.substr(1)) : std::nullopt;
    if (!precision) ThrowBadFormat(format);
    return static_cast<int>(*precision);
}

Layout LayoutOf(std::string_view format) {
    if (format.find_first_not_of("0#,.") == NONE) {
        const std::string_view whole = format.substr(0, format.find('.'));
        const std::string_view decimals = format.substr(std::min(whole.size() + 1, format.size()));
        return {.WholeDigits = static_cast<int>(std::ranges::count(whole, '0')),
                .LeastDecimals = static_cast<int>(std::ranges::count(decimals, '0')),
                .MostDecimals = static_cast<int>(decimals.size()),
                .Grouped = whole.find(',') != NONE};
    }
    const char kind = Strings::ToUpper(format).front();
    if (kind == 'D') return {.WholeDigits = std::max(1, PrecisionOf(format, 1))};
    if (kind != 'F' && kind != 'N' && kind != 'P') ThrowBadFormat(format);
    const int decimals = PrecisionOf(format, 2);
    return {.LeastDecimals = decimals, .MostDecimals = decimals, .Grouped = kind != 'F', .Percent = kind == 'P'};
}

std::string Arrange(bool negative, std::string_view wholeDigits, std::string decimals, const Layout& layout) {
    std::string whole = Strings::PadLeft(Strings::TrimStart(wholeDigits, "0"), layout.WholeDigits, '0');
    decimals = Strings::PadRight(Strings::TrimEnd(decimals, "0"), layout.LeastDecimals, '0');
    const bool isZero = (whole + decimals).find_first_not_of('0') == NONE;
    if (layout.Grouped) {
        for (auto position = std::ssize(whole) - 3; position > 0; position -= 3) whole.insert(position, 1, ',');
    }
    return (negative && !isZero ? "-" : "") + whole + (decimals.empty() ? "" : ".") + decimals +
           (layout.Percent ? " %" : "");
}

bool IsGeneral(std::string_view format) { return format.empty() || format == "G" || format == "R"; }

template <std::floating_point T>
std::string FloatText(T value, std::string_view format) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (IsGeneral(format)) return Strings::Replace(fmt::format("{}", value), "e", "E");
    const Layout layout = LayoutOf(format);
    const double size = std::abs(static_cast<double>(value)) * (layout.Percent ? 100 : 1);
    const auto parts = Strings::Split(fmt::format("{:.{}f}", size, layout.MostDecimals), '.');
    return Arrange(value < 0, parts.front(), parts.size() > 1 ? parts.back() : "", layout);
}

template <std::integral T>
std::string IntegerText(T value, std::string_view format) {
    std::string digits = std::to_string(value);
    if (IsGeneral(format)) return digits;
    if (format.front() == 'X' || format.front() == 'x') {
        digits =
            fmt::format("{:0{}x}", static_cast<std::make_unsigned_t<T>>(value), std::max(1, PrecisionOf(format, 1)));
        return format.front() == 'X' ? Strings::ToUpper(digits) : digits;
    }
    const Layout layout = LayoutOf(format);
    return Arrange(digits.front() == '-', Strings::TrimStart(digits, "-") + (layout.Percent ? "00" : ""), "", layout);
}

/// The text without white space around it. Numbers in files seldom have any, and there it is not searched for.
std::string_view Trimmed(std::string_view text) {
    // The letters of `Strings::WHITE_SPACE`: the blank, and tab to carriage return.
    const auto isSpace = [](char letter) { return letter == ' ' || (letter >= '\t' && letter <= '\r'); };
    if (text.empty() || (!isSpace(text.front()) && !isSpace(text.back()))) return text;
    return Strings::TrimView(text);
}

} // namespace

template <class T>
std::optional<T> TryParse(std::string_view text) {
    T value{};
    return Read(Trimmed(text), value) == std::errc{} ? std::optional(value) : std::nullopt;
}

template <class T>
T Parse(std::string_view text) {
    T value{};
    const std::errc error = Read(Trimmed(text), value);
    if (error == std::errc{}) return value;
    if (error == std::errc::result_out_of_range)
        throw OverflowException(fmt::format("The number '{}' is out of range.", text));
    throw FormatException(fmt::format("The text '{}' is not in a correct format.", text));
}

#define INSTANTIATE_PARSING(T)                                                                                         \
    template std::optional<T> TryParse<T>(std::string_view);                                                           \
    template T Parse<T>(std::string_view);

INSTANTIATE_PARSING(bool)
INSTANTIATE_PARSING(int)
INSTANTIATE_PARSING(unsigned)
INSTANTIATE_PARSING(std::int64_t)
INSTANTIATE_PARSING(std::uint64_t)
INSTANTIATE_PARSING(float)
INSTANTIATE_PARSING(double)

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    // A lone digit, as most of the zeros and ones of a matrix are, is read before anything that longer forms need
    // is set up.
    if (first != last && IsDigit(*first)) {
        const bool alone = last - first == 1 || (!IsDigit(first[1]) && first[1] != '.' && (first[1] | 0x20) != 'e');
        if (alone) {
            value = static_cast<float>(*first - '0');
            return {first + 1, std::errc{}};
        }
    }
    const char* next = first;
    const bool negative = next != last && *next == '-';
    next += negative ? 1 : 0;
    // Digits beyond 19 may wrap the integer around, but then the text is not read here.
    std::uint64_t digits = 0;
    const char* const wholeStart = next;
    next = ReadDigits(next, last, digits);
    std::size_t decimals = 0;
    auto digitCount = static_cast<std::size_t>(next - wholeStart);
    if (next != last && *next == '.') {
        const char* const fractionStart = ++next;
        // Decimals run long; a whole part is mostly a digit or two.
        const bool isLittleEndian = std::endian::native == std::endian::little;
        next = isLittleEndian && last - next >= 8 ? ReadEightDigits(next, digits) : next;
        next = ReadDigits(next, last, digits);
        decimals = static_cast<std::size_t>(next - fractionStart);
        digitCount += decimals;
    }
    const bool hasExponent = next != last && (*next == 'e' || *next == 'E');
    if (digitCount == 0 || digitCount > MOST_DIGITS || hasExponent) return std::from_chars(first, last, value);
    if (digits <= MOST_EXACT_FLOAT_INTEGER && decimals < FLOAT_POWERS_OF_TEN.size()) {
        const float exact = static_cast<float>(static_cast<std::uint32_t>(digits)) / FLOAT_POWERS_OF_TEN[decimals];
        value = negative ? -exact : exact;
        return {next, std::errc{}};
    }
    if (decimals >= POWERS_OF_TEN.size() || digits > MOST_EXACT_INTEGER) return std::from_chars(first, last, value);
    const double exact = static_cast<double>(static_cast<std::int64_t>(digits)) / POWERS_OF_TEN[decimals];
    if (IsHalfwayBetweenFloats(exact)) return std::from_chars(first, last, value);
    value = static_cast<float>(negative ? -exact : exact);
    return {next, std::errc{}};
}

std::optional<std::uint64_t> TryParseHex(std::string_view text) {
    std::uint64_t value = 0;
    return ReadAll(text, value, 16) == std::errc{} ? std::optional(value) : std::nullopt;
}

std::string ToString(float value, std::string_view format) { return FloatText(value, format); }

std::string ToString(double value, std::string_view format) { return FloatText(value, format); }

std::string ToString(int value, std::string_view format) { return IntegerText(value, format); }

std::string ToString(std::int64_t value, std::string_view format) { return IntegerText(value, format); }

std::string ToString(std::uint64_t value, std::string_view format) { return IntegerText(value, format); }

std::string Localize(std::string_view number, std::string_view locale) {
    using Symbols = icu::DecimalFormatSymbols;
    UErrorCode status = U_ZERO_ERROR;
    const Symbols symbols(icu::Locale(std::string(locale).c_str()), status);
    if (U_FAILURE(status)) return std::string(number);
    std::string result;
    for (const char character : number) {
        if (character == '.')
            symbols.getSymbol(Symbols::kDecimalSeparatorSymbol).toUTF8String(result);
        else if (character == ',')
            symbols.getSymbol(Symbols::kGroupingSeparatorSymbol).toUTF8String(result);
        else
            result += character;
    }
    return result;
}

} // namespace Engine::Numbers
