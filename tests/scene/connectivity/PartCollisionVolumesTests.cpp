/*
 * Builds box, sphere and tube colliders from primitive descriptions and then runs overlap queries
 * with them. The first tests look at the created objects: names, sizes, poses and the count in the
 * collider group. The later ones pass a pose to ScenePart::IsColliding, which tests the part as if
 * it stood there, so the brick itself never moves. Hits go into a buffer of the caller, of which
 * only the first entries, as many as the hit count says, belong to the query.
 */
#include <gmock/gmock.h>

#include "scene/ScenePart.h"
#include "scene/connectivity/BrickUtility.h"
#include "scene/connectivity/Colliders.h"
#include "support/engine/Frames.h"
#include "support/scene/BrickShop.h"
#include "support/scene/Primitives.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;
using testing::ElementsAre;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Keeps the order of the children, so a match with ElementsAre also checks the order in which they
// were created.
std::vector<std::string> ChildNames(const Transform& parent) {
    return Map(parent.Children(), [](const Transform* child) { return child->ObjectName(); });
}

/// A block of the shop with the volumes of a primitive description as its part's colliders.
SceneBrick* SolidBlock(BrickShop& shop, Vector3 position, std::string_view primitive = Primitives::BRICK_2X2) {
    SceneBrick* brick = shop.Block(Plastic::RED, position);
    ScenePart& part = *brick->Parts.at(0);
    // Without this assignment the part has no colliders and IsColliding would answer false at
    // every pose.
    part.Colliders =
        ScenePartGeometry::CreateCollisionVolumes(*part.StandardGeometry->GetTransform(), std::string(primitive), 1);
    return brick;
}

TEST(PartCollisionVolumes, BuildsBoxesSpheresAndTubeRingsAtTheirRealSizes) {
    auto* target = SceneObject::Create("3702");
    Colliders& group =
        Require(ScenePartGeometry::CreateCollisionVolumes(*target->GetTransform(), std::string(Primitives::BEAM), 1));
    const Transform& volumes = Require(target->GetTransform()->Find("CollisionPart"));
    // The checks below pick the volumes by child index and so depend on this order.
    EXPECT_THAT(ChildNames(volumes), ElementsAre("BoxCollider1", "SphereCollider2", "BoolTubeCollider_0"));

    const auto& box = *volumes.GetChild(0)->GetComponent<BoxCollider>();
    ExpectNear(box.Size, {0.8f, 0.4f, 0.4f});
    ExpectNear(box.GetTransform()->LocalPosition(), {-1, 0.2f, 0});
    // The size is held by the collider, not by the scale of its transform.
    ExpectNear(box.GetTransform()->LocalScale(), Vector3::One);
    // Mirrored by way of its Euler angles and turned half round: a quarter turn about y comes back as -270 degrees.
    EXPECT_TRUE(box.GetTransform()->LocalRotation() == Quaternion::Euler(0, -270, 0));
    EXPECT_FLOAT_EQ(volumes.GetChild(1)->GetComponent<SphereCollider>()->Radius, 0.2f);

    const auto walls = volumes.GetChild(2)->GetSceneObject()->GetComponents<BoxCollider>();
    // A tube is made of four boxes around a square hole. The side walls reach from x = 0.16 to
    // 0.24, and the walls above and below are 0.32 wide, so they fit exactly between the inner
    // faces without overlapping.
    ASSERT_EQ(walls.size(), 4u);
    ExpectNear(walls[0]->Center, {0.2f, 0, 0});
    ExpectNear(walls[1]->Center, {-0.2f, 0, 0});
    ExpectNear(walls[0]->Size, {0.08f, 0.32f, 1});
    ExpectNear(walls[3]->Center, {0, -0.2f, 0});
    ExpectNear(walls[3]->Size, {0.32f, 0.08f, 1});
    // One box, one sphere and the four walls of the tube: 1 + 1 + 4 = 6.
    EXPECT_EQ(group.AllColliders.size(), 6u);
}

TEST(PartCollisionVolumes, AreNotBuiltWithoutADescription) {
    auto* target = SceneObject::Create("3703");
    const LogCapture log;
    EXPECT_EQ(ScenePartGeometry::CreateCollisionVolumes(*target->GetTransform(), "", 1), nullptr);
    // The ID in the message comes from the name of the target object, as the call passes none.
    EXPECT_TRUE(log.Has("Meta XML not found for part ID '3703'"));
    // A failed build must not leave a half-made container under the target.
    EXPECT_EQ(target->GetTransform()->ChildCount(), 0);
}

TEST(PartCollisionVolumes, CollideWithOtherBricksOnlyWhenTheyOverlapMoreThanTouching) {
    BrickShop shop;
    SceneBrick* below = SolidBlock(shop, {0, 0, 0});
    SceneBrick* above = SolidBlock(shop, {0, 1, 0});
    const ScenePart& part = *above->Parts.at(0);
    const std::span<Collider*> buffer = BrickUtility::ColliderBuffer();
    // Starts at -1 so that the 0 expected below must have been written by the query.
    int hits = -1;

    const Matrix4x4 stacked = above->GetTransform()->LocalToWorldMatrix();
    // The queried pose is the one the part already has, so its own collider lies exactly there.
    // That must not count as a collision.
    EXPECT_FALSE(ScenePart::IsColliding(part, stacked, buffer, hits, nullptr, false)) << "touching only";
    EXPECT_EQ(hits, 0);

    // Half a unit lower, the part reaches into the brick below.
    const Matrix4x4 sunk = Matrix4x4::Translate({0, 0.5f, 0});
    EXPECT_TRUE(ScenePart::IsColliding(part, sunk, buffer, hits, nullptr, false));
    // All that the counting query met, the part's own one at its present pose among them.
    EXPECT_THAT(std::vector(buffer.begin(), buffer.begin() + hits),
                testing::UnorderedElementsAre(below->Parts.at(0)->Colliders->AllColliders.at(0).Get(),
                                              part.Colliders->AllColliders.at(0).Get()));
    // The last argument asks for a plain yes or no. The query then stops without filling the
    // buffer, so nothing in it may be read afterwards.
    EXPECT_TRUE(ScenePart::IsColliding(part, sunk, buffer, hits, nullptr, true));
    EXPECT_EQ(hits, 0) << "an early answer counts nothing";

    // With the lower brick ignored, just the part's own collider is left, and that is no
    // collision.
    const SceneBrickSet ignored{below};
    EXPECT_FALSE(ScenePart::IsColliding(part, sunk, buffer, hits, &ignored, false));
    std::array<Collider*, 0> none{};
    EXPECT_FALSE(ScenePart::IsColliding(*shop.Block(Plastic::BLUE)->Parts.at(0), sunk, none, hits, nullptr, false))
        << "a part without colliders never collides";
}

TEST(PartCollisionVolumes, WarnWhenTheBufferCannotHoldEveryHit) {
    BrickShop shop;
    SolidBlock(shop, {0, 0, 0});
    SolidBlock(shop, {0.5f, 0, 0});
    // The probe stands far off at x = 5 while the query runs at x = 0.25, between the two bricks.
    // Its own collider is therefore not met, and the required size is 2, not 3.
    SceneBrick* probe = SolidBlock(shop, {5, 0, 0});
    const LogCapture log;
    std::array<Collider*, 1> small{};
    int hits = 0;
    // The answer stays true although a hit was dropped. The count is capped at the buffer's size,
    // so reading that many entries stays in bounds.
    EXPECT_TRUE(
        ScenePart::IsColliding(*probe->Parts.at(0), Matrix4x4::Translate({0.25f, 0, 0}), small, hits, nullptr, false));
    EXPECT_EQ(hits, 1);
    EXPECT_TRUE(log.Has("Collider buffer is too small for output collisions. Required size 2. Buffer size 1"));
}

TEST(PartCollisionVolumes, AreTheCollidersOfPartsBuiltWithThem) {
    BrickShop shop;
    const LogCapture log;
    MekLib::Brick* description = shop.Describe(Plastic::RED);
    SceneBrick* brick = SceneBrickFactory::CreateBrick(shop.DraftOf(description), description, nullptr, "Brick",
                                                       nullptr, true, false, true);
    // A missing description costs the brick its colliders but does not stop its creation. The
    // logged message shows that building them was tried.
    ASSERT_TRUE(brick);
    // The shop's designs come without a primitive description.
    EXPECT_TRUE(log.Has("Meta XML not found for part ID"));
    // Code that uses a part's colliders has to expect null here.
    EXPECT_FALSE(brick->Parts.at(0)->Colliders);
}

} // namespace
