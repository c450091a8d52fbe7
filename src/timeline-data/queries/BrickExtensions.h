#pragma once

#include <string>

#include "timeline-data/ModelTypes.h"

namespace QudaPlatform {

inline namespace PartExtensions {

inline bool IsSticker(const MekLib::Part& part) { return part.PartType == MekLib::Part::Type::Sticker; }
inline bool IsFlex(const MekLib::Part& part) { return part.PartType == MekLib::Part::Type::Flex; }
inline bool IsVariant(const MekLib::Part& part) { return part.Variant.has_value(); }

} // namespace PartExtensions

/// The kind of a brick is that of its first part; a brick without parts is of no special kind.
inline namespace BrickExtensions {

bool IsStickerBrick(const MekLib::Brick& brick);
bool IsFlexBrick(const MekLib::Brick& brick);
bool IsVariantBrick(const MekLib::Brick& brick);

MekLib::Identifier GetStickerSheet(const MekLib::Brick& brick);
MekLib::DecorationDescription GetStickerDecorationDescription(const MekLib::Brick& brick);

/// Bricks with the same tag share one loaded asset.
std::string ResourceTag(const MekLib::Brick& brick);
/// Bricks with the same tag are the same element, shown and counted once.
std::string UniqueEOPTag(const MekLib::Brick& brick);
/// The colours and decorations of a brick, whatever its design.
std::string GetColorIdentifier(const MekLib::Brick& brick);
/// The id of a part's geometry among the assets of its brick.
std::string GetBrickPartInstanceID(const MekLib::Brick& brick, const MekLib::Part& part);

bool HasSimilarColorWith(const MekLib::Brick& brickA, const MekLib::Brick& brickB);
/// The first brick of each element.
BrickList GetUniques(const BrickList& bricks);

} // namespace BrickExtensions

inline namespace IdentifierExtension {

/// By number, then by revision as a dictionary would; a missing revision comes first.
int CompareTo(const MekLib::Identifier& a, const MekLib::Identifier& b);

} // namespace IdentifierExtension

inline namespace SurfaceDescriptionExtension {

/// By colour alone: -1, 0 or 1.
int CompareTo(const MekLib::SurfaceDescription& surface1, const MekLib::SurfaceDescription& surface2);

} // namespace SurfaceDescriptionExtension

} // namespace QudaPlatform
