#pragma once

#include "engine/json/MathJson.h"

namespace QudaPlatform {

using namespace Engine;

/// Colours as "RRGGBBAA"; transparent black is the empty text, and so is whatever cannot be read.
class HexStringColorConverter final : public JsonConverterFor<Color> {
public:
    JsonValue Write(const Color& color, JsonWriter&) const override {
        return color == Color::Clear ? "" : color.ToHtmlRgba();
    }

    void Read(const JsonValue& json, Color& color, JsonReader& reader) const override {
        const auto text = reader.Read<std::string>(json);
        if (!text.empty()) color = Color::ParseHtml(text.starts_with('#') ? text : '#' + text).value_or(Color::Clear);
    }
};

} // namespace QudaPlatform
