#pragma once

#include "engine/math/Matrix4x4.h"
#include "instructions/model/Transformation.h"

namespace Tavo::MekLib {

// These copy the numbers as they stand in the file; `VexelValue` is what mirrors them into the scene's frame.

inline Vector3 ToVexelVector3(const Position3D& position) { return position.Value; }

inline Quaternion ToVexelQuaternion(const Rotation3D& rotation) { return rotation.Value; }

inline Engine::Matrix4x4 ToTRSMatrix4x4(const Transformation& transformation) {
    return Engine::Matrix4x4::TRS(transformation.Position.Value, transformation.Rotation.Value, Vector3::One);
}

} // namespace Tavo::MekLib
