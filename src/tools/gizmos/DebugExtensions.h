#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"

namespace QudaPlatform::DebugExtensions {

/// The box's twelve edges as debug lines; the first form draws them in the all-zero colour for one frame.
void DrawWireCube(Engine::Vector3 center, Engine::Vector3 size);
void DrawWireCube(const Engine::Bounds& bounds, Engine::Color color, float duration);

inline Engine::Vector3 WithX(Engine::Vector3 vector, float x) { return {x, vector.y, vector.z}; }
inline Engine::Vector3 WithY(Engine::Vector3 vector, float y) { return {vector.x, y, vector.z}; }
inline Engine::Vector3 WithZ(Engine::Vector3 vector, float z) { return {vector.x, vector.y, z}; }

} // namespace QudaPlatform::DebugExtensions
