#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/xml/Xml.h"
#include "instructions/model/BuildingExperience.h"
#include "instructions/model/RowMatrix.h"

namespace Tavo::MekLib::Internal {

using Engine::XmlElement;

/// Look-ups that throw a `FormatException` naming what is missing.
namespace XmlExtensions {

XmlElement SelectRequiredNode(XmlElement node, std::string_view name);
std::string_view SelectRequiredAttribute(XmlElement node, std::string_view name);
[[noreturn]] void ThrowRequiredTagNotFound(std::string_view name);

} // namespace XmlExtensions

/// The attribute grammar of instructions files. An absent element or attribute gives the default, and so does a list
/// of the wrong length; a malformed number throws.
namespace GenericParser {

/// The pieces of a text that has exactly `N` of them.
template <std::size_t N>
std::optional<std::array<std::string_view, N>> SplitExactly(std::string_view text, char separator) {
    std::array<std::string_view, N> pieces;
    for (std::size_t index = 0; index + 1 < N; ++index) {
        const std::size_t end = text.find(separator);
        if (end == std::string_view::npos) return std::nullopt;
        pieces[index] = text.substr(0, end);
        text.remove_prefix(end + 1);
    }
    if (text.find(separator) != std::string_view::npos) return std::nullopt;
    pieces.back() = text;
    return pieces;
}

OptionalText ReadString(XmlElement element, std::string_view name);
/// Empty when absent; points into the document.
std::string_view ReadUuidReference(XmlElement element, std::string_view name);
/// -1, meaning no reference, when absent.
int ReadReference(XmlElement element, std::string_view name);

std::optional<int> ReadOptionalInt(XmlElement element, std::string_view name);
int ReadInt(XmlElement element, std::string_view name);
std::optional<std::int64_t> ReadOptionalLong(XmlElement element, std::string_view name);
std::int64_t ReadLong(XmlElement element, std::string_view name);
std::vector<int> ReadIntList(XmlElement element, std::string_view name);
std::optional<float> ReadOptionalFloat(XmlElement element, std::string_view name);
float ReadFloat(XmlElement element, std::string_view name);
/// "1", "yes" and "true" in any case are true; every other text is false.
std::optional<bool> ReadOptionalBoolean(XmlElement element, std::string_view name);
bool ReadBoolean(XmlElement element, std::string_view name);

std::optional<Vector2> ReadOptionalVector2(XmlElement element, std::string_view name);
Vector2 ReadVector2(XmlElement element, std::string_view name);
Vector3 ReadVector3(XmlElement element, std::string_view name, Vector3 fallback = {});
Quaternion ReadQuaternion(XmlElement element, std::string_view name);
/// The identity when absent, but all zero unless there are twelve values.
RowMatrix ReadMatrix(XmlElement element, std::string_view name);
std::optional<Box> ReadOptionalBox(XmlElement element, std::string_view name);
Box ReadBox(XmlElement element, std::string_view name);

/// From "transformation", or else "position" and "rotation"; a prefix makes them "prefixPosition" and so on.
Transformation ReadTransformation(XmlElement element, std::string_view prefix = {});
/// A step without any of the attributes has no orientation; a sub-build always has one.
std::optional<BIOrientation> ReadBIOrientation(XmlElement element, bool isStep);
List<SurfaceDescription> ReadSurfaceDescriptions(XmlElement element, std::string_view name, Arena& arena);
std::vector<DecorationDescription> ReadDecorationDescriptions(XmlElement element, std::string_view name);
CameraFittingRange ReadCameraFittingRange(XmlElement element);

/// The value of the member that the text names, by number or by name in any case.
std::int64_t ParseMember(std::string_view text, const Engine::EnumTable& members);

template <class T>
T ParseEnum(std::string_view text) {
    return static_cast<T>(ParseMember(text, Engine::EnumTableOf<T>()));
}

Part::Type ReadPartType(XmlElement element, std::string_view name);
std::optional<PreferredFitting> ReadOptionalPreferredFitting(XmlElement element, std::string_view name);
PreferredFitting ReadPreferredFitting(XmlElement element, std::string_view name);
std::optional<BICamera::Type> ReadBICameraType(XmlElement element, std::string_view name);

} // namespace GenericParser

} // namespace Tavo::MekLib::Internal
