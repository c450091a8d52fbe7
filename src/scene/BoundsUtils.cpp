/*
 * Measures renderers and bricks, projects their boxes onto the screen, and moves or scales objects
 * to meet a screen rectangle. World boxes come in two grades: the union of the renderers' own
 * boxes, which is cheap, and an exact one that visits every vertex on worker threads. Screen
 * rectangles are built from the projected corners of a world box, and the matching functions work
 * from these.
 */
#include "scene/BoundsUtils.h"

#include "engine/async/Time.h"
#include "engine/async/Workers.h"
#include "engine/core/Collections.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "framework/logging/TavoLogger.h"
#include "scene/SceneBrick.h"

namespace QudaPlatform {
namespace {

/// One work item of the exact box.
struct VertexChunk {
    // Filled in before the parallel work starts, so that the work items read no renderer or
    // transform.
    Matrix4x4 LocalToWorld;
    // A view into the mesh and not a copy; the mesh must stay alive and unchanged until the work
    // is done.
    std::span<const Vector3> Vertices;
    // The box starts inside out, so the first point included replaces both corners, and a chunk
    // that included nothing leaves a merged box as it was.
    Vector3 Min = Vector3::One * Math::MAX_FLOAT;
    Vector3 Max = Vector3::One * Math::MIN_FLOAT;

    /// In this order of arguments, a component that is not a number never wins.
    void Include(Vector3 min, Vector3 max) {
        Min = Vector3::Min(min, Min);
        Max = Vector3::Max(max, Max);
    }

    void TransformAndMinMax() {
        for (const Vector3 vertex : Vertices) {
            const Vector3 world = LocalToWorld.MultiplyPoint3x4(vertex);
            Include(world, world);
        }
    }
};

bool IsActive(const Renderer* renderer) { return renderer && renderer->GetSceneObject()->ActiveInHierarchy(); }

// The rectangle encloses the eight projected corners, so it can be larger than the outline of the
// object inside. The member pointer decides the unit of the result.
Rect ProjectedRect(const Bounds& bounds, const Camera& camera, Vector3 (Camera::*project)(Vector3) const) {
    const Bounds projected =
        Bounds::FromPoints(Map(bounds.Corners(), [&](Vector3 corner) { return (camera.*project)(corner); }));
    return Rect::FromMinMax(projected.Min().XY(), projected.Max().XY());
}

Vector3 MoveOntoRect(Transform& transform, const Camera& camera, const Rect& current, const Rect& target) {
    // Both centres are turned into world points at this same depth, and their difference is the
    // move. For an orthographic camera the depth does not affect that difference, so 0 will do.
    const float depth =
        camera.Orthographic ? 0 : Vector3::Distance(camera.GetTransform()->Position(), transform.Position());
    const Vector3 offset = camera.ScreenToWorldPoint(Vector3(target.Center(), depth)) -
                           camera.ScreenToWorldPoint(Vector3(current.Center(), depth));
    transform.SetPosition(transform.Position() + offset);
    return offset;
}

/// Whether no component is larger in magnitude.
bool Dominates(Vector3 direction, int axis) {
    return Math::Abs(direction[axis]) >=
           Math::Max(Math::Abs(direction.x), Math::Abs(direction.y), Math::Abs(direction.z));
}

} // namespace

namespace BoundsUtils {

// The first counted renderer supplies the starting box. Starting from a default box would pull the
// world origin into the union.
std::optional<Bounds> CalculateBounds(const std::vector<Handle<Renderer>>& renderers, bool includeSkin) {
    std::optional<Bounds> bounds;
    for (const Handle<Renderer>& renderer : renderers) {
        if (!IsActive(renderer) || (!includeSkin && renderer.As<SkinnedMeshRenderer>())) continue;
        if (bounds)
            bounds->Encapsulate(renderer->WorldBounds());
        else
            bounds = renderer->WorldBounds();
    }
    return bounds;
}

const Mesh* MeasurableMesh(Renderer& renderer) {
    if (const MeshFilter* filter = renderer.GetComponent<MeshFilter>()) return filter->SharedMesh;
    return dynamic_cast<SkinnedMeshRenderer*>(&renderer) ? renderer.CurrentMesh() : nullptr;
}

// Splits each mesh into chunks of at most VertexChunkSize, measures them in parallel and merges
// the results. A mesh of 10000 vertices gives chunks of 4096, 4096 and 1808, so one large mesh
// does not keep a single worker busy while others idle.
Bounds CalculateVerticesBounds(const std::vector<Handle<Renderer>>& renderers) {
    std::vector<VertexChunk> chunks;
    for (Renderer* renderer : renderers) {
        const Mesh* mesh = IsActive(renderer) ? MeasurableMesh(*renderer) : nullptr;
        for (int start = 0; mesh && start < mesh->VertexCount(); start += VertexChunkSize) {
            const int count = std::min(VertexChunkSize, mesh->VertexCount() - start);
            chunks.push_back(
                {renderer->GetTransform()->LocalToWorldMatrix(), std::span(mesh->Vertices()).subspan(start, count)});
        }
    }
    if (chunks.empty()) return {};

    // Each item writes only to its own chunk, so no lock is needed. The merge below relies on all
    // of them having finished.
    ParallelFor(Count(chunks), [&](int index) { chunks[index].TransformAndMinMax(); });
    VertexChunk all;
    for (const VertexChunk& chunk : chunks) all.Include(chunk.Min, chunk.Max);
    return Bounds::FromMinMax(all.Min, all.Max);
}

// Every handle must refer to a living brick, as none is checked.
Bounds GetBounds(std::span<const Handle<SceneBrick>> brickList, BoundType boundType) {
    std::optional<Bounds> all;
    for (const Handle<SceneBrick>& brick : brickList) {
        if (boundType == BoundType::Vertex)
            brick->CalculateVerticesBounds();
        else
            brick->CalculateBounds(true);
        (all ? *all : all.emplace(brick->GetBrickBounds())).Encapsulate(brick->GetBrickBounds());
    }
    return all.value_or(Bounds());
}

Rect GetScreenBounds(const Camera& camera, const Bounds& bounds, float) {
    return ProjectedRect(bounds, camera, &Camera::WorldToScreenPoint);
}

Rect RectTransformToScreenSpace(const RectTransform& transform, bool includeHierarchyScale) {
    const Vector3 scale = includeHierarchyScale ? GetHierarchyScale(transform) : transform.LossyScale();
    const Vector2 size = transform.GetRect().Size() * scale.XY();
    // Takes the world position as pixels and steps back by the pivot's share to reach the lower
    // left corner: position (500, 300), size 200 by 100 and pivot (0.5, 0.5) give (400, 250).
    return {transform.Position().XY() - size * transform.Pivot(), size};
}

Vector3 GetHierarchyScale(const Transform& transform) {
    Vector3 scale = Vector3::One;
    for (const Transform* level = &transform; level; level = level->Parent())
        scale = Vector3::Scale(scale, level->LocalScale());
    return scale;
}

void MatchPixelSize(Transform& transform, const Camera& camera, float pixelSize) {
    // Keeps the object's depth in z, so both points below are turned back into world space at its
    // distance. The length goes into the local scale and is exact when the parents are unscaled.
    const Vector3 onScreen = camera.WorldToScreenPoint(transform.Position());
    transform.SetLocalScale(Vector3::One *
                            Vector3::Distance(camera.ScreenToWorldPoint(onScreen),
                                              camera.ScreenToWorldPoint(onScreen + Vector3::Up * pixelSize)));
}

// `bounds` describes the object before the move and is not updated, so measure again before a
// second call.
void MatchScreenRectPosition(Transform& transform, const Camera& camera, const Rect& targetScreenRect,
                             const Bounds& bounds) {
    MoveOntoRect(transform, camera, GetScreenBounds(camera, bounds), targetScreenRect);
}

std::pair<Vector3, float> MatchScreenRect(Transform& transform, const Camera& camera, const Rect& targetScreenRect,
                                          const Bounds& bounds, bool matchBothAxis) {
    const Rect current = GetScreenBounds(camera, bounds);
    TavoLogger::LogWarning(DivavEVELogCategories::Utils, "TARGET = {0} ||| CURRENT = {1} ||| {2}",
                           targetScreenRect.ToString(), current.ToString(), static_cast<float>(Time::Now()));
    const Vector3 offset = MoveOntoRect(transform, camera, current, targetScreenRect);
    // The projected box must have some width and height, since both are divisors here.
    const Vector2 factors = targetScreenRect.Size() / current.Size();
    const float smaller = Math::Min(factors.x, factors.y);
    // For a target of 200 by 100 and a current size of 100 by 100 the factors are 2 and 1.
    // Matching both axes scales by (2, 1, 2), with depth following the width; otherwise everything
    // scales by 1 and keeps its proportions. The smaller factor is returned in either case.
    transform.SetLocalScale(
        Vector3::Scale(transform.LocalScale(), matchBothAxis ? Vector3(factors, factors.x) : Vector3::One * smaller));
    return {offset, smaller};
}

} // namespace BoundsUtils

Vector2 ToCameraSpaceSize(const Bounds& bounds, const Camera& camera) {
    const Vector3 forward = camera.GetTransform()->Forward();
    const Vector3 up = camera.GetTransform()->Up();
    const Vector3 size = bounds.Size();
    // Picks the nearest world axes, with ties going to the earlier test. For a box of size (2, 3,
    // 4), looking along x with y up gives (4, 3); looking along z gives (2, 3), or (3, 2) when the
    // camera is rolled onto its side.
    if (Dominates(forward, 0)) return Dominates(up, 2) ? Vector2(size.y, size.z) : Vector2(size.z, size.y);
    if (Dominates(forward, 1)) return Dominates(up, 0) ? Vector2(size.z, size.x) : Vector2(size.x, size.z);
    return Dominates(up, 1) ? Vector2(size.x, size.y) : Vector2(size.y, size.x);
}

// Like GetScreenBounds, but in fractions of the view from 0 to 1 instead of pixels.
Rect CameraTricks::BoundsToViewPortBounds(const Bounds& bounds, const Camera& camera) {
    return ProjectedRect(bounds, camera, &Camera::WorldToViewportPoint);
}

} // namespace QudaPlatform
