/*
 * Paints shapes and icon glyphs into a buffer of premultiplied colours and turns that into a
 * sprite. Shapes go through `Cover`, which converts distance to coverage, and glyphs bring their
 * own coverage; calls take effect at once, so their order is the painting order. `Build` only
 * reads the buffer. The functions in `Sprites` wrap such builders in `Shared`, a cache by name
 * that does not keep its sprites alive.
 */
#include "engine/ui/sprites/SpriteBuilder.h"

#include <map>

#include "engine/graphics/Texture.h"
#include "engine/text/Format.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/text/Font.h"

namespace Engine {

// A fractional size is rounded up to whole pixels: 10.5 units at resolution 3 give 32. `_pixels`
// is sized from `_size`, so `_size` must stay declared before it.
SpriteBuilder::SpriteBuilder(float width, float height, float resolution)
    : _resolution(resolution),
      _size(Vector2Int::Ceil(Vector2(width, height) * resolution)),
      _pixels(static_cast<std::size_t>(_size.x * _size.y)) {}

template <class Paint>
void SpriteBuilder::Cover(const Shape& shape, float softness, Paint paint) {
    // Even a hard edge is spread over one pixel, which smooths it.
    const float edge = Math::Max(1.0f, softness * _resolution);
    for (int y = 0; y < _size.y; ++y) {
        // `x` advances by whole runs. With a distance of 10 and an edge of 1, floor(9.5) = 9
        // pixels share one measurement. This relies on distances that never overestimate;
        // otherwise a run could jump over an edge.
        for (int x = 0; x < _size.x;) {
            const float distance = shape.Distance(Vector2(x + 0.5f, y + 0.5f) / _resolution) * _resolution;
            // Half covered on the edge itself, full at half an edge width inside and nothing at
            // half an edge width outside.
            const float ramp = Math::Clamp01(0.5f - distance / edge);
            const float coverage = softness > 0 ? Math::SmoothStep(0, 1, ramp) : ramp;
            // Every pixel nearer than the edge has the same coverage, so only those along the edge are measured.
            const int runEnd = x + Math::Clamp(Math::FloorToInt(std::abs(distance) - edge / 2), 1, _size.x - x);
            for (; x < runEnd; ++x)
                if (coverage > 0) paint(x, y, coverage);
        }
    }
}

// Draws over what is there. With alpha set to 1, the interpolation yields premultiplied colour:
// half-covered white on a clear pixel gives 0.5 in all four channels. The caller must keep x and y
// within the sprite.
void SpriteBuilder::Blend(int x, int y, Color color, float coverage) {
    Color& pixel = _pixels[y * _size.x + x];
    pixel = Color::LerpUnclamped(pixel, color.WithAlpha(1), color.a * coverage);
}

SpriteBuilder& SpriteBuilder::Fill(const Shape& shape, Color color) { return Glow(shape, 0, color); }

SpriteBuilder& SpriteBuilder::Glow(const Shape& shape, float softness, Color color) {
    Cover(shape, softness, [&](int x, int y, float coverage) { Blend(x, y, color, coverage); });
    return *this;
}

// The blend runs over the height of the sprite, not of the shape, so a small shape shows only part
// of it.
SpriteBuilder& SpriteBuilder::Gradient(const Shape& shape, Color bottom, Color top) {
    Cover(shape, 0,
          [&](int x, int y, float coverage) { Blend(x, y, Color::Lerp(bottom, top, (y + 0.5f) / _size.y), coverage); });
    return *this;
}

// Scaling the premultiplied channels together lowers the opacity and leaves the colour as it was.
SpriteBuilder& SpriteBuilder::Erase(const Shape& shape) {
    Cover(shape, 0, [&](int x, int y, float coverage) { _pixels[y * _size.x + x] *= 1 - coverage; });
    return *this;
}

SpriteBuilder& SpriteBuilder::Glyph(std::string_view name, Rect square, Color color) {
    // The icon font joins the letters of a name into one glyph.
    const FontFace& face = Font::Icons().Face();
    const std::vector<FaceGlyph> glyphs = face.Shape(std::u32string(name.begin(), name.end()), 0, name.size(), false);
    // A name that the font does not join comes back as several glyphs, which is how an unknown one
    // is noticed.
    if (glyphs.size() != 1) throw ArgumentException(Format("There is no icon named \"{0}\".", name));

    const GlyphBitmap bitmap = face.Rasterise(glyphs.front().Index, square.height * _resolution);
    // The pen stands at the square's bottom left corner, rounded to a whole pixel so that the
    // bitmap needs no resampling.
    const Vector2Int corner = Vector2Int::Round(square.Min() * _resolution) + Vector2Int{bitmap.Left, bitmap.Bottom};
    // The bounds cut off what lies outside the sprite, since `Blend` does not check.
    for (int y = Math::Max(0, corner.y); y < Math::Min(_size.y, corner.y + bitmap.Height); ++y)
        for (int x = Math::Max(0, corner.x); x < Math::Min(_size.x, corner.x + bitmap.Width); ++x)
            Blend(x, y, color, bitmap.Coverage[(y - corner.y) * bitmap.Width + x - corner.x] / 255.0f);
    return *this;
}

SpriteBuilder& SpriteBuilder::Border(Vector4 border) {
    _border = border;
    return *this;
}

Ref<Sprite> SpriteBuilder::Build() const {
    // Filtering mixes clear pixels into the edge, so they take the sprite's mean colour and leave no dark fringe.
    Color sum;
    // Premultiplied colours weight the mean by opacity, so clear pixels do not count.
    for (const Color& pixel : _pixels) sum += pixel;
    // A sprite with nothing painted has no mean, and the test avoids dividing by zero.
    const Color32 clear(sum.a > 0 ? (sum / sum.a).WithAlpha(0) : Color::Clear);

    std::vector<Color32> pixels;
    pixels.reserve(_pixels.size());
    for (const Color& pixel : _pixels)
        pixels.push_back(pixel.a > 0 ? Color32((pixel / pixel.a).WithAlpha(pixel.a)) : clear);

    const auto texture = Make<Texture2D>(Bitmap{_size.x, _size.y, std::move(pixels)}, true);
    texture->SetWrapMode(TextureWrapMode::Clamp);
    texture->Filter = FilterMode::Trilinear;
    // Pixels per unit and the border grow with the resolution, so it changes the sharpness but not
    // the native size.
    return Make<Sprite>(texture, std::nullopt, Vector2::Half, _resolution * Canvas::REFERENCE_PIXELS_PER_UNIT,
                        _border * _resolution);
}

namespace Sprites {
namespace {

constexpr float ICON_SIZE = 24;
constexpr float DISC_SIZE = 64;
/// A clear rim keeps the edge smooth where the sprite is magnified or turned.
constexpr float DISC_RADIUS = DISC_SIZE / 2 - 0.5f;
constexpr Vector2 DISC_CENTER = Vector2::Half * DISC_SIZE;
/// What a sliced sprite stretches.
constexpr float MIDDLE = 4;
constexpr float LARGEST_RADIUS = 64;

// The fixed edges take one unit more than asked, which leaves 2 of the 4 middle units to stretch
// and keeps the ends of the corners out of them. A border of 8 gives a size of 20 with edges of 9.
SpriteBuilder Sliced(float border) {
    const float size = 2 * border + MIDDLE;
    return SpriteBuilder(size, size).Border(Vector4::One * (border + 1));
}

// Must cover the same size as the builder from `Sliced`.
Rect SlicedArea(float border) { return {Vector2::Zero, Vector2::One * (2 * border + MIDDLE)}; }

} // namespace

// Only the name is compared, so it must contain whatever changes the picture. If `paint` throws,
// the entry stays as it was and the next call tries again.
Ref<Sprite> Shared(const std::string& name, const std::function<SpriteBuilder()>& paint) {
    static std::map<std::string, Handle<Sprite>> shared;
    if (Sprite* held = shared[name]; held && !held->IsDoomed()) return held;
    const Ref<Sprite> sprite = paint().Build();
    shared[name] = sprite;
    return sprite;
}

Ref<Sprite> Icon(const std::string& name) {
    return Shared("Icon " + name,
                  [&] { return SpriteBuilder(ICON_SIZE, ICON_SIZE, 8).Glyph(name, {0, 0, ICON_SIZE, ICON_SIZE}); });
}

Ref<Sprite> Circle() {
    return Shared("Circle",
                  [] { return SpriteBuilder(DISC_SIZE, DISC_SIZE, 4).Fill(Shape::Circle(DISC_CENTER, DISC_RADIUS)); });
}

Ref<Sprite> Ring(float thickness) {
    return Shared(Format("Ring {0}", thickness), [=] {
        const Shape disc = Shape::Circle(DISC_CENTER, DISC_RADIUS);
        // For a thickness of 0.1 the inner disc is 6.4 smaller, leaving a ring between radii 25.1
        // and 31.5.
        return SpriteBuilder(DISC_SIZE, DISC_SIZE, 4).Fill(disc - disc.Grown(-thickness * DISC_SIZE));
    });
}

Ref<Sprite> RoundedRect(float radius) {
    // Clamped before the name is made, so larger radii share one sprite.
    radius = Math::Clamp(radius, 0.0f, LARGEST_RADIUS);
    return Shared(Format("RoundedRect {0}", radius), [=] {
        const float border = std::ceil(radius);
        return Sliced(border).Fill(Shape::Box(SlicedArea(border), radius));
    });
}

Ref<Sprite> RoundedOutline(float radius, float width) {
    radius = Math::Clamp(radius, 0.0f, LARGEST_RADIUS);
    return Shared(Format("RoundedOutline {0} {1}", radius, width), [=] {
        // The border holds the stroke as well as the corner, so that neither is stretched.
        const float border = std::ceil(Math::Max(radius, width));
        const Shape box = Shape::Box(SlicedArea(border), radius);
        return Sliced(border).Fill(box - box.Grown(-width));
    });
}

Ref<Sprite> SoftShadow(float radius, float softness) {
    radius = Math::Clamp(radius, 0.0f, LARGEST_RADIUS);
    return Shared(Format("SoftShadow {0} {1}", radius, softness), [=] {
        // With radius 8 and softness 6 the border is 14 and the size 32. The box runs from 6 to
        // 26, and its edge fades over 12 units centred on it, so it reaches zero just at the
        // sprite's rim.
        const float border = std::ceil(Math::Max(radius, softness) + softness);
        return Sliced(border).Glow(Shape::Box(SlicedArea(border).Expanded(-softness), radius), 2 * softness);
    });
}

} // namespace Sprites

} // namespace Engine
