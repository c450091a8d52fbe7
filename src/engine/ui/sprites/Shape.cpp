/*
 * Builds plane regions as closures that return a signed distance, negative inside. The combining
 * and moving methods copy the distance function of their operands into a new closure, so a shape
 * never changes after it is made and needs nothing else to stay alive. Measuring a point runs down
 * through the nested closures to the basic shapes. Results may fall short of the true distance but
 * should not exceed it, because `SpriteBuilder::Cover` skips pixels by that amount.
 */
#include "engine/ui/sprites/Shape.h"

namespace Engine {
namespace {

Vector2 Direction(float degrees) {
    return {std::cos(degrees * Math::DEG_TO_RAD), std::sin(degrees * Math::DEG_TO_RAD)};
}

// The floor under the squared length covers two equal points: progress is then 0 and the result is
// the distance to `from`.
float DistanceToSegment(Vector2 point, Vector2 from, Vector2 to) {
    const Vector2 along = to - from;
    const float progress = Vector2::Dot(point - from, along) / Math::Max(along.SqrMagnitude(), 1e-12f);
    return Vector2::Distance(point, Vector2::Lerp(from, to, progress));
}

} // namespace

Shape Shape::Circle(Vector2 center, float radius) {
    return Shape([=](Vector2 point) { return Vector2::Distance(point, center) - radius; });
}

// Exact only for equal radii. Scaling by the smaller radius keeps it from overestimating: with
// radii 10 and 5, a point 20 to the right gives (2 - 1) * 5 = 5, though the edge is 10 away.
Shape Shape::Ellipse(Vector2 center, Vector2 radii) {
    return Shape(
        [=](Vector2 point) { return (((point - center) / radii).Magnitude() - 1) * Math::Min(radii.x, radii.y); });
}

Shape Shape::Box(Rect rect, float cornerRadius) {
    const float radius = Math::Min(cornerRadius, rect.width / 2, rect.height / 2);
    // Half the size of the box that remains once the corner radius is taken off each side. For a
    // 20 by 12 box with radius 2 it is (8, 4).
    const Vector2 core = rect.Expanded(-radius).Size() / 2;
    return Shape([=, center = rect.Center()](Vector2 point) {
        const Vector2 beyond = Vector2(std::abs(point.x - center.x), std::abs(point.y - center.y)) - core;
        // The first term measures outside the core, the second inside it, where both parts of
        // `beyond` are negative. In that 20 by 12 box, a point 13 right of the centre gives 5 + 0
        // - 2 = 3.
        return Vector2::Max(beyond, {}).Magnitude() + Math::Min(Math::Max(beyond.x, beyond.y), 0.0f) - radius;
    });
}

Shape Shape::Line(std::vector<Vector2> points, float width) {
    return Shape([=](Vector2 point) {
        // With fewer than two points this stays at the maximum, so no point is inside.
        float nearest = Math::MAX_FLOAT;
        for (std::size_t i = 1; i < points.size(); ++i)
            nearest = Math::Min(nearest, DistanceToSegment(point, points[i - 1], points[i]));
        return nearest - width / 2;
    });
}

Shape Shape::Arc(Vector2 center, float radius, float fromDegrees, float toDegrees, float width) {
    const Vector2 start = Direction(fromDegrees) * radius;
    const Vector2 end = Direction(toDegrees) * radius;
    return Shape([=](Vector2 point) {
        const Vector2 offset = point - center;
        // The angle is counted from the start of the arc. For an arc from 90 to 180, a point at 45
        // degrees gives 315, which is beyond the sweep of 90, so the nearer round end decides.
        const float angle = Math::Repeat(std::atan2(offset.y, offset.x) * Math::RAD_TO_DEG - fromDegrees, 360);
        if (angle <= toDegrees - fromDegrees) return std::abs(offset.Magnitude() - radius) - width / 2;
        return Math::Min(Vector2::Distance(offset, start), Vector2::Distance(offset, end)) - width / 2;
    });
}

Shape Shape::Polygon(std::vector<Vector2> corners) {
    return Shape([=](Vector2 point) {
        float nearest = Math::MAX_FLOAT;
        bool inside = false;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Vector2 from = corners[i];
            const Vector2 to = corners[(i + 1) % corners.size()];
            nearest = Math::Min(nearest, DistanceToSegment(point, from, to));
            // Counting one end of the edge but not the other makes a corner at the point's own
            // height count once. It also rules out level edges, so the division below is never by
            // zero.
            const bool straddles = (from.y > point.y) != (to.y > point.y);
            if (straddles && point.x < from.x + (point.y - from.y) / (to.y - from.y) * (to.x - from.x))
                inside = !inside;
        }
        return inside ? -nearest : nearest;
    });
}

Shape Shape::Star(Vector2 center, int tips, float outerRadius, float innerRadius) {
    std::vector<Vector2> corners;
    corners.reserve(static_cast<std::size_t>(std::max(2 * tips, 0)));
    // Corners alternate between the radii, 180 / tips degrees apart: five tips give 90 (outer),
    // 126 (inner), 162 (outer) and so on. Zero tips give an empty polygon.
    for (int i = 0; i < 2 * tips; ++i)
        corners.push_back(center + Direction(90 + 180.0f * i / tips) * (i % 2 == 0 ? outerRadius : innerRadius));
    return Polygon(std::move(corners));
}

Shape Shape::operator+(const Shape& other) const {
    return Shape([a = _distance, b = other._distance](Vector2 point) { return Math::Min(a(point), b(point)); });
}

Shape Shape::operator-(const Shape& other) const {
    return Shape([a = _distance, b = other._distance](Vector2 point) { return Math::Max(a(point), -b(point)); });
}

Shape Shape::operator&(const Shape& other) const {
    return Shape([a = _distance, b = other._distance](Vector2 point) { return Math::Max(a(point), b(point)); });
}

Shape Shape::Grown(float distance) const {
    return Shape([=, inner = _distance](Vector2 point) { return inner(point) - distance; });
}

Shape Shape::Outline(float width) const {
    return Shape([=, inner = _distance](Vector2 point) { return std::abs(inner(point)) - width / 2; });
}

Shape Shape::Moved(Vector2 offset) const {
    return Shape([=, inner = _distance](Vector2 point) { return inner(point - offset); });
}

// The point is scaled back to look it up, and the result is multiplied by the factor so that it
// stays a distance in the new size. The factor must be positive.
Shape Shape::Scaled(float factor, Vector2 about) const {
    return Shape([=, inner = _distance](Vector2 point) { return inner(about + (point - about) / factor) * factor; });
}

Shape Shape::Rotated(float degrees, Vector2 about) const {
    // The point is turned back rather than the shape forward; the direction is worked out once,
    // not per point.
    return Shape([=, inner = _distance, back = Direction(-degrees)](Vector2 point) {
        const Vector2 offset = point - about;
        return inner(about + back * offset.x + Vector2::Perpendicular(back) * offset.y);
    });
}

} // namespace Engine
