/*
 * Writes time spans as text and fills the numbered placeholders of a format string. `FormatList`
 * copies the plain text and hands what stands between two braces to `Fill`, which picks the
 * argument, gets its text and pads it. `Fill` answers a malformed placeholder with nothing, and
 * `FormatList` then throws with the whole format in the message.
 */
#include "engine/text/Format.h"

#include "engine/core/Exception.h"
#include "engine/text/Strings.h"

#include <fmt/format.h>

namespace Engine {
namespace {

constexpr auto NONE = std::string_view::npos;
constexpr int WIDEST_FIELD = 1000;

[[noreturn]] void ThrowBadFormat(std::string_view format) {
    throw FormatException(fmt::format("The format '{}' is malformed or does not match its arguments.", format));
}

/// Fills "index[,width][:format]"; nothing when it is malformed.
std::optional<std::string> Fill(std::string_view placeholder, FormatArguments arguments) {
    // The colon is looked for first, so that a comma after it belongs to the format: "1:#,0" has
    // no width, while "2,-8" is argument 2 in a field of 8, aligned left.
    const std::size_t colon = placeholder.find(':');
    const std::string_view head = placeholder.substr(0, colon);
    const std::size_t comma = head.find(',');
    const auto index = Numbers::TryParse<unsigned>(head.substr(0, comma));
    const auto width = comma == NONE ? 0 : Numbers::TryParse<int>(head.substr(comma + 1));
    if (!index || *index >= arguments.size()) return std::nullopt;
    if (!width || *width > WIDEST_FIELD || *width < -WIDEST_FIELD) return std::nullopt;

    const std::string text = arguments.begin()[*index].Text(colon == NONE ? "" : placeholder.substr(colon + 1));
    return *width < 0 ? Strings::PadRight(text, -*width) : Strings::PadLeft(text, *width);
}

} // namespace

std::string TimeSpanText(TimeSpan span) {
    // The cast cuts towards zero, so a negative span leaves a negative rest, which `hh_mm_ss`
    // gives as positive parts: -25 hours is -1 day and -1 hour, written "-1.01:00:00".
    const auto days = std::chrono::duration_cast<std::chrono::days>(span);
    const std::chrono::hh_mm_ss time(span - days);
    std::string text = span < TimeSpan::zero() ? "-" : "";
    if (days.count() != 0) text += fmt::format("{}.", std::abs(days.count()));
    text += fmt::format("{:02}:{:02}:{:02}", time.hours().count(), time.minutes().count(), time.seconds().count());
    if (time.subseconds().count() != 0) text += fmt::format(".{:07}", time.subseconds().count());
    return text;
}

std::string FormatList(std::string_view format, FormatArguments arguments) {
    std::string result;
    std::string_view rest = format;
    for (std::size_t brace = 0; (brace = rest.find_first_of("{}")) != NONE;) {
        result += rest.substr(0, brace);
        rest.remove_prefix(brace);
        if (rest.starts_with("{{") || rest.starts_with("}}")) {
            result += rest.front();
            rest.remove_prefix(2);
            continue;
        }
        const std::size_t close = rest.find('}');
        // `rest` starts with a single brace here: a close at 0 is a "}" that nothing opened, and
        // none at all is a "{" left open.
        if (close == 0 || close == NONE) ThrowBadFormat(format);
        const auto text = Fill(rest.substr(1, close - 1), arguments);
        if (!text) ThrowBadFormat(format);
        result += *text;
        rest.remove_prefix(close + 1);
    }
    return result.append(rest);
}

} // namespace Engine
