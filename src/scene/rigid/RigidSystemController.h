#pragma once

#include "scene/UndoScopes.h"
#include "scene/connectivity/Connectivity.h"
#include "scene/rigid/IRigidSystemStep.h"
#include "scene/rigid/RigidConstraintDebugVisualizer.h"
#include "scene/rigid/RigidSystemDriver.h"

namespace QudaPlatform::BrickConnectivity {

/// The fields at the far end of a part's connections; only `ActiveConnections` is filled.
struct CollapseResult {
    bool IsCollapsible = false;
    OrderedSet<Handle<SceneBrick>> ConnectedBricks;
    OrderedSet<Handle<SceneBrick>> PlanarConnections;
    OrderedSet<Handle<SceneBrick>> AxleConnections;
    Handle<SceneBrick> FixedConnection;
    Handle<SceneBrick> HingeField;
    Handle<SceneBrick> BallField;
    std::vector<ConnectionField*> ActiveConnections;
};

/// A developer's live simulation of a step's mechanism. After each step change it only waits; key R, or a fourth
/// quick tap, groups the step's active bricks under one physics body per rigid (rigids whose bricks are joined
/// rigidly share one), adds the hinge and cylindrical joints and starts the gear solver and its driver. The next
/// step change, trigger or disposal puts every brick back.
///
/// Nothing makes one yet: a step view would own it, hand it each step, and dispose of it, which also takes it out of
/// the frame loop.
///
///     auto controller = std::make_shared<RigidSystemController>(timelineData->RigidSystems, requestRate);
///     controller->SetStep(step);
class RigidSystemController final : public IPlayerLoopItem, public std::enable_shared_from_this<RigidSystemController> {
public:
    RigidSystemController(std::shared_ptr<const RigidSystems> rigidSystems,
                          std::function<void(HighRefreshRateType)> requestHighRefreshRate);

    /// A new step tears the system down and waits for the next trigger; the same step again changes nothing.
    void SetStep(IRigidSystemStep* step);
    void SetupForCurrentStep();
    void SetupForStep(IRigidSystemStep* currentStep);
    /// Every brick goes back to the parent and local pose that it had before the set-up.
    void TearDown();
    void Dispose();

    /// The per-frame tick: a trigger builds the system afresh. False, after `Dispose`, leaves the loop.
    bool MoveNext() override;

    /// Key R went down in this frame, or, with fingers on the screen, the first is a fourth tap. Once a frame at
    /// most, whichever controller asks.
    static bool EnabledByDebugInput();

    static CollapseResult GetRigidSystemCollapseCandidates(const Connectivity& connectivity);
    static bool IsConnectedToSameRigid(const ConnectionField* connectionField, const RigidData::Rigid& rigid);

    SceneObject* Root() const { return _root ? _root->GetSceneObject() : nullptr; }
    const std::shared_ptr<RigidConstraintSolver>& ConstraintSolver() const { return _constraintSolver; }
    std::shared_ptr<RigidSystemDriver> Driver() const { return _driver.lock(); }
    const OrderedMap<std::string, Handle<Transform>>& RigidTransformMap() const { return _rigidTransformMap; }

private:
    using BoneMap = OrderedMap<std::string, Handle<SceneBrick>>;
    using RigidSet = OrderedSet<const RigidData::Rigid*>;
    using CandidateMap = OrderedMap<const RigidData::Rigid*, RigidSet>;

    static BoneMap CreateBoneToBrickMap(const SceneBrickList& activeBricks);
    static std::vector<const RigidData::Rigid*> GetRelevantRigids(const std::vector<const RigidData::Rigid*>& rigids,
                                                                  const BoneMap& boneMap);
    std::vector<const RigidData::Joint*> GetRelevantJoints(const std::vector<const RigidData::Joint*>& joints) const;
    /// The bricks to which each relevant rigid is rigidly attached, largest sets first.
    std::vector<std::pair<const RigidData::Rigid*, SceneBrickSet>> FindCollapseCandidates(const BoneMap& boneMap) const;
    CandidateMap
    FindConnectedRigids(const std::vector<std::pair<const RigidData::Rigid*, SceneBrickSet>>& candidates) const;
    static void CollapseRigids(CandidateMap& rigids);
    static void ReportOverlaps(const CandidateMap& rigids);
    std::vector<RuntimeRigidData> CreateBodies(const CandidateMap& rigids, const BoneMap& boneMap);
    static void CreateVexelJoints(const JointRuntimeNodes& jointRuntimeNodes);
    static void CreateHingeJoint(const JointRuntimeNode& jointNode);
    static void CreateCylindricalJoint(const JointRuntimeNode& jointNode);
    static void StabilizeAndConfigureSystem(const JointRuntimeNodes& joints, const RigidRuntimeMap& rigids);

    std::shared_ptr<const RigidSystems> _rigidSystems;
    std::vector<const RigidData::Rigid*> _relevantRigids;
    std::vector<const RigidData::Joint*> _relevantJoints;
    Handle<IRigidSystemStep> _currentStep;
    Handle<Transform> _root;
    std::optional<TransformReparentScope> _reparentScope;
    std::optional<CancellationTokenSource> _cancellationTokenSource;
    OrderedMap<std::string, Handle<Transform>> _rigidTransformMap;
    std::function<void(HighRefreshRateType)> _requestHighRefreshRate;
    std::shared_ptr<RigidConstraintSolver> _constraintSolver;
    Handle<RigidConstraintDebugVisualizer> _debugVisualizer;
    /// The loop owns it.
    std::weak_ptr<RigidSystemDriver> _driver;
    bool _moveNext = true;

    static inline int _lastActivationFrame = -1;
};

} // namespace QudaPlatform::BrickConnectivity
