#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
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

/// The attributes of one element that a reader knows by name, found in one walk over the element's attributes
/// rather than in a walk for each name: readers ask for many attributes of each element, most of them absent.
/// `NAMES` is an array of names, each at most 63 letters long.
template <const auto& NAMES>
class KnownAttributes {
public:
    explicit KnownAttributes(XmlElement element) {
        for (const Engine::XmlAttribute& attribute : element.Attributes()) {
            const std::string_view name = attribute.Name();
            if (name.size() >= BY_SIZE.size()) continue;
            for (std::uint64_t candidates = BY_SIZE[name.size()]; candidates != 0; candidates &= candidates - 1) {
                const auto index = static_cast<std::size_t>(std::countr_zero(candidates));
                if (_values[index] || !IsSame(name, NAMES[index])) continue;
                _values[index] = attribute.Value();
                break;
            }
        }
    }

    /// The value of the first attribute that has the name at that place in the names.
    const std::optional<std::string_view>& operator[](std::size_t index) const { return _values[index]; }

private:
    static constexpr std::size_t COUNT = std::size(NAMES);
    static_assert(COUNT <= 64);

    /// For each length, the places of the names of that length, as bits: most names differ in length.
    static constexpr std::array<std::uint64_t, 64> BY_SIZE = [] {
        std::array<std::uint64_t, 64> places{};
        for (std::size_t index = 0; index < COUNT; ++index) places.at(NAMES[index].size()) |= std::uint64_t{1} << index;
        return places;
    }();

    /// Texts of one length, compared a word at a time in place: names are short, and a call into the C library for
    /// each would cost more than the comparison.
    static bool IsSame(std::string_view first, std::string_view second) {
        std::size_t offset = 0;
        for (; offset + sizeof(std::uint64_t) <= first.size(); offset += sizeof(std::uint64_t)) {
            std::uint64_t one;
            std::uint64_t other;
            std::memcpy(&one, first.data() + offset, sizeof one);
            std::memcpy(&other, second.data() + offset, sizeof other);
            if (one != other) return false;
        }
        for (; offset < first.size(); ++offset) {
            if (first[offset] != second[offset]) return false;
        }
        return true;
    }

    std::array<std::optional<std::string_view>, COUNT> _values{};
};

OptionalText ReadString(XmlElement element, std::string_view name);
/// Empty when absent; points into the document.
std::string_view ReadUuidReference(XmlElement element, std::string_view name);
/// -1, meaning no reference, when absent.
int ReadReference(XmlElement element, std::string_view name);

std::optional<int> ReadOptionalInt(XmlElement element, std::string_view name);
std::optional<int> ReadOptionalInt(const std::optional<std::string_view>& text);
int ReadInt(XmlElement element, std::string_view name);
std::optional<std::int64_t> ReadOptionalLong(XmlElement element, std::string_view name);
std::int64_t ReadLong(XmlElement element, std::string_view name);
std::vector<int> ReadIntList(XmlElement element, std::string_view name);
std::optional<float> ReadOptionalFloat(XmlElement element, std::string_view name);
std::optional<float> ReadOptionalFloat(const std::optional<std::string_view>& text);
float ReadFloat(XmlElement element, std::string_view name);
float ReadFloat(const std::optional<std::string_view>& text);
/// "1", "yes" and "true" in any case are true; every other text is false.
std::optional<bool> ReadOptionalBoolean(XmlElement element, std::string_view name);
bool ReadBoolean(XmlElement element, std::string_view name);

std::optional<Vector2> ReadOptionalVector2(XmlElement element, std::string_view name);
Vector2 ReadVector2(XmlElement element, std::string_view name);
Vector3 ReadVector3(XmlElement element, std::string_view name, Vector3 fallback = {});
Vector3 ReadVector3(const std::optional<std::string_view>& text, Vector3 fallback = {});
Quaternion ReadQuaternion(XmlElement element, std::string_view name);
/// The identity when absent, but all zero unless there are twelve values.
RowMatrix ReadMatrix(XmlElement element, std::string_view name);
std::optional<Box> ReadOptionalBox(XmlElement element, std::string_view name);
std::optional<Box> ReadOptionalBox(const std::optional<std::string_view>& text);
Box ReadBox(XmlElement element, std::string_view name);
Box ReadBox(const std::optional<std::string_view>& text);

/// From "transformation", or else "position" and "rotation"; a prefix makes them "prefixPosition" and so on.
Transformation ReadTransformation(XmlElement element, std::string_view prefix = {});
/// The same from the texts of those attributes.
Transformation ReadTransformation(const std::optional<std::string_view>& matrix,
                                  const std::optional<std::string_view>& position,
                                  const std::optional<std::string_view>& rotation);
/// A step without any of the attributes has no orientation; a sub-build always has one.
std::optional<BIOrientation> ReadBIOrientation(XmlElement element, bool isStep);
/// The same from the texts of "pivot", "rotation" and "position".
std::optional<BIOrientation> ReadBIOrientation(const std::optional<std::string_view>& pivot,
                                               const std::optional<std::string_view>& rotation,
                                               const std::optional<std::string_view>& position, bool isStep);
List<SurfaceDescription> ReadSurfaceDescriptions(XmlElement element, std::string_view name, Arena& arena);
List<SurfaceDescription> ReadSurfaceDescriptions(const std::optional<std::string_view>& text, Arena& arena);
std::vector<DecorationDescription> ReadDecorationDescriptions(XmlElement element, std::string_view name);
std::vector<DecorationDescription> ReadDecorationDescriptions(const std::optional<std::string_view>& text);
CameraFittingRange ReadCameraFittingRange(XmlElement element);

/// The value of the member that the text names, by number or by name in any case.
std::int64_t ParseMember(std::string_view text, const Engine::EnumTable& members);

template <class T>
T ParseEnum(std::string_view text) {
    return static_cast<T>(ParseMember(text, Engine::EnumTableOf<T>()));
}

Part::Type ReadPartType(XmlElement element, std::string_view name);
Part::Type ReadPartType(const std::optional<std::string_view>& text);
std::optional<PreferredFitting> ReadOptionalPreferredFitting(XmlElement element, std::string_view name);
PreferredFitting ReadPreferredFitting(XmlElement element, std::string_view name);
std::optional<BICamera::Type> ReadBICameraType(XmlElement element, std::string_view name);
std::optional<BICamera::Type> ReadBICameraType(const std::optional<std::string_view>& text);

} // namespace GenericParser

} // namespace Tavo::MekLib::Internal
