/*
 * Gives text, raw JSON values, dates and GUIDs their JSON forms, as the function bodies behind
 * specialisations that JsonTraits.h declares.
 */
#include "engine/json/JsonTraits.h"

namespace Engine {

JsonValue JsonTraits<std::string>::Write(const std::string& value, JsonWriter&) { return value; }

void JsonTraits<std::string>::Read(const JsonValue& json, std::string& value, JsonReader& reader) {
    value = json.IsNull() ? std::string() : reader.ReadScalar<std::string>(json);
}

JsonValue JsonTraits<std::string_view>::Write(const std::string_view& value, JsonWriter&) { return value; }

void JsonTraits<std::string_view>::Read(const JsonValue& json, std::string_view&, JsonReader& reader) {
    // A view has no storage for the text it would point at, so reading one fails whatever the JSON
    // holds.
    reader.Fail("a member that owns its text", json);
}

JsonValue JsonTraits<JsonValue>::Write(const JsonValue& value, JsonWriter&) { return value; }

void JsonTraits<JsonValue>::Read(const JsonValue& json, JsonValue& value, JsonReader&) { value = json; }

JsonValue JsonTraits<DateTime>::Write(const DateTime& value, JsonWriter& writer) {
    // The field dialect gets null for any date; other dialects get the time in UTC as text.
    return writer.Options.Fields ? JsonValue() : JsonValue(value.ToUtc().ToString());
}

void JsonTraits<DateTime>::Read(const JsonValue& json, DateTime& value, JsonReader& reader) {
    // Fail does not return, so the date is dereferenced only when it parsed, and a bad text leaves
    // the old value in place.
    const auto date = DateTime::TryParse(reader.ReadScalar<std::string>(json));
    if (!date) reader.Fail("a date", json);
    value = *date;
}

JsonValue JsonTraits<Guid>::Write(const Guid& value, JsonWriter&) { return value.ToString(); }

void JsonTraits<Guid>::Read(const JsonValue& json, Guid& value, JsonReader& reader) {
    const auto guid = Guid::TryParse(reader.ReadScalar<std::string>(json));
    if (!guid) reader.Fail("a GUID", json);
    value = *guid;
}

} // namespace Engine
