/*
 * Runs the rigid system controller in a live scene, from the press of R to the bodies moving under
 * physics. The fixture places bricks whose bone ids match the records, hands them over as a step,
 * and then plays frames with injected keys. On a press the controller hangs the bricks under new
 * bodies, and on a step change it returns them to their old parent. Bricks must be placed before
 * Start, which makes the step from the list gathered so far. Many checks read the log, so the
 * message texts count as part of the tested behaviour.
 */
#include <gmock/gmock.h>

#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/xml/Xml.h"
#include "scene/connectivity/AxleField.h"
#include "scene/rigid/RigidSystemController.h"
#include "support/engine/Frames.h"
#include "support/scene/BrickShop.h"
#include "support/scene/ConnectedBricks.h"
#include "support/scene/RigidRecords.h"

namespace QudaPlatform::BrickConnectivity {
namespace {

using namespace Testing;

std::shared_ptr<const RigidSystems> Read(std::string_view xml) {
    return std::make_shared<const RigidSystems>(RigidSystems::FromXml(XmlDocument::Parse(xml).Root()));
}

/// Radians about z, from -pi to pi.
float TurnAboutZ(Quaternion rotation) {
    // Turns the x axis and measures where it lands: a quarter turn takes (1,0,0) to (0,1,0),
    // giving pi / 2. The angle wraps at half a turn, and a tilt away from z would distort it.
    const Vector3 right = rotation * Vector3::Right;
    return std::atan2(right.y, right.x);
}
float TurnAboutZ(const Transform& transform) { return TurnAboutZ(transform.Rotation()); }

// The key is down for one frame and up for the next. The second frame lets the release be seen, so
// that two calls in a row count as two presses.
void Press(KeyCode key) {
    InputInjection::KeyDown(key);
    RunFrames(1);
    InputInjection::KeyUp(key);
    RunFrames(1);
}

/// Bricks that carry the rigids' bones, under a model object, and a controller as a step view would own it.
class RigidSystemSetUp : public testing::Test {
protected:
    SceneBrick* Carrier(const std::string& rigid, Vector3 position, std::string_view primitive = {}) {
        MekLib::Brick* record = _shop.Describe(Plastic::RED, position);
        // The link between brick and record: a Bone element whose boneRef is "arm-bone" finds the
        // brick made for the rigid "arm".
        record->Parts[0]->Bones()[0]->PersistentId = _shop.Model().NewText(rigid + "-bone");
        SceneBrick* brick = _shop.Build(record);
        brick->GetSceneObject()->Name = rigid;
        // Passing true keeps the world position while the parent changes, so the brick stays where
        // the caller placed it.
        brick->GetTransform()->SetParent(_model->GetTransform(), true);
        if (!primitive.empty()) GiveConnectivity(*brick, primitive);
        _bricks.emplace_back(brick);
        return brick;
    }

    void Start(std::shared_ptr<const RigidSystems> records) {
        _step = Make<StepOfBricks>(_bricks);
        // The callback captures the fixture, so the controller must be disposed while the
        // fixture's members still exist; the destructor sees to that.
        _controller = std::make_shared<RigidSystemController>(std::move(records),
                                                              [this](HighRefreshRateType) { ++_refreshRequests; });
        _controller->SetStep(_step.Get());
    }

    // Gives null for a rigid that has no body, which tests must rule out before they follow the
    // pointer.
    Transform* BodyOf(const std::string& rigid) const {
        const auto* body = Find(_controller->RigidTransformMap(), rigid);
        return body ? body->Get() : nullptr;
    }

    ~RigidSystemSetUp() override {
        // Runs before any member is destroyed, so the step and the bricks are still there for the
        // controller to let go of. A test may already have disposed it, so Dispose has to bear a
        // second call.
        if (_controller) _controller->Dispose();
    }

    LogCapture _log;
    BrickShop _shop;
    SceneObject* _model = SceneObject::Create("Model");
    SceneBrickList _bricks;
    Ref<StepOfBricks> _step;
    std::shared_ptr<RigidSystemController> _controller;
    int _refreshRequests = 0;
};

TEST_F(RigidSystemSetUp, TurnsTheGearsOnTheFrozenFrameWhileKIsHeldAndPutsTheBricksBackOnAStepChange) {
    // The order matters below: the bricks are stored as they are made, so _bricks[1] is the
    // drive's.
    for (const char* rigid : {Workbench::FRAME, Workbench::DRIVE, Workbench::IDLER, Workbench::SLIDER})
        Carrier(rigid, Workbench::PlaceOf(rigid));
    const std::vector<Vector3> before =
        Map(_bricks, [](const SceneBrick* brick) { return brick->GetTransform()->LocalPosition(); });
    Start(Workbench::Records());
    RunFrames(2);
    // Setting a step builds nothing by itself; the bodies wait for the key.
    EXPECT_EQ(SceneObject::Find("RigidSystemRoot"), nullptr);

    Press(KeyCode::R);
    SceneObject* root = SceneObject::Find("RigidSystemRoot");
    ASSERT_NE(root, nullptr);
    Transform* frame = BodyOf(Workbench::FRAME);
    Transform* drive = BodyOf(Workbench::DRIVE);
    Transform* idler = BodyOf(Workbench::IDLER);
    ASSERT_TRUE(frame && drive && idler);
    EXPECT_EQ(drive->Parent(), root->GetTransform());
    EXPECT_EQ(drive->GetSceneObject()->Name, "Rigid_drive");
    EXPECT_EQ(_bricks[1]->GetTransform()->Parent(), drive);
    // Two hinges and one cylindrical joint make up the three connections logged for the hub. The
    // records' free joint, which carries the gear, adds no such component to the frame.
    EXPECT_EQ(frame->GetSceneObject()->GetComponents<HingeJoint>().size(), 2u);
    EXPECT_EQ(frame->GetSceneObject()->GetComponents<CylindricalJoint>().size(), 1u);
    EXPECT_TRUE(frame->GetComponent<Rigidbody>()->FreezeRotation);
    EXPECT_TRUE(_log.Has("[VexelJoint] Freezing rigidbody Rigid_frame to stabilize the system."));
    EXPECT_TRUE(_log.Has("[Stabilization] Hub: frame, Connections: 3"));

    InputInjection::KeyDown(KeyCode::K);
    RunFor(0.2s);
    InputInjection::KeyUp(KeyCode::K);
    RunFrames(2);
    EXPECT_GT(TurnAboutZ(*drive), 0.3f);
    EXPECT_LT(TurnAboutZ(*idler), -0.1f);
    // Coasting, the idler turns half as far the other way.
    const Quaternion driveBefore = drive->Rotation(), idlerBefore = idler->Rotation();
    RunFor(0.1s);
    // Multiplying by the inverse of the earlier rotation leaves just the turn made while coasting.
    // A drive turn of 0.4 would thus go with an idler turn of -0.2, whatever angle each had
    // reached before.
    const float driveTurn = TurnAboutZ(drive->Rotation() * driveBefore.Inverse());
    EXPECT_GT(driveTurn, 0.2f);
    EXPECT_NEAR(TurnAboutZ(idler->Rotation() * idlerBefore.Inverse()) / driveTurn, -0.5f, 0.02f);
    const float driveRate = drive->GetComponent<Rigidbody>()->AngularVelocity.z;
    EXPECT_NEAR(idler->GetComponent<Rigidbody>()->AngularVelocity.z / driveRate, -0.5f, 0.02f);
    // Each gear turns where it is hinged, and the frame holds still.
    EXPECT_LT(Vector3::Distance(drive->Position(), {0, 0, 0}), 1e-3f);
    EXPECT_LT(Vector3::Distance(idler->Position(), {3, 0, 0}), 1e-3f);
    EXPECT_TRUE(frame->Rotation().Equals(Quaternion::Identity));
    EXPECT_GT(_refreshRequests, 0);

    // Another press builds afresh from where the bricks were.
    Press(KeyCode::R);
    EXPECT_NE(BodyOf(Workbench::DRIVE), drive);
    // The drive had turned by now, so an identity rotation shows that the brick was put back
    // before it was hung under the new body. Without that step each press would build on the last
    // pose.
    EXPECT_TRUE(_bricks[1]->GetTransform()->Rotation().Equals(Quaternion::Identity));
    EXPECT_EQ(_bricks[1]->GetTransform()->Parent(), BodyOf(Workbench::DRIVE));

    // A step change puts every brick back, and the bodies go.
    const auto next = Make<StepOfBricks>(SceneBrickList{});
    // The bricks are back by the time this call returns, as the checks below run no frame first.
    // The root object is looked for only after one more frame.
    _controller->SetStep(next.Get());
    for (size_t index = 0; index < _bricks.size(); ++index) {
        EXPECT_EQ(_bricks[index]->GetTransform()->Parent(), _model->GetTransform());
        EXPECT_EQ(_bricks[index]->GetTransform()->LocalPosition(), before[index]);
        EXPECT_TRUE(_bricks[index]->GetTransform()->LocalRotation().Equals(Quaternion::Identity));
    }
    RunFrames(1);
    EXPECT_EQ(SceneObject::Find("RigidSystemRoot"), nullptr);
}

TEST_F(RigidSystemSetUp, LetsACylindricalJointOnlySlideAndTurnAlongItsAxis) {
    for (const char* rigid : {Workbench::FRAME, Workbench::SLIDER}) Carrier(rigid, Workbench::PlaceOf(rigid));
    Start(Workbench::Records());
    Press(KeyCode::R);
    Rigidbody& slider = *BodyOf(Workbench::SLIDER)->GetComponent<Rigidbody>();
    // Pushes and spins the slider along all three axes at once, so that whatever the joint fails
    // to hold shows up as drift in x or y, or as a tilt of the forward direction.
    slider.Velocity = {1, 1, 1};
    slider.AngularVelocity = {1, 1, 1};
    RunFor(0.3s);

    const Transform& moved = *slider.GetTransform();
    EXPECT_NEAR(moved.Position().x, 0, 1e-3f);
    EXPECT_NEAR(moved.Position().y, 0, 1e-3f);
    EXPECT_GT(moved.Position().z, 3.05f);
    EXPECT_NEAR(Vector3::Dot(moved.Forward(), Vector3::Forward), 1, 1e-4f);
    EXPECT_GT(std::abs(TurnAboutZ(moved)), 0.05f);
}

TEST_F(RigidSystemSetUp, WarnsOnEachPressWithoutRecordsAndTriggersOncePerFrameForAllControllers) {
    Carrier(Workbench::DRIVE, {});
    Start(std::make_shared<const RigidSystems>());
    Press(KeyCode::R);
    Press(KeyCode::R);
    EXPECT_EQ(_log.CountOf("[RigidSystem] No RigidSystems present in timeline data."), 2);
    EXPECT_EQ(_bricks[0]->GetTransform()->Parent(), _model->GetTransform());

    auto second = std::make_shared<RigidSystemController>(Workbench::Records(), nullptr);
    second->SetStep(_step.Get());
    _controller->SetStep(Make<StepOfBricks>(_bricks).Get());
    Press(KeyCode::R);
    // Two warnings are already logged and one press adds one line, from whichever controller
    // answers: a warning from the one without records or a hub line from the other. If both
    // answered the sum would be 4.
    EXPECT_EQ(_log.CountOf("[RigidSystem] No RigidSystems present in timeline data.") +
                  _log.CountOf("[Stabilization] Hub: "),
              3);
    second->Dispose();
}

TEST_F(RigidSystemSetUp, LeavesTheTriggerOfTheFrameAfterItsDisposalToTheLiveController) {
    for (const char* rigid : {Workbench::FRAME, Workbench::SLIDER}) Carrier(rigid, Workbench::PlaceOf(rigid));
    Start(Workbench::Records());
    // Lets the first controller take part in some frames before it goes, so that its disposal
    // could leave something behind that blocks the other one.
    RunFrames(2);
    const auto live = std::make_shared<RigidSystemController>(Workbench::Records(), nullptr);
    _controller->Dispose();
    live->SetStep(_step.Get());

    Press(KeyCode::R);
    EXPECT_TRUE(_controller->RigidTransformMap().empty());
    EXPECT_NE(Find(live->RigidTransformMap(), std::string(Workbench::SLIDER)), nullptr);
    // The fixture disposes its own controller only, so a further one has to be disposed by the
    // test.
    live->Dispose();
}

TEST_F(RigidSystemSetUp, CollapsesStackedRigidsIntoOneBodyAndRefusesTheirHinge) {
    Carrier("lower", {}, Parts::STACKER);
    Carrier("upper", {0, 1, 0}, Parts::STACKER);
    // The first nine numbers of a transformation are the rotation, here identity, and the last
    // three the position: "0,1,0" puts the upper rigid one unit up, where its brick stands.
    Start(Read(R"(<Model><RigidSystem>
      <Rigid uuid="lower" transformation="1,0,0,0,1,0,0,0,1,0,0,0"><Bone boneRef="lower-bone"/></Rigid>
      <Rigid uuid="upper" transformation="1,0,0,0,1,0,0,0,1,0,1,0"><Bone boneRef="upper-bone"/></Rigid>
      <Joint type="hinge"><RigidRef side="0" rigidRef="lower" a="0,1,0"/><RigidRef side="1" rigidRef="upper" a="0,1,0"/></Joint>
    </RigidSystem></Model>)"));
    Press(KeyCode::R);

    ASSERT_NE(BodyOf("lower"), nullptr);
    // Both uuids lead to the same transform, so the hinge between them would join a body to itself
    // and is refused. Each rigid keeps its own entry in the map even though the body is named
    // after one of them.
    EXPECT_EQ(BodyOf("lower"), BodyOf("upper"));
    EXPECT_EQ(BodyOf("upper")->GetSceneObject()->Name, "Rigid_upper");
    EXPECT_TRUE(_log.Has("[VexelJoint] Cannot create HingeJoint between same Rigidbody Rigid_upper."));
    EXPECT_TRUE(BodyOf("upper")->GetSceneObject()->GetComponents<HingeJoint>().empty());
    EXPECT_TRUE(_log.Has("[RigidSystem] Success for Rigid lower "));
    EXPECT_FALSE(_log.Has("overlap detected"));
}

TEST_F(RigidSystemSetUp, GivesNoBodyToARigidHeldOnlyByTwoAxles) {
    // The spindle runs through two sockets, which carry no rigid.
    Carrier("spindle", {0, 0, 0}, Parts::AXLE);
    for (const float height : {0.0f, 0.8f}) {
        SceneBrick* socket = _shop.Block(Plastic::GREY, {0, height, 0});
        GiveConnectivity(*socket, Parts::SOCKET);
        // Added by hand and not through Carrier, so no bone id ties the sockets to a rigid.
        _bricks.emplace_back(socket);
    }
    Start(Read(R"(<Model><RigidSystem>
      <Rigid uuid="spindle" transformation="1,0,0,0,1,0,0,0,1,0,0,0"><Bone boneRef="spindle-bone"/></Rigid>
    </RigidSystem></Model>)"));
    Press(KeyCode::R);
    // Proves that both sockets really hold the spindle; without this the empty map below could
    // have another cause.
    EXPECT_EQ(_bricks[0]->Parts[0]->Connectivity()->AxleFields[0]->ConnectedTo.size(), 2u);
    EXPECT_TRUE(_controller->RigidTransformMap().empty());
    EXPECT_EQ(_bricks[0]->GetTransform()->Parent(), _model->GetTransform());
    EXPECT_FALSE(_log.Has("[RigidSystem] Success for Rigid spindle"));
}

TEST_F(RigidSystemSetUp, CentresTheMassOnTheBricksThatTheBodyHolds) {
    Carrier("arm", {2, 0, 0});
    // The second bone's brick is not in the step.
    Start(Read(R"(<Model><RigidSystem>
      <Rigid uuid="arm" transformation="1,0,0,0,1,0,0,0,1,0,0,0"><Bone boneRef="arm-bone"/><Bone boneRef="elsewhere"/></Rigid>
    </RigidSystem></Model>)"));
    Press(KeyCode::R);
    const Rigidbody& body = *BodyOf("arm")->GetComponent<Rigidbody>();
    // The bone without a brick is left out of the average. Counted at the origin it would pull the
    // centre to (1,0,0).
    EXPECT_EQ(body.CenterOfMass, Vector3(2, 0, 0));
    EXPECT_EQ(body.Mass, 1);
    EXPECT_FALSE(body.UseGravity);
    EXPECT_TRUE(_log.Has("[Stabilization] Hub: arm, Connections: 0"));
}

TEST_F(RigidSystemSetUp, BuildsNothingForBricksThatCarryNoRigid) {
    Carrier("loose", {});
    Start(Workbench::Records());
    Press(KeyCode::R);
    EXPECT_TRUE(_controller->RigidTransformMap().empty());
    // This message differs from the one for a single body, which is still named as a hub with 0
    // connections.
    EXPECT_TRUE(_log.Has("[Stabilization] No connections - no stabilization needed."));
    EXPECT_EQ(_bricks[0]->GetTransform()->Parent(), _model->GetTransform());
}

} // namespace
} // namespace QudaPlatform::BrickConnectivity
