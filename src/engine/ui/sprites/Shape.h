#pragma once

#include <functional>
#include <vector>

#include "engine/math/Rect.h"

namespace Engine {

/// A region of the plane, known by its signed distance, so that it can be combined and drawn smoothly at any size.
///
///     const Shape brick = Shape::Box({2, 4, 20, 12}, 2) + Shape::Box({5, 15, 5, 4}, 1) - Shape::Circle({12, 10}, 3);
class Shape {
public:
    static Shape Circle(Vector2 center, float radius);
    static Shape Ellipse(Vector2 center, Vector2 radii);
    static Shape Box(Rect rect, float cornerRadius = 0);
    /// A stroke through the points, with round ends and joints.
    static Shape Line(std::vector<Vector2> points, float width);
    /// A stroke along a circle, counter-clockwise; 0 degrees is to the right.
    static Shape Arc(Vector2 center, float radius, float fromDegrees, float toDegrees, float width);
    static Shape Polygon(std::vector<Vector2> corners);
    /// One tip points up.
    static Shape Star(Vector2 center, int tips, float outerRadius, float innerRadius);

    Shape operator+(const Shape& other) const;
    Shape operator-(const Shape& other) const;
    Shape operator&(const Shape& other) const;
    /// Larger all round, which also rounds the corners.
    Shape Grown(float distance) const;
    /// A stroke centred on the edge.
    Shape Outline(float width) const;
    Shape Moved(Vector2 offset) const;
    Shape Scaled(float factor, Vector2 about) const;
    Shape Rotated(float degrees, Vector2 about) const;

    /// Negative inside. Far from the edge it may be an underestimate.
    float Distance(Vector2 point) const { return _distance(point); }

private:
    explicit Shape(std::function<float(Vector2)> distance) : _distance(std::move(distance)) {}

    std::function<float(Vector2)> _distance;
};

} // namespace Engine
