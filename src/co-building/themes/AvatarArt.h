#pragma once

#include <cstdint>

#include "engine/graphics/Sprite.h"
#include "engine/math/Vector.h"

/// The builders' figures of the shipped avatar sets, painted in code: a head-and-shoulders icon and a full figure
/// of the same character.
namespace QudaPlatform::CoBuilding::AvatarArt {

using namespace Engine;

/// What sits on a figure's head.
enum class Headwear : uint8_t { ShortHair, Bun, CatEars, Antenna, Cap, Spikes, Pigtails, Beanie, Bald };

struct Character {
    const char* Name;
    /// The avatar's colour: the circle behind the icon, and the figure's clothes.
    uint32_t Rgb;
    uint8_t Skin;
    uint8_t Hair;
    Headwear Headwear;
};

/// The icon is drawn for a circle of this width, standing on its bottom edge; hair and hats reach above it.
inline constexpr float ICON_WIDTH = 216;
inline constexpr float ICON_HEIGHT = 252;
inline constexpr float FULL_WIDTH = 180;
inline constexpr float FULL_HEIGHT = 330;
/// In the full figure's units, from its bottom left corner.
inline constexpr Vector2 SPEECH_BUBBLE_POINT{132, 262};
inline constexpr Vector2 FEET_POINT{90, 0};

Ref<Sprite> PaintIcon(const Character& character);
Ref<Sprite> PaintFigure(const Character& character);
/// A faceless grey builder, for an avatar that is not known.
Ref<Sprite> PaintPlaceholderIcon();
Ref<Sprite> PaintPlaceholderFigure();

} // namespace QudaPlatform::CoBuilding::AvatarArt
