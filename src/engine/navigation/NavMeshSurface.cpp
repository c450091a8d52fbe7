/*
 * Joins navigation meshes to the scene: surfaces bake the render meshes below them, and agents
 * move over the result. An agent asks the enabled, baked surfaces for their nearest point, keeps
 * the winner, and looks again in a move only when that surface is gone or inactive. It keeps the
 * surface and not the mesh, so a new bake is used from the next move on.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/graphics/Mesh.h"
#include "engine/graphics/renderers/Renderer.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
namespace {

struct SurfacePoint {
    NavMeshSurface* Surface;
    Vector3 Point;
};

std::optional<SurfacePoint> FindNearest(Vector3 point, float maxDistance) {
    std::optional<SurfacePoint> nearest;
    for (NavMeshSurface* surface : FindComponents<NavMeshSurface>()) {
        if (!surface->Enabled() || !surface->Baked()) continue;
        const auto found = surface->Baked()->NearestPoint(point, maxDistance);
        if (!found) continue;
        nearest = {surface, *found};
        // The limit shrinks to each find, so a later surface must be at least as near: after a
        // find at 1.5, one at 1.8 gives nothing.
        maxDistance = Vector3::Distance(point, *found);
    }
    return nearest;
}

void AppendTriangles(const Mesh& mesh, const Matrix4x4& toWorld, std::vector<Vector3>& corners) {
    const bool isMirrored = toWorld.Determinant() < 0;
    for (int subMesh = 0; subMesh < mesh.SubMeshCount(); ++subMesh) {
        if (mesh.GetSubMesh(subMesh).Topology != MeshTopology::Triangles) continue;
        const auto indices = mesh.GetIndices(subMesh);
        for (size_t first = 0; first + 2 < indices.size(); first += 3) {
            for (const uint32_t index : indices.subspan(first, 3)) {
                corners.push_back(toWorld.MultiplyPoint3x4(mesh.Vertices().at(index)));
            }
            // Mirroring, as by a scale of (-1, 1, 1), turns the corners anticlockwise, and floors
            // would count as ceilings; swapping two restores the order.
            if (isMirrored) std::swap(corners.end()[-1], corners.end()[-2]);
        }
    }
}

} // namespace

void NavMeshSurface::BuildNavMesh() {
    std::vector<Vector3> corners;
    for (MeshRenderer* renderer : GetComponentsInChildren<MeshRenderer>()) {
        const Mesh* mesh = renderer->CurrentMesh();
        if (mesh && renderer->Enabled())
            AppendTriangles(*mesh, renderer->GetTransform()->LocalToWorldMatrix(), corners);
    }
    _mesh = std::make_unique<NavMesh>(corners, Settings);
}

std::optional<Vector3> NavMeshSurface::SamplePosition(Vector3 point, float maxDistance) {
    const auto nearest = FindNearest(point, maxDistance);
    return nearest ? std::optional(nearest->Point) : std::nullopt;
}

bool NavMeshAgent::Warp(Vector3 position) {
    const auto place = Attach(position);
    if (place) GetTransform()->SetPosition(*place + Vector3::Up * BaseOffset);
    return place.has_value();
}

void NavMeshAgent::Move(Vector3 offset) {
    if (!IsActiveAndEnabled()) return;
    const Vector3 feet = GetTransform()->Position() - Vector3::Up * BaseOffset;
    const bool isAttached = _surface && _surface->IsActiveAndEnabled();
    if (!isAttached && !Attach(feet)) return;
    // `Baked` cannot be null here: only baked surfaces are adopted, and a bake is replaced but
    // never taken away.
    GetTransform()->SetPosition(_surface->Baked()->Walk(feet, feet + offset) + Vector3::Up * BaseOffset);
}

std::optional<Vector3> NavMeshAgent::Attach(Vector3 point) {
    constexpr float REACH_IN_RADII = 4;
    // A radius of 0.5 searches within 2 units.
    const auto nearest = FindNearest(point, Radius * REACH_IN_RADII);
    if (!nearest) return std::nullopt;
    _surface = nearest->Surface;
    return nearest->Point;
}

} // namespace Engine
