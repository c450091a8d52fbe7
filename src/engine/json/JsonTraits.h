/*
 * Maps C++ types to functions that write them to JSON and read them back, chosen at compile time
 * and then hidden behind untyped pointers. JsonTypeOf wraps the traits of a type in a JsonType,
 * and the traits of containers call back into the writer or reader for their items, so nested
 * values recurse. Records go through a RecordTable instead, which DescribeMembers fills once. A
 * specialisation must be declared before its type is first used, or the general one takes the type
 * for a record.
 */
#pragma once

#include "engine/json/JsonSerializer.h"
#include "engine/text/DateTime.h"
#include "engine/text/Guid.h"

#include <utility>

// How each family of C++ types maps to JSON. Include engine/json/Json.h to use it.

namespace Engine {

/// Specialise it, with a `DESCRIBE` inside, for a type that cannot describe itself.
template <class T>
struct ExternalDescription {};

/// Specialise it, with a static `Write` and `Read` like those below, to give a type a JSON form of its own.
template <class T>
struct JsonTraits;

// The untyped pointer given to Write or Read must address exactly a T, as it is cast without a
// check. Each type has one static object, so a MemberInfo can keep its address.
template <class T>
const JsonType& JsonTypeOf() {
    static constexpr JsonType type{typeid(T),
                                   [](const void* value, JsonWriter& writer) {
                                       return JsonTraits<T>::Write(*static_cast<const T*>(value), writer);
                                   },
                                   [](const JsonValue& json, void* value, JsonReader& reader) {
                                       JsonTraits<T>::Read(json, *static_cast<T*>(value), reader);
                                   }};
    return type;
}

/// What `DESCRIBE` adds the members of a record to.
template <class Record>
struct RecordTableBuilder {
    // A field is stored by address and type, so it can be written and read; a method or const
    // field gets only a getter, so it can only be written. The returned reference points into a
    // growing vector, so chain options on it before the next Add, which may move the members.
    template <auto Member>
    MemberInfo& Add(std::string_view name) {
        if constexpr (std::is_member_function_pointer_v<decltype(Member)>) {
            return Table.Members.emplace_back(name, nullptr, nullptr, &Get<Member>);
        } else {
            using Field = std::remove_reference_t<decltype(std::declval<Record&>().*Member)>;
            if constexpr (std::is_const_v<Field>)
                return Table.Members.emplace_back(name, nullptr, nullptr, &Get<Member>);
            else
                return Table.Members.emplace_back(name, &Access<Member>, &JsonTypeOf<Field>(), MemberInfo::Getter());
        }
    }

    template <auto Member>
    static void* Access(void* record) {
        return &(static_cast<Record*>(record)->*Member);
    }

    template <auto Member>
    static JsonValue Get(const void* record, JsonWriter& writer) {
        const Record& typed = *static_cast<const Record*>(record);
        if constexpr (std::is_member_function_pointer_v<decltype(Member)>)
            return writer.Write((typed.*Member)());
        else
            return writer.Write(typed.*Member);
    }

    RecordTable Table{typeid(Record), {}};
};

template <class T>
concept SelfDescribed = requires { &T::template DescribeMembers<RecordTableBuilder<T>>; };

template <class T>
concept ExternallyDescribed = requires { &ExternalDescription<T>::template DescribeMembers<RecordTableBuilder<T>>; };

template <class T>
const RecordTable& RecordTableOf() {
    // Built on first use and then kept. Adding a field only takes function pointers from
    // JsonTypeOf and does not build the table of the field's type, so a record that holds a list
    // of its own type does not enter this initialiser again.
    static const RecordTable table = [] {
        RecordTableBuilder<T> builder;
        if constexpr (SelfDescribed<T>)
            T::DescribeMembers(builder);
        else if constexpr (ExternallyDescribed<T>)
            ExternalDescription<T>::DescribeMembers(builder);
        else
            static_assert(std::is_abstract_v<T>,
                          "This type has no JSON form: give it a DESCRIBE (math types: MathJson.h).");
        if constexpr (requires(T& record) { record.OnDeserialized(); }) {
            builder.Table.AfterRead = [](void* record) { static_cast<T*>(record)->OnDeserialized(); };
        }
        return std::move(builder.Table);
    }();
    return table;
}

template <class T>
RecordView ViewOfRecord(const T& record) {
    // For a polymorphic record both parts come from the object itself: its real type and the start
    // of the whole object. They belong together, because a base can lie inside the object: if it
    // sits 16 bytes in, &record is 16 past the address that the derived type's accessors expect.
    if constexpr (std::is_polymorphic_v<T>)
        return {typeid(record), dynamic_cast<const void*>(&record)};
    else
        return {typeid(T), &record};
}

/// Records. Null resets one that is held by value.
template <class T>
struct JsonTraits {
    static JsonValue Write(const T& value, JsonWriter& writer) {
        return writer.WriteRecord(ViewOfRecord(value), RecordTableOf<T>());
    }

    static void Read(const JsonValue& json, T& value, JsonReader& reader) {
        if constexpr (requires { value = T(); }) {
            if (json.IsNull()) return void(value = T());
        }
        reader.ReadRecord(json, ViewOfRecord(value), RecordTableOf<T>());
    }
};

template <class T>
    requires std::is_arithmetic_v<T>
struct JsonTraits<T> {
    static JsonValue Write(T value, JsonWriter&) { return value; }

    // Narrow integers are read at 64 bits and then checked, so 300 for a std::uint8_t fails
    // instead of becoming 44. std::uint64_t is read directly because values from
    // 9223372036854775808 up do not fit the signed type.
    static void Read(const JsonValue& json, T& value, JsonReader& reader) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::uint64_t>) {
            value = reader.ReadScalar<T>(json);
        } else if constexpr (std::is_floating_point_v<T>) {
            value = static_cast<T>(reader.ReadScalar<double>(json));
        } else {
            const auto wide = reader.ReadScalar<std::int64_t>(json);
            if (!std::in_range<T>(wide)) reader.Fail("an integer in range", json);
            value = static_cast<T>(wide);
        }
    }
};

template <class T>
    requires std::is_enum_v<T>
struct JsonTraits<T> {
    static const EnumTable* Names() {
        if constexpr (DescribedEnum<T>)
            return &EnumTableOf<T>();
        else
            return nullptr;
    }

    static JsonValue Write(T value, JsonWriter& writer) {
        return writer.WriteEnum(static_cast<std::int64_t>(value), Names());
    }

    static void Read(const JsonValue& json, T& value, JsonReader& reader) {
        const std::int64_t number = reader.ReadEnum(json, Names());
        // Checks only that the number fits the underlying type, not that it is one of the
        // described values.
        if (!std::in_range<std::underlying_type_t<T>>(number)) reader.Fail("an enum value in range", json);
        value = static_cast<T>(number);
    }
};

// Declares a full specialisation whose two functions are defined in a .cpp file. It wins over the
// constrained templates below, which matters for std::string: that has value_type and begin(), so
// it would otherwise count as a list of characters.
#define DECLARE_JSON_TRAITS(T)                                                                                         \
    template <>                                                                                                        \
    struct JsonTraits<T> {                                                                                             \
        static JsonValue Write(const T& value, JsonWriter& writer);                                                    \
        static void Read(const JsonValue& json, T& value, JsonReader& reader);                                         \
    };

/// Null reads as the empty text.
DECLARE_JSON_TRAITS(std::string)
DECLARE_JSON_TRAITS(std::string_view)
DECLARE_JSON_TRAITS(JsonValue)
DECLARE_JSON_TRAITS(DateTime)
DECLARE_JSON_TRAITS(Guid)

template <class T>
concept JsonMap = requires { typename T::mapped_type; };

// Maps are excluded because they also have value_type and begin(), which would make the two
// specialisations ambiguous. A class that describes itself stays a record even if it can be
// iterated.
template <class T>
concept JsonList = !JsonMap<T> && !SelfDescribed<T> && requires(const T& list) {
    typename T::value_type;
    list.begin();
};

/// Vectors, sets and fixed arrays. Null reads as empty.
template <JsonList T>
struct JsonTraits<T> {
    using Item = typename T::value_type;

    static JsonValue Write(const T& list, JsonWriter& writer) {
        JsonValue array = JsonValue::Array();
        // WriteInto skips an item that closes an ignored loop, so the array can be shorter than
        // the list.
        for (const Item& item : list) writer.WriteInto(array, nullptr, &item, JsonTypeOf<Item>());
        return array;
    }

    static void Read(const JsonValue& json, T& list, JsonReader& reader) {
        const std::vector<JsonValue>& items = reader.ItemsOf(json);
        if constexpr (!std::is_default_constructible_v<Item>) {
            reader.Fail("items that can be created", json);
        } else if constexpr (requires { std::tuple_size<T>::value; }) {
            if (items.size() != list.size()) reader.Fail("an array of another length", json);
            for (std::size_t index = 0; index < items.size(); ++index) reader.Read(items[index], list[index]);
        } else {
            // With {1, 2} in the list and [3] in the JSON, the result is {3}, or {1, 2, 3} when
            // appending. A failure midway leaves the items read before it in the list.
            if (!reader.Options.AppendToLists || json.IsNull()) list.clear();
            for (const JsonValue& item : items) {
                if constexpr (requires { typename T::key_type; })
                    list.insert(reader.Read<Item>(item));
                else
                    list.push_back(reader.Read<Item>(item));
            }
        }
    }
};

/// Maps with text, integer, enum or GUID keys. Null reads as empty.
template <JsonMap T>
struct JsonTraits<T> {
    static JsonValue Write(const T& map, JsonWriter& writer) {
        if (writer.Options.Fields) return nullptr;
        JsonValue object = JsonValue::Object();
        for (const auto& entry : map) {
            const std::string key = ToText(entry.first);
            writer.WriteInto(object, &key, &entry.second, JsonTypeOf<typename T::mapped_type>());
        }
        return object;
    }

    // The map is emptied whatever AppendToLists says. Keys are read as JSON strings by the traits
    // of the key type. A repeated key is read into the entry it already made, so {"a":1,"a":2}
    // leaves 2.
    static void Read(const JsonValue& json, T& map, JsonReader& reader) {
        map.clear();
        for (const JsonMember& member : reader.MembersOf(json)) {
            reader.Read(member.Value, map[reader.Read<typename T::key_type>(member.Key)]);
        }
    }
};

// A null pointer has no value to look at, so the type decides: in the field dialect a std::string
// gives "", a list [] and a self-described record {}, while a number stays null. std::string is
// tested first because it also counts as a JsonList.
template <class T>
JsonValue WriteNullable(const T* value, JsonWriter& writer) {
    if (value) return writer.Write(*value);
    if (!writer.Options.Fields) return nullptr;
    if (std::is_same_v<T, std::string>) return "";
    if (JsonList<T>) return JsonValue::Array();
    return SelfDescribed<T> ? JsonValue::Object() : JsonValue();
}

template <class T>
struct JsonTraits<std::optional<T>> {
    static JsonValue Write(const std::optional<T>& value, JsonWriter& writer) {
        return WriteNullable(value ? &*value : nullptr, writer);
    }

    static void Read(const JsonValue& json, std::optional<T>& value, JsonReader& reader) {
        if (json.IsNull()) return value.reset();
        // An empty optional first gets a default value to read into; a value already there is
        // filled in place. Without a default constructor, only an optional that holds a value can
        // be read.
        if constexpr (requires { T(); }) {
            if (!value) value = T();
        }
        if (!value) reader.Fail("a type that can be created", json);
        reader.Read(json, *value);
    }
};

/// A record that is already there is filled in place.
template <class T>
struct JsonTraits<std::shared_ptr<T>> {
    static JsonValue Write(const std::shared_ptr<T>& value, JsonWriter& writer) {
        // Dropping const lets a null pointer to const std::string still match the std::string
        // case.
        return WriteNullable<std::remove_const_t<T>>(value.get(), writer);
    }

    static void Read(const JsonValue& json, std::shared_ptr<T>& value, JsonReader& reader) {
        using Record = std::remove_const_t<T>;
        if (json.IsNull()) return value.reset();
        auto record = std::static_pointer_cast<Record>(reader.CreateNamedType(json, typeid(T)));
        if constexpr (!std::is_const_v<T>) {
            // Filling in place changes the object for everyone who shares it. An object held as
            // const is left alone, and a new one takes its place in this pointer.
            if (!record) record = value;
        }
        if constexpr (std::is_default_constructible_v<Record>) {
            if (!record) record = std::make_shared<Record>();
        }
        if (!record) reader.Fail("a type that can be created", json);
        reader.Read(json, *record);
        // Stored last, so a failed read leaves the pointer as it was, though an object being
        // filled in place may be partly changed.
        value = std::move(record);
    }
};

/// Plain pointers are written through, and never read.
template <class T>
struct JsonTraits<T*> {
    static JsonValue Write(const T* value, JsonWriter& writer) {
        return WriteNullable<std::remove_const_t<T>>(value, writer);
    }
    // The pointer keeps its value, even when the JSON is null.
    static void Read(const JsonValue&, T*&, JsonReader&) {}
};

} // namespace Engine
