#pragma once

#include "engine/json/JsonTraits.h"

// Described records (engine/core/Describe.h) to and from JSON. A record's header needs only Describe.h; include this
// one where the record is written or read. Members may be scalars, texts, enums, dates, GUIDs, `JsonValue`s, records,
// optionals, shared pointers, lists, sets and maps. Every failure is a `JsonException`.

namespace Engine {

/// A converter of one type; what is not overridden is done the usual way.
template <class T>
class JsonConverterFor : public JsonConverter {
public:
    virtual JsonValue Write(const T& value, JsonWriter& writer) const { return JsonTraits<T>::Write(value, writer); }
    virtual void Read(const JsonValue& json, T& value, JsonReader& reader) const {
        JsonTraits<T>::Read(json, value, reader);
    }

    bool CanConvert(const std::type_info& type) const final { return type == typeid(T); }

    JsonValue WriteJson(const void* value, const JsonType&, JsonWriter& writer) const final {
        return Write(*static_cast<const T*>(value), writer);
    }

    void ReadJson(const JsonValue& json, void* value, const JsonType&, JsonReader& reader) const final {
        Read(json, *static_cast<T*>(value), reader);
    }
};

/// Registers a record that stands behind pointers to its polymorphic bases, so that all its members are written and
/// filled, and so that "$type" may name it. Define one in the record's .cpp:
///
///     const JsonSubtype<VideoItem, StoryItem> VIDEO_ITEM("Story.VideoItem, Quda");
template <class Record, class... Bases>
class JsonSubtype {
public:
    explicit JsonSubtype(std::string name) {
        JsonSubtypeInfo::Register({std::move(name),
                                   &typeid(Record),
                                   &RecordTableOf<Record>,
                                   &Create,
                                   {{&typeid(Record), &Cast<Record>}, {&typeid(Bases), &Cast<Bases>}...}});
    }

private:
    static std::shared_ptr<void> Create() {
        if constexpr (std::is_default_constructible_v<Record>)
            return std::make_shared<Record>();
        else
            throw JsonException("The named type cannot be created.");
    }

    template <class Base>
    static void* Cast(void* record) {
        return static_cast<Base*>(static_cast<Record*>(record));
    }
};

namespace Json {

template <class T>
JsonValue ToValue(const T& value, const JsonOptions& options = {}) {
    return JsonWriter(options).Write(value);
}

template <class T>
T FromValue(const JsonValue& json, const JsonOptions& options = {}) {
    return JsonReader(options).Read<T>(json);
}

template <class T>
std::string Serialize(const T& value, const JsonOptions& options = {}) {
    const JsonValue json = ToValue(value, options);
    return options.Indented ? json.ToIndentedString() : json.ToString();
}

/// Read into an optional or a shared pointer to tell the text "null" from an empty record.
template <class T>
T Deserialize(std::string_view text, const JsonOptions& options = {}) {
    return FromValue<T>(JsonValue::Parse(text), options);
}

/// Overwrites the members that the text mentions and keeps the others.
template <class T>
void Populate(std::string_view text, T& value, const JsonOptions& options = {}) {
    JsonReader(options).Read(JsonValue::Parse(text), value);
}

/// Writes a host payload.
template <class T>
std::string SerializeFields(const T& value) {
    return Serialize(value, JsonOptions::FieldSerializer());
}

template <class T>
T DeserializeFields(std::string_view text) {
    return Deserialize<T>(text, JsonOptions::FieldSerializer());
}

/// One "Name : value" line for every member, in declaration order, for logs; an absent value is empty.
template <class T>
std::string PublicFieldValuesToString(const T& record) {
    const JsonOptions options{.IgnoreLoops = true, .EnumsAsNames = true};
    return JsonWriter(options).ListMembers(ViewOfRecord(record), RecordTableOf<T>());
}

} // namespace Json

/// Carries a value as JSON text inside a string, written and read in the dialect of the whole:
///
///     DESCRIBE(Upload, Id, (Body, Converter(JsonTextConverter<Record>{})))
template <class T>
class JsonTextConverter final : public JsonConverterFor<T> {
public:
    JsonValue Write(const T& value, JsonWriter& writer) const override {
        return Json::Serialize(value, writer.Options);
    }
    void Read(const JsonValue& json, T& value, JsonReader& reader) const override {
        // A reader of its own, since this one would apply the converter again.
        JsonReader(reader.Options).Read(JsonValue::Parse(reader.ReadScalar<std::string>(json)), value);
    }
};

} // namespace Engine
