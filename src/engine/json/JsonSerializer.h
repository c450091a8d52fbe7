#pragma once

#include "engine/core/Describe.h"
#include "engine/json/JsonValue.h"

#include <memory>
#include <typeinfo>

// The type-erased half of the serializer. Include engine/json/Json.h to use it.

namespace Engine {

class JsonReader;
class JsonWriter;

/// How one C++ type is written and read.
struct JsonType {
    const std::type_info& Id;
    JsonValue (*Write)(const void* value, JsonWriter& writer);
    void (*Read)(const JsonValue& json, void* value, JsonReader& reader);
};

template <class T>
const JsonType& JsonTypeOf();

/// Takes over the writing and reading of some types; see `JsonConverterFor` for the usual case of one type.
class JsonConverter {
public:
    virtual ~JsonConverter() = default;

    virtual bool CanConvert(const std::type_info& type) const = 0;
    virtual JsonValue WriteJson(const void* value, const JsonType& type, JsonWriter& writer) const = 0;
    virtual void ReadJson(const JsonValue& json, void* value, const JsonType& type, JsonReader& reader) const = 0;
};

/// A dialect. The default one is compact, writes nulls and enum numbers, and reads keys in any case; absent keys keep
/// their defaults and unknown ones are skipped in every dialect.
struct JsonOptions {
    bool Indented = false;
    /// Null members are left out when writing, and leave the member as it is when reading.
    bool IgnoreNulls = false;
    /// A record that leads back to one being written is skipped instead of failing.
    bool IgnoreLoops = false;
    bool EnumsAsNames = false;
    /// A record of another type than the declared one starts with "$type"; see `JsonSubtype`.
    bool TypeNames = false;
    /// Getters are left out.
    bool WritableMembersOnly = false;
    /// The form of host payloads: null is written as "", [] or {}; dates, maps and `NotInFields` members are left out;
    /// keys are read exactly.
    bool Fields = false;
    bool EmptyListsAsNull = false;
    /// Keys are read exactly, as in the field dialect, instead of in any case.
    bool ExactKeys = false;
    /// An array is read into the list that the member already holds, after its items, instead of replacing them.
    /// Null still empties it.
    bool AppendToLists = false;
    /// The first that can convert a type is used.
    std::vector<std::shared_ptr<const JsonConverter>> Converters = {};

    /// The dialect of host payloads.
    static JsonOptions FieldSerializer() { return {.IgnoreNulls = true, .WritableMembersOnly = true, .Fields = true}; }
    /// The dialect of analytics data maps.
    static JsonOptions Analytics() { return {.IgnoreNulls = true, .EnumsAsNames = true, .EmptyListsAsNull = true}; }
};

/// One described member. Its chainable setters are the options that `DESCRIBE` accepts.
class MemberInfo {
public:
    using Accessor = void* (*)(void* record);
    using Getter = JsonValue (*)(const void* record, JsonWriter& writer);

    /// A field has an accessor and a type; what can only be written has a getter.
    MemberInfo(std::string_view name, Accessor accessor, const JsonType* type, Getter getter);

    /// The JSON key, where it differs from the member's name.
    MemberInfo& Key(std::string_view key);
    /// Reading fails when the key is missing.
    MemberInfo& Required();
    MemberInfo& OmitNull();
    MemberInfo& EnumAsName();
    MemberInfo& EnumAsNumber();
    /// Left out of the field dialect.
    MemberInfo& NotInFields();
    /// Never in JSON; listed by `Json::PublicFieldValuesToString` only.
    MemberInfo& Ignore();
    /// Applies to the member, or to its items if it is an optional, a pointer or a collection.
    template <std::derived_from<JsonConverter> T>
    MemberInfo& Converter(T converter) {
        _converter = std::make_shared<T>(std::move(converter));
        return *this;
    }

private:
    friend class JsonReader;
    friend class JsonWriter;

    bool IsIn(const JsonOptions& options) const;

    std::string_view _name;
    std::string_view _key;
    Accessor _accessor;
    const JsonType* _type;
    Getter _getter;
    std::shared_ptr<const JsonConverter> _converter;
    std::optional<bool> _enumAsName;
    bool _required = false;
    bool _omitNull = false;
    bool _notInFields = false;
    bool _ignored = false;
};

/// The members of one record type, those of its bases first.
struct RecordTable {
    const std::type_info& Id;
    std::vector<MemberInfo> Members;
    /// The record's `OnDeserialized()`, if it has one.
    void (*AfterRead)(void* record) = nullptr;
};

/// A record as its most derived type.
struct RecordView {
    const std::type_info& Id;
    const void* Address;
};

/// A record type that may stand behind a pointer to one of its bases; see `JsonSubtype`.
struct JsonSubtypeInfo {
    struct Conversion {
        const std::type_info* To;
        void* (*Cast)(void* record);
    };

    /// "Full.Type.Name, Module".
    std::string Name;
    const std::type_info* Id;
    const RecordTable& (*Table)();
    std::shared_ptr<void> (*Create)();
    std::vector<Conversion> Conversions;

    static void Register(JsonSubtypeInfo subtype);
};

/// Turns values into JSON in one dialect.
class JsonWriter {
public:
    explicit JsonWriter(const JsonOptions& options) : Options(options) {}

    template <class T>
    JsonValue Write(const T& value) {
        return Write(&value, JsonTypeOf<T>());
    }
    JsonValue Write(const void* value, const JsonType& type);
    /// Adds the written value to an array, or to an object when a key is given, unless it closes an ignored loop.
    void WriteInto(JsonValue& container, const std::string* key, const void* value, const JsonType& type);
    JsonValue WriteEnum(std::int64_t value, const EnumTable* names) const;
    JsonValue WriteRecord(RecordView record, const RecordTable& declared);
    /// One "Name: value" line for every member, ignored ones included.
    std::string ListMembers(RecordView record, const RecordTable& declared);

    const JsonOptions& Options;

private:
    friend class JsonReader;

    static const JsonConverter* ConverterFor(const JsonType& type, const MemberInfo* member,
                                             const JsonOptions& options);
    JsonValue WriteMember(const void* record, const MemberInfo& member);

    const MemberInfo* _member = nullptr;
    std::vector<std::pair<const void*, const RecordTable*>> _openRecords;
    bool _metLoop = false;
};

/// Fills values from JSON in one dialect.
class JsonReader {
public:
    explicit JsonReader(const JsonOptions& options) : Options(options) {}

    /// Records keep what the JSON does not mention; collections are replaced.
    template <class T>
    void Read(const JsonValue& json, T& value) {
        Read(json, &value, JsonTypeOf<T>());
    }
    template <class T>
    T Read(const JsonValue& json) {
        T value{};
        Read(json, value);
        return value;
    }
    void Read(const JsonValue& json, void* value, const JsonType& type);

    /// For `bool`, `std::int64_t`, `std::uint64_t`, `double` and `std::string`.
    template <class T>
    T ReadScalar(const JsonValue& json) const;
    std::int64_t ReadEnum(const JsonValue& json, const EnumTable* names) const;
    const std::vector<JsonValue>& ItemsOf(const JsonValue& json) const;
    const std::vector<JsonMember>& MembersOf(const JsonValue& json) const;
    void ReadRecord(const JsonValue& json, RecordView record, const RecordTable& declared);
    /// A new record of the type that "$type" names, pointing at its declared base; null when no type is named.
    std::shared_ptr<void> CreateNamedType(const JsonValue& json, const std::type_info& declared) const;
    /// Throws `JsonException`, naming the member being read.
    [[noreturn]] void Fail(std::string_view expected, const JsonValue& found) const;

    const JsonOptions& Options;

private:
    const JsonSubtypeInfo* NamedType(const JsonValue& json) const;
    const MemberInfo* FindMember(const RecordTable& table, std::string_view key) const;

    /// The members being read, outermost first.
    std::vector<const MemberInfo*> _path;
};

} // namespace Engine
