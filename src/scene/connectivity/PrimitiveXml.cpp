/*
 * Reads numbers, flags and poses from XML attributes, with one template doing the lookup, parsing
 * and error reports for the numeric readers.
 */
#include "scene/connectivity/PrimitiveXml.h"

#include "engine/text/Numbers.h"

namespace QudaPlatform::PrimitiveXml {
namespace {

template <class Number>
Number Read(const XmlElement& element, std::string_view name) {
    const auto text = element.Attribute(name);
    if (!text)
        throw FormatException("\"" + std::string(element.Name()) + "\" lacks the attribute \"" + std::string(name) +
                              "\"");
    const auto value = Numbers::TryParse<Number>(*text);
    if (!value)
        throw FormatException("\"" + std::string(name) + "\" of \"" + std::string(element.Name()) +
                              "\" is no number: " + std::string(*text));
    return *value;
}

} // namespace

float Decimal(const XmlElement& element, std::string_view name) { return Read<float>(element, name); }

int Integer(const XmlElement& element, std::string_view name) { return Read<int>(element, name); }

// The fallback covers an absent attribute only; one that is present but malformed still throws.
float Decimal(const XmlElement& element, std::string_view name, float fallback) {
    return element.HasAttribute(name) ? Read<float>(element, name) : fallback;
}

int Integer(const XmlElement& element, std::string_view name, int fallback) {
    return element.HasAttribute(name) ? Read<int>(element, name) : fallback;
}

// An absent attribute compares unequal to "1", so this does not throw for it.
bool Flag(const XmlElement& element, std::string_view name) { return element.Attribute(name) == "1"; }

Vector3 Position(const XmlElement& element) {
    return {-Decimal(element, "tx"), Decimal(element, "ty"), Decimal(element, "tz")};
}

// Mirroring in x negates the axis's x and reverses the sense of the turn, so both signs change. 90
// degrees about y becomes -90, while 90 degrees about x stays the same rotation.
Quaternion MirroredRotation(const XmlElement& element) {
    const Vector3 axis{-Decimal(element, "ax"), Decimal(element, "ay"), Decimal(element, "az")};
    return Quaternion::AngleAxis(-Decimal(element, "angle"), axis);
}

} // namespace QudaPlatform::PrimitiveXml
