#pragma once

#include "engine/graphics/ImageCodec.h"
#include "samples/parts/Pose.h"

#include <string_view>

namespace QudaPlatform::Samples {

/// Paints smooth-edged shapes. The picture is one unit high, with its origin at the bottom left.
class Painter {
public:
    explicit Painter(Vector2Int size, Color background = Color::Clear);
    explicit Painter(Bitmap picture) : _picture(std::move(picture)) {}

    float Width() const { return float(_picture.Width) / _picture.Height; }
    Vector2 Centre() const { return {Width() / 2, 0.5f}; }
    const Bitmap& Picture() const { return _picture; }

    Painter& Gradient(Color bottom, Color top);
    Painter& Disc(Vector2 centre, float radius, Color colour);
    Painter& Box(Vector2 min, Vector2 max, Color colour, float rounding = 0);
    /// With round ends and joins.
    Painter& Stroke(const std::vector<Vector2>& points, float thickness, Color colour);
    Painter& Polygon(const std::vector<Vector2>& points, Color colour);
    Painter& Star(Vector2 centre, float radius, Color colour, int points = 5);
    /// Fills what lies under a sine wave.
    Painter& Waves(float level, float height, float length, Color colour, float phase = 0);
    /// One line of bold type, centred on `centre`; `height` is the size of its em.
    Painter& Words(std::u32string_view text, Vector2 centre, float height, Color colour);
    /// Lays another picture over this one, pixel for pixel.
    Painter& Overlay(const Bitmap& picture, Vector2Int offset = {});

private:
    /// `distance` is negative inside the shape, which lies between `min` and `max`.
    template <class Distance>
    Painter& Fill(Vector2 min, Vector2 max, Color colour, Distance distance);

    Bitmap _picture;
};

} // namespace QudaPlatform::Samples
