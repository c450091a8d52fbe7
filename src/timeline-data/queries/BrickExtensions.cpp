/*
 * Builds the text keys by which bricks are grouped, matched to assets and compared, and orders
 * identifiers and surfaces. Stickers take their own path in each key, since they are told apart by
 * brick id or by sheet and decoration rather than by surfaces. The keys differ in scope: the
 * resource tag leaves out surface colours, the color identifier leaves out the design, and the
 * element tag joins the design with surfaces and decorations.
 */
#include "timeline-data/queries/BrickExtensions.h"

#include <unordered_set>

#include "engine/text/Strings.h"

namespace QudaPlatform {
namespace {

// All surfaces come first, then all decorations, both in part order. The same parts listed in
// another order can therefore give a different key.
std::string SurfacesAndDecorations(const MekLib::Brick& brick) {
    std::string key;
    for (const auto* part : brick.Parts) {
        for (const auto& surface : part->Surfaces) {
            key += "_" + std::to_string(surface.ColorId) + ":";
            key += MekLib::ToString(surface.ShaderId);
        }
    }
    for (const auto* part : brick.Parts) {
        for (const auto& decoration : part->Decorations) key += "_" + decoration.Name + ":" + decoration.SurfaceName;
    }
    return key;
}

template <class T>
int Compare(const T& a, const T& b) {
    // Gives -1, 0 or 1 without subtracting the values themselves, so large numbers cannot
    // overflow.
    return (a > b) - (a < b);
}

} // namespace

bool BrickExtensions::IsStickerBrick(const MekLib::Brick& brick) {
    return !brick.Parts.empty() && IsSticker(*brick.Parts.front());
}

bool BrickExtensions::IsFlexBrick(const MekLib::Brick& brick) {
    return !brick.Parts.empty() && IsFlex(*brick.Parts.front());
}

bool BrickExtensions::IsVariantBrick(const MekLib::Brick& brick) {
    return !brick.Parts.empty() && IsVariant(*brick.Parts.front());
}

MekLib::Identifier BrickExtensions::GetStickerSheet(const MekLib::Brick& brick) {
    return IsStickerBrick(brick) ? brick.Parts.front()->Sticker().StickerSheet : MekLib::Identifier{};
}

MekLib::DecorationDescription BrickExtensions::GetStickerDecorationDescription(const MekLib::Brick& brick) {
    // Tests only that there is a part, not that it is a sticker; UniqueEOPTag calls it for sticker
    // bricks only.
    return brick.Parts.empty() ? MekLib::DecorationDescription{} : brick.Parts.front()->Sticker().Decoration;
}

std::string BrickExtensions::ResourceTag(const MekLib::Brick& brick) {
    if (IsStickerBrick(brick)) return brick.PersistentId.value_or("");

    auto tag = std::to_string(brick.Design.Id);
    for (const auto* part : brick.Parts) {
        // Variant 0 counts the same as no variant. Design 100 with variants 2 and 0 and decoration
        // 45 gives 100_245.
        if (part->Variant && part->Variant->Id != 0) tag += "_" + std::to_string(part->Variant->Id);
    }
    // No separator here: the loader builds the same key.
    if (brick.DecorationBrief.Id != 0) tag += std::to_string(brick.DecorationBrief.Id);
    return tag;
}

std::string BrickExtensions::UniqueEOPTag(const MekLib::Brick& brick) {
    const auto design = std::to_string(brick.Design.Id);
    if (!IsStickerBrick(brick)) return design + SurfacesAndDecorations(brick);
    // Two stickers with the same design, sheet and decoration name are one element, though their
    // resource tags follow their own ids.
    return design + "_" + std::to_string(GetStickerSheet(brick).Id) + "_" + GetStickerDecorationDescription(brick).Name;
}

std::string BrickExtensions::GetColorIdentifier(const MekLib::Brick& brick) {
    return IsStickerBrick(brick) ? "_" + brick.PersistentId.value_or("") : SurfacesAndDecorations(brick);
}

std::string BrickExtensions::GetBrickPartInstanceID(const MekLib::Brick& brick, const MekLib::Part& part) {
    if (IsStickerBrick(brick)) return brick.PersistentId.value_or("");
    // In a variant brick, a part that has no variant falls back to its design id.
    return std::to_string(IsVariantBrick(brick) && part.Variant ? part.Variant->Id : part.Design.Id);
}

bool BrickExtensions::HasSimilarColorWith(const MekLib::Brick& brickA, const MekLib::Brick& brickB) {
    return GetColorIdentifier(brickA) == GetColorIdentifier(brickB);
}

BrickList BrickExtensions::GetUniques(const BrickList& bricks) {
    std::unordered_set<std::string> tags;
    // The insert succeeds only for a tag not seen before, so the first brick of each element stays
    // and the order is kept.
    return Filter(bricks, [&](const MekLib::Brick* brick) { return tags.insert(UniqueEOPTag(*brick)).second; });
}

int IdentifierExtension::CompareTo(const MekLib::Identifier& a, const MekLib::Identifier& b) {
    if (a.Id != b.Id) return Compare(a.Id, b.Id);
    // Reached with at least one revision missing: two missing ones are equal, and 12 without a
    // revision sorts before 12 with one.
    if (!a.Revision || !b.Revision) return Compare(a.Revision.has_value(), b.Revision.has_value());
    const int order = Strings::CompareIgnoreCase(*a.Revision, *b.Revision);
    // Between texts that differ only in case, lower case comes first.
    return order != 0 ? order : Compare(*b.Revision, *a.Revision);
}

int SurfaceDescriptionExtension::CompareTo(const MekLib::SurfaceDescription& surface1,
                                           const MekLib::SurfaceDescription& surface2) {
    return Compare(surface1.ColorId, surface2.ColorId);
}

} // namespace QudaPlatform
