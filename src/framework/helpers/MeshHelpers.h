#pragma once

#include <memory>
#include <vector>

#include "engine/math/Vector.h"

namespace Engine {
class Mesh;
class Renderer;
class SceneObject;
} // namespace Engine

namespace QudaPlatform {

using namespace Engine;

/// Runs the curvature pass on the meshes of the active filters under the object that have not had it.
void AddCurvatureRadius(const SceneObject* object, float maxRadius);

namespace Utils {

/// The UV set in whose x the brick shaders find the inverse radius of curvature.
inline constexpr int CURVATURE_UV_SET = 3;

/// Vertices that belong together, with the smallest radius among them.
struct ElementData {
    float minRadius = 0;
    std::vector<int> verts;
};

/// For each vertex its element, if it has one.
using ElementTable = std::vector<std::shared_ptr<ElementData>>;

/// The curvature pass, over the triangles of the first sub-mesh.
void ProcessMesh(Mesh* mesh, float maxRadius);
/// The same for the mesh of the renderer's filter, unless it has had it.
void ProcessMesh(const Renderer* renderer, float maxRadius);
/// The radius of the arc between two vertices with these normals; twice `maxRadius` when they are parallel.
float GetRadius(Vector3 p1, Vector3 n1, Vector3 p2, Vector3 n2, float maxRadius);
/// Changes the shared meshes under the object so that their common box loses `amount` along each axis.
void ScaleDownTransform(const SceneObject* object, float amount);

/// Joins the element of `v2` into that of `v1`.
void MergeElements(ElementTable& elements, int v1, int v2);
/// Gives each element once, and clears the table on the way.
ElementTable MakeUniqueElements(ElementTable& elements);

} // namespace Utils
} // namespace QudaPlatform
