#pragma once

#include "engine/json/Json.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

// Include this in place of Json.h for records that hold vectors, rotations or colours.

namespace Engine {

// clang-format off
template <> struct ExternalDescription<Vector2> { DESCRIBE(Vector2, x, y) };
template <> struct ExternalDescription<Vector3> { DESCRIBE(Vector3, x, y, z) };
template <> struct ExternalDescription<Vector4> { DESCRIBE(Vector4, x, y, z, w) };
template <> struct ExternalDescription<Vector2Int> { DESCRIBE(Vector2Int, x, y) };
template <> struct ExternalDescription<Vector3Int> { DESCRIBE(Vector3Int, x, y, z) };
template <> struct ExternalDescription<Quaternion> { DESCRIBE(Quaternion, x, y, z, w) };
template <> struct ExternalDescription<Color> { DESCRIBE(Color, r, g, b, a) };
template <> struct ExternalDescription<Color32> { DESCRIBE(Color32, r, g, b, a) };
// clang-format on

} // namespace Engine
