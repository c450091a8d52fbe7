/*
 * Measures a sticker's mesh through its texture coordinates and computes where its vertices lie
 * while it is partly peeled. `Measure` finds how many mesh units a texture unit covers, picks two
 * tips at opposite corners, samples the surface between them and builds one curve on it and one
 * above it. It also stores for each vertex its place relative to the line between the tips. `Peel`
 * combines these places with the curves, so the positions it gets must have the vertex order of
 * the measured mesh.
 */
#include "visualizer/stickers/StickerShape.h"

#include <algorithm>

#include "engine/core/Collections.h"
#include "engine/text/Format.h"

namespace QudaPlatform {
namespace {

using ControlPoint = StickerShape::ControlPoint;

constexpr int LEAST_CURVE_POINTS = 3;
constexpr int GRID_STEPS = 10;
constexpr float NORMAL_OFFSET = 0.5f;

Vector2 UvOf(const MeshData& mesh, size_t vertex) { return mesh.Uvs[0][vertex].XY(); }

/// Nothing outside the triangle, or for one without area.
std::optional<Vector3> GetBarycentricCoords(Vector2 target, Vector2 a, Vector2 b, Vector2 c) {
    const auto cross = [](Vector2 u, Vector2 v) { return u.x * v.y - u.y * v.x; };
    const float area = cross(b - a, c - a);
    if (Math::Abs(area) < 0.00001f) return std::nullopt;
    // Each weight is the area opposite a corner as a share of the whole, and the sign of the
    // winding cancels out. For corners (0, 0), (1, 0), (0, 1) and the target (0.25, 0.25) the
    // weights are 0.5, 0.25 and 0.25.
    const Vector3 weights =
        Vector3(cross(b - target, c - target), cross(c - target, a - target), cross(a - target, b - target)) / area;
    // The line between the tips often runs along edges, where rounding must not make both neighbours miss.
    return weights.MinComponent() >= -VECTOR_EPSILON ? std::optional(weights) : std::nullopt;
}

/// The point of the surface that shows a texture coordinate.
std::optional<ControlPoint> EvaluateMeshLocal(const MeshData& mesh, Vector2 uv) {
    // Where triangles overlap in the texture, the first one in index order wins.
    for (size_t first = 0; first + 2 < mesh.Indices.size(); first += 3) {
        const uint32_t* corner = &mesh.Indices[first];
        const auto weights =
            GetBarycentricCoords(uv, UvOf(mesh, corner[0]), UvOf(mesh, corner[1]), UvOf(mesh, corner[2]));
        if (!weights) continue;
        const auto blend = [&](const std::vector<Vector3>& values) {
            return values[corner[0]] * weights->x + values[corner[1]] * weights->y + values[corner[2]] * weights->z;
        };
        return ControlPoint{blend(mesh.Vertices), blend(mesh.Normals).Normalized()};
    }
    return std::nullopt;
}

/// Mesh units per texture unit along one axis, by the grid line that meets the mesh most often.
std::optional<float> ComputeMeshScale(const MeshData& mesh, int axis) {
    // Samples an 11 by 11 grid over texture coordinates 0 to 1. The search ends early once a line
    // has hit the mesh at all 11 steps, as no other can do better.
    std::vector<Vector3> best;
    float bestSpan = 0;
    for (int line = 0; line <= GRID_STEPS && Count(best) <= GRID_STEPS; ++line) {
        std::vector<Vector3> hits;
        int firstStep = 0;
        int lastStep = 0;
        for (int step = 0; step <= GRID_STEPS; ++step) {
            const Vector2Int cell = axis == 0 ? Vector2Int{step, line} : Vector2Int{line, step};
            const auto hit = EvaluateMeshLocal(mesh, cell.ToVector2() / GRID_STEPS);
            if (!hit) continue;
            if (hits.empty()) firstStep = step;
            lastStep = step;
            hits.push_back(hit->pos);
        }
        if (hits.size() <= best.size()) continue;
        best = std::move(hits);
        // Runs from the first hit to the last, misses between them included. Hits from step 2 to
        // step 8 span 0.6, so a curve of length 3 gives 5 mesh units per texture unit.
        bestSpan = static_cast<float>(lastStep - firstStep) / GRID_STEPS;
    }
    // Three hits are at least two steps apart, so the span is 0.2 or more and the division is
    // sound.
    if (Count(best) < LEAST_CURVE_POINTS) return std::nullopt;
    return CurveData::ComputeCurve(best, 0).length / bestSpan;
}

Rect UvBoundsOf(const MeshData& mesh) {
    // Starting from the infinities lets the first coordinate replace both bounds. A mesh without
    // vertices does not get here, because its scale cannot be measured.
    Vector2 min = Vector2::PositiveInfinity;
    Vector2 max = Vector2::NegativeInfinity;
    for (const Vector4& uv : mesh.Uvs[0]) {
        min = Vector2::Min(min, uv.XY());
        max = Vector2::Max(max, uv.XY());
    }
    return Rect::FromMinMax(min, max);
}

} // namespace

// The order of the steps matters: the tips need the size and the bounds, the control points need
// the tips, and the curves need the control points.
std::optional<StickerShape> StickerShape::Measure(const MeshData& mesh, Vector3 cameraPosition, int controlPointsCount,
                                                  float extraLength) {
    if (mesh.Uvs[0].size() != mesh.Vertices.size() || mesh.Normals.size() != mesh.Vertices.size()) return std::nullopt;
    const std::optional<float> scaleX = ComputeMeshScale(mesh, 0);
    const std::optional<float> scaleY = ComputeMeshScale(mesh, 1);
    if (!scaleX || !scaleY) return std::nullopt;

    const Vector2 scale(*scaleX, *scaleY);
    StickerShape shape;
    shape.UVRect = UvBoundsOf(mesh);
    shape.MeshSize = scale * shape.UVRect.Size();
    if (!shape.ComputeTips(mesh, cameraPosition)) return std::nullopt;
    shape.CreateControlPoints(mesh, controlPointsCount);
    if (Count(shape._controlPoints) < LEAST_CURVE_POINTS) return std::nullopt;
    shape.CreateCurves(extraLength);
    // A length that is infinite or not a number carries over into the sum, so one test covers both
    // curves.
    if (!std::isfinite(shape._positions.length + shape._normalsOffset.length)) return std::nullopt;
    shape.ComputeMeshData(mesh, scale);
    return shape;
}

bool StickerShape::ComputeTips(const MeshData& mesh, Vector3 cameraPosition) {
    // Only the vertices near either end of the longer side count.
    const Vector2 reach = UVRect.Size() * (MeshSize.x > MeshSize.y ? Vector2(0.1f, 1) : Vector2(1, 0.1f));
    const auto isWithinReach = [&](Vector2 offset) { return offset.x < reach.x && offset.y < reach.y; };
    std::vector<Tip> candidates;
    for (int index = 0; index < Count(mesh.Vertices); ++index) {
        const Vector2 uv = UvOf(mesh, index);
        if (isWithinReach(uv - UVRect.Min()) || isWithinReach(UVRect.Max() - uv))
            candidates.push_back({index, uv, {mesh.Vertices[index], mesh.Normals[index]}});
    }
    // `std::ranges::min` below needs at least one candidate.
    if (candidates.empty()) return false;

    // `Error` adds the squared texture distances from both vertices to their corners; it is 0 when
    // a vertex sits exactly on each.
    struct Diagonal {
        Tip First;
        Tip Second;
        float Error;
    };
    const auto match = [&](Vector2 from, Vector2 to) {
        const auto nearest = [&](Vector2 corner) {
            return std::ranges::min(candidates, {}, [&](const Tip& tip) { return (tip.Uv - corner).SqrMagnitude(); });
        };
        const Tip first = nearest(from);
        const Tip second = nearest(to);
        return Diagonal{first, second, (first.Uv - from).SqrMagnitude() + (second.Uv - to).SqrMagnitude()};
    };
    const Diagonal rising = match(UVRect.Min(), UVRect.Max());
    const Diagonal falling = match({UVRect.XMin(), UVRect.YMax()}, {UVRect.XMax(), UVRect.YMin()});
    const Diagonal& chosen = rising.Error > falling.Error ? falling : rising;

    _start = chosen.First;
    _end = chosen.Second;
    // The camera is compared with untransformed vertices, so its position has to be in the mesh's
    // own space. The start is the last part to be laid down, as the front moves towards it while
    // progress falls.
    if (Vector3::Distance(_start.Point.pos, cameraPosition) > Vector3::Distance(_end.Point.pos, cameraPosition))
        std::swap(_start, _end);
    return true;
}

// The tips come straight from their vertices and the rest are sampled in equal steps of texture
// space. With a count of 15 there are 13 samples, at 1/14 to 13/14 of the way. A sample that
// misses the mesh is left out, so there may be fewer points than asked for.
void StickerShape::CreateControlPoints(const MeshData& mesh, int count) {
    _controlPoints = {_start.Point};
    for (int index = 1; index < count - 1; ++index) {
        const Vector2 uv = Vector2::Lerp(_start.Uv, _end.Uv, static_cast<float>(index) / static_cast<float>(count - 1));
        if (const auto hit = EvaluateMeshLocal(mesh, uv)) _controlPoints.push_back(*hit);
    }
    _controlPoints.push_back(_end.Point);
}

// The second curve runs above the first along the surface normals. `Peel` gets its normal from the
// direction between the two at matching coordinates.
void StickerShape::CreateCurves(float extraLength) {
    const auto raised = [](const ControlPoint& point) { return point.pos + point.norm * NORMAL_OFFSET; };
    _positions = CurveData::ComputeCurve(Map(_controlPoints, &ControlPoint::pos), extraLength);
    _normalsOffset = CurveData::ComputeCurve(Map(_controlPoints, raised), extraLength);
}

// Texture offsets are scaled to mesh units before they are projected, so that an uneven scale does
// not skew the places. With a scale of 5 and tips at (0, 0) and (0.6, 0.8), a vertex at (0.6, 0)
// lies 1.8 along the line and 2.4 to one side.
void StickerShape::ComputeMeshData(const MeshData& mesh, Vector2 scale) {
    const Vector2 along = (scale * (_end.Uv - _start.Uv)).Normalized();
    const Vector2 across = Vector2::Perpendicular(along);
    _vertexData = Map(mesh.Uvs[0], [&](const Vector4& uv) {
        const Vector2 offset = scale * (uv.XY() - _start.Uv);
        return Vector2(Vector2::Dot(offset, along), Vector2::Dot(offset, across));
    });
}

void StickerShape::Peel(const std::vector<Vector3>& flat, float progress, float radius, float peelDegrees,
                        std::vector<Vector3>& result) const {
    // The front is where the sticker leaves the surface. Vertices beyond it, towards the end tip,
    // stay flat; those behind it are lifted.
    const float front = _positions.length * progress;
    const Vector3 origin = _positions.Evaluate(front);
    const Vector3 tangent = _positions.EvaluateTangent(front).Normalized();
    const Vector3 normal = (_normalsOffset.Evaluate(_positions.GetCoords(front)) - origin).Normalized();
    const Vector3 side = Vector3::Cross(normal, tangent).Normalized();

    const float peelAngle = peelDegrees * Math::DEG_TO_RAD;
    // Arc length is angle times radius: 90 degrees at a radius of 0.5 use up about 0.785 mesh
    // units of the sticker.
    const float curlLength = peelAngle * radius;
    const auto onCurl = [&](float angle) {
        // Angle 0 is the front itself. At 90 degrees the point is one radius up and one radius
        // back, at 180 degrees two radii straight above the front.
        return origin + (normal * (1 - std::cos(angle)) - tangent * std::sin(angle)) * radius;
    };
    const Vector3 curlEnd = onCurl(peelAngle);
    // The direction in which the curl ends, so the lifted part continues without a kink. At 90
    // degrees it is the normal.
    const Vector3 away = normal * std::sin(peelAngle) - tangent * std::cos(peelAngle);

    result = flat;
    if (progress <= 0) return;
    for (size_t index = 0; index < flat.size(); ++index) {
        const Vector2 place = _vertexData[index];
        const float behind = front - place.x;
        if (behind < 0) continue;
        // With a curl of 0.785, a vertex 0.5 behind the front lies on the arc, and one 1.0 behind
        // lies 0.215 along the straight part. A radius of 0 makes the curl empty, so nothing is
        // divided by it.
        const Vector3 onMidline =
            behind < curlLength ? onCurl(behind / radius) : curlEnd + away * (behind - curlLength);
        // The distance across is kept unchanged, so the sticker bends around a cylinder and rows
        // across it stay straight.
        result[index] = onMidline - side * place.y;
    }
}

// Samples that missed the mesh are not in the list, so an index here need not match the step
// between the tips.
std::string StickerShape::DescribeControlPoints() const {
    std::string text = Format("Control Points [{0}]: \n", Count(_controlPoints));
    for (int index = 0; index < Count(_controlPoints); ++index) {
        const Vector3 point = _controlPoints[index].pos;
        text += Format("  * {0:000}. {1:0.0000}, {2:0.0000}, {3:0.0000}\n", index, point.x, point.y, point.z);
    }
    const Vector3 from = _start.Point.pos;
    const Vector3 to = _end.Point.pos;
    return text + Format(" ** tips:\n    uv [({0:0.0000}, {1:0.0000}) - ({2:0.0000}, {3:0.0000})]\n"
                         "    pos [({4:0.0000}, {5:0.0000}, {6:0.0000}) - ({7:0.0000}, {8:0.0000}, {9:0.0000})]\n"
                         "    idx: {10} - {11}",
                         _start.Uv.x, _start.Uv.y, _end.Uv.x, _end.Uv.y, from.x, from.y, from.z, to.x, to.y, to.z,
                         _start.Index, _end.Index);
}

} // namespace QudaPlatform
