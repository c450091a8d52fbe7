#pragma once

#include <functional>

#include "engine/async/Cancellation.h"
#include "engine/async/PlayerLoop.h"
#include "framework/agents/HighRefreshRate.h"
#include "scene/rigid/IRigidSystemStep.h"
#include "scene/rigid/RigidConstraintSolver.h"

namespace QudaPlatform::BrickConnectivity {

/// What the driver needs of a set-up rigid system.
class RigidSystemDriverContext {
public:
    std::vector<const RigidData::Rigid*> Rigids;
    std::vector<const RigidData::Joint*> Joints;
    /// The step that the system was built for; carried only.
    Handle<IRigidSystemStep> Step;
    std::function<void(HighRefreshRateType)> RequestHighRefreshRate;
    std::shared_ptr<const RigidRuntimeMap> RigidRuntimeMap;
    std::shared_ptr<const JointRuntimeNodes> JointRuntimeNodes;
    std::shared_ptr<RigidConstraintSolver> ConstraintSolver;
};

/// Steps the gear solver on every fixed step of a set-up rigid system, and lets a developer turn the mechanism:
/// holding K or L twists the body of the first geared joint's first rigid, or, without one, commands a rate.
class RigidSystemDriver final : public IPlayerLoopItem {
public:
    RigidSystemDriver(CancellationToken token, RigidSystemDriverContext context);

    /// Gives false, and so leaves the loop, once the set-up is cancelled.
    bool MoveNext() override;

    Rigidbody* DriverRigidbody() const { return _driverRigidbody; }
    Vector3 DriverAxis() const { return _driverAxis; }

private:
    void ApplyDebugForce();
    void CommandDebugRate();

    CancellationToken _token;
    RigidSystemDriverContext _context;
    Handle<Rigidbody> _driverRigidbody;
    /// In the driver body's own space.
    Vector3 _driverAxis;
    float _force = 10000;
};

} // namespace QudaPlatform::BrickConnectivity
