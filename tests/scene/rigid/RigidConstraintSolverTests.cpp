/*
 * Meshes two gear bodies by joints and checks how the solver derives constraints from them and
 * passes rotation on. The solver reads the joints when it is constructed, so a test calls Mesh
 * before that, or RebuildConstraints after adding one later. Step then takes the bodies' angular
 * velocities and either sets that of the second gear directly or, without kinematic control,
 * pushes both with torques that act once the engine runs a fixed step. Commanded rates, axes and
 * pivots are kept per rigid, under its id.
 */
#include <gmock/gmock.h>

#include "engine/scene/SceneObject.h"
#include "scene/rigid/RigidConstraintSolver.h"
#include "support/engine/Frames.h"
#include "support/scene/RigidRecords.h"

namespace QudaPlatform::BrickConnectivity {
namespace {

/// Two gears on bodies of their own, meshed by one joint; both turn about z.
class GearPair : public testing::Test {
protected:
    GearPair() {
        for (auto* rigid : {&_driveRigid, &_idlerRigid}) {
            SceneObject* object = SceneObject::Create("Rigid_" + rigid->Uuid);
            auto* body = object->AddComponent<Rigidbody>();
            // Without gravity and damping, the solver is all that changes the bodies' motion.
            body->UseGravity = false;
            body->AngularDamping = 0;
            _rigids->insert_or_assign(
                rigid->Uuid, std::make_shared<RigidRuntimeNode>(RigidRuntimeNode{rigid, object->GetTransform()}));
        }
        _idler()->GetTransform()->SetPosition({3, 0, 0});
    }

    /// A geared joint between the two, its anchors at the given points.
    JointRuntimeNode& Mesh(RigidData::Gear gear, Vector3 pivotA = {}, Vector3 pivotB = {}) {
        // The list keeps its records in place as it grows, and each node points to its own.
        auto& record = _records.emplace_back(RigidData::Joint{.Type = "free"});
        record.PhysicsAttribute.emplace().Gear = gear;
        auto node = std::make_shared<JointRuntimeNode>();
        node->Data = &record;
        node->RigidA = _rigids->at("drive");
        node->RigidB = _rigids->at("idler");
        node->RawAxisA = node->RawAxisB = {0, 0, 1};
        node->HasGear = true;
        node->AnchorA.LocalPosition = pivotA;
        node->AnchorB.LocalPosition = pivotB;
        _joints->push_back(node);
        return *node;
    }

    Rigidbody* _drive() const { return _rigids->at("drive")->Transform->GetComponent<Rigidbody>(); }
    Rigidbody* _idler() const { return _rigids->at("idler")->Transform->GetComponent<Rigidbody>(); }

    RigidData::Rigid _driveRigid = Testing::RigidNamed("drive");
    RigidData::Rigid _idlerRigid = Testing::RigidNamed("idler");
    std::list<RigidData::Joint> _records;
    std::shared_ptr<RigidRuntimeMap> _rigids = std::make_shared<RigidRuntimeMap>();
    std::shared_ptr<JointRuntimeNodes> _joints = std::make_shared<JointRuntimeNodes>();
};

TEST_F(GearPair, DrivesTheSecondGearBackwardsAtTheRatioOfTheRadii) {
    // The numbers are the ratio and the two radii. With the ratio at 0 the radii decide: 3 times
    // 0.5 / 1.5 is 1, and meshed gears turn opposite ways, hence -1.
    Mesh({0, 0.5f, 1.5f});
    RigidConstraintSolver solver(_rigids, _joints);
    ASSERT_EQ(solver.GearConstraints().size(), 1u);

    _drive()->AngularVelocity = {0, 0, 3};
    solver.Step(Time::FIXED_DELTA);
    EXPECT_EQ(_idler()->AngularVelocity, Vector3(0, 0, -1));
    EXPECT_EQ(_drive()->AngularVelocity, Vector3(0, 0, 3));

    // A weaker coupling closes a fifth of the gap in each step.
    _idler()->AngularVelocity = Vector3::Zero;
    // The target stays -1. From rest the first step covers a fifth of the gap, 0.2; the second
    // covers a fifth of the remaining 0.8, 0.16, which makes 0.36.
    solver.GearTorqueMultiplier = 10;
    solver.Step(Time::FIXED_DELTA);
    EXPECT_NEAR(_idler()->AngularVelocity.z, -0.2f, 1e-6f);
    solver.Step(Time::FIXED_DELTA);
    EXPECT_NEAR(_idler()->AngularVelocity.z, -0.36f, 1e-6f);
}

TEST_F(GearPair, TakesTheRatioWhenTheRadiiAreMissing) {
    // Here the radii are 0 and the ratio is 4. The constraint then gets 0.25 as its second radius,
    // as if the first were 1, and a rate of 1 becomes -4.
    Mesh({4, 0, 0});
    RigidConstraintSolver solver(_rigids, _joints);
    EXPECT_EQ(solver.GearConstraints().at(0).RadiusB, 0.25f);
    _drive()->AngularVelocity = {0, 0, 1};
    solver.Step(Time::FIXED_DELTA);
    EXPECT_EQ(_idler()->AngularVelocity, Vector3(0, 0, -4));
}

TEST_F(GearPair, PushesBothGearsTowardsOppositeTurnsWithTorques) {
    Mesh({0, 1, 1});
    RigidConstraintSolver solver(_rigids, _joints);
    // Torques act on both bodies, so the drive is slowed as well, whereas kinematic control left
    // it at 3. Only the direction is checked, since the amount depends on the bodies' inertia.
    solver.UseKinematicControl = false;
    _drive()->AngularVelocity = {0, 0, 3};
    solver.Step(Time::FIXED_DELTA);
    // Long enough for one fixed step.
    Testing::RunFrames(2);
    EXPECT_LT(_drive()->AngularVelocity.z, 3);
    EXPECT_LT(_idler()->AngularVelocity.z, 0);
}

TEST_F(GearPair, MakesNoConstraintWithoutAxesAndSkipsBodiesThatAreGone) {
    JointRuntimeNode& axisless = Mesh({0, 1, 1});
    // The axes are cleared before the solver is built, because it reads them then. With no
    // constraint made, the drive has no angular state either, and its rate is empty.
    axisless.RawAxisA = axisless.RawAxisB = Vector3::Zero;
    RigidConstraintSolver solver(_rigids, _joints);
    EXPECT_TRUE(solver.GearConstraints().empty());
    EXPECT_EQ(solver.GetAngularVelocity("drive"), std::nullopt);

    Mesh({0, 1, 1});
    // The solver doesn't notice the new joint by itself. The joint without axes is still in the
    // list and is skipped again, so one constraint results.
    solver.RebuildConstraints();
    ASSERT_EQ(solver.GearConstraints().size(), 1u);
    // The body goes after its constraint was made, so Step meets a constraint with one end
    // missing. It has to pass over it and leave the drive's rate alone.
    _idler()->DestroyImmediate();
    _drive()->AngularVelocity = {0, 0, 3};
    solver.Step(Time::FIXED_DELTA);
    EXPECT_EQ(_drive()->AngularVelocity, Vector3(0, 0, 3));
}

TEST_F(GearPair, MergesPivotsCloserThanTheTolerance) {
    Mesh({0, 1, 1}, {0, 0, 0});
    // At 0.005 from the first pivot this one is merged into it. The first stays as it was and
    // isn't averaged to 0.0025.
    Mesh({0, 1, 1}, {0.005f, 0, 0});
    RigidConstraintSolver solver(_rigids, _joints);
    EXPECT_EQ(solver.AngularState("drive")->PivotCandidates.size(), 1u);
    EXPECT_EQ(solver.AngularState("drive")->LocalPivot, Vector3::Zero);

    Mesh({0, 1, 1}, {0.02f, 0, 0});
    solver.RebuildConstraints();
    EXPECT_EQ(solver.AngularState("drive")->PivotCandidates.size(), 2u);
    // 0.02 is far enough to count as a second candidate, and the pivot becomes the mean of the
    // candidates: (0 + 0.02) / 2 = 0.01. The merged joint has no weight; with it the mean would be
    // about 0.008.
    EXPECT_EQ(solver.AngularState("drive")->LocalPivot, Vector3(0.01f, 0, 0));
    EXPECT_EQ(solver.AngularState("drive")->LocalAxis, Vector3(0, 0, 1));
}

TEST_F(GearPair, CommandsRatesOnlyOfRigidsThatHaveATransform) {
    const RigidData::Rigid loose = Testing::RigidNamed("loose");
    // The node holds the address of a local rigid, which is declared before the solver and so
    // outlives it.
    _rigids->insert_or_assign("loose", std::make_shared<RigidRuntimeNode>(RigidRuntimeNode{&loose, nullptr}));
    RigidConstraintSolver solver(_rigids, _joints);

    // One rigid has a node without a transform, the other has no node. Both commands are dropped
    // without an error, and no rate is stored.
    solver.SetAngularVelocity("loose", 2);
    solver.SetAngularVelocity("nowhere", 2);
    EXPECT_EQ(solver.GetAngularVelocity("loose"), std::nullopt);
    EXPECT_EQ(solver.GetAngularVelocity("nowhere"), std::nullopt);

    solver.SetAngularVelocity("drive", -2);
    EXPECT_EQ(solver.GetAngularVelocity("drive"), -2.0f);
    // No joint supplies an axis or a pivot here, so the state falls back to the z axis and the
    // origin.
    EXPECT_EQ(solver.AngularState("drive")->LocalAxis, Vector3(0, 0, 1));
    EXPECT_EQ(solver.AngularState("drive")->LocalPivot, Vector3::Zero);
}

} // namespace
} // namespace QudaPlatform::BrickConnectivity
