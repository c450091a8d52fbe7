#pragma once

#include <string_view>

#include "engine/math/Quaternion.h"
#include "engine/xml/Xml.h"

namespace QudaPlatform {

using namespace Engine;

/// Checked reading of the attributes of a part's primitive description: numbers in the invariant format, and poses
/// mirrored in x into the scene's frame.
namespace PrimitiveXml {

/// Throws `FormatException` for a missing attribute or one that is not a number.
float Decimal(const XmlElement& element, std::string_view name);
int Integer(const XmlElement& element, std::string_view name);
/// `fallback` when the attribute is absent.
float Decimal(const XmlElement& element, std::string_view name, float fallback);
int Integer(const XmlElement& element, std::string_view name, int fallback);
/// "1" is true; any other value, or none, is false.
bool Flag(const XmlElement& element, std::string_view name);

/// (-tx, ty, tz).
Vector3 Position(const XmlElement& element);
/// The rotation by -angle degrees about (-ax, ay, az): the x-mirror of the file's.
Quaternion MirroredRotation(const XmlElement& element);

} // namespace PrimitiveXml
} // namespace QudaPlatform
