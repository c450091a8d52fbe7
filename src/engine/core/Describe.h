#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Lists a record's members, once, for JSON, analytics and logs; it goes in a public section of the record:
///
///     DESCRIBE(Bag, Number, (Sealed, Key("is_sealed")), (Mode, Key("mode").EnumAsName()))
///
/// An entry is a field or a const getter, alone or with the options of `MemberInfo` (engine/json/Json.h). The table
/// is a template, so it costs nothing in files that do not use it.
#define DESCRIBE(Record, ...)                                                                                          \
    static void DescribeMembers([[maybe_unused]] auto& table) { DESCRIBE_EACH(Record, __VA_ARGS__) }

/// The same for a record with a described base, whose members come first.
#define DESCRIBE_DERIVED(Record, Base, ...)                                                                            \
    static void DescribeMembers(auto& table) {                                                                         \
        Base::DescribeMembers(table);                                                                                  \
        DESCRIBE_EACH(Record, __VA_ARGS__)                                                                             \
    }

/// Names an enum's values; it goes after the enum (or the class that holds it), in the same namespace:
///
///     DESCRIBE_ENUM(Part::Type, Rigid, Flexible)
#define DESCRIBE_ENUM(Enum, ...) DESCRIBE_ENUM_TABLE(Enum, false, __VA_ARGS__)

/// The same for flags, whose combinations read "Init, Progress".
#define DESCRIBE_FLAGS(Enum, ...) DESCRIBE_ENUM_TABLE(Enum, true, __VA_ARGS__)

#define DESCRIBE_ENUM_TABLE(Enum, isFlags, ...)                                                                        \
    template <std::same_as<Enum> Described>                                                                            \
    const ::Engine::EnumTable& DescribeEnum(Described) {                                                               \
        using enum Enum;                                                                                               \
        static const ::Engine::EnumTable table(#Enum, #__VA_ARGS__, {__VA_ARGS__}, isFlags);                           \
        return table;                                                                                                  \
    }

// Applies DESCRIBE_ENTRY to up to 80 entries. An entry in parentheses carries options.
#define DESCRIBE_EACH(Record, ...) __VA_OPT__(DESCRIBE_SCAN(DESCRIBE_STEP(Record, __VA_ARGS__)))
#define DESCRIBE_STEP(Record, entry, ...)                                                                              \
    DESCRIBE_ENTRY(Record, entry) __VA_OPT__(DESCRIBE_AGAIN DESCRIBE_PARENS(Record, __VA_ARGS__))
#define DESCRIBE_AGAIN() DESCRIBE_STEP
#define DESCRIBE_PARENS ()
#define DESCRIBE_SCAN(...) DESCRIBE_SCAN2(DESCRIBE_SCAN2(DESCRIBE_SCAN2(DESCRIBE_SCAN2(__VA_ARGS__))))
#define DESCRIBE_SCAN2(...) DESCRIBE_SCAN1(DESCRIBE_SCAN1(DESCRIBE_SCAN1(DESCRIBE_SCAN1(__VA_ARGS__))))
#define DESCRIBE_SCAN1(...) DESCRIBE_SCAN0(DESCRIBE_SCAN0(DESCRIBE_SCAN0(DESCRIBE_SCAN0(__VA_ARGS__))))
#define DESCRIBE_SCAN0(...) __VA_ARGS__
#define DESCRIBE_ENTRY(Record, entry) DESCRIBE_CALL(DESCRIBE_MEMBER, Record, DESCRIBE_UNWRAP(DESCRIBE_BARE entry))
#define DESCRIBE_BARE(...) DESCRIBE_BARE __VA_ARGS__
#define DESCRIBE_UNWRAP(...) DESCRIBE_PASTE(__VA_ARGS__)
#define DESCRIBE_PASTE(...) DROP_##__VA_ARGS__
#define DROP_DESCRIBE_BARE
#define DESCRIBE_CALL(macro, ...) macro(__VA_ARGS__)
#define DESCRIBE_MEMBER(Record, name, ...) table.template Add<&Record::name>(#name) __VA_OPT__(.__VA_ARGS__);

namespace Engine {

/// The names and values of one enum, in declaration order.
class EnumTable {
public:
    struct Entry {
        std::string_view Name;
        std::int64_t Value;
    };

    template <class Enum>
    EnumTable(std::string_view typeName, std::string_view names, std::initializer_list<Enum> values, bool isFlags)
        : TypeName(typeName), IsFlags(isFlags) {
        for (const Enum value : values) AddNext(names, static_cast<std::int64_t>(value));
    }

    /// The value's name, the names of its flags, or else its number.
    std::string NameOf(std::int64_t value) const;
    /// The value that a name (for flags, a list of names) stands for. Numbers are not accepted.
    std::optional<std::int64_t> Find(std::string_view name, bool ignoreCase) const;
    bool IsDefined(std::int64_t value) const;

    std::string_view TypeName;
    bool IsFlags;
    std::vector<Entry> Entries;

private:
    void AddNext(std::string_view& names, std::int64_t value);

    bool _namesAreAscii = true;
};

template <class T>
concept DescribedEnum = std::is_enum_v<T> && requires(T value) { DescribeEnum(value); };

template <DescribedEnum Enum>
const EnumTable& EnumTableOf() {
    return DescribeEnum(Enum{});
}

template <DescribedEnum Enum>
std::string EnumName(Enum value) {
    return EnumTableOf<Enum>().NameOf(static_cast<std::int64_t>(value));
}

template <DescribedEnum Enum>
std::optional<Enum> EnumFromName(std::string_view name, bool ignoreCase = false) {
    const auto value = EnumTableOf<Enum>().Find(name, ignoreCase);
    return value ? std::optional(static_cast<Enum>(*value)) : std::nullopt;
}

/// The enumerator with that number, if there is one.
template <DescribedEnum Enum>
std::optional<Enum> EnumFromNumber(std::int64_t number) {
    return EnumTableOf<Enum>().IsDefined(number) ? std::optional(static_cast<Enum>(number)) : std::nullopt;
}

template <DescribedEnum Enum>
std::vector<Enum> EnumValues() {
    std::vector<Enum> values;
    for (const auto& entry : EnumTableOf<Enum>().Entries) values.push_back(static_cast<Enum>(entry.Value));
    return values;
}

} // namespace Engine
