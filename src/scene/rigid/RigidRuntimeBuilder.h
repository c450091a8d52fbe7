#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "scene/rigid/RigidRuntimeNodes.h"

namespace QudaPlatform::BrickConnectivity {

/// Turns the rigid-system records, whose axes and anchors are text in the library's coordinates, into runtime
/// nodes. Malformed texts never fail: they fall back to the secondary text, the zero vector or the forward axis.
namespace RigidRuntimeBuilder {

/// Each primary rigid, then its collapsed rigids, all on the primary's transform; a later uuid replaces an earlier.
RigidRuntimeMap BuildRigidRuntimeNodes(std::span<const RuntimeRigidData> rigids,
                                       const OrderedMap<std::string, Handle<Transform>>& transformMap);
/// Joints without exactly two rigid references, or whose rigids have no node, are left out.
JointRuntimeNodes BuildJointRuntimeNodes(std::span<const RigidData::Joint* const> joints,
                                         const RigidRuntimeMap& rigidRuntimeMap);
/// The joint's anchor for `side` replaces each text that it does not leave empty.
JointAnchorRuntime BuildAnchorRuntime(const RigidData::Joint& joint, int side, std::string_view aStr,
                                      std::string_view zStr, std::string_view tStr);
JointDof Classify(std::string_view type);
/// The primary text, else the fallback, else zero.
Vector3 ParseAxis(std::string_view primary, std::string_view fallback);
/// Exactly three invariant numbers between commas, taken as written.
std::optional<Vector3> TryParseVector(std::string_view text);

} // namespace RigidRuntimeBuilder

} // namespace QudaPlatform::BrickConnectivity
