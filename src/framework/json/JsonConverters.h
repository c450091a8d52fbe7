#pragma once

#include <optional>

#include "engine/json/MathJson.h"

namespace QudaPlatform {

using namespace Engine;

/// Float and byte colours as "a", "r", "g", "b". All four are needed; null reads as transparent black.
class ColorConverter final : public JsonConverter {
public:
    bool CanConvert(const std::type_info& type) const override;
    JsonValue WriteJson(const void* value, const JsonType& type, JsonWriter& writer) const override;
    void ReadJson(const JsonValue& json, void* value, const JsonType& type, JsonReader& reader) const override;
};

/// Float vectors as "x", "y", "z", "w". Every component is needed; null reads as zero.
class VectorConverter final : public JsonConverter {
public:
    bool CanConvert(const std::type_info& type) const override;
    JsonValue WriteJson(const void* value, const JsonType& type, JsonWriter& writer) const override;
    void ReadJson(const JsonValue& json, void* value, const JsonType& type, JsonReader& reader) const override;

    bool EnableVector2 = true;
    bool EnableVector3 = true;
    bool EnableVector4 = true;
};

/// Rotations as "x", "y", "z", "w". A missing component reads as 0, "w" too.
class QuaternionConverter final : public JsonConverterFor<Quaternion> {
public:
    void Read(const JsonValue& json, Quaternion& value, JsonReader& reader) const override;
};

/// Optional dates, which also read the month/day/year form. A date in year 1 reads as absent.
class NullableDateTimeConverter final : public JsonConverterFor<std::optional<DateTime>> {
public:
    void Read(const JsonValue& json, std::optional<DateTime>& value, JsonReader& reader) const override;
};

} // namespace QudaPlatform
