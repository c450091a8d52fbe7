#pragma once

#include "engine/graphics/Mesh.h"

namespace Engine {

class SceneObject;
class Transform;

/// All are centred on the origin. The cube and the sphere are 1 across; the cylinder is 1 across and 2 high; the quad
/// is 1 by 1 and faces -z; the plane is 10 by 10 and faces up.
enum class PrimitiveType { Quad, Plane, Cube, Sphere, Cylinder };

namespace Primitives {

/// With normals and UVs.
MeshData Build(PrimitiveType type);
/// The shared mesh; do not edit it.
const Ref<Mesh>& SharedMesh(PrimitiveType type);
/// A new object, named for its shape, that draws the shared mesh with a white "Lit" material of its own.
SceneObject* Create(PrimitiveType type, Transform* parent = nullptr);

} // namespace Primitives
} // namespace Engine
