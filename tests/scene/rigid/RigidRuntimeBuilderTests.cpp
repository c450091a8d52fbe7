/*
 * Checks, without running any physics, how the text of rigid and joint records becomes the runtime
 * nodes that the simulation works on. Text is parsed into vectors and joint kinds, each joint side
 * gets an anchor frame from them, and joints then find their two rigids by uuid in a map built
 * beforehand. Rigid nodes point at their records, so the tests keep those records alive while the
 * nodes are read. Positions and directions change the sign of x on the way from record to runtime.
 */
#include <gmock/gmock.h>

#include "engine/scene/SceneObject.h"
#include "scene/rigid/RigidRuntimeBuilder.h"
#include "support/scene/RigidRecords.h"

namespace QudaPlatform::BrickConnectivity {
namespace {

using namespace RigidRuntimeBuilder;
using Testing::RigidNamed;

TEST(RigidRuntimeBuilder, ReadsVectorsAsWrittenOrNotAtAll) {
    EXPECT_EQ(TryParseVector("1,0,0"), Vector3(1, 0, 0));
    EXPECT_EQ(TryParseVector(" 1.5 , -2e1 ,+3 "), Vector3(1.5f, -20, 3));
    // A comma is purely a separator, so "1,000.5,2,3" falls into four parts and is refused. One
    // empty or unreadable component spoils the whole vector instead of counting as zero.
    for (const char* bad : {"", "1,2", "1;2;3", "1,2,3,4", "1,,3", "1,2,x", "1,000.5,2,3"}) {
        EXPECT_EQ(TryParseVector(bad), std::nullopt) << bad;
    }

    // The second text is used when the first cannot be read, and its length is kept: "0,0,2" stays
    // 2 long.
    EXPECT_EQ(ParseAxis("bad", "0,0,2"), Vector3(0, 0, 2));
    EXPECT_EQ(ParseAxis("", ""), Vector3::Zero);
    EXPECT_EQ(Classify("hinge"), JointDof::Hinge);
    EXPECT_EQ(Classify("cylindrical"), JointDof::Cylindrical);
    EXPECT_EQ(Classify("free"), JointDof::Free);
    EXPECT_EQ(Classify("Hinge"), JointDof::Unknown);
    EXPECT_EQ(Classify(""), JointDof::Unknown);
}

TEST(RigidRuntimeBuilder, BuildsAnOrthonormalAnchorFrameFromHints) {
    const RigidData::Joint plain;
    struct Case {
        const char* A;
        const char* Z;
        Vector3 AxisA;
        Vector3 AxisZ;
    };
    // The first case, traced: mirroring gives the axis (-1,0,0) and the hint (-0.5,0.5,0). Their
    // dot product is 0.5, so taking half the axis off the hint leaves (0,0.5,0), which made unit
    // is (0,1,0).
    for (const auto& [a, z, axisA, axisZ] : {
             // Mirrored in x; the hint is made perpendicular.
             Case{"1,0,0", "0.5,0.5,0", {-1, 0, 0}, {0, 1, 0}},
             // No primary axis: forward.
             Case{"", "1,0,0", {0, 0, 1}, {-1, 0, 0}},
             // A hint along the axis is replaced by the cross product with up...
             Case{"0,0,1", "0,0,5", {0, 0, 1}, Vector3::Cross({0, 0, 1}, Vector3::Up)},
             // ...or, for an upright axis, with right.
             Case{"0,1,0", "", {0, 1, 0}, Vector3::Cross({0, 1, 0}, Vector3::Right)},
         }) {
        const JointAnchorRuntime anchor = BuildAnchorRuntime(plain, 0, a, z, "1,2,3");
        EXPECT_EQ(anchor.LocalPosition, Vector3(-1, 2, 3));
        EXPECT_EQ(anchor.AxisA, axisA) << a << " " << z;
        EXPECT_EQ(anchor.AxisZ, axisZ) << a << " " << z;
        // The order of this product fixes the handedness of the frame; swapping the operands would
        // flip AxisY.
        EXPECT_EQ(anchor.AxisY, Vector3::Cross(axisA, axisZ)) << a << " " << z;
        EXPECT_TRUE(anchor.IsValid());
    }
    EXPECT_EQ(BuildAnchorRuntime(plain, 0, "", "", "bad").LocalPosition, Vector3::Zero);
}

TEST(RigidRuntimeBuilder, LetsTheJointsAnchorOverrideOnlyItsSideAndOnlyWhatItSays) {
    RigidData::Joint joint;
    // This anchor speaks for side 1 and leaves its z text blank. There the axis and position come
    // from it, while z still comes from the caller's "1,0,0", mirrored to (-1,0,0).
    joint.PhysicsAttribute.emplace().Anchors = {{1, "", "0,1,0", "", "4,5,6"}};
    EXPECT_EQ(BuildAnchorRuntime(joint, 1, "0,0,1", "1,0,0", "1,1,1").AxisA, Vector3(0, 1, 0));
    EXPECT_EQ(BuildAnchorRuntime(joint, 1, "0,0,1", "1,0,0", "1,1,1").LocalPosition, Vector3(-4, 5, 6));
    EXPECT_EQ(BuildAnchorRuntime(joint, 1, "0,0,1", "1,0,0", "1,1,1").AxisZ, Vector3(-1, 0, 0));
    EXPECT_EQ(BuildAnchorRuntime(joint, 0, "0,0,1", "1,0,0", "1,1,1").LocalPosition, Vector3(-1, 1, 1));
}

TEST(RigidRuntimeBuilder, MapsEachPrimaryThenItsCollapsedRigidsOnTheSameTransform) {
    const RigidData::Rigid hub = RigidNamed("hub"), arm = RigidNamed("arm"), lone = RigidNamed("lone");
    SceneObject* body = SceneObject::Create("Rigid_hub");
    RuntimeRigidData collapsed{&hub, {}};
    collapsed.ChildRigids.insert(&arm);
    const RigidRuntimeMap nodes =
        BuildRigidRuntimeNodes(std::vector{collapsed, RuntimeRigidData{&lone, {}}}, {{"hub", body->GetTransform()}});

    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ((nodes.begin() + 0)->first, "hub");
    EXPECT_EQ((nodes.begin() + 1)->first, "arm");
    EXPECT_EQ((nodes.begin() + 2)->first, "lone");
    EXPECT_EQ(nodes.at("arm")->Transform.Get(), body->GetTransform());
    // A rigid without an entry in the transform map still gets a node, so readers of Transform
    // must expect null.
    EXPECT_EQ(nodes.at("lone")->Transform.Get(), nullptr);
    EXPECT_EQ(nodes.at("arm")->Uuid(), "arm");
}

TEST(RigidRuntimeBuilder, ResolvesJointsWithTwoKnownRigidsAndTheirGears) {
    const auto records = Testing::Workbench::Records();
    const auto& system = records->Systems.at(0);
    RigidRuntimeMap rigids;
    for (const auto& rigid : system.Rigids)
        rigids.insert_or_assign(rigid.Uuid, std::make_shared<RigidRuntimeNode>(RigidRuntimeNode{&rigid, {}}));

    const auto joints = BuildJointRuntimeNodes(records->EnumerateAllJoints(), rigids);
    ASSERT_EQ(joints.size(), 4u);
    EXPECT_EQ(joints[0]->Dof, JointDof::Hinge);
    EXPECT_EQ(joints[0]->RigidA->Uuid(), "frame");
    EXPECT_EQ(joints[1]->AnchorA.LocalPosition, Vector3(3, 0, 0));
    EXPECT_EQ(joints[2]->Dof, JointDof::Free);
    EXPECT_EQ(joints[2]->GearSpeedRatio, 0.5f);
    EXPECT_FALSE(joints[3]->HasGear);
    EXPECT_EQ(joints[3]->Dof, JointDof::Cylindrical);

    // Axes: mirrored and made unit, the secondary text standing in for a missing primary.
    RigidData::Joint odd{.Type = "hinge", .RigidRefs = {{0, "frame", "1,0,0", "", ""}, {1, "drive", "", "0,0,2", ""}}};
    const auto oddNode = BuildJointRuntimeNodes(std::vector{&odd}, rigids).at(0);
    EXPECT_EQ(oddNode->RawAxisA, Vector3(1, 0, 0));
    EXPECT_EQ(oddNode->AxisA, Vector3(-1, 0, 0));
    EXPECT_EQ(oddNode->RawAxisB, Vector3(0, 0, 2));
    EXPECT_EQ(oddNode->AxisB, Vector3(0, 0, 1));
    // With neither text given the joint's own axis stays zero. It does not take the forward
    // direction that BuildAnchorRuntime picks for an anchor frame, so zero tells a reader that the
    // record named no axis.
    odd.RigidRefs[0].A = "";
    EXPECT_EQ(BuildJointRuntimeNodes(std::vector{&odd}, rigids).at(0)->AxisA, Vector3::Zero);

    // Unresolvable joints are left out.
    RigidData::Joint single{.Type = "hinge", .RigidRefs = {{0, "frame", "", "", ""}}};
    // A joint needs exactly two refs, and both uuids must be in the map; otherwise it is dropped
    // without a node, and the result can be shorter than the input.
    RigidData::Joint triple{.Type = "hinge", .RigidRefs = {{0, "frame"}, {1, "drive"}, {2, "idler"}}};
    RigidData::Joint unknown{.Type = "hinge", .RigidRefs = {{0, "frame"}, {1, "nowhere"}}};
    EXPECT_TRUE(BuildJointRuntimeNodes(std::vector{&single, &triple, &unknown}, rigids).empty());
}

TEST(RigidRuntimeBuilder, TakesTheGearSpeedFromTheRadiiElseTheRatio) {
    const RigidData::Rigid a = RigidNamed("a"), b = RigidNamed("b");
    const RigidRuntimeMap rigids{{"a", std::make_shared<RigidRuntimeNode>(RigidRuntimeNode{&a, {}})},
                                 {"b", std::make_shared<RigidRuntimeNode>(RigidRuntimeNode{&b, {}})}};
    struct Case {
        RigidData::Gear Gear;
        float Ratio;
    };
    // Radii 2 and 1 give 2 / 1 = 2. When a radius is zero the ratio is inverted instead, so 4
    // gives 1 / 4 = 0.25. With nothing set the speed ratio is 1, which avoids a division by zero.
    for (const auto& [gear, ratio] : {Case{{0, 2, 1}, 2}, Case{{4, 0, 1}, 0.25f}, Case{{0, 0, 0}, 1}}) {
        RigidData::Joint joint{.Type = "free", .RigidRefs = {{0, "a"}, {1, "b"}}};
        joint.PhysicsAttribute.emplace().Gear = gear;
        EXPECT_EQ(BuildJointRuntimeNodes(std::vector{&joint}, rigids).at(0)->GearSpeedRatio, ratio);
    }
}

} // namespace
} // namespace QudaPlatform::BrickConnectivity
