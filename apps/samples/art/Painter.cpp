/*
 * Paints antialiased shapes and text straight into a bitmap, later calls lying over earlier ones.
 * The shape methods end in Fill, which takes a bounding box and a signed distance function, turns
 * the distance at pixel centres into coverage and passes that to Blend. Words and Overlay get
 * their coverage from glyphs or another picture and call Blend themselves. Lengths count in
 * picture heights on both axes, but the offset of Overlay is in pixels.
 */
#include "samples/art/Painter.h"

#include "engine/ui/text/Font.h"

#include <cmath>
#include <mutex>

namespace QudaPlatform::Samples {
namespace {

// Both pixels hold straight alpha, so `share` is the part of the new alpha that `above` brings.
// White at coverage 0.25 on opaque black gives alpha 1 and share 0.25, hence 64; on an empty pixel
// the share is 1 and the old colour drops out.
void Blend(Color32& below, Color32 above, float coverage) {
    const float opacity = coverage * above.a / 255;
    if (opacity >= 1) {
        below = above;
    } else if (opacity > 0) {
        const float alpha = opacity + below.a / 255.0f * (1 - opacity);
        const auto mix = [share = opacity / alpha](float from, float to) {
            return uint8_t(std::lround(from + (to - from) * share));
        };
        below = {mix(below.r, above.r), mix(below.g, above.g), mix(below.b, above.b),
                 uint8_t(std::lround(alpha * 255))};
    }
}

// Clamping makes points beyond an end measure to that end, which rounds strokes. The 1e-9 floor
// lets a segment of no length act as a point instead of dividing by zero.
float DistanceToSegment(Vector2 point, Vector2 from, Vector2 to) {
    const Vector2 along = to - from;
    const float share = Math::Clamp01(Vector2::Dot(point - from, along) / std::max(along.SqrMagnitude(), 1e-9f));
    return (point - from - along * share).Magnitude();
}

std::pair<Vector2, Vector2> BoxAround(const std::vector<Vector2>& points, float margin) {
    Vector2 min = Vector2::PositiveInfinity;
    Vector2 max = Vector2::NegativeInfinity;
    for (const Vector2 point : points) {
        min = Vector2::Min(min, point - Vector2::One * margin);
        max = Vector2::Max(max, point + Vector2::One * margin);
    }
    return {min, max};
}

} // namespace

Painter::Painter(Vector2Int size, Color background)
    : _picture{size.x, size.y, std::vector<Color32>(size.x * size.y, Color32(background))} {}

template <class Distance>
Painter& Painter::Fill(Vector2 min, Vector2 max, Color colour, Distance distance) {
    const float scale = _picture.Height;
    const Color32 paint(colour);
    // The slack leaves room for the soft edge: a span of 0.25 to 0.5 in a picture 100 high visits
    // pixels 24 to 51.
    const int right = std::min(_picture.Width, int(max.x * scale) + 2);
    const int top = std::min(_picture.Height, int(max.y * scale) + 2);
    for (int y = std::max(0, int(min.y * scale) - 1); y < top; ++y) {
        for (int x = std::max(0, int(min.x * scale) - 1); x < right; ++x) {
            // In pixels, the edge fades over the same width at any picture size: coverage is 0.5
            // with the edge on the pixel's centre and 1 from half a pixel inside.
            const float inside = -distance(Vector2(x + 0.5f, y + 0.5f) / scale) * scale;
            Blend(_picture.Pixels[y * _picture.Width + x], paint, Math::Clamp01(inside + 0.5f));
        }
    }
    return *this;
}

Painter& Painter::Gradient(Color bottom, Color top) {
    for (int y = 0; y < _picture.Height; ++y) {
        // Rows are overwritten, not blended, so this replaces whatever was painted before.
        const Color32 row(Color::Lerp(bottom, top, float(y) / _picture.Height));
        std::fill_n(_picture.Pixels.begin() + y * _picture.Width, _picture.Width, row);
    }
    return *this;
}

Painter& Painter::Disc(Vector2 centre, float radius, Color colour) {
    const auto [min, max] = BoxAround({centre}, radius);
    return Fill(min, max, colour, [&](Vector2 point) { return (point - centre).Magnitude() - radius; });
}

Painter& Painter::Box(Vector2 min, Vector2 max, Color colour, float rounding) {
    return Fill(min, max, colour, [&](Vector2 point) {
        // Shrinks the box by `rounding`, which the return then takes off the distance, so only
        // corners change. With a box from 0 to 1 and rounding 0.1, the corner itself gives 0.141 -
        // 0.1 = 0.041, just outside.
        const Vector2 outside = Vector2::Max(min - point, point - max) + Vector2::One * rounding;
        return Vector2::Max(outside, {}).Magnitude() + std::min(std::max(outside.x, outside.y), 0.0f) - rounding;
    });
}

Painter& Painter::Stroke(const std::vector<Vector2>& points, float thickness, Color colour) {
    const auto [min, max] = BoxAround(points, thickness);
    return Fill(min, max, colour, [&](Vector2 point) {
        float nearest = Math::MAX_FLOAT;
        for (std::size_t i = 1; i < points.size(); ++i) {
            // Taking the nearest segment blends a pixel once, so a translucent stroke is no denser
            // at its joins.
            nearest = std::min(nearest, DistanceToSegment(point, points[i - 1], points[i]));
        }
        return nearest - thickness / 2;
    });
}

Painter& Painter::Polygon(const std::vector<Vector2>& points, Color colour) {
    const auto [min, max] = BoxAround(points, 0);
    return Fill(min, max, colour, [&](Vector2 point) {
        float nearest = Math::MAX_FLOAT;
        bool isInside = false;
        // Starting from the last point closes the outline; `points` must not be empty.
        Vector2 from = points.back();
        for (const Vector2 to : points) {
            nearest = std::min(nearest, DistanceToSegment(point, from, to));
            // An edge to the right of the point flips the answer, so winding direction is
            // irrelevant and areas enclosed twice stay empty. Level edges never cross, which keeps
            // the divisor below from being zero.
            const bool crosses = (from.y > point.y) != (to.y > point.y);
            if (crosses && point.x < from.x + (to.x - from.x) * (point.y - from.y) / (to.y - from.y))
                isInside = !isInside;
            from = to;
        }
        return isInside ? -nearest : nearest;
    });
}

Painter& Painter::Star(Vector2 centre, float radius, Color colour, int points) {
    std::vector<Vector2> outline;
    for (int i = 0; i < 2 * points; ++i) {
        // Five points make ten corners 36 degrees apart, the first straight up, with tips at even
        // `i`.
        const float angle = Math::PI * i / points;
        outline.push_back(centre + Vector2(std::sin(angle), std::cos(angle)) * (i % 2 == 0 ? radius : 0.45f * radius));
    }
    return Polygon(outline, colour);
}

Painter& Painter::Waves(float level, float height, float length, Color colour, float phase) {
    return Fill({}, {Width(), level + height}, colour, [&](Vector2 point) {
        // `phase` counts in wavelengths: 0.25 puts a crest at the left edge.
        return point.y - level - height * std::sin(2 * Math::PI * (point.x / length + phase));
    });
}

Painter& Painter::Words(std::u32string_view text, Vector2 centre, float height, Color colour) {
    // Pictures are painted on several threads at once, and a font face keeps its size and glyph in itself.
    static std::mutex fontInUse;
    const std::scoped_lock lock(fontInUse);
    const Engine::FontFace& face = Engine::Font::Default().Face(Engine::FontWeight::Bold);
    const std::vector<Engine::FaceGlyph> glyphs = face.Shape(text, 0, text.size(), false);
    const float pixelsPerEm = height * _picture.Height;
    float width = 0;
    for (const Engine::FaceGlyph& glyph : glyphs) width += glyph.Advance;
    // The line's ink sits between the baseline and about seven tenths of the em above it.
    float penX = centre.x * _picture.Height - width * pixelsPerEm / 2;
    // Rounding once gives the line a whole-pixel baseline: an em of 20 pixels centred at 50 puts
    // it at 43.
    const int baseline = int(std::lround(centre.y * _picture.Height - 0.35f * pixelsPerEm));
    const Color32 paint(colour);
    for (const Engine::FaceGlyph& glyph : glyphs) {
        const float x = penX + glyph.OffsetX * pixelsPerEm;
        // The bitmap lands on whole pixels and the rasteriser gets the fraction. Unlike a cast,
        // floor keeps that fraction positive: -0.25 splits into -1 and 0.75.
        const float whole = std::floor(x);
        const Engine::GlyphBitmap bitmap = face.Rasterise(glyph.Index, pixelsPerEm, x - whole);
        const int left = int(whole) + bitmap.Left;
        const int bottom = baseline + int(std::lround(glyph.OffsetY * pixelsPerEm)) + bitmap.Bottom;
        for (int row = 0; row < bitmap.Height; ++row) {
            for (int column = 0; column < bitmap.Width; ++column) {
                const int px = left + column;
                const int py = bottom + row;
                if (px < 0 || py < 0 || px >= _picture.Width || py >= _picture.Height) continue;
                const float coverage = bitmap.Coverage[row * bitmap.Width + column] / 255.0f;
                Blend(_picture.Pixels[py * _picture.Width + px], paint, coverage);
            }
        }
        penX += glyph.Advance * pixelsPerEm;
    }
    return *this;
}

Painter& Painter::Overlay(const Bitmap& picture, Vector2Int offset) {
    for (int y = std::max(0, offset.y); y < std::min(_picture.Height, offset.y + picture.Height); ++y) {
        for (int x = std::max(0, offset.x); x < std::min(_picture.Width, offset.x + picture.Width); ++x) {
            // With an offset of -3, the first column read is 3.
            const Color32 above = picture.Pixels[(y - offset.y) * picture.Width + x - offset.x];
            if (above.a > 0) Blend(_picture.Pixels[y * _picture.Width + x], above, 1);
        }
    }
    return *this;
}

} // namespace QudaPlatform::Samples
