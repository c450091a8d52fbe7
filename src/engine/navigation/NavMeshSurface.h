#pragma once

#include "engine/navigation/NavMesh.h"
#include "engine/scene/Component.h"

namespace Engine {

/// A navigation mesh over the render meshes under its object, which agents walk on while it is enabled.
class NavMeshSurface final : public Component {
public:
    NavMeshSettings Settings;

    /// Bakes the enabled mesh renderers where they stand now.
    void BuildNavMesh();
    /// Null until it is built.
    const NavMesh* Baked() const { return _mesh.get(); }

    /// The nearest point on any enabled surface.
    static std::optional<Vector3> SamplePosition(Vector3 point, float maxDistance);

private:
    std::unique_ptr<NavMesh> _mesh;
};

/// Moves its object over a navigation mesh, and never off it.
class NavMeshAgent final : public Component {
public:
    float Radius = NavMeshSettings{}.AgentRadius;
    /// The object's height above the mesh.
    float BaseOffset = 0;

    /// Puts it on the mesh near a point, even while disabled. False, and no move, when there is no mesh nearby.
    bool Warp(Vector3 position);
    /// Slides along the mesh's edges. Does nothing while disabled or off the mesh.
    void Move(Vector3 offset);

private:
    /// Adopts the surface near the point, and gives the place on it.
    std::optional<Vector3> Attach(Vector3 point);

    Handle<NavMeshSurface> _surface;
};

} // namespace Engine
