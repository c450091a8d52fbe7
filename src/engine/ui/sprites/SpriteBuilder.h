#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/Sprite.h"
#include "engine/math/Color.h"
#include "engine/ui/sprites/Shape.h"

namespace Engine {

/// Paints a sprite from shapes and icon glyphs, back to front. It is measured in interface units from its bottom left
/// corner, and that is also its native size.
///
///     Ref<Sprite> badge = SpriteBuilder(48, 48)
///                             .Fill(Shape::Circle({24, 24}, 22), Color::Green)
///                             .Glyph("check", {8, 8, 32, 32})
///                             .Build();
class SpriteBuilder {
public:
    /// `resolution` is pixels per unit: enough for the densest screen, at the largest size that it is shown in.
    SpriteBuilder(float width, float height, float resolution = 3);

    SpriteBuilder& Fill(const Shape& shape, Color color = Color::White);
    /// With an edge that fades over `softness` units, for shadows and glows.
    SpriteBuilder& Glow(const Shape& shape, float softness, Color color = Color::White);
    /// Blends from the sprite's bottom edge to its top edge.
    SpriteBuilder& Gradient(const Shape& shape, Color bottom, Color top);
    SpriteBuilder& Erase(const Shape& shape);
    /// A glyph of the icon font, such as "home" or "volume_off", in a square. Throws for an unknown name.
    SpriteBuilder& Glyph(std::string_view name, Rect square, Color color = Color::White);
    /// The edges that keep their size in a sliced image: left, bottom, right, top.
    SpriteBuilder& Border(Vector4 border);

    Ref<Sprite> Build() const;

private:
    template <class Paint>
    void Cover(const Shape& shape, float softness, Paint paint);
    void Blend(int x, int y, Color color, float coverage);

    float _resolution;
    Vector2Int _size;
    Vector4 _border;
    /// With premultiplied alpha.
    std::vector<Color> _pixels;
};

/// Everyday sprites. They are white, for an image to tint, and shared for as long as anybody holds them.
namespace Sprites {

/// A glyph of the icon font: see fonts-material-design-icons-iconfont for the names.
Ref<Sprite> Icon(const std::string& name);
Ref<Sprite> Circle();
/// `thickness` is a fraction of the diameter.
Ref<Sprite> Ring(float thickness);
/// These three are for sliced images, and measured in interface units. Corners shrink to fit a small image, so a
/// large radius (64 at most) gives a pill.
Ref<Sprite> RoundedRect(float radius);
Ref<Sprite> RoundedOutline(float radius, float width);
/// Reaches `softness` beyond the rectangle whose shadow it is, so make its image that much larger on each side.
Ref<Sprite> SoftShadow(float radius, float softness);

/// Shares a sprite of your own in the same way: `paint` runs only when nobody holds one of that name.
Ref<Sprite> Shared(const std::string& name, const std::function<SpriteBuilder()>& paint);

} // namespace Sprites

} // namespace Engine
