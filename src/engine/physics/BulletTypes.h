#pragma once

// Conversions to and from Bullet, whose arithmetic does not depend on handedness. Only this folder's sources include
// it.

#include "engine/physics/CollisionShape.h"

#include <btBulletCollisionCommon.h>

#include <memory>

namespace Engine {

inline btVector3 ToBullet(Vector3 vector) { return {vector.x, vector.y, vector.z}; }

inline btTransform ToBullet(Vector3 position, Quaternion rotation) {
    return btTransform(btQuaternion(rotation.x, rotation.y, rotation.z, rotation.w), ToBullet(position));
}

inline Vector3 FromBullet(const btVector3& vector) { return {vector.x(), vector.y(), vector.z()}; }

inline Quaternion FromBullet(const btQuaternion& rotation) {
    return {rotation.x(), rotation.y(), rotation.z(), rotation.w()};
}

/// The shape about its own centre, without its pose.
std::unique_ptr<btConvexShape> MakeBulletShape(const CollisionShape& shape);

} // namespace Engine
