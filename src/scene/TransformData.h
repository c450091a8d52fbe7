#pragma once

#include "engine/scene/Transform.h"

namespace QudaPlatform {

using namespace Engine;

/// A position and a rotation, in world or in local space; never a scale.
struct TransformData {
    Vector3 Position;
    Quaternion Rotation;

    static TransformData FromTransform(const Transform& t) { return {t.Position(), t.Rotation()}; }
    static TransformData FromTransformLocal(const Transform& t) { return {t.LocalPosition(), t.LocalRotation()}; }

    void ApplyToTransform(Transform& t) const { t.SetPositionAndRotation(Position, Rotation); }
    void ApplyToTransformLocal(Transform& t) const { t.SetLocalPositionAndRotation(Position, Rotation); }
    /// Exchanges this pose and the transform's local one.
    void SwapWithLocal(Transform& t) { std::exchange(*this, FromTransformLocal(t)).ApplyToTransformLocal(t); }
};

} // namespace QudaPlatform
