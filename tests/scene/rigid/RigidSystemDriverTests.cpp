/*
 * Steps the driver that turns held keys into motion, on bare bodies with no engine joints between
 * them, so that the gear solver alone couples one body to another. The fixture builds the rigid
 * map once, and Start shares it and the joint nodes between the solver and the driver before
 * putting the driver in the fixed update stage. Each frame lasts one fixed step, which makes
 * velocities, log lines and refresh requests countable. Cancelling the token is what takes the
 * driver out of the loop again.
 */
#include <gmock/gmock.h>

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "scene/rigid/DebugApplyForce.h"
#include "scene/rigid/RigidRuntimeBuilder.h"
#include "scene/rigid/RigidSystemDriver.h"
#include "support/engine/Frames.h"
#include "support/scene/RigidRecords.h"

namespace QudaPlatform::BrickConnectivity {
namespace {

using namespace Testing;

/// One fixed step per frame.
void RunSteps(int count) {
    for (int step = 0; step < count; ++step) FrameLoop::RunFrame(Seconds(Time::FIXED_DELTA));
}

/// The workbench's rigids each on a free body of its own, and a driver for them.
class Driver : public testing::Test {
protected:
    Driver() {
        std::vector<RuntimeRigidData> bodies;
        OrderedMap<std::string, Handle<Transform>> transforms;
        for (const auto* rigid : _records->EnumerateAllRigids()) {
            SceneObject* object = SceneObject::Create("Rigid_" + rigid->Uuid);
            object->GetTransform()->SetPosition(Workbench::PlaceOf(rigid->Uuid));
            auto* body = object->AddComponent<Rigidbody>();
            // With gravity and damping off, a body's speed comes from the driver and the solver
            // alone, so the tests can expect exact figures.
            body->UseGravity = false;
            body->AngularDamping = 0;
            bodies.push_back({rigid, {}});
            transforms.insert_or_assign(rigid->Uuid, object->GetTransform());
        }
        _rigids = std::make_shared<RigidRuntimeMap>(RigidRuntimeBuilder::BuildRigidRuntimeNodes(bodies, transforms));
    }
    // The player loop holds the driver too, and its callback captures this fixture. Cancelling
    // makes the driver end at its next step instead of calling into a destroyed object.
    ~Driver() override { _source.Cancel(); }

    /// Drives the given joints; key presses reach it from the next frame on.
    std::shared_ptr<RigidSystemDriver> Start(std::vector<const RigidData::Joint*> joints) {
        auto nodes = std::make_shared<JointRuntimeNodes>(RigidRuntimeBuilder::BuildJointRuntimeNodes(joints, *_rigids));
        _solver = std::make_shared<RigidConstraintSolver>(_rigids, nodes);
        RigidSystemDriverContext context{{},
                                         joints,
                                         nullptr,
                                         [this](HighRefreshRateType type) {
                                             // Counts requests of this one type, so that another
                                             // type would show up as a missing count.
                                             if (type == HighRefreshRateType::ThreeDimensional) ++_requests;
                                         },
                                         _rigids,
                                         nodes,
                                         _solver};
        auto driver = std::make_shared<RigidSystemDriver>(_source.Token(), std::move(context));
        PlayerLoop::AddItem(FrameStage::FixedUpdate, driver);
        return driver;
    }

    Rigidbody* Body(const char* rigid) const { return _rigids->at(rigid)->Transform->GetComponent<Rigidbody>(); }

    LogCapture _log;
    std::shared_ptr<const RigidSystems> _records = Workbench::Records();
    // Must be declared after _records: members are initialised in order, and these pointers lead
    // into the records.
    std::vector<const RigidData::Joint*> _joints = _records->EnumerateAllJoints();
    std::shared_ptr<RigidRuntimeMap> _rigids;
    std::shared_ptr<RigidConstraintSolver> _solver;
    CancellationTokenSource _source;
    int _requests = 0;
};

TEST_F(Driver, TwistsTheFirstGearWhileKIsHeldAndTheSolverTurnsItsMate) {
    const auto driver = Start(_joints);
    ASSERT_EQ(driver->DriverRigidbody(), Body(Workbench::DRIVE));
    EXPECT_EQ(driver->DriverAxis(), Vector3(0, 0, 1));
    EXPECT_TRUE(_log.Has("[RigidSystemDriver] Driver setup: Rigid drive, axis "));

    RunSteps(2);
    EXPECT_EQ(Body(Workbench::DRIVE)->AngularVelocity, Vector3::Zero);
    EXPECT_FALSE(_log.Has("Applying force to:"));
    // One request comes with each step even while no key is held.
    EXPECT_EQ(_requests, 2);

    // 10000 x 0.02 a second squared, for one step of 0.02 seconds.
    InputInjection::KeyDown(KeyCode::K);
    RunSteps(1);
    EXPECT_NEAR(Body(Workbench::DRIVE)->AngularVelocity.z, 4, 1e-4f);
    EXPECT_EQ(_log.CountOf("Applying force to: Rigid_drive Torque: "), 1);
    RunSteps(1);
    // The solver works from the speed the drive had after the first step: 4 x -0.5 = -2. The mate
    // therefore trails the drive by one step.
    EXPECT_NEAR(Body(Workbench::IDLER)->AngularVelocity.z, -2, 1e-4f);

    InputInjection::KeyUp(KeyCode::K);
    InputInjection::KeyDown(KeyCode::L);
    RunSteps(2);
    EXPECT_LT(Body(Workbench::DRIVE)->AngularVelocity.z, 4);
    // Requests so far: 2 idle steps, 2 with K and 2 with L.
    EXPECT_EQ(_requests, 6);
    InputInjection::KeyUp(KeyCode::L);
}

TEST_F(Driver, TakesItsAxisAndStrengthFromADebugForceOnTheBody) {
    const auto driver = Start(_joints);
    // Added after the driver was set up, so the driver has to look for the component while
    // stepping and not just once at the start.
    auto* tuning = Body(Workbench::DRIVE)->GetSceneObject()->AddComponent<DebugApplyForce>();
    // Zero strength counts as no push at all: neither the velocity nor the log changes, though K
    // is held.
    tuning->Force = 0;
    InputInjection::KeyDown(KeyCode::K);
    RunSteps(2);
    EXPECT_EQ(Body(Workbench::DRIVE)->AngularVelocity, Vector3::Zero);
    EXPECT_FALSE(_log.Has("Applying force to:"));

    tuning->Force = 50;
    tuning->Axis = {0, 1, 0};
    RunSteps(1);
    EXPECT_EQ(driver->DriverAxis(), Vector3(0, 1, 0));
    // By the same reckoning as the default strength, 50 x 0.02 x 0.02 gives 0.02 radians a second
    // after one step.
    EXPECT_NEAR(Body(Workbench::DRIVE)->AngularVelocity.y, 50 * 0.02f * 0.02f, 1e-6f);
    InputInjection::KeyUp(KeyCode::K);
}

TEST_F(Driver, CommandsARateWithoutAGearAndLeavesWhenCancelled) {
    // The cylindrical joint has no physics attributes; the gear joint does, once its gear is taken away.
    auto ungeared = *_joints[2];
    // Works on a copy, as the records are shared and const. The attribute itself stays, and that
    // is what still marks this joint as one to drive.
    ungeared.PhysicsAttribute->Gear.reset();
    const auto driver = Start({_joints[0], &ungeared});
    EXPECT_EQ(driver->DriverRigidbody(), nullptr);

    InputInjection::KeyDown(KeyCode::L);
    RunSteps(2);
    // With no gear there is no body to twist, so the driver gives the solver a fixed rate under
    // the rigid's uuid. L commands -2, and the log gains one line per step.
    EXPECT_EQ(_solver->GetAngularVelocity(Workbench::DRIVE), -2.0f);
    EXPECT_EQ(_log.CountOf("Applying angular velocity to: drive Torque: -2"), 2);
    InputInjection::KeyUp(KeyCode::L);

    const int items = PlayerLoop::ItemCount(FrameStage::FixedUpdate);
    // Cancelling alone removes nothing at once; the item leaves the stage when the next step runs
    // it, and from then on MoveNext answers false.
    _source.Cancel();
    RunSteps(1);
    EXPECT_EQ(PlayerLoop::ItemCount(FrameStage::FixedUpdate), items - 1);
    EXPECT_FALSE(driver->MoveNext());
}

} // namespace
} // namespace QudaPlatform::BrickConnectivity
