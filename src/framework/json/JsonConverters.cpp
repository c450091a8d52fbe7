#include "framework/json/JsonConverters.h"

#include "engine/text/Strings.h"

namespace QudaPlatform {
namespace {

template <class AnyColor>
JsonValue WriteColor(const void* value) {
    const auto& color = *static_cast<const AnyColor*>(value);
    return JsonValue::Object({{"a", color.a}, {"r", color.r}, {"g", color.g}, {"b", color.b}});
}

/// Reads an object whose one-letter members must all be there.
template <class T, class Component>
void ReadComponents(const JsonValue& json, void* value, JsonReader& reader,
                    std::initializer_list<std::pair<std::string_view, Component T::*>> components) {
    for (const auto& [key, component] : components) {
        if (!json.IsNull() && !json.Contains(key)) reader.Fail(Format("the member '{0}'", key), json);
        static_cast<T*>(value)->*component = json.IsNull() ? Component{} : reader.Read<Component>(json[key]);
    }
}

template <class T>
void ReadColor(const JsonValue& json, void* value, JsonReader& reader) {
    ReadComponents<T, decltype(T::r)>(json, value, reader, {{"r", &T::r}, {"g", &T::g}, {"b", &T::b}, {"a", &T::a}});
}

} // namespace

bool ColorConverter::CanConvert(const std::type_info& type) const {
    return type == typeid(Color) || type == typeid(Color32);
}

JsonValue ColorConverter::WriteJson(const void* value, const JsonType& type, JsonWriter&) const {
    return type.Id == typeid(Color) ? WriteColor<Color>(value) : WriteColor<Color32>(value);
}

void ColorConverter::ReadJson(const JsonValue& json, void* value, const JsonType& type, JsonReader& reader) const {
    if (type.Id == typeid(Color))
        ReadColor<Color>(json, value, reader);
    else
        ReadColor<Color32>(json, value, reader);
}

bool VectorConverter::CanConvert(const std::type_info& type) const {
    return (EnableVector2 && type == typeid(Vector2)) || (EnableVector3 && type == typeid(Vector3)) ||
           (EnableVector4 && type == typeid(Vector4));
}

JsonValue VectorConverter::WriteJson(const void* value, const JsonType& type, JsonWriter& writer) const {
    return type.Write(value, writer);
}

void VectorConverter::ReadJson(const JsonValue& json, void* value, const JsonType& type, JsonReader& reader) const {
    if (type.Id == typeid(Vector2)) {
        ReadComponents<Vector2, float>(json, value, reader, {{"x", &Vector2::x}, {"y", &Vector2::y}});
    } else if (type.Id == typeid(Vector3)) {
        ReadComponents<Vector3, float>(json, value, reader,
                                       {{"x", &Vector3::x}, {"y", &Vector3::y}, {"z", &Vector3::z}});
    } else {
        ReadComponents<Vector4, float>(
            json, value, reader, {{"x", &Vector4::x}, {"y", &Vector4::y}, {"z", &Vector4::z}, {"w", &Vector4::w}});
    }
}

void QuaternionConverter::Read(const JsonValue& json, Quaternion& value, JsonReader& reader) const {
    if (!json.IsObject()) throw JsonException("Expected StartObject token.");
    const auto component = [&](std::string_view key) {
        return json.Contains(key) ? reader.Read<float>(json[key]) : 0.0f;
    };
    value = {component("x"), component("y"), component("z"), component("w")};
}

void NullableDateTimeConverter::Read(const JsonValue& json, std::optional<DateTime>& value, JsonReader&) const {
    value.reset();
    const auto text = json.TryAs<std::string>();
    if (!text) return;
    // A day without a time is not accepted.
    const auto date = Strings::Contains(*text, "T") ? DateTime::TryParse(*text)
                                                    : DateTime::TryParseExact(*text, "M/d/yyyy h:mm:ss tt");
    if (!date) throw JsonException("Unexpected datetime string when parsing date. String was: " + *text);
    if (date->Year() != 1) value = date;
}

} // namespace QudaPlatform
