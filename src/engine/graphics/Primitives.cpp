/*
 * Generates the vertices, normals, UVs and triangles of the simple shapes and hands them out as
 * shared meshes or ready scene objects. Build() assembles a shape from one or more grids, each
 * appended after the vertices already there. SharedMesh() builds a shape when it is first asked
 * for and returns the same mesh from then on, which Create() puts on a new object.
 */
#include "engine/graphics/Primitives.h"

#include "engine/graphics/renderers/Renderer.h"

namespace Engine::Primitives {
namespace {

constexpr int SEGMENTS = 24;
// Indexed by the value of PrimitiveType, so both must keep the same order.
constexpr const char* NAMES[] = {"Quad", "Plane", "Cube", "Sphere", "Cylinder"};

struct SurfacePoint {
    Vector3 Position;
    Vector3 Normal;
};

/// Adds a surface of which u runs to the right and v upwards, seen from its front.
void AddGrid(MeshData& data, uint32_t columns, uint32_t rows, auto pointAt) {
    const auto first = static_cast<uint32_t>(data.Vertices.size());
    // Both edges are included: 24 by 12 cells take 25 * 13 = 325 vertices. On a closed shape the
    // last column lies where the first does, but with u = 1 instead of 0, so the UVs do not run
    // backwards across the seam.
    for (uint32_t row = 0; row <= rows; ++row) {
        for (uint32_t column = 0; column <= columns; ++column) {
            const float u = static_cast<float>(column) / static_cast<float>(columns);
            const float v = static_cast<float>(row) / static_cast<float>(rows);
            const SurfacePoint point = pointAt(u, v);
            data.Vertices.push_back(point.Position);
            data.Normals.push_back(point.Normal);
            // Interface shaders find the place within their shape in z and w, and so can be blitted too.
            data.Uvs[0].emplace_back(u, v, u, v);
            if (row == rows || column == columns) continue;
            const uint32_t below = first + row * (columns + 1) + column;
            const uint32_t above = below + columns + 1;
            data.Indices.insert(data.Indices.end(), {below, above, above + 1, below, above + 1, below + 1});
        }
    }
}

// `normal` and `up` must be unit vectors at right angles, or the square is skewed or shrunk.
void AddSquare(MeshData& data, Vector3 center, Vector3 normal, Vector3 up, float size) {
    const Vector3 right = Vector3::Cross(normal, up);
    AddGrid(data, 1, 1, [&](float u, float v) {
        return SurfacePoint{center + (right * (u - 0.5f) + up * (v - 0.5f)) * size, normal};
    });
}

Vector3 Around(float turn) { return {std::cos(2 * Math::PI * turn), 0, std::sin(2 * Math::PI * turn)}; }

} // namespace

MeshData Build(PrimitiveType type) {
    MeshData data;
    switch (type) {
    case PrimitiveType::Quad: AddSquare(data, {}, -Vector3::Forward, Vector3::Up, 1); break;
    case PrimitiveType::Plane: AddSquare(data, {}, Vector3::Up, Vector3::Forward, 10); break;
    case PrimitiveType::Cube:
        // A corner has a different normal on each of its three faces, so the faces share no
        // vertices: 6 * 4 = 24. For the y axis `up` has to change, since the cross product of
        // parallel vectors is zero.
        for (const Vector3 axis : {Vector3::Right, Vector3::Up, Vector3::Forward})
            for (const Vector3 normal : {axis, -axis})
                AddSquare(data, normal / 2, normal, axis.y == 0 ? Vector3::Up : Vector3::Forward, 1);
        break;
    case PrimitiveType::Sphere:
        AddGrid(data, SEGMENTS, SEGMENTS / 2, [](float u, float v) {
            // v runs from the bottom pole at 0 over the equator at 0.5 to the top pole at 1.
            const Vector3 normal = Around(u) * std::sin(Math::PI * v) - Vector3::Up * std::cos(Math::PI * v);
            return SurfacePoint{normal / 2, normal};
        });
        break;
    case PrimitiveType::Cylinder:
        AddGrid(data, SEGMENTS, 1,
                [](float u, float v) { return SurfacePoint{Around(u) / 2 + Vector3::Up * (2 * v - 1), Around(u)}; });
        // The top cap runs from rim to centre, the bottom one from centre to rim. That keeps the
        // winding of both facing outwards.
        AddGrid(data, SEGMENTS, 1,
                [](float u, float v) { return SurfacePoint{Around(u) * (1 - v) / 2 + Vector3::Up, Vector3::Up}; });
        AddGrid(data, SEGMENTS, 1,
                [](float u, float v) { return SurfacePoint{Around(u) * v / 2 - Vector3::Up, -Vector3::Up}; });
        break;
    }
    return data;
}

const Ref<Mesh>& SharedMesh(PrimitiveType type) {
    static const Ref<Mesh>* meshes[std::size(NAMES)];
    const Ref<Mesh>*& mesh = meshes[static_cast<int>(type)];
    if (!mesh) {
        mesh = &MakePermanent<Mesh>(Build(type));
        (*mesh)->Name = NAMES[static_cast<int>(type)];
    }
    return *mesh;
}

SceneObject* Create(PrimitiveType type, Transform* parent) {
    SceneObject* object = SceneObject::Create(NAMES[static_cast<int>(type)], parent);
    MeshRenderer::AddTo(*object, SharedMesh(type), Make<Material>("Lit"));
    return object;
}

} // namespace Engine::Primitives
