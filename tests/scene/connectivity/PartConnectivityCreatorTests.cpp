/*
 * Feeds part descriptions in XML to PartConnectivityCreator and checks the Connectivity component
 * and the fields it creates. Values from the description are mirrored in x on their way into the
 * scene. Bad input is handled in two ways: a grid point with the wrong number of values is logged
 * and skipped, while a value that can't be used ends the read with a FormatException. After such
 * an exception no object may remain in the scene. A description without any connectivity is no
 * error and gives null.
 */
#include <gmock/gmock.h>

#include "engine/scene/Scene.h"
#include "scene/connectivity/AxleField.h"
#include "scene/connectivity/BallField.h"
#include "scene/connectivity/FixedField.h"
#include "scene/connectivity/HingeField.h"
#include "scene/connectivity/PartConnectivityCreator.h"
#include "scene/connectivity/PlanarField.h"
#include "support/engine/Frames.h"
#include "support/scene/Primitives.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;
using testing::ElementsAre;

// The created object stays in the scene when this returns, which keeps the reference valid for the
// calling test.
Connectivity& Read(std::string_view xml, const std::string& designId = "3001") {
    return *Require(PartConnectivityCreator::CreateFromXML(designId, xml)).RequireComponent<Connectivity>();
}

// Lists the fields across all kinds in their common order, which the separate lists such as
// AxleFields can't show.
std::vector<std::string> NamesOf(const Connectivity& connectivity) {
    return Map(connectivity.Fields(), [](const ConnectionField* field) { return field->ObjectName(); });
}

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

/// A part description with one planar field of the given points.
std::string GridOf(std::string_view points, std::string_view width = "1", std::string_view height = "0") {
    // Sizes are passed as text so that tests can write numbers that don't fit an int. They count
    // steps, not points: the default of 1 by 0 describes two points in a row.
    return std::string(R"(<TAVOPrimitive><Bounding><AABB minX="0" minY="0" minZ="0" maxX="1" maxY="1" maxZ="1"/>)") +
           R"(</Bounding><Connectivity><Custom2DField type="1" width=")" + std::string(width) + R"(" height=")" +
           std::string(height) + R"(" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1" az="0">)" + std::string(points) +
           "</Custom2DField></Connectivity></TAVOPrimitive>";
}

TEST(PartConnectivityCreator, ReadsEveryKindOfFieldInOrderWithItsSettings) {
    const Connectivity& beam = Read(Primitives::BEAM);
    EXPECT_THAT(NamesOf(beam),
                ElementsAre("AxleField roundAxleReceptor", "FixedField 3_connector", "FixedField 3_receptor",
                            "HingeField 2_connector", "HingeField 2_receptor", "BallField 4_connector"));
    EXPECT_EQ(beam.GetSceneObject()->Name, "Connectivity");
    ExpectNear(beam.Extents.Min(), {-3, 0, -0.2f});
    ExpectNear(beam.Extents.Max(), {1, 0.4f, 0.2f});

    const AxleField& axle = *beam.AxleFields.at(0);
    // The kind also decides the layer of the field's object: the receptor layer here, the
    // connector layer for the clip below.
    EXPECT_EQ(axle.Kind, FieldKind::receptor);
    EXPECT_FLOAT_EQ(axle.Length, 0.8f);
    EXPECT_TRUE(axle.StartCapped);
    EXPECT_FALSE(axle.RequireGrabbing) << "only \"1\" is true";
    EXPECT_FALSE(axle.EndCapped);
    // Turned by -90 degrees about the mirrored x axis.
    ExpectNear(axle.GetTransform()->Up(), {0, 0, 1});
    const auto* capsule = axle.GetComponent<CapsuleCollider>();
    ASSERT_TRUE(capsule);
    // The capsule is a trigger, so it can be found by queries without pushing other bodies away.
    // Its height follows the length of the axle.
    EXPECT_TRUE(capsule->IsTrigger);
    EXPECT_FLOAT_EQ(capsule->Height, 0.8f);
    EXPECT_EQ(axle.GetSceneObject()->Layer(), BrickUtility::LayerOf(BrickUtility::ConnectivityReceptorLayerName));

    const FixedField& clip = *beam.FixedFields.at(0);
    EXPECT_EQ(clip.Kind, FieldKind::connector);
    // The type ID is also the number in the field's name, as in "FixedField 3_connector".
    EXPECT_EQ(clip.Feature->TypeId, 3);
    EXPECT_EQ(clip.Feature->Axes, FixedFeature::AxisType::Mono);
    EXPECT_EQ(beam.FixedFields.at(1)->Feature->Axes, FixedFeature::AxisType::Dual);
    ExpectNear(clip.GetTransform()->LocalPosition(), {-1, 0.4f, 0});
    EXPECT_EQ(clip.GetSceneObject()->Layer(), BrickUtility::LayerOf(BrickUtility::ConnectivityConnectorLayerName));
    // -1 stands for a field that is tied to no bone.
    EXPECT_EQ(clip.FlexJointIndex, -1);

    // With just a minimum of 30 given, the flipped minimum takes the same value, the maximum stays
    // 0 and the limits are still switched on.
    const HingeLimits& onlyMinimum = beam.HingeFields.at(0)->Feature->Limit;
    EXPECT_EQ(onlyMinimum.MinimumLimit, 30);
    EXPECT_EQ(onlyMinimum.MinimumLimitFlipped, 30);
    EXPECT_EQ(onlyMinimum.MaximumLimit, 0);
    EXPECT_TRUE(onlyMinimum.EnableLimits);
    const HingeLimits& both = beam.HingeFields.at(1)->Feature->Limit;
    EXPECT_EQ(both.MinimumLimitFlipped, -20);
    EXPECT_EQ(both.MaximumLimitFlipped, 45);
    EXPECT_EQ(beam.BallFields.at(0)->Feature->TypeId, 4);
}

TEST(PartConnectivityCreator, ReadsPlanarGridsAndSkipsMalformedPoints) {
    const Connectivity& brick = Read(Primitives::BRICK_2X2);
    ASSERT_EQ(brick.PlanarFields.size(), 2u);
    const PlanarField& studs = *brick.PlanarFields[0];
    // One step each way means 2 * 2 = 4 points, which is why the lists below hold four entries.
    EXPECT_EQ(studs.GridSize, (Vector2Int{1, 1}));
    EXPECT_EQ(studs.Connections.size(), 4u);
    EXPECT_EQ(studs.ConnectedTo.size(), 4u);
    EXPECT_EQ(studs.ConnectableConnections, 4);
    ExpectNear(studs.GetTransform()->LocalPosition(), {0.2f, 1, -0.2f});
    const auto* box = studs.GetComponent<BoxCollider>();
    ASSERT_TRUE(box);
    // The box covers one pitch per point, so it reaches half a pitch beyond the outer points.
    // These lie at 0 and -LU_5 in x and at 0 and LU_5 in z, which puts the centre at half a pitch
    // in both directions, negative in x because of the mirroring.
    ExpectNear(box->Size, {2 * BrickUtility::LU_5, 0, 2 * BrickUtility::LU_5});
    ExpectNear(box->Center, {-BrickUtility::LU_5 / 2, 0, BrickUtility::LU_5 / 2});

    const LogCapture log;
    // An entry is a type, quadrants and optional flags. The second entry has one value and the
    // third has four, so both are skipped with a message each, and three of the five remain.
    const Connectivity& odd = Read(GridOf("5:0:64,5,5:0:0:0,18:2,22:1"), "4242");
    const PlanarField& field = *odd.PlanarFields.at(0);
    ASSERT_EQ(field.Connections.size(), 3u);
    EXPECT_EQ(field.Connections[0]->ConnectionType, PlanarFeature::PlanarConnectionType::tube);
    EXPECT_EQ(field.Connections[0]->FeatureFlags, PlanarFeature::Flags::receptorDontRemoveKnobCollision);
    EXPECT_EQ(field.Connections[1]->ConnectionType, PlanarFeature::PlanarConnectionType::tubeGap);
    EXPECT_EQ(field.Connections[1]->Index, 1) << "a skipped entry moves the later ones up";
    EXPECT_EQ(field.Connections[1]->Quadrants, 2);
    // Of the three points left, the one of type 22 is the edge, so 2 is the count to compare
    // against when asking for free points.
    EXPECT_EQ(field.ConnectableConnections, 2) << "an edge never connects";
    EXPECT_EQ(log.CountOf("Connectivity description has wrong format -> 4242"), 2);

    const LogCapture emptyLog;
    EXPECT_TRUE(Read(GridOf(""), "4243").PlanarFields.empty());
    EXPECT_EQ(emptyLog.CountOf("wrong format -> 4243"), 1);
}

TEST(PartConnectivityCreator, PutsTheFieldsOfAFlexiblePartOnTheirBones) {
    const Connectivity& hose = Read(Primitives::HOSE);
    EXPECT_THAT(NamesOf(hose), ElementsAre("AxleField roundAxleConnector", "FixedField 0_connector"));
    EXPECT_EQ(hose.AxleFields.at(0)->FlexJointIndex, 0);
    const FixedField& end = *hose.FixedFields.at(0);
    EXPECT_EQ(end.FlexJointIndex, 1);
    // The offset from the bone is kept apart from the position within the part: -1 here against -3
    // below.
    ExpectNear(end.FlexJointOffset, {-1, 0, 0});
    ExpectNear(end.GetTransform()->LocalPosition(), {-3, 0, 0});

    // In a rigid part only the groups inside a bone take its offset.
    const Connectivity& rigid = Read(R"(<TAVOPrimitive><Bounding><AABB minX="0" minY="0" minZ="0" maxX="1" maxY="1"
        maxZ="1"/></Bounding><Bone boneId="3" tx="2" ty="1" tz="0"><Connectivity><Fixed type="1" tx="1" ty="0" tz="0"
        angle="0" ax="0" ay="1" az="0"/></Connectivity></Bone><Connectivity><Fixed type="3" tx="1" ty="0" tz="0"
        angle="0" ax="0" ay="1" az="0"/></Connectivity></TAVOPrimitive>)");
    ASSERT_EQ(rigid.FixedFields.size(), 2u);
    // The bone's offset is added before mirroring: x = -(2 + 1) = -3, and y = 1 comes from the
    // bone alone. The second field lies outside the bone and ends at -1.
    ExpectNear(rigid.FixedFields[0]->GetTransform()->LocalPosition(), {-3, 1, 0});
    ExpectNear(rigid.FixedFields[1]->GetTransform()->LocalPosition(), {-1, 0, 0});
    // Without a Flex element the bone only shifts the field, and its boneId of 3 is not taken over
    // as a joint.
    EXPECT_EQ(rigid.FixedFields[0]->FlexJointIndex, -1);
}

TEST(PartConnectivityCreator, EndsTheReadAtBadInputAndLeavesNothingBehind) {
    // No Connectivity element at all gives null, not an exception.
    EXPECT_EQ(PartConnectivityCreator::CreateFromXML("1", "<TAVOPrimitive><Collision/></TAVOPrimitive>"), nullptr);
    const std::string noBounds = R"(<TAVOPrimitive><Connectivity/></TAVOPrimitive>)";
    const std::string axle = R"(<TAVOPrimitive><Bounding><AABB minX="0" minY="0" minZ="0" maxX="1" maxY="1" maxZ="1"/>
        </Bounding><Connectivity><Axel type="22" length="1" angle="0" ax="0" ay="1" az="0" tx="0" ty="0" tz="0"/>
        </Connectivity></TAVOPrimitive>)";
    // The smallest 32-bit integer has no positive counterpart, so negating it or subtracting from
    // it would overflow.
    const std::string oddAxes = R"(<TAVOPrimitive><Bounding><AABB minX="0" minY="0" minZ="0" maxX="1" maxY="1"
        maxZ="1"/></Bounding><Connectivity><Fixed type="1" axes="-2147483648" tx="0" ty="0" tz="0" angle="0" ax="0"
        ay="1" az="0"/></Connectivity></TAVOPrimitive>)";
    // In a flexible part a field must lie inside a bone. This one doesn't, and there is no joint
    // to put it on.
    const std::string flexWithoutBone = R"(<TAVOPrimitive><Flex/><Bounding><AABB minX="0" minY="0" minZ="0" maxX="1"
        maxY="1" maxZ="1"/></Bounding><Connectivity><Fixed type="1" tx="0" ty="0" tz="0" angle="0" ax="0" ay="1"
        az="0"/></Connectivity></TAVOPrimitive>)";
    // Compared with the count before the calls, not with zero, as other objects may already be in
    // the scene.
    const size_t before = Scene::AllRoots().size();
    // The last grid sizes aim at overflow. A width of 2147483647 can't take the one added to get
    // its points, and 65536 by 65536 has 65537 * 65537 = 4295098369 points, which would wrap to
    // 131073 in 32 bits.
    for (const std::string& bad : {noBounds, GridOf("43:0"), GridOf("-1:0"), GridOf("0:x"), GridOf("0:4:99999999999"),
                                   GridOf("0:0", "-1"), GridOf("0:0", "0", "-3"), GridOf("0:0", "2147483647"),
                                   GridOf("0:0", "65536", "65536"), axle, oddAxes, flexWithoutBone}) {
        EXPECT_THROW(PartConnectivityCreator::CreateFromXML("1", bad), FormatException) << bad;
        // An object that was begun before the bad value turned up would show here as one more
        // root.
        EXPECT_EQ(Scene::AllRoots().size(), before) << bad;
    }
}

} // namespace
