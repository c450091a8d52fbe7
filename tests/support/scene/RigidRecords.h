#pragma once

#include <memory>

#include "scene/rigid/IRigidSystemStep.h"
#include "timeline-data/side-data/RigidSystems.h"

namespace Testing {

/// A small invented mechanism in the library's coordinates: a frame at the origin; a drive gear (radius 1) on a
/// hinge at the origin and an idler gear (radius 2) on a hinge 3 along scene x, meshed by a free joint with a gear;
/// and a slider on a cylindrical joint 3 along z. Every axis is z. Each rigid holds the bone "<uuid>-bone".
namespace Workbench {

inline constexpr const char* FRAME = "frame";
inline constexpr const char* DRIVE = "drive";
inline constexpr const char* IDLER = "idler";
inline constexpr const char* SLIDER = "slider";

/// The records as a model's file holds them.
extern const char* const XML;
std::shared_ptr<const QudaPlatform::RigidSystems> Records();
/// Where each rigid's brick stands in the scene.
Engine::Vector3 PlaceOf(std::string_view rigid);

} // namespace Workbench

/// A rigid of that uuid, without bones.
inline QudaPlatform::RigidData::Rigid RigidNamed(std::string uuid) {
    QudaPlatform::RigidData::Rigid rigid;
    rigid.Uuid = std::move(uuid);
    return rigid;
}

/// A step whose current view shows a fixed list of bricks.
class StepOfBricks final : public Engine::Object, public virtual QudaPlatform::BrickConnectivity::IRigidSystemStep {
public:
    explicit StepOfBricks(QudaPlatform::SceneBrickList bricks) : Bricks(std::move(bricks)) {}

    QudaPlatform::SceneBrickList CurrentActiveBricks() const override { return Bricks; }

    QudaPlatform::SceneBrickList Bricks;
};

} // namespace Testing
