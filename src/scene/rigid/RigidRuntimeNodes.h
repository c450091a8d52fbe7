#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Collections.h"
#include "engine/core/Handle.h"
#include "engine/scene/Transform.h"
#include "timeline-data/side-data/RigidSystems.h"

namespace QudaPlatform::BrickConnectivity {

using namespace Engine;

/// The instructions library is right-handed: its points and axes mirror the scene's in x.
namespace MekUtils {
constexpr Vector3 MekAxisToVexel(Vector3 v) { return {-v.x, v.y, v.z}; }
} // namespace MekUtils

/// A rigid that owns a physics body, with the rigids collapsed into that body.
struct RuntimeRigidData {
    const RigidData::Rigid* Rigid = nullptr;
    OrderedSet<const RigidData::Rigid*> ChildRigids;
};

/// A rigid bound to the body that carries it; a collapsed rigid shares the body of the one it joined.
class RigidRuntimeNode {
public:
    const RigidData::Rigid* Data = nullptr;
    Handle<Engine::Transform> Transform;

    const std::string& Uuid() const { return Data->Uuid; }
};

enum class JointDof { Unknown = 0, Free = 1, Hinge = 2, Cylindrical = 3 };

/// One side of a joint: where it sits on its rigid, and an orthonormal frame about its axis.
struct JointAnchorRuntime {
    /// In the local space of the side's rigid, in scene coordinates.
    Vector3 LocalPosition;
    Vector3 AxisA;
    /// Perpendicular to `AxisA`.
    Vector3 AxisZ;
    /// `AxisA` x `AxisZ`.
    Vector3 AxisY;

    bool IsValid() const {
        return AxisA.SqrMagnitude() > 0.5f && AxisZ.SqrMagnitude() > 0.5f && AxisY.SqrMagnitude() > 0.5f;
    }
};

/// A joint whose two rigids both have nodes, with its axes and anchors read and converted.
class JointRuntimeNode {
public:
    const RigidData::Joint* Data = nullptr;
    std::shared_ptr<RigidRuntimeNode> RigidA;
    std::shared_ptr<RigidRuntimeNode> RigidB;
    JointDof Dof = JointDof::Unknown;
    /// In scene coordinates, unit length unless nearly zero.
    Vector3 AxisA;
    Vector3 AxisB;
    /// As read, in the library's coordinates.
    Vector3 RawAxisA;
    Vector3 RawAxisB;
    bool HasGear = false;
    std::optional<float> GearSpeedRatio;
    JointAnchorRuntime AnchorA;
    JointAnchorRuntime AnchorB;
};

/// By rigid uuid, in the order of the bodies: each primary rigid, then the rigids collapsed into it.
using RigidRuntimeMap = OrderedMap<std::string, std::shared_ptr<RigidRuntimeNode>>;
using JointRuntimeNodes = std::vector<std::shared_ptr<JointRuntimeNode>>;

} // namespace QudaPlatform::BrickConnectivity
