/*
 * Checks how dragged bricks are placed on a grid: rounding a point, casting the pointer into the
 * scene, aligning a selection and putting poses back. The fixture passes its own fields to
 * AlignBricks as outputs, so a test calls Align once and then reads _aligned, _offset, _rotation
 * and _hit. These are movements relative to the source brick, which is why landing points are
 * computed as position plus _aligned. Alignment only reports where the bricks would go, so the
 * tests record the poses first and compare them afterwards.
 */
#include <gmock/gmock.h>

#include "engine/physics/Collider.h"
#include "scene/building/BrickBuildingUtility.h"
#include "support/scene/BrickShop.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

bool IsOddMultipleOfAStud(float value) {
    // The value is measured in steps of LU_5 and may miss a whole step by 1e-4 of one. Comparing
    // the remainder with 0 instead of 1 keeps negative values working: -0.4 gives -1, and -1 % 2
    // is -1 in C++.
    const float studs = value / BrickUtility::LU_5;
    return std::abs(studs - std::round(studs)) < 1e-4f && static_cast<int>(std::round(studs)) % 2 != 0;
}

using Poses = std::vector<std::pair<Vector3, Quaternion>>;

/// Two bricks in the air to drag, the plane y = 0 to fall back on, and a floor whose top is that plane.
class GridPlacement : public testing::Test {
protected:
    SceneObject* AddFloor(Quaternion rotation = {}) {
        SceneObject* floor = SceneObject::Create("Floor");
        floor->AddComponent<BoxCollider>()->Size = {10, 1, 10};
        // The box is 1 high and centred at -0.5, so unrotated its top is at 0. The rotation turns
        // it about that centre, which moves the top: 90 degrees about z makes it 10 high and 1
        // wide, with its top at 4.5.
        floor->GetTransform()->SetPositionAndRotation({0, -0.5f, 0}, rotation);
        return floor;
    }

    Poses PosesNow() const {
        return Map(_selection, [](const SceneBrick* brick) {
            return std::pair{brick->GetTransform()->Position(), brick->GetTransform()->Rotation()};
        });
    }

    /// Exactly, not within a tolerance.
    void ExpectUnmoved(const Poses& poses) const {
        // The poses must come from PosesNow on the same selection, since they are paired by index.
        for (size_t index = 0; index < _selection.size(); ++index) {
            EXPECT_TRUE(_selection[index]->GetTransform()->Position().Equals(poses[index].first)) << index;
            EXPECT_TRUE(_selection[index]->GetTransform()->Rotation().Equals(poses[index].second)) << index;
        }
    }

    void Align(const SceneBrick& source, const Ray& pointer, float maxDistance = 250) {
        // The source's own position serves as the pick-up point. The outputs keep their values
        // until the next call, so a second Align in a test replaces the first result.
        BrickBuildingUtility::AlignBricks(source, _selection, source.GetTransform()->Position(), {}, pointer, _ground,
                                          maxDistance, _aligned, _offset, _prerotate, _rotation, _hit);
    }

    // Must stay above _selection, whose initialiser already asks the shop for blocks; members are
    // initialised in the order of declaration.
    BrickShop _shop;
    SceneBrickList _selection{_shop.Block(Plastic::RED, {1.1f, 2.3f, 0.7f}),
                              _shop.Block(Plastic::BLUE, {2.1f, 2.3f, 0.7f})};
    const Plane _ground{Vector3::Up, 0.0f};
    Vector3 _aligned, _offset, _prerotate;
    Quaternion _rotation;
    RaycastHit _hit;
};

TEST(AlignToGrid, RoundsAcrossTheShiftedGridAndKeepsTheHeight) {
    // With steps of about 0.4, 0.25 is 0.625 steps and goes to 1 (0.4), while 0.61 is 1.525 steps
    // and goes to 2 (0.8).
    Vector3 point{0.25f, 3, 0.61f};
    BrickBuildingUtility::AlignToGrid(point, Matrix4x4::Identity, BrickUtility::LU_5);
    EXPECT_EQ(point, Vector3(0.4f, 3, 0.8f));

    // On the LU_10 grid the lines lie at odd multiples of LU_5, such as 0.4 and 1.2, and not at 0
    // or 0.8.
    Vector3 coarse{0.25f, 3, 0.61f};
    BrickBuildingUtility::AlignToGrid(coarse, Matrix4x4::Identity, BrickUtility::LU_10);
    EXPECT_TRUE(IsOddMultipleOfAStud(coarse.x) && IsOddMultipleOfAStud(coarse.z)) << coarse.ToString();

    // A frame turned about y rounds along its own axes.
    Vector3 turned{1.3f, 0, 0};
    BrickBuildingUtility::AlignToGrid(turned, Matrix4x4::TRS({}, Quaternion::Euler(0, 90, 0), Vector3::One),
                                      BrickUtility::LU_5);
    EXPECT_EQ(turned, Vector3(1.2f, 0, 0));
}

TEST_F(GridPlacement, CastsThroughBricksToTheNearestSurfaceOrElseThePlane) {
    const Ray down({0.3f, 10, 0.3f}, Vector3::Down);
    _shop.Block(Plastic::RED, {0.3f, 5, 0.3f})->GetSceneObject()->AddComponent<BoxCollider>();
    ASSERT_TRUE(BrickBuildingUtility::CastRayIntoBuildingScene(down, _ground, 250, _hit));
    EXPECT_EQ(_hit.Collider.Get(), nullptr);
    EXPECT_EQ(_hit.Point, Vector3(0.3f, 0, 0.3f));
    EXPECT_EQ(_hit.Distance, 10);

    // Along the plane, away from it, and short of it.
    for (const auto& [ray, distance] :
         {std::pair{Ray({0, 10, 0}, Vector3::Right), 250.0f}, {Ray({0, 10, 0}, Vector3::Up), 250.0f}, {down, 9.0f}}) {
        EXPECT_FALSE(BrickBuildingUtility::CastRayIntoBuildingScene(ray, _ground, distance, _hit));
        // The successful cast above left a point in _hit, so a zero here shows that a miss clears
        // the old result.
        EXPECT_EQ(_hit.Point, Vector3::Zero);
    }

    SceneObject* floor = AddFloor();
    SceneObject* shelf = SceneObject::Create("Shelf");
    shelf->AddComponent<BoxCollider>()->Size = {1, 0.2f, 1};
    shelf->GetTransform()->SetPosition({0.3f, 3, 0.3f});
    ASSERT_TRUE(BrickBuildingUtility::CastRayIntoBuildingScene(down, _ground, 250, _hit));
    EXPECT_EQ(_hit.Collider->GetSceneObject(), shelf);
    shelf->DestroyImmediate();
    // Floor and plane are now equally far, at y = 0, and the floor's collider has to win over the
    // plane.
    ASSERT_TRUE(BrickBuildingUtility::CastRayIntoBuildingScene(down, _ground, 250, _hit));
    EXPECT_EQ(_hit.Collider->GetSceneObject(), floor);
}

TEST_F(GridPlacement, RestsTheSelectionOnTheWorldGridAndLeavesItWhereItWas) {
    SceneBrick& source = *_selection[0];
    source.GetTransform()->SetRotation(Quaternion::Euler(0, 20, 0));
    const Poses before = PosesNow();
    Align(source, Ray({1.3f, 8, 0.9f}, Vector3::Down));

    ExpectUnmoved(before);
    EXPECT_EQ(_hit.Collider.Get(), nullptr);
    // The twist about y is taken out, and the source lands on the world grid at the pointer.
    EXPECT_LT(Quaternion::Angle(_rotation * Quaternion::Euler(0, 20, 0), Quaternion::Identity), 0.01f)
        << _rotation.ToString();
    const Vector3 landed = source.GetTransform()->Position() + _aligned;
    EXPECT_TRUE(IsOddMultipleOfAStud(landed.x) && IsOddMultipleOfAStud(landed.z)) << landed.ToString();
    // Odd multiples of 0.4 are 0.8 apart, so the nearest one is at most 0.4 away; the last 0.01 is
    // for rounding. Here both 1.3 and 0.9 go to 1.2.
    EXPECT_NEAR(landed.x, 1.3f, 0.41f);
    EXPECT_NEAR(landed.z, 0.9f, 0.41f);

    // Also when the brick under the pointer is not one of those dragged.
    SceneBrick& outside = *_shop.Block(Plastic::GREY, {-3, 1, 0});
    Align(outside, Ray({-3, 8, 0}, Vector3::Down));
    ExpectUnmoved(before);
}

TEST_F(GridPlacement, TakesTheGridOfASurfaceTurnedOnItsSide) {
    AddFloor(Quaternion::Euler(0, 0, 90));
    const Poses before = PosesNow();
    // On its side the floor covers x from -0.5 to 0.5, so a ray at x = 0.3 still meets it, on what
    // was a side face.
    Align(*_selection[0], Ray({0.3f, 8, 0.3f}, Vector3::Down));
    ExpectUnmoved(before);
    ASSERT_NE(_hit.Collider.Get(), nullptr);
    EXPECT_EQ(_hit.Normal, Vector3::Up);
    EXPECT_EQ(_rotation * Vector3::Up, Vector3::Up);
    EXPECT_EQ(_aligned.y, _offset.y);
}

TEST_F(GridPlacement, AimsStraightDownWhenThePointerSkimsTheSurface) {
    AddFloor();
    SceneBrick& source = *_selection[0];
    // The ray reaches the pick-up height far away, so the point above the hit is taken instead.
    Align(source, Ray({-4, 0.05f, 0}, Vector3(1, -0.01f, 0)));
    // The ray falls 0.05 over a run of 5 and meets the floor at x = 1. The source stands at x =
    // 1.1, so the offset along x is about -0.1.
    EXPECT_LT(_offset.Magnitude(), 10);
    EXPECT_NEAR(source.GetTransform()->Position().x + _offset.x, _hit.Point.x, 1e-4f);
}

TEST_F(GridPlacement, ReachesAsFarAsTheRayWhenThereIsNoSurface) {
    const Poses before = PosesNow();
    SceneBrick& outside = *_shop.Block(Plastic::GREY, {5, 5, 5});
    // A value other than identity, so that the check below proves the rotation is written even
    // when nothing is hit.
    _rotation = Quaternion::Euler(1, 2, 3);
    Align(outside, Ray({0, 10, 0}, Vector3::Up), 20);
    ExpectUnmoved(before);
    // The end of the ray is 10 + 20 = 30 up, and taking away the source position (5, 5, 5) leaves
    // (-5, 25, -5).
    EXPECT_EQ(_offset, Vector3(-5, 25, -5));
    EXPECT_EQ(_prerotate, _offset);
    EXPECT_TRUE(_rotation.Equals(Quaternion::Identity));
    EXPECT_EQ(outside.GetTransform()->Position() + _aligned, Vector3(-0.4f, 30, -0.4f));
}

TEST(ResetTransformations, CountsTheSkippedBrickInTheIndex) {
    BrickShop shop;
    const SceneBrickList bricks{shop.Block(Plastic::RED), shop.Block(Plastic::BLUE)};
    // Both lists run parallel to the bricks and include an entry for the skipped one. If the
    // skipped brick did not use up its index, the second brick would get (1, 0, 0).
    const std::vector<Vector3> positions{{1, 0, 0}, {2, 0, 0}};
    const std::vector<Quaternion> rotations{Quaternion::Identity, Quaternion::Euler(0, 90, 0)};
    BrickBuildingUtility::ResetTransformations(bricks, positions, rotations, bricks[0]);
    EXPECT_EQ(bricks[0]->GetTransform()->Position(), Vector3::Zero);
    EXPECT_EQ(bricks[1]->GetTransform()->Position(), Vector3(2, 0, 0));
    EXPECT_EQ(bricks[1]->GetTransform()->Rotation(), Quaternion::Euler(0, 90, 0));
}

} // namespace
} // namespace QudaPlatform
