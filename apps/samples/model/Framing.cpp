#include "samples/model/Framing.h"

namespace QudaPlatform::Samples {
namespace {

constexpr Quaternion STANDARD_CAMERA{-0.2883015f, -0.2866609f, -0.090909414f, 0.90908927f};
/// The tangents of half the standard camera's field of view, in a picture of 3 by 2.
constexpr Vector2 HALF_VIEW{0.225f, 0.15f};
constexpr float LEAST_DISTANCE = 20;
constexpr float MARGIN = 1.06f;

/// A box that grows around what it is given.
struct Span {
    Vector3 Min = Vector3::PositiveInfinity;
    Vector3 Max = Vector3::NegativeInfinity;

    void Add(Vector3 centre, Vector3 reach) {
        Min = Vector3::Min(Min, centre - reach);
        Max = Vector3::Max(Max, centre + reach);
    }

    Vector3 Centre() const { return (Min + Max) / 2; }
    Vector3 Reach() const { return (Max - Min) / 2; }
    float Distance() const { return std::max({Reach().x / HALF_VIEW.x, Reach().y / HALF_VIEW.y, LEAST_DISTANCE}); }
};

} // namespace

Viewpoint::Viewpoint(float yawDegrees, bool isOrthographic)
    : _turn(Yaw(yawDegrees)),
      _orientation(_turn.Inverse() * (isOrthographic ? Quaternion() : STANDARD_CAMERA)),
      _isOrthographic(isOrthographic) {}

Frame Viewpoint::FrameAround(std::span<const Bounds> boxes, bool isEdgeToEdge) const {
    const std::array axes{Right(), Up(), Backwards()};
    const auto measure = [&](const auto& add) {
        for (const Bounds& box : boxes) {
            const auto along = [&](int axis) { return Vector3::Dot(box.Center, axes[axis]); };
            const auto reach = [&](int axis) { return Vector3::Dot(box.Extents, Vector3::Abs(axes[axis])); };
            add(Vector3(along(0), along(1), along(2)), Vector3(reach(0), reach(1), reach(2)));
        }
    };
    Span flat;
    measure([&](Vector3 centre, Vector3 reach) { flat.Add(centre, reach); });

    // What is nearer than the middle looks larger. A reader frames only the two corners, so they must allow for it.
    Span seen = flat;
    if (!_isOrthographic) {
        const Vector3 middle = flat.Centre();
        const float distance = flat.Distance();
        seen = {};
        const auto scaleAt = [&](float depth) {
            return distance / std::max(distance - (depth - middle.z), distance / 2);
        };
        measure([&](Vector3 centre, Vector3 reach) {
            if (!isEdgeToEdge) {
                // As large as its near face looks: a wide plate's near corner would stand out of a frame measured at
                // its middle, as the last steps of the machine and the cottage stood under a tablet's slider.
                const float scale = scaleAt(centre.z + reach.z);
                return seen.Add(middle + (centre - middle) * scale, reach * scale);
            }
            // A picture without a margin shows the near end of a long brick as large as it is, not as its middle.
            for (int corner = 0; corner < 8; ++corner) {
                const Vector3 point = centre + Vector3::Scale(reach, Vector3(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1,
                                                                             corner & 4 ? 1 : -1));
                seen.Add(middle + (point - middle) * scaleAt(point.z), Vector3::Zero);
            }
        });
    }

    const Vector3 centre = seen.Centre().WithZ(flat.Centre().z);
    const Vector3 reach = (seen.Reach() * MARGIN).WithZ(0);
    const Quaternion camera = _turn * _orientation;
    return {camera * (centre - reach), camera * (centre + reach), seen.Distance() * MARGIN};
}

std::optional<Frame> Viewpoint::CloseUp(const Frame& part, const Frame& whole) const {
    // A part less than a quarter of the whole across and up is small, and is shown in a quarter of it; on a model of
    // less than 40 cm across the whole model shows it well enough.
    constexpr float SMALL = 0.25f;
    constexpr float LEAST_REACH = 20;
    const Quaternion camera = _turn * _orientation;
    const Quaternion back = camera.Inverse();
    const auto reachOf = [&](const Frame& frame) {
        return Vector3::Abs(back * frame.TopRight - back * frame.BottomLeft) / 2;
    };
    const Vector3 wholeReach = reachOf(whole);
    const Vector3 partReach = reachOf(part);
    if (wholeReach.x < LEAST_REACH || partReach.x >= wholeReach.x * SMALL || partReach.y >= wholeReach.y * SMALL)
        return std::nullopt;
    const Vector3 centre = back * part.Centre();
    const Vector3 reach = (wholeReach * SMALL).WithZ(0);
    return Frame{camera * (centre - reach), camera * (centre + reach), part.Distance};
}

int Viewpoint::CountHidden(std::span<const Bounds> boxes, std::span<const Bounds> obstacles) const {
    const Vector3 backwards = Backwards();
    return int(std::ranges::count_if(boxes, [&](const Bounds& box) {
        // From where the line of sight leaves the box, a little above its middle.
        const Vector3 aim = box.Center + Vector3::Up * (box.Extents.y / 2);
        const float inside = -box.IntersectRay(Ray(aim, -backwards)).value_or(0);
        const Ray sight(aim + backwards * (inside + 0.1f), backwards);
        return std::ranges::any_of(
            obstacles, [&](const Bounds& obstacle) { return obstacle.IntersectRay(sight).value_or(0) > 0; });
    }));
}

} // namespace QudaPlatform::Samples
