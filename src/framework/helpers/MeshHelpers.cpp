/*
 * Stores the curvature of a mesh in one of its UV sets, shrinks meshes in place, and groups
 * vertices into shared elements. The curvature pass measures each triangle edge with `GetRadius`,
 * keeps the smallest radius per vertex and writes the inverse. The element functions work on a
 * table in which the vertices of one group point at the same object, so a merge must update both
 * the group's list and the table.
 */
#include "framework/helpers/MeshHelpers.h"

#include "engine/core/Collections.h"
#include "framework/helpers/BoundsHelpers.h"

namespace QudaPlatform {
namespace {

void ProcessOnce(const MeshFilter* filter, float maxRadius) {
    // A filled curvature set is the mark that the pass has run, so a mesh shared by several
    // filters is measured once, with the `maxRadius` of the first call.
    if (filter && filter->SharedMesh && filter->SharedMesh->Data().Uvs[Utils::CURVATURE_UV_SET].empty())
        Utils::ProcessMesh(filter->SharedMesh.Get(), maxRadius);
}

} // namespace

void AddCurvatureRadius(const SceneObject* object, float maxRadius) {
    for (const MeshFilter* filter : Require(object).GetComponentsInChildren<MeshFilter>())
        ProcessOnce(filter, maxRadius);
}

namespace Utils {

void ProcessMesh(Mesh* mesh, float maxRadius) {
    const MeshData& data = Require(mesh).Data();
    const std::span<const uint32_t> indices = mesh->GetIndices(0);
    const std::size_t usableVertices = std::min(data.Vertices.size(), data.Normals.size());
    // Starting at the maximum caps the result, and a vertex that no triangle uses keeps it.
    std::vector<float> radii(data.Vertices.size(), maxRadius);
    const auto measureEdge = [&](uint32_t a, uint32_t b) {
        // The larger index stands for both, and the test must come before the unchecked reads
        // below.
        if (std::max(a, b) >= usableVertices)
            throw ArgumentOutOfRangeException("A triangle of '" + mesh->Name +
                                              "' has a corner without a vertex or a normal.");
        const float radius = GetRadius(data.Vertices[a], data.Normals[a], data.Vertices[b], data.Normals[b], maxRadius);
        radii[a] = Math::Min(radius, radii[a]);
        radii[b] = Math::Min(radius, radii[b]);
    };
    // One or two indices left over at the end form no triangle and are ignored.
    for (std::size_t first = 0; first + 2 < indices.size(); first += 3) {
        measureEdge(indices[first], indices[first + 1]);
        measureEdge(indices[first + 1], indices[first + 2]);
        measureEdge(indices[first], indices[first + 2]);
    }
    // Flat areas get a small value rather than zero: with a `maxRadius` of 500 their x is 1 / 500
    // = 0.002.
    mesh->Edit().Uvs[CURVATURE_UV_SET] = Map(
        radii, [maxRadius](float radius) { return Vector4(radius < Math::EPSILON ? maxRadius : 1 / radius, 0, 0, 0); });
}

void ProcessMesh(const Renderer* renderer, float maxRadius) {
    ProcessOnce(Require(renderer).GetComponent<MeshFilter>(), maxRadius);
}

float GetRadius(Vector3 p1, Vector3 n1, Vector3 p2, Vector3 n2, float maxRadius) {
    const float bend = 1 - Vector3::Dot(n1, n2);
    // For unit normals, sqrt(2 * bend) is the length of n1 - n2, and chord over that length is the
    // radius. Normals at a right angle and points 1.414 apart give 1.414 / 1.414 = 1. Nearly
    // parallel normals would divide by almost zero, hence the fixed answer.
    return bend < 1e-9f ? 2 * maxRadius : Vector3::Distance(p1, p2) / std::sqrt(2 * bend);
}

void ScaleDownTransform(const SceneObject* object, float amount) {
    const Bounds bounds = GetAABounds<Renderer>(object);
    // An axis along which the box is flat stays as it is.
    const Vector3 factor = Vector3::One - Vector3::InverseScale(Vector3::One * amount, bounds.Size());
    const Transform* transform = object->GetTransform();
    // Read from the right: out to world space, box centre to the origin, scale and move back, then
    // into the object's local space. Without the shift to the origin the scaling would also move
    // the box.
    const Matrix4x4 shrink = transform->WorldToLocalMatrix() *
                             Matrix4x4::TRS(bounds.Center, Quaternion::Identity, factor) *
                             Matrix4x4::Translate(-bounds.Center) * transform->LocalToWorldMatrix();
    for (const MeshFilter* filter : object->GetComponentsInChildren<MeshFilter>())
        for (Vector3& vertex : filter->SharedMesh->Edit().Vertices) vertex = shrink.MultiplyPoint3x4(vertex);
}

void MergeElements(ElementTable& elements, int v1, int v2) {
    // Copies of the pointers, not references: the loop overwrites table entries, and `joined` must
    // stay alive while its vertices are read. `v1` must have an element.
    const std::shared_ptr<ElementData> kept = elements.at(v1);
    const std::shared_ptr<ElementData> joined = elements.at(v2);
    // Going on with one and the same element would append to the list that is being walked.
    if (kept == joined) return;
    ElementData& element = Require(kept);
    // Without an element `v2` joins as a single vertex and the radius stays. Otherwise {0, 1} with
    // radius 2 and {4, 5} with radius 1.5 become {0, 1, 4, 5} with 1.5.
    for (const int vertex : joined ? joined->verts : std::vector{v2}) {
        element.verts.push_back(vertex);
        elements.at(vertex) = kept;
    }
    if (joined) element.minRadius = Math::Min(element.minRadius, joined->minRadius);
}

ElementTable MakeUniqueElements(ElementTable& elements) {
    ElementTable unique;
    for (const std::shared_ptr<ElementData>& element : elements) {
        if (!element) continue;
        unique.push_back(element);
        // Clearing the entries of the whole group is what keeps it from being met again. The list
        // is read through `unique`, since `element` refers to a table entry that may become null
        // here.
        for (const int vertex : unique.back()->verts) elements.at(vertex) = nullptr;
    }
    return unique;
}

} // namespace Utils
} // namespace QudaPlatform
