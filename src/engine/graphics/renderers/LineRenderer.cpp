/*
 * Builds a ribbon of quads along a line of points, turned towards one camera. `CurrentMesh` only
 * sets the bounds, which do not depend on the camera; `MeshFor` then cuts the line, writes two
 * vertices for each cut and joins neighbouring cuts. Both work on the same `_strip`, so the
 * vertices made for one camera last only until the next call of `MeshFor`.
 */
#include "engine/graphics/renderers/LineRenderer.h"

#include "engine/core/Collections.h"
#include "engine/graphics/Camera.h"

namespace Engine {
namespace {

/// A cross-section of the strip.
struct Cut {
    Vector3 Position;
    Vector3 Direction;
    float Distance = 0;
};

/// One at every point, and one at every key of the width curve.
std::vector<Cut> CutsAlong(const std::vector<Vector3>& points, const Curve& width) {
    std::vector<Cut> corners;
    for (size_t i = 0; i < points.size(); ++i) {
        // An end stands in for its own missing neighbour. A corner takes the direction between its
        // neighbours: for (0,0,0), (1,0,0), (1,1,0) the middle one points along (1,1,0).
        const Vector3 previous = points[i == 0 ? 0 : i - 1];
        const Vector3 next = points[std::min(i + 1, points.size() - 1)];
        const float distance = i == 0 ? 0 : corners.back().Distance + Vector3::Distance(previous, points[i]);
        corners.push_back({points[i], (next - previous).Normalized(), distance});
    }

    std::vector<Cut> cuts{corners.front()};
    for (size_t i = 1; i < corners.size(); ++i) {
        const Cut& from = corners[i - 1];
        const Cut& to = corners[i];
        for (const Keyframe& key : width.Keys()) {
            const float distance = key.Time * corners.back().Distance;
            // Corners have their own cuts, so a key that falls on one adds none. With corners at
            // 0, 4 and 10, a key at 0.7 gives distance 7 and t = 0.5 in the second stretch.
            if (distance <= from.Distance || distance >= to.Distance) continue;
            const float t = Math::InverseLerp(from.Distance, to.Distance, distance);
            cuts.push_back({Vector3::Lerp(from.Position, to.Position, t),
                            Vector3::Lerp(from.Direction, to.Direction, t), distance});
        }
        cuts.push_back(to);
    }
    return cuts;
}

} // namespace

std::vector<Vector3> LineRenderer::WorldPoints() const {
    return UseWorldSpace ? Points
                         : Map(Points, [this](Vector3 point) { return GetTransform()->TransformPoint(point); });
}

Mesh* LineRenderer::CurrentMesh() {
    if (Points.size() < 2) return nullptr;
    if (!_strip) _strip = Make<Mesh>();
    float widest = 0;
    for (const Keyframe& key : WidthCurve.Keys()) widest = Math::Max(widest, key.Value * WidthMultiplier);
    Bounds bounds = Bounds::FromPoints(WorldPoints());
    bounds.Expand(widest);
    _strip->SetLocalBounds(bounds);
    return _strip;
}

Mesh* LineRenderer::MeshFor(const Camera& camera) {
    // Besides turning away lines of fewer than two points, this makes the strip and renews its
    // bounds.
    if (!CurrentMesh()) return nullptr;
    const std::vector<Cut> cuts = CutsAlong(WorldPoints(), WidthCurve);
    const Transform& eye = *camera.GetTransform();
    MeshData& data = _strip->Edit();
    data.Clear();
    for (const Cut& cut : cuts) {
        const float fraction = Math::InverseLerp(0, cuts.back().Distance, cut.Distance);
        const Vector3 sight = camera.Orthographic ? eye.Forward() : (cut.Position - eye.Position()).Normalized();
        // At right angles to both the line and the sight, so the ribbon's flat side faces the eye.
        const Vector3 across =
            Vector3::Cross(sight, cut.Direction).Normalized() * (WidthCurve.Evaluate(fraction) * WidthMultiplier);
        for (const float v : {0.0f, 1.0f}) {
            data.Vertices.push_back(cut.Position + across * (v - 0.5f));
            data.Normals.push_back(-sight);
            data.Colors.emplace_back(Color::Lerp(StartColor, EndColor, fraction));
            data.Uvs[0].emplace_back(TextureMode == LineTextureMode::Tile ? cut.Distance : fraction, v, 0, 0);
        }
    }
    // Cut k owns vertices 2k and 2k + 1. Three cuts give six vertices, so i takes 0 and 2, and the
    // first quad is 0, 1, 3 and 0, 3, 2.
    for (uint32_t i = 0; i + 3 < data.Vertices.size(); i += 2)
        data.Indices.insert(data.Indices.end(), {i, i + 1, i + 3, i, i + 3, i + 2});
    return _strip;
}

void LineRenderer::CopyFrom(const Component& original, const CopyMap& map) {
    Renderer::CopyFrom(original, map);
    // Assigns the `LineShape` part alone, so the copy keeps its own `_strip`.
    static_cast<LineShape&>(*this) = static_cast<const LineRenderer&>(original);
}

} // namespace Engine
