/*
 * Reads the "Explode" elements below a node into Explode objects with their parts, variants,
 * deformations and arrows, and links them into a tree. ReadExplosions walks the elements and
 * ReadExplode fills one object, taking its parts first because everything else is looked up among
 * them. Where the version nests explosions as elements, the walk recurses; otherwise the elements
 * are flat and AttachToParent hangs each one below the explosion its "parentRef" named.
 */
#include <algorithm>
#include <fmt/format.h>

#include "instructions/reader/Sections.h"

namespace Tavo::MekLib::Internal::Loader {

using namespace GenericParser;
using Engine::FormatException;

namespace {

// Stands in for a tangent that is absent or does not have exactly three numbers.
constexpr Vector3 DEFAULT_TANGENT{0, 1, 0};

// Gives a reference into the explosion's own list, so that callers can fill in the entry. If a
// part is listed twice, the first entry is the one found.
ExplodedPart& FindExplodedPart(const ReadContext& context, Explode& explode, Key partKey) {
    const auto found = std::ranges::find(explode.ExplodedParts, context.DereferencePart(partKey), &ExplodedPart::Part);
    if (found == explode.ExplodedParts.end())
        throw FormatException(fmt::format("The part '{}' is not in its explosion", partKey.Text()));
    return *found;
}

void ReadPartVariant(const ReadContext& context, XmlElement node, Explode& explode) {
    // Unlike the other numeric references, this one means part 0 when it is absent.
    const Key key = context.Has(Feature::UUID_REFERENCES) ? context.ReadKey(node, "partRef") : ReadInt(node, "partRef");
    FindExplodedPart(context, explode, key).Variant = context.ReadOptionalIdentifier(node, "variantID", "version");
}

void ReadPartDeformation(const ReadContext& context, XmlElement node, Explode& explode) {
    const Key key = context.ReadKey(node, "partRef");
    // An absent type counts as Rigid, so it is skipped as well. The test comes before the look-up,
    // so a skipped deformation may name a part that is not in the explosion.
    if (ReadPartType(node, "type") != Part::Type::Flex) return;
    ExplodedPart& exploded = FindExplodedPart(context, explode, key);
    const List<Bone*>& bones = exploded.Part->Bones();

    SkeletalDeformation deformation;
    deformation.Part = exploded.Part;
    for (const XmlElement boneNode : node.Children("Bone")) {
        // An absent index reads as 0 and so means the first bone.
        const int index = ReadInt(boneNode, "index");
        if (index < 0 || index >= std::ssize(bones))
            throw FormatException(fmt::format("The part '{}' has no bone {} to deform", key.Text(), index));
        // Inserting does not overwrite an earlier entry, and its false result is what reveals a
        // bone named twice.
        if (!deformation.DeformedBones.emplace(bones[index], ReadTransformation(boneNode)).second)
            throw FormatException(fmt::format("Bone {} of the part '{}' is deformed twice", index, key.Text()));
    }
    // Set only once every bone has been read; a later element for the same part replaces it whole.
    exploded.PartDeformation = std::move(deformation);
}

// Reads one end of an arrow by its prefix: "head" gives "headTip", "headTangent" and "headOffset".
Arrow::Point ReadArrowPoint(XmlElement node, const std::string& end, bool pointedByDefault) {
    const bool pointed = ReadOptionalBoolean(node, end + "Tip").value_or(pointedByDefault);
    return {.Tangent = Position3D(ReadVector3(node, end + "Tangent", DEFAULT_TANGENT)),
            .Offset = ReadFloat(node, end + "Offset"),
            .Tip = pointed ? Arrow::TipStyle::Pointed : Arrow::TipStyle::Flat};
}

// An arrow names a bone, not a part, so its owner is the first exploded part that has this bone.
void ReadArrow(const ReadContext& context, XmlElement node, Explode& explode) {
    const Key key = context.ReadKey(node, "boneRef");
    Bone* bone = context.DereferenceBone(key);
    const auto owner = std::ranges::find_if(explode.ExplodedParts, [bone](const ExplodedPart& exploded) {
        return std::ranges::count(exploded.Part->Bones(), bone) > 0;
    });
    if (owner == explode.ExplodedParts.end())
        throw FormatException(fmt::format("The bone '{}' of an arrow is not in its explosion", key.Text()));

    Arrow& arrow = owner->Arrows.emplace_back();
    arrow.Bone = bone;
    arrow.Position = Position3D(ReadVector3(node, "position"));
    arrow.LocalDesign = ReadArrowDesign(context, node, "color", "style");
    arrow.Head = ReadArrowPoint(node, "head", context.Has(Feature::POINTED_HEAD_BY_DEFAULT));
    arrow.Tail = ReadArrowPoint(node, "tail", false);
    // Swaps whole points after the defaults are applied: with heads pointed by default and no tips
    // given, a reversed arrow has a flat head and a pointed tail.
    if (ReadBoolean(node, "reverseDirection")) std::swap(arrow.Head, arrow.Tail);
}

Explode* ReadExplode(const ReadContext& context, XmlElement node, Explode* parent) {
    Explode& explode = *context.Loaded.AddExplode(context.ReadOwnKey(node));
    explode.RigTransformation = ReadTransformation(node);
    explode.ExplodedTransformation = ReadTransformation(node, "explosion");
    explode.Name = ReadString(node, "name");
    explode.Parent = parent;
    if (!parent && !context.Has(Feature::UUID_REFERENCES))
        explode.Parent = context.Loaded.GetExplode(context.ReadKey(node, "parentRef"));

    for (Part* part : context.ReadPartRefs(node)) explode.ExplodedParts.push_back({.Parent = &explode, .Part = part});
    for (const XmlElement child : node.Children("PartVariant")) ReadPartVariant(context, child, explode);
    for (const XmlElement child : node.Children("PartDeformation")) ReadPartDeformation(context, child, explode);
    for (const XmlElement child : node.Children("Arrow")) ReadArrow(context, child, explode);
    return &explode;
}

// Nesting by "parentRef" escapes the document's limit on depth, which everything that recurses relies on.
void AttachToParent(Explode& explode) {
    // Counts the ancestors before linking. The limit also ends the walk when the parents form a
    // loop, which would otherwise never finish.
    int depth = 0;
    for (const Explode* outer = explode.Parent; outer; outer = outer->Parent) {
        if (++depth >= Engine::XmlDocument::MAXIMUM_DEPTH) throw FormatException("Explosions nest too deeply");
    }
    explode.Parent->Explosions.push_back(&explode);
}

} // namespace

std::vector<Explode*> ReadExplosions(const ReadContext& context, XmlElement parentNode, Explode* parent) {
    std::vector<Explode*> explosions;
    for (const XmlElement node : parentNode.Children("Explode")) {
        Explode* explode = ReadExplode(context, node, parent);
        // In a flat file, an explosion that found a parent through "parentRef" is left out here
        // and reached through that parent instead.
        if (explode->Parent == parent) explosions.push_back(explode);
        if (context.Has(Feature::NESTED_EXPLOSIONS))
            explode->Explosions = ReadExplosions(context, node, explode);
        else if (explode->Parent)
            AttachToParent(*explode);
    }
    return explosions;
}

Arrow::VisualDesign ReadArrowDesign(const ReadContext& context, XmlElement node, std::string_view colorAttributeName,
                                    std::string_view styleAttributeName) {
    Arrow::VisualDesign design;
    design.Style = ReadOptionalInt(node, styleAttributeName);
    // Before the version that brought arrow colors, the attribute is ignored even if present, and
    // the color stays unset.
    if (context.Has(Feature::ARROW_COLORS)) design.ColorId = ReadOptionalInt(node, colorAttributeName);
    return design;
}

} // namespace Tavo::MekLib::Internal::Loader
