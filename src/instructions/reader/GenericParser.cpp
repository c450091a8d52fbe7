/*
 * Turns the texts of XML attributes into numbers, vectors, poses, enums and lists. Many readers
 * come in two forms: one looks an attribute up by name, the other takes a text already found, and
 * both end in the same parsing. Lists are split by ForEachPiece or SplitExactly, fixed groups of
 * floats go through ParseFloats, and enums go through ParseMember. Nothing is kept between calls,
 * so the readers can be called in any order.
 */
#include "instructions/reader/GenericParser.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/text/Numbers.h"
#include "engine/text/Strings.h"

namespace Tavo::MekLib::Internal {

using Engine::FormatException;
using Engine::Numbers::Parse;
using Engine::Strings::EqualsIgnoreCase;

XmlElement XmlExtensions::SelectRequiredNode(XmlElement node, std::string_view name) {
    const XmlElement child = node.Child(name);
    if (!child) ThrowRequiredTagNotFound(name);
    return child;
}

// Throws only when the attribute is absent; an empty value is returned as it stands.
std::string_view XmlExtensions::SelectRequiredAttribute(XmlElement node, std::string_view name) {
    const auto text = node.Attribute(name);
    if (!text) throw FormatException(fmt::format("Required Attribute not found {}", name));
    return *text;
}

void XmlExtensions::ThrowRequiredTagNotFound(std::string_view name) {
    throw FormatException(fmt::format("Required XML tag not found {}", name));
}

namespace GenericParser {
namespace {

// Pi / 180, so 90 degrees become about 1.5708.
constexpr float RADIANS_PER_DEGREE = 0.017453292f;

/// Visits the pieces between commas, the empty ones too.
void ForEachPiece(std::string_view text, auto visit) {
    // "1,,2" gives "1", "" and "2". A text without a comma is one piece, so an empty text still
    // causes one visit, with an empty piece.
    for (std::size_t end = text.find(','); end != std::string_view::npos; end = text.find(',')) {
        visit(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    visit(text);
}

/// Visits the "first:second" pieces of a list and skips the others.
void ForEachPair(const std::optional<std::string_view>& text, auto visit) {
    // An absent text becomes one empty piece, which has no colon and is skipped. From
    // "4:a,5,6:b:c" only "4" and "a" are visited, as the other pieces do not have exactly one
    // colon.
    ForEachPiece(text.value_or(""), [&](std::string_view piece) {
        if (const auto pair = SplitExactly<2>(piece, ':')) visit(pair->front(), pair->back());
    });
}

template <class T>
std::optional<T> ReadOptional(XmlElement element, std::string_view name, T (*parse)(std::string_view)) {
    // The parser runs only on an attribute that is there, so absence never reaches it as an empty
    // text.
    const auto text = element.Attribute(name);
    return text ? std::optional(parse(*text)) : std::nullopt;
}

// An empty text would hand an empty piece to the number parser, which is why ReadIntList deals
// with that case before calling.
std::vector<int> ParseInts(std::string_view text) {
    std::vector<int> values;
    ForEachPiece(text, [&](std::string_view piece) { values.push_back(Parse<int>(piece)); });
    return values;
}

/// Exactly `N` numbers in their plain form, read in one pass: as files nearly always write them.
template <std::size_t N>
bool ReadPlainFloats(std::string_view text, std::array<float, N>& values) {
    const char* position = text.data();
    const char* const end = text.data() + text.size();
    for (std::size_t index = 0; index < N; ++index) {
        const auto [stop, error] = Engine::Numbers::FromChars(position, end, values[index]);
        // A failure can leave the first values already written, so the caller must not use the
        // array after false.
        if (error != std::errc{}) return false;
        const bool isLast = index + 1 == N;
        // The last number must end the text and each earlier one must be followed directly by a
        // comma. For three numbers, "1,2" fails because the text ends after the 2, and "1,2,3,4"
        // fails because a comma follows the 3.
        if (isLast ? stop != end : stop == end || *stop != ',') return false;
        position = stop + 1;
    }
    return true;
}

template <std::size_t N>
std::optional<std::array<float, N>> ParseFloats(std::string_view text) {
    // Needs no initial values: either way below fills all of them before they are returned.
    std::array<float, N> values;
    // Blanks, signs, grouping, overflow and errors take the general way, which knows them all.
    if (ReadPlainFloats(text, values)) return values;
    // The count is checked before any piece is parsed, so a list of the wrong length gives nothing
    // even if its pieces are not numbers, while a bad piece in a list of the right length throws.
    const auto pieces = SplitExactly<N>(text, ',');
    if (!pieces) return std::nullopt;
    std::ranges::transform(*pieces, values.begin(), Parse<float>);
    return values;
}

/// A `T` made from exactly `N` floats.
template <class T, std::size_t N>
std::optional<T> ParseFloatsAs(const std::optional<std::string_view>& text) {
    // An absent text is read as an empty one. That has a single piece, so for the sizes used here,
    // all two or more, it gives nothing. The floats reach the constructor of the result in the
    // order of the text.
    const auto values = ParseFloats<N>(text.value_or(""));
    return values ? std::optional(std::make_from_tuple<T>(*values)) : std::nullopt;
}

template <class T, std::size_t N>
std::optional<T> ReadFloatsAs(XmlElement element, std::string_view name) {
    return ParseFloatsAs<T, N>(element.Attribute(name));
}

RowMatrix ParseMatrix(std::string_view text) {
    const auto values = ParseFloats<12>(text);
    if (!values) return {};
    RowMatrix matrix;
    // Three values to a row: value 7 goes to row 2, column 1, and values 9 to 11 fill the start of
    // row 3. The text does not carry the fourth column, so its last element is set separately.
    for (std::size_t index = 0; index < values->size(); ++index) matrix.M[index / 3][index % 3] = (*values)[index];
    matrix.M[3][3] = 1;
    return matrix;
}

bool ParseBoolean(std::string_view text) {
    return text == "1" || EqualsIgnoreCase(text, "yes") || EqualsIgnoreCase(text, "true");
}

Transformation ReadPose(XmlElement element, std::string_view matrix, std::string_view position,
                        std::string_view rotation) {
    // The matrix wins whenever its attribute exists, even with the wrong number of values.
    // Position and rotation are then not read at all, so a malformed number in them goes
    // unnoticed.
    if (const auto text = element.Attribute(matrix)) return Transformation(ParseMatrix(*text));
    return {ReadVector3(element, position), ReadQuaternion(element, rotation)};
}

/// As messages spell it: "Tavo.MekLib.Part+Type".
std::string QualifiedName(const Engine::EnumTable& members) {
    // Tables are told apart by address, which relies on EnumTableOf giving the same object for a
    // type each time. Of the enums, only the camera type gets the internal prefix.
    const bool isInternal = &members == &Engine::EnumTableOf<BICamera::Type>();
    return (isInternal ? "Tavo.MekLib.Internal." : "Tavo.MekLib.") +
           Engine::Strings::Replace(members.TypeName, "::", "+");
}

} // namespace

OptionalText ReadString(XmlElement element, std::string_view name) { return OptionalText(element.Attribute(name)); }

std::string_view ReadUuidReference(XmlElement element, std::string_view name) {
    return element.Attribute(name).value_or("");
}

int ReadReference(XmlElement element, std::string_view name) { return ReadOptionalInt(element, name).value_or(-1); }

std::optional<int> ReadOptionalInt(XmlElement element, std::string_view name) {
    return ReadOptionalInt(element.Attribute(name));
}

std::optional<int> ReadOptionalInt(const std::optional<std::string_view>& text) {
    return text ? std::optional(Parse<int>(*text)) : std::nullopt;
}

int ReadInt(XmlElement element, std::string_view name) { return ReadOptionalInt(element, name).value_or(0); }

std::optional<std::int64_t> ReadOptionalLong(XmlElement element, std::string_view name) {
    return ReadOptional(element, name, Parse<std::int64_t>);
}

std::int64_t ReadLong(XmlElement element, std::string_view name) { return ReadOptionalLong(element, name).value_or(0); }

std::vector<int> ReadIntList(XmlElement element, std::string_view name) {
    const std::string_view text = element.Attribute(name).value_or("");
    // Absent and empty both mean no values; without this test an empty attribute would be parsed
    // as one number.
    return text.empty() ? std::vector<int>() : ParseInts(text);
}

std::optional<float> ReadOptionalFloat(XmlElement element, std::string_view name) {
    return ReadOptionalFloat(element.Attribute(name));
}

std::optional<float> ReadOptionalFloat(const std::optional<std::string_view>& text) {
    return text ? std::optional(Parse<float>(*text)) : std::nullopt;
}

float ReadFloat(XmlElement element, std::string_view name) { return ReadOptionalFloat(element, name).value_or(0); }

float ReadFloat(const std::optional<std::string_view>& text) { return ReadOptionalFloat(text).value_or(0); }

std::optional<bool> ReadOptionalBoolean(XmlElement element, std::string_view name) {
    return ReadOptional(element, name, ParseBoolean);
}

bool ReadBoolean(XmlElement element, std::string_view name) {
    return ReadOptionalBoolean(element, name).value_or(false);
}

// Gives nothing both for an absent attribute and for one without exactly two numbers, so callers
// cannot tell these apart.
std::optional<Vector2> ReadOptionalVector2(XmlElement element, std::string_view name) {
    return ReadFloatsAs<Vector2, 2>(element, name);
}

Vector2 ReadVector2(XmlElement element, std::string_view name) {
    return ReadOptionalVector2(element, name).value_or(Vector2());
}

// The fallback also replaces a list of the wrong length, such as "1,2", but not a malformed number
// among three, which throws.
Vector3 ReadVector3(XmlElement element, std::string_view name, Vector3 fallback) {
    return ReadFloatsAs<Vector3, 3>(element, name).value_or(fallback);
}

Vector3 ReadVector3(const std::optional<std::string_view>& text, Vector3 fallback) {
    return ParseFloatsAs<Vector3, 3>(text).value_or(fallback);
}

Quaternion ReadQuaternion(XmlElement element, std::string_view name) {
    return ReadFloatsAs<Quaternion, 4>(element, name).value_or(Quaternion::Identity);
}

RowMatrix ReadMatrix(XmlElement element, std::string_view name) {
    return ReadOptional(element, name, ParseMatrix).value_or(RowMatrix::Identity());
}

std::optional<Box> ReadOptionalBox(XmlElement element, std::string_view name) {
    return ReadFloatsAs<Box, 6>(element, name);
}

std::optional<Box> ReadOptionalBox(const std::optional<std::string_view>& text) { return ParseFloatsAs<Box, 6>(text); }

Box ReadBox(XmlElement element, std::string_view name) { return ReadOptionalBox(element, name).value_or(Box()); }

Box ReadBox(const std::optional<std::string_view>& text) { return ReadOptionalBox(text).value_or(Box()); }

// Follows the same precedence as ReadPose, for texts found beforehand; a change to one belongs in
// the other too.
Transformation ReadTransformation(const std::optional<std::string_view>& matrix,
                                  const std::optional<std::string_view>& position,
                                  const std::optional<std::string_view>& rotation) {
    if (matrix) return Transformation(ParseMatrix(*matrix));
    return {ParseFloatsAs<Vector3, 3>(position).value_or(Vector3()),
            ParseFloatsAs<Quaternion, 4>(rotation).value_or(Quaternion::Identity)};
}

Transformation ReadTransformation(XmlElement element, std::string_view prefix) {
    // Without a prefix the names begin with a small letter, with one they begin with a capital
    // after it, as in "explosionPosition", so they cannot be built by joining alone.
    if (prefix.empty()) return ReadPose(element, "transformation", "position", "rotation");
    const std::string start(prefix);
    return ReadPose(element, start + "Transformation", start + "Position", start + "Rotation");
}

std::optional<BIOrientation> ReadBIOrientation(XmlElement element, bool isStep) {
    return ReadBIOrientation(element.Attribute("pivot"), element.Attribute("rotation"), element.Attribute("position"),
                             isStep);
}

std::optional<BIOrientation> ReadBIOrientation(const std::optional<std::string_view>& pivot,
                                               const std::optional<std::string_view>& rotation,
                                               const std::optional<std::string_view>& position, bool isStep) {
    // One attribute is enough for a step to have an orientation; the missing ones are then zero
    // vectors. A sub-build with none of them gets an orientation of zeros.
    if (isStep && !pivot && !rotation && !position) return std::nullopt;
    return BIOrientation{.Pivot = ReadVector3(pivot),
                         .Rotation = ReadVector3(rotation) * RADIANS_PER_DEGREE,
                         .Translation = ReadVector3(position)};
}

List<SurfaceDescription> ReadSurfaceDescriptions(XmlElement element, std::string_view name, Arena& arena) {
    return ReadSurfaceDescriptions(element.Attribute(name), arena);
}

List<SurfaceDescription> ReadSurfaceDescriptions(const std::optional<std::string_view>& text, Arena& arena) {
    List<SurfaceDescription> surfaces;
    // A piece without exactly one colon is dropped silently, whereas a bad color number or an
    // unknown shader throws.
    ForEachPair(text, [&](std::string_view color, std::string_view shader) {
        surfaces.Add(arena, {Parse<int>(color), ParseEnum<SurfaceDescription::Shader>(shader)});
    });
    return surfaces;
}

std::vector<DecorationDescription> ReadDecorationDescriptions(XmlElement element, std::string_view name) {
    return ReadDecorationDescriptions(element.Attribute(name));
}

std::vector<DecorationDescription> ReadDecorationDescriptions(const std::optional<std::string_view>& text) {
    std::vector<DecorationDescription> decorations;
    ForEachPair(text, [&](std::string_view imageId, std::string_view surface) {
        // The text "12;3:top" gives the whole id "12;3", the surface "top", the image "12" and the
        // revision "3". An id without exactly one semicolon is kept whole as the image, with an
        // empty revision.
        const auto [image, revision] = SplitExactly<2>(imageId, ';').value_or(std::array{imageId, std::string_view()});
        decorations.push_back({std::string(imageId), std::string(surface), std::string(image), std::string(revision)});
    });
    return decorations;
}

CameraFittingRange ReadCameraFittingRange(XmlElement element) {
    // The name may be missing, but an absent range throws instead of giving an empty list.
    return {ReadString(element, "name"), ParseInts(XmlExtensions::SelectRequiredAttribute(element, "range"))};
}

// Names are tried before numbers. A number counts only if a member has that value, so an undefined
// number ends in the same exception as an unknown name, and no value outside the enum gets
// through.
std::int64_t ParseMember(std::string_view text, const Engine::EnumTable& members) {
    if (const auto value = members.Find(text, true)) return *value;
    if (const auto number = Engine::Numbers::TryParse<int>(text); number && members.IsDefined(*number)) return *number;
    throw FormatException(fmt::format("String ({}) is not an encoded enum of type ({})", text, QualifiedName(members)));
}

Part::Type ReadPartType(XmlElement element, std::string_view name) { return ReadPartType(element.Attribute(name)); }

Part::Type ReadPartType(const std::optional<std::string_view>& text) {
    // Only absence means Rigid; a text that names no member throws.
    return text ? ParseEnum<Part::Type>(*text) : Part::Type::Rigid;
}

std::optional<PreferredFitting> ReadOptionalPreferredFitting(XmlElement element, std::string_view name) {
    return ReadOptional(element, name, ParseEnum<PreferredFitting>);
}

PreferredFitting ReadPreferredFitting(XmlElement element, std::string_view name) {
    // An absent attribute means subBuild here; callers that must notice the absence use the
    // optional form.
    return ReadOptionalPreferredFitting(element, name).value_or(PreferredFitting::subBuild);
}

std::optional<BICamera::Type> ReadBICameraType(XmlElement element, std::string_view name) {
    return ReadBICameraType(element.Attribute(name));
}

std::optional<BICamera::Type> ReadBICameraType(const std::optional<std::string_view>& text) {
    // Absence stays visible to the caller, as no camera type is assumed.
    return text ? std::optional(ParseEnum<BICamera::Type>(*text)) : std::nullopt;
}

} // namespace GenericParser

} // namespace Tavo::MekLib::Internal
