#pragma once

#include <array>
#include <vector>

#include "engine/graphics/renderers/Renderer.h"
#include "engine/math/Bounds.h"
#include "engine/scene/SceneObject.h"

namespace QudaPlatform {

using namespace Engine;

namespace Utils {

/// Bits 2, 1 and 0 of the index choose the upper x, y and z.
std::array<Vector3, 8> GetBoundsCorners(const Bounds& bounds);

/// The world box around the renderers. Throws for none.
Bounds GetAABounds(const std::vector<Renderer*>& renderers);
/// The same for the renderers of a kind under an object, inactive ones included.
template <class T = MeshRenderer>
Bounds GetAABounds(const SceneObject* object) {
    const std::vector<T*> renderers = Require(object).GetComponentsInChildren<T>(true);
    return GetAABounds({renderers.begin(), renderers.end()});
}
/// Any object but the first may be missing.
Bounds GetCombinedBounds(const std::vector<SceneObject*>& objects);
/// `offset` leads from the centre of the unrotated object's box to its position.
Bounds GetObjectBoundsWithOffset(const SceneObject* object, Vector3& offset);

/// A point on a sphere, by its elevation and its angle from +z towards +x, both in degrees.
Vector3 CalculatePosition(float angleXY, float angleXZ, float zoomDistance, Vector3 center);
/// How far away the camera should stand to frame the box from those angles.
float GetBoundsDistance(const Bounds& bounds, const Camera* camera, float targetXY, float targetXZ);
float ComputeOrthoCameraBoundsDistance(const Bounds& bounds, const Camera* camera);
/// The box, scaled about its centre, lies wholly and strictly inside the camera's view.
bool AreBoundsWithinFrustrum(const Bounds& bounds, const Camera* camera, float scale = 1);

} // namespace Utils
} // namespace QudaPlatform
