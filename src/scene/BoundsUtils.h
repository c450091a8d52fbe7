#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"

namespace Engine {
class Camera;
class Mesh;
class RectTransform;
class Renderer;
class Transform;
} // namespace Engine

namespace QudaPlatform {

using namespace Engine;

class SceneBrick;

/// Measures renderers and bricks, in the world and on the screen. Only renderers on active objects count.
namespace BoundsUtils {

inline constexpr int VertexChunkSize = 4096;

enum class BoundType { MeshBounds, Vertex };

/// The union of the renderers' own boxes; nothing when none counts.
std::optional<Bounds> CalculateBounds(const std::vector<Handle<Renderer>>& renderers, bool includeSkin);
/// The exact box around their vertices; the zero box without any.
Bounds CalculateVerticesBounds(const std::vector<Handle<Renderer>>& renderers);
/// Renews the cached box of each brick, and gives their union; the zero box for none.
Bounds GetBounds(std::span<const Handle<SceneBrick>> brickList, BoundType boundType);
/// The mesh of a mesh filter, or the present shape of a skinned renderer; null for any other renderer.
const Mesh* MeasurableMesh(Renderer& renderer);

Rect GetScreenBounds(const Camera& camera, const Bounds& bounds, float camDistance = 0);
Rect RectTransformToScreenSpace(const RectTransform& transform, bool includeHierarchyScale);
/// The product of the local scales up to the root.
Vector3 GetHierarchyScale(const Transform& transform);

/// Scales the object so that one of its units covers that many pixels.
void MatchPixelSize(Transform& transform, const Camera& camera, float pixelSize);
/// Moves the object so that `bounds` is centred on the rectangle.
void MatchScreenRectPosition(Transform& transform, const Camera& camera, const Rect& targetScreenRect,
                             const Bounds& bounds);
/// Also scales it to fit; gives the offset and the smaller of the two factors.
std::pair<Vector3, float> MatchScreenRect(Transform& transform, const Camera& camera, const Rect& targetScreenRect,
                                          const Bounds& bounds, bool matchBothAxis);

} // namespace BoundsUtils

/// The size of a box along the two world axes that the camera sees across and upwards.
Vector2 ToCameraSpaceSize(const Bounds& bounds, const Camera& camera);

namespace CameraTricks {
Rect BoundsToViewPortBounds(const Bounds& bounds, const Camera& camera);
}

/// A box by its corners.
struct CustomBounds {
    Vector3 Min;
    Vector3 Max;

    explicit CustomBounds(Vector3 point) : Min(point), Max(point) {}

    void Encapsulate(Vector3 point) {
        Min = Vector3::Min(point, Min);
        Max = Vector3::Max(point, Max);
    }
    Vector3 Size() const { return Max - Min; }
    Vector3 Center() const { return (Min + Max) / 2; }
};

} // namespace QudaPlatform
