#pragma once

#include "engine/core/Describe.h"
#include "engine/text/Numbers.h"

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Engine {

/// A length of time in ticks of 100 nanoseconds.
using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

/// "[-][d.]hh:mm:ss[.fffffff]".
std::string TimeSpanText(TimeSpan span);

/// A value as it reads in logs and messages: numbers in the invariant form, "True" and "False", described enums by
/// name, nothing for null, and any other type through its `ToString` (a member, or a function beside it).
template <class T>
std::string ToText(const T& value, [[maybe_unused]] std::string_view format = {}) {
    if constexpr (std::is_same_v<T, bool>)
        return value ? "True" : "False";
    else if constexpr (std::is_same_v<T, char>)
        return std::string(1, value);
    else if constexpr (std::is_null_pointer_v<T> || std::is_same_v<T, std::nullopt_t>)
        return {};
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return std::string(std::string_view(value));
    else if constexpr (std::is_floating_point_v<T> || std::is_same_v<T, int>)
        return Numbers::ToString(value, format);
    else if constexpr (std::is_unsigned_v<T>)
        return Numbers::ToString(static_cast<std::uint64_t>(value), format);
    else if constexpr (DescribedEnum<T>)
        return EnumName(value);
    else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        return Numbers::ToString(static_cast<std::int64_t>(value), format);
    else if constexpr (requires { value.ToString(format); })
        return format.empty() ? value.ToString() : value.ToString(format);
    else if constexpr (requires { value.ToString(); })
        return value.ToString();
    else if constexpr (requires { ToString(value); })
        return ToString(value);
    else if constexpr (requires { value.what(); })
        return value.what();
    else if constexpr (requires { value.native(); })
        return value.native();
    else if constexpr (requires { typename T::period; })
        return TimeSpanText(std::chrono::round<TimeSpan>(value));
    else if constexpr (requires { *value; })
        return value ? ToText(*value, format) : std::string();
    else
        static_assert(false, "This type has no text form: give it a ToString().");
}

/// A borrowed argument of `Format`, turned into text only when a placeholder asks for it.
class FormatArgument {
public:
    template <class T>
    FormatArgument(const T& value) : _value(&value), _toText(&TextOf<T>) {}

    std::string Text(std::string_view format) const { return _toText(_value, format); }

private:
    template <class T>
    static std::string TextOf(const void* value, std::string_view format) {
        return ToText(*static_cast<const T*>(value), format);
    }

    const void* _value;
    std::string (*_toText)(const void*, std::string_view);
};

using FormatArguments = std::initializer_list<FormatArgument>;

std::string FormatList(std::string_view format, FormatArguments arguments);

/// Fills the placeholders "{0}", "{1:F2}" and "{2,-8}" with `ToText` of the arguments; "{{" and "}}" stand for braces.
/// Throws `FormatException` for a malformed placeholder or one without an argument.
template <class... Arguments>
std::string Format(std::string_view format, const Arguments&... arguments) {
    return FormatList(format, {FormatArgument(arguments)...});
}

/// The `ToText` of every item, with the separator between them.
template <class Range>
std::string JoinText(const Range& items, std::string_view separator) {
    std::string result;
    std::string_view before;
    for (const auto& item : items) {
        result.append(before).append(ToText(item));
        before = separator;
    }
    return result;
}

} // namespace Engine
