/*
 * Tests the parts that connecting bricks is built from: listing fields by kind, judging a single
 * pair of points, keeping fields and colliders on the bones of a flexible part, binding studs and
 * tubes to points, and computing bounds. Most tests attach a primitive's fields to a shop brick
 * and then call one function directly. The flexible cases use a free-standing part with two
 * joints, whose second joint is moved and turned so that a wrong frame shows up in the result.
 * Error cases are checked by counting log messages, with the capture started just before the call
 * under test.
 */
#include <gmock/gmock.h>

#include "instructions/model/Brick.h"
#include "scene/ScenePart.h"
#include "scene/connectivity/AxleField.h"
#include "scene/connectivity/Colliders.h"
#include "scene/connectivity/FixedField.h"
#include "scene/connectivity/PartConnectivityCreator.h"
#include "scene/connectivity/PlanarField.h"
#include "support/engine/Frames.h"
#include "support/scene/BrickShop.h"
#include "support/scene/Primitives.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;
using testing::ElementsAre;

// Compares each axis on its own with a tolerance, because positions that went through a rotation
// carry rounding errors.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

/// A part with a geometry of two bones, standing free of any brick.
struct FlexiblePart {
    // The part points to Description, and the geometry's bone map is keyed by the addresses in
    // Bones. A copy of this struct would still refer to the original, so keep it where it was
    // made.
    MekLib::Part Description;
    MekLib::Bone Bones[2];
    ScenePart* Part = SceneObject::Create("Hose")->AddComponent<ScenePart>();
    Transform* Joints[2] = {SceneObject::Create("Joint0")->GetTransform(),
                            SceneObject::Create("Joint1")->GetTransform()};

    FlexiblePart() {
        auto* geometry = SceneObject::Create("Geometry", Part->GetTransform())->AddComponent<ScenePartGeometry>();
        geometry->Bones.insert({&Bones[0], Joints[0]});
        geometry->Bones.insert({&Bones[1], Joints[1]});
        Description.PartType = MekLib::Part::Type::Flex;
        Part->PartRef = &Description;
        Part->CurrentGeometry = geometry;
        // Joint 0 stays at the origin. Joint 1 is both moved and turned, so a result that applies
        // just one of the two comes out wrong.
        Joints[1]->SetPositionAndRotation({5, 0, 0}, Quaternion::Euler(0, 90, 0));
    }
};

class ConnectivityTest : public testing::Test {
protected:
    // Takes a brick that already exists and gives fields to its first part, linked in both
    // directions. It creates no collision volumes; a test that needs them has to add them.
    Connectivity& Attach(SceneBrick& brick, std::string_view primitive) {
        ScenePart& part = *brick.Parts.at(0);
        Connectivity* connectivity = ScenePartGeometry::CreateConnectivityFields(
            brick.Id(), *part.StandardGeometry->GetTransform(), std::string(primitive));
        connectivity->Part = &part;
        part.SetConnectivity(connectivity);
        return *connectivity;
    }

    BrickShop _shop;
};

TEST_F(ConnectivityTest, ListsFieldsAndPairsKindByKind) {
    Connectivity& beam = Attach(*_shop.Block(Plastic::RED), Primitives::BEAM);
    Connectivity& brick = Attach(*_shop.Block(Plastic::RED, {9, 0, 0}), Primitives::BRICK_2X2);
    EXPECT_THAT(Map(brick.Fields(), [](const ConnectionField* field) { return field->ObjectName(); }),
                ElementsAre("Custom2DField", "Custom2DField"));
    // Two fixed fields, two hinges, one axle and one ball, which are the same numbers that
    // BuildConnectionFields sorts into its sets below.
    EXPECT_EQ(beam.Fields().size(), 6u);

    Connectivity::ConnectionIterator iterator;
    PlanarFeature* stud = brick.PlanarFields[0]->Connections[0].get();
    PlanarFeature* socket = brick.PlanarFields[1]->Connections[0].get();
    FixedFeature* clip = beam.FixedFields[0]->Feature.get();
    FixedFeature* hole = beam.FixedFields[1]->Feature.get();
    AxleFeature* axle = beam.AxleFields[0]->Feature.get();
    // The fixed pair goes in before the planar one to show that All() orders by kind and not by
    // the order of adding. The axle with the stud is dropped without an error.
    iterator.Add(clip, hole);
    iterator.Add(stud, socket);
    iterator.Add(axle, stud);
    EXPECT_THAT(iterator.All(), ElementsAre(ConnectionPair(stud, socket), ConnectionPair(clip, hole)))
        << "planar pairs come first, and points of two classes never pair";
    EXPECT_TRUE(Connectivity::ConnectionIterator::Empty().IsEmpty());

    FieldSet planar, axles, fixed, hinges, balls;
    Connectivity::BuildConnectionFields({beam.Part->Brick(), brick.Part->Brick()}, planar, axles, fixed, hinges, balls);
    EXPECT_EQ(planar.size(), 2u);
    EXPECT_EQ(axles.size(), 1u);
    EXPECT_EQ(fixed.size(), 2u);
    EXPECT_EQ(hinges.size(), 2u);
    EXPECT_EQ(balls.size(), 1u);
}

TEST_F(ConnectivityTest, ChecksConnectionsByTypeByPartAndByCollision) {
    SceneBrick* lower = _shop.Block(Plastic::RED);
    SceneBrick* upper = _shop.Block(Plastic::BLUE, {0, 1, 0});
    Connectivity& below = Attach(*lower, Primitives::BRICK_2X2);
    Connectivity& above = Attach(*upper, Primitives::BRICK_2X2);
    for (SceneBrick* brick : {lower, upper}) {
        // Attach gave the parts fields only; the collision checks below need volumes as well.
        ScenePart& part = *brick->Parts.at(0);
        part.Colliders = ScenePartGeometry::CreateCollisionVolumes(*part.StandardGeometry->GetTransform(),
                                                                   std::string(Primitives::BRICK_2X2), 1);
    }
    PlanarFeature* socket = above.PlanarFields[1]->Connections[0].get();
    PlanarFeature* stud = below.PlanarFields[0]->Connections[0].get();
    PlanarFeature* ownStud = above.PlanarFields[0]->Connections[0].get();

    // The bricks are stacked without overlapping, so even the check that looks at collisions lets
    // the pair through.
    EXPECT_TRUE(socket->IsConnectionValid(stud, nullptr, false, false));
    EXPECT_FALSE(socket->IsConnectionValid(socket, nullptr, true, true));
    EXPECT_FALSE(socket->IsConnectionValid(ownStud, nullptr, true, true)) << "a part never joins itself";
    EXPECT_FALSE(stud->IsConnectionValid(below.PlanarFields[0]->Connections[1].get(), nullptr, true, true))
        << "two studs reject each other";
    // A width and height of 0 still make a point, the one at index 0 used below.
    Connectivity& blanks = Attach(*_shop.Block(Plastic::GREY, {9, 0, 0}), R"(<TAVOPrimitive><Bounding><AABB minX="0"
        minY="0" minZ="0" maxX="1" maxY="1" maxZ="1"/></Bounding><Connectivity><Custom2DField type="0" width="0"
        height="0" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0">29:0</Custom2DField></Connectivity>
        </TAVOPrimitive>)");
    PlanarFeature* blank = blanks.PlanarFields[0]->Connections[0].get();
    // The two points are far apart, about 9 along x, and still valid. Distance plays no part in
    // this check; finding points that meet is up to the queries.
    EXPECT_TRUE(socket->IsConnectionValid(blank, nullptr, true, true)) << "an ignoring pair goes on to collisions";

    // Half a unit lower the two bodies overlap. The types still match, so from here on the
    // collision alone decides.
    upper->GetTransform()->SetPosition({0, 0.5f, 0});
    EXPECT_FALSE(socket->IsConnectionValid(stud, nullptr, false, true));
    const SceneBrickSet ignored{lower};
    // Bricks in the ignored set don't count as obstacles, so the same overlap is accepted.
    EXPECT_TRUE(socket->IsConnectionValid(stud, &ignored, false, true));
    EXPECT_TRUE(socket->IsConnectionValid(stud, nullptr, true, false)) << "collisions counted already";
    // With the arguments true and false the overlap isn't measured again and the brick's Colliding
    // flag decides. With true and true the pair passes even though the flag is set.
    lower->Colliding = true;
    EXPECT_FALSE(socket->IsConnectionValid(stud, nullptr, true, false));
    EXPECT_TRUE(socket->IsConnectionValid(stud, nullptr, true, true));
}

TEST_F(ConnectivityTest, ReportsFieldsOfUnknownKinds) {
    Connectivity& brick = Attach(*_shop.Block(Plastic::RED), Primitives::BRICK_2X2);
    // Overrides what ConnectionField demands with empty results. It matches no known kind, so the
    // query has to report it and return nothing.
    struct StrangeField final : ConnectionField {
        ConnectionPairSet QueryConnections(bool&, bool, const FieldSet*) override { return {}; }
        FieldSet DisconnectAll() override { return {}; }
        FieldSet DisconnectAllInvalid() override { return {}; }
        FieldSet DisconnectInverse(const SceneBrickSet&) override { return {}; }
    };
    auto* strange = brick.GetSceneObject()->AddComponent<StrangeField>();
    const LogCapture log;
    const FieldSet none;
    EXPECT_TRUE(Connectivity::QueryConnections(*strange, none, none, none, none, nullptr, true, false).IsEmpty());
    EXPECT_EQ(log.CountOf("Unknown field type: "), 1);
}

TEST(ConnectivityFlex, KeepsTheFieldsOfAFlexiblePartOnTheirBones) {
    FlexiblePart hose;
    SceneObject* object = PartConnectivityCreator::CreateFromXML("1", Primitives::HOSE);
    auto& connectivity = *object->GetComponent<Connectivity>();
    connectivity.Part = hose.Part;
    FixedField& end = *connectivity.FixedFields.at(0);
    AxleField& start = *connectivity.AxleFields.at(0);
    // The geometry has just the bones 0 and 1, so joint 7 can't be found.
    start.FlexJointIndex = 7;

    const LogCapture log;
    connectivity.UpdateFlex();
    // The end sits one unit from joint 1, along that joint's turned axis. It has to arrive there
    // although the other field fails, so one missing joint costs a message and not the whole
    // update.
    ExpectNear(end.GetTransform()->Position(), Vector3{5, 0, 0} + Quaternion::Euler(0, 90, 0) * Vector3{-1, 0, 0});
    EXPECT_TRUE(end.GetTransform()->Rotation() == Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(log.CountOf("Failed to update flex for connectivity field: AxleField roundAxleConnector. The flex "
                          "joint could not be found."),
              1);

    // The part holds a pointer to this description, so the change takes effect at once. UpdateFlex
    // must then leave a rigid part's fields alone, wherever they have been put.
    hose.Description.PartType = MekLib::Part::Type::Rigid;
    end.GetTransform()->SetPosition({7, 7, 7});
    connectivity.UpdateFlex();
    ExpectNear(end.GetTransform()->Position(), {7, 7, 7});
}

TEST(CollidersGroup, GroupsTheCollidersOfABoneAndKeepsThemOnIt) {
    FlexiblePart hose;
    auto& group = *SceneObject::Create("Volumes")->AddComponent<Colliders>();
    group.Part = hose.Part;
    auto* first = SceneObject::Create("A")->AddComponent<SphereCollider>();
    auto* second = SceneObject::Create("B")->AddComponent<SphereCollider>();
    auto* loose = SceneObject::Create("C")->AddComponent<SphereCollider>();
    group.AddCollider(true, 1, first, {1, 0, 0}, {});
    group.AddCollider(true, 1, second, {0, 1, 0}, {});
    group.AddCollider(false, 1, loose, {}, {});
    // No bone 9 exists, but adding doesn't check that: a second group is created, and the error is
    // logged later by UpdateFlex.
    group.AddCollider(true, 9, loose, {}, {});
    ASSERT_EQ(group.BoneColliderGroups.size(), 2u);
    EXPECT_EQ(group.BoneColliderGroups[0].Colliders.size(), 2u);
    // One entry per call, so the loose collider, added twice, counts twice. The call with false
    // adds to this list without creating a group.
    EXPECT_EQ(group.AllColliders.size(), 4u);

    const LogCapture log;
    group.UpdateFlex();
    ExpectNear(first->GetTransform()->Position(), Vector3{5, 0, 0} + Quaternion::Euler(0, 90, 0) * Vector3{1, 0, 0});
    // Turning about y leaves an offset along y as it is, so (0, 1, 0) is simply added to the joint
    // at (5, 0, 0).
    ExpectNear(second->GetTransform()->Position(), {5, 1, 0});
    EXPECT_EQ(log.CountOf("Bone index 9 is out of range."), 1);
}

TEST_F(ConnectivityTest, BindsStudsAndTubesToThePointsTheyStandFor) {
    Connectivity& brick = Attach(*_shop.Block(Plastic::RED), Primitives::BRICK_2X2);
    PlanarFeature& stud = *brick.PlanarFields[0]->Connections[3];
    auto makeKnob = [](Vector3 position) {
        auto* knob = SceneObject::Create("Knob")->AddComponent<Knob>();
        knob->GetTransform()->SetPosition(position);
        return Handle<Knob>(knob);
    };
    // The knob that is 0.02 off comes first in the list, so taking the first one that is roughly
    // in place would pick the wrong knob.
    const std::vector knobs{makeKnob(stud.GetPosition() + Vector3{0.02f, 0, 0}), makeKnob(stud.GetPosition())};
    SceneBrick::MatchConnectionWithKnob(stud, knobs);
    EXPECT_EQ(stud.Knob.Get(), knobs[1].Get());
    EXPECT_EQ(knobs[1]->ConnectionIndex, 3);
    EXPECT_EQ(knobs[1]->Field.Get(), brick.PlanarFields[0].Get());
    // Binding also moves the knob's object to the connectors' layer.
    EXPECT_EQ(knobs[1]->GetSceneObject()->Layer(), BrickUtility::LayerOf(BrickUtility::ConnectivityConnectorLayerName));
    // The value of a knob that isn't bound to any point.
    EXPECT_EQ(knobs[0]->ConnectionIndex, -1);

    PlanarFeature& socket = *brick.PlanarFields[1]->Connections[0];
    std::vector<Handle<Tube>> tubes;
    // Five tubes in the same place, one more than a socket takes. They are accepted in list order,
    // so the fifth is the one left without a connection.
    for (int i = 0; i < 5; ++i) {
        auto* tube = SceneObject::Create("Tube")->AddComponent<Tube>();
        tube->GetTransform()->SetPosition(socket.GetPosition() + Vector3{-0.2f, 0, 0.2f});
        tube->Bounds = {Vector3::Zero, {0.1f, 0.5f, 0.1f}};
        tubes.emplace_back(tube);
    }
    SceneBrick::MatchConnectionWithTubes(socket, tubes);
    EXPECT_EQ(socket.Tubes.size(), 4u) << "at most four";
    // The link goes both ways: the tube notes the index of the socket, which is 0 here.
    EXPECT_THAT(tubes[0]->Connections, ElementsAre(0));
    EXPECT_TRUE(tubes[4]->Connections.empty());
    SceneBrick::MatchConnectionWithTubes(stud, tubes);
    EXPECT_TRUE(stud.Tubes.empty()) << "studs hold no tubes";
}

TEST_F(ConnectivityTest, BoundsIgnoreTheirTransformation) {
    const SceneBrickList bricks{_shop.Block(Plastic::RED), _shop.Block(Plastic::RED, {2, 0, 0})};
    const Bounds box = BrickUtility::ComputeBounds(bricks);
    // The matrix would shift the centre by 5 on each axis if it counted, but both calls must give
    // the same centre.
    EXPECT_TRUE(box.Center.Equals(BrickUtility::ComputeBounds(bricks, Matrix4x4::Translate({5, 5, 5})).Center));
    // The bricks stand 2 apart, so this size is reached only if their own width is included.
    EXPECT_GT(box.Size().x, 2.9f);
    const auto corners =
        BrickUtility::GetBoundingCorners(Bounds::FromMinMax({0, 0, 0}, {1, 2, 3}), Matrix4x4::Identity);
    // The index is not a pattern of one bit per axis: corner 7 has y at its maximum, but corner 3
    // has it at its minimum. Look up the order before using an index.
    EXPECT_TRUE(corners[3].Equals({0, 0, 3}));
    EXPECT_TRUE(corners[5].Equals({1, 0, 3}));
    EXPECT_TRUE(corners[7].Equals({1, 2, 3}));
}

} // namespace
