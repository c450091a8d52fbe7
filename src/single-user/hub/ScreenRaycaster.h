#pragma once

#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/Physics.h"

namespace Engine {
class Camera;
class Collider;
} // namespace Engine

namespace QudaPlatform {

using namespace Engine;

/// Finds what is first along many rays from one camera through a scene that stands still, as `Physics::Raycast`
/// would, without testing every collider for every ray: each collider is filed under the cells of the screen that its
/// box covers.
class ScreenRaycaster {
public:
    explicit ScreenRaycaster(const Camera& camera, QueryFilter filter = {});

    const Camera& GetCamera() const { return _camera; }
    /// Null when the ray through that screen point hits nothing.
    Collider* FirstHit(Vector2 screenPoint) const;

private:
    static constexpr int CELLS = 24;

    /// Of the cell row or column, clamped to the screen.
    int CellAlong(float pixels, float length) const;

    const Camera& _camera;
    Vector2 _screen;
    /// Row by row; each holds its colliders in the order in which physics holds them.
    std::vector<std::vector<Collider*>> _cells;
};

} // namespace QudaPlatform
