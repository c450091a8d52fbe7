#pragma once

#include "engine/math/Vector.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace Engine {

/// The walker that a navigation mesh is baked for.
struct NavMeshSettings {
    float AgentRadius = 0.5f;
    float AgentHeight = 2;
    float StepHeight = 0.75f;
    float MaxSlopeDegrees = 45;
};

/// The surfaces of some geometry on which an agent can walk.
class NavMesh {
public:
    /// Bakes world-space triangles, three corners each, clockwise seen from above where they can be walked on.
    NavMesh(std::span<const Vector3> triangleCorners, const NavMeshSettings& settings);

    bool IsEmpty() const { return !_query; }
    std::optional<Vector3> NearestPoint(Vector3 point, float maxDistance) const;
    /// Where a walker ends up who heads from a point of the mesh for a target, sliding along the mesh's edges.
    Vector3 Walk(Vector3 from, Vector3 target) const;

private:
    struct Release {
        void operator()(dtNavMesh* mesh) const;
        void operator()(dtNavMeshQuery* query) const;
    };

    NavMeshSettings _settings;
    std::unique_ptr<dtNavMesh, Release> _mesh;
    std::unique_ptr<dtNavMeshQuery, Release> _query;
};

} // namespace Engine
