/*
 * Checks physics queries and rigid bodies against numbers that can be worked out by hand. The
 * query tests place colliders and ask at once, without running a frame; the body tests set forces
 * or velocities and let the frame loop run the fixed steps before they read the transform. At and
 * WeightlessAt build an object around one component, and colliders or joints are added to it where
 * a body needs them.
 */
#include "engine/async/FrameLoop.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/Frames.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

using namespace Testing;

template <class T>
T* At(Vector3 position) {
    SceneObject* object = SceneObject::Create();
    object->GetTransform()->SetPosition(position);
    return object->AddComponent<T>();
}

// Without gravity and angular damping a free body keeps the motion it is given, so its expected
// pose is speed times time.
Rigidbody* WeightlessAt(Vector3 position) {
    auto* body = At<Rigidbody>(position);
    body->UseGravity = false;
    body->AngularDamping = 0;
    return body;
}

TEST(Physics, RaysHitNearestFirstAndRespectLayersTriggersAndReach) {
    auto* capsule = At<CapsuleCollider>({0, 0, 9});
    auto* sphere = At<SphereCollider>({0, 0, 6});
    auto* box = At<BoxCollider>({0, 0, 3});
    // This box holds the ray's origin, and a ray does not report the collider it starts in: three
    // hits, not four.
    At<BoxCollider>({0, 0, 0});
    // Turned by 90 degrees, the length of 4 lies along z, so the near face is at 3 - 2 = 1.
    box->GetTransform()->SetLocalScale({4, 1, 1});
    box->GetTransform()->SetEulerAngles({0, 90, 0});
    sphere->IsTrigger = true;
    capsule->GetSceneObject()->SetLayer(9);
    const Ray ray({}, Vector3::Forward);

    const auto hits = Physics::RaycastAll(ray);
    ASSERT_EQ(hits.size(), 3u);
    const float distances[] = {1, 5.5f, 8.5f};
    for (size_t index = 0; index < hits.size(); ++index) {
        EXPECT_NEAR(hits[index].Distance, distances[index], 0.01f);
        EXPECT_NEAR(hits[index].Normal.z, -1, 0.01f);
    }
    // The trigger at 5.5 is within the reach of 6 but filtered out, and the capsule at 8.5 is too
    // far, which leaves the box.
    EXPECT_EQ(Physics::RaycastAll(ray, 6, {.HitsTriggers = false}).size(), 1u);
    EXPECT_EQ(Physics::Raycast(ray, 99, {Layers::Mask(9)})->Collider.Get(), capsule);

    box->GetTransform()->SetPosition({5, 0, 3});
    EXPECT_EQ(Physics::Raycast(ray)->Collider.Get(), sphere);
    sphere->SetEnabled(false);
    EXPECT_EQ(Physics::Raycast(ray)->Collider.Get(), capsule);
}

TEST(Physics, OverlapsUseTheTrueShapesAndFillNoMoreThanTheBuffer) {
    auto* box = At<BoxCollider>({});
    // The rows that miss would touch if only axis-aligned bounds were compared. The box's edge at
    // (0.5, 0.5) is 0.3 * sqrt(2) = 0.424 from (0.8, 0.8), so a radius of 0.45 reaches it and 0.4
    // does not. A box volume takes half its size: at 0.99 it begins at 0.49, inside the face at
    // 0.5.
    const struct {
        CollisionShape Volume;
        bool Touches;
    } cases[] = {
        {CollisionShape::Sphere({0.8f, 0.8f, 0}, 0.45f), true},
        {CollisionShape::Sphere({0.8f, 0.8f, 0}, 0.4f), false},
        {CollisionShape::Sphere({}, 0.01f), true},
        {CollisionShape::Box({0.99f, 0, 0}, Vector3::One / 2), true},
        {CollisionShape::Box({1, 1, 0}, Vector3::One / 2, Quaternion::Euler(0, 0, 45)), false},
        {CollisionShape::Capsule({-2, 0.55f, 0}, {2, 0.55f, 0}, 0.08f), true},
        {CollisionShape::Capsule({0, 1.3f, 0}, {1.3f, 0, 0}, 0.08f), false},
    };
    for (const auto& [volume, touches] : cases) EXPECT_EQ(!Physics::Overlap(volume).empty(), touches) << volume.Center;

    auto* second = At<SphereCollider>({});
    At<SphereCollider>({});
    Collider* buffer[2] = {};
    // Three colliders lie at the origin; the last one enabled finds no room, and the result counts
    // only what was written.
    EXPECT_EQ(Physics::Overlap(CollisionShape::Sphere({}, 1), buffer), 2);
    EXPECT_EQ(buffer[0], box);
    EXPECT_EQ(buffer[1], second);
}

TEST(Physics, AnOrientedBoxFindsOnlyWhatItTouchesInTheOrderOfEnabling) {
    // The box runs along the diagonal; the one at (1, -1) is inside its axis-aligned bounds, but not inside it.
    auto* upperRight = At<BoxCollider>({1, 1, 0});
    auto* centre = At<SphereCollider>({});
    At<BoxCollider>({1, -1, 0});
    auto* lowerLeft = At<BoxCollider>({-1, -1, 0});
    for (auto* collider : Collider::All()) collider->GetTransform()->SetLocalScale(Vector3::One * 0.2f);
    const auto diagonal = CollisionShape::Box({}, {2, 0.1f, 0.1f}, Quaternion::Euler(0, 0, 45));

    EXPECT_EQ(Physics::Overlap(diagonal), (std::vector<Collider*>{upperRight, centre, lowerLeft}));
    // Enabling again puts the collider at the end of the order, behind those that stayed enabled.
    upperRight->SetEnabled(false);
    upperRight->SetEnabled(true);
    EXPECT_EQ(Physics::Overlap(diagonal), (std::vector<Collider*>{centre, lowerLeft, upperRight}));
    EXPECT_EQ(Physics::Overlap(diagonal), Physics::Overlap(diagonal));
}

TEST(Physics, PenetrationDepthOfTwoBoxesAtGivenPosesMatchesTheirFaces) {
    const Quaternion quarterTurn = Quaternion::Euler(0, 90, 0);
    const Quaternion eighthTurn = Quaternion::Euler(0, 45, 0);
    // Half the diagonal of a unit square, 0.7071. Turned by 45 degrees, the box at 1.2 has its
    // edge at 0.4929, which is 0.0071 inside the face at 0.5.
    const float halfDiagonal = std::sqrt(0.5f);
    const struct {
        Vector3 SizeA;
        Quaternion RotationA;
        Vector3 PositionB;
        Quaternion RotationB;
        float ScaleB;
        float Depth;
        Vector3 Direction;
    } cases[] = {
        // Unit boxes 0.8 apart share 0.2 along x.
        {Vector3::One, {}, {0.8f, 0, 0}, {}, 1, 0.2f, {-1, 0, 0}},
        {Vector3::One, {}, {0, -0.9f, 0}, {}, 1, 0.1f, {0, 1, 0}},
        // The long box is turned to lie along z, where it reaches 1 and the other begins at 0.7.
        {{2, 1, 1}, quarterTurn, {0, 0, 1.2f}, {}, 1, 0.3f, {0, 0, -1}},
        // The scale of the transform stays: twice as large, the other begins at 1.2 and misses.
        {{2, 1, 1}, quarterTurn, {0, 0, 2.2f}, {}, 2, 0, {}},
        // The corner of the turned box reaches 0.5 - (1.2 - halfDiagonal) into the face.
        {Vector3::One, {}, {1.2f, 0, 0}, eighthTurn, 1, 0.5f - (1.2f - halfDiagonal), {-1, 0, 0}},
        {Vector3::One, {}, {3, 0, 0}, {}, 1, 0, {}},
    };
    // The transforms stand 80 apart, so an overlap can come only from the poses passed in. The
    // direction found is the way the first collider moves to get free.
    auto* a = At<BoxCollider>({40, 0, 0});
    auto* b = At<BoxCollider>({-40, 0, 0});
    for (const auto& row : cases) {
        a->Size = row.SizeA;
        b->GetTransform()->SetLocalScale(Vector3::One * row.ScaleB);
        const auto found = Physics::ComputePenetration(*a, {}, row.RotationA, *b, row.PositionB, row.RotationB);
        EXPECT_EQ(found.Overlaps, row.Depth > 0) << row.PositionB;
        EXPECT_NEAR(found.Distance, row.Depth, 1e-3f) << row.PositionB;
        EXPECT_LT(Vector3::Distance(found.Direction, row.Direction), 1e-3f) << row.PositionB << found.Direction;
    }

    // Round shapes go through the general solver, which is exact enough for them.
    auto* ball = At<SphereCollider>({-40, 5, 0});
    a->Size = Vector3::One;
    const auto found = Physics::ComputePenetration(*ball, {0.8f, 0, 0}, {}, *a, {}, {});
    EXPECT_NEAR(found.Distance, 0.2f, 1e-3f);
    EXPECT_LT(Vector3::Distance(found.Direction, Vector3::Right), 1e-3f) << found.Direction;
}

TEST(Physics, AWaitForTheNextStepEndsOnlyOnceAFixedStepHasRun) {
    // How far the clock is into its step depends on the frames that ran before in the process.
    int steps = 0;
    const FrameHook counting(FrameStage::FixedUpdate, [&] { ++steps; });
    const Task<> step = Physics::NextStep();
    for (int frame = 0; frame < 3; ++frame) {
        RunFor(10ms);
        EXPECT_EQ(step.IsCompleted(), steps > 0) << frame;
    }
    EXPECT_TRUE(step.IsCompleted());
}

TEST(Physics, ABodyWithoutAColliderIsThrownSpunAndFalls) {
    auto* body = At<Rigidbody>({5, 0, 0});
    body->Mass = 2;
    // At half the radius of 10 the force is halved to 500, and over one step of 0.02 s it gives a
    // mass of 2 a speed of 5. The fall is 9.8 / 2 = 4.9 in a second. A spin of 1 rad/s would give
    // 57.3 degrees, less a little for the angular damping that this body keeps.
    body->AddExplosionForce(1000, {}, 10);
    body->AddTorque({0, 1, 0}, ForceMode::Impulse);
    RunFor(1s);
    EXPECT_NEAR(body->Velocity.x, 5, 0.01f);
    EXPECT_NEAR(body->GetTransform()->Position().y, -4.9f, 0.25f);
    EXPECT_NEAR(body->GetTransform()->EulerAngles().y, 56, 2);
}

TEST(Physics, ABodyStopsAtAWallOnlyWhileItsColliderIsEnabled) {
    At<BoxCollider>({3, 0, 0})->Size = {1, 20, 20};
    auto* body = WeightlessAt({});
    body->FreezeRotation = true;
    body->Interpolate = true;
    auto* collider = body->GetSceneObject()->AddComponent<CapsuleCollider>();
    // The speed is set anew in each fixed step, since the wall takes it away and the body must
    // move on once its collider is off.
    const FrameHook drive(FrameStage::FixedUpdate, [&] { body->Velocity = {5, 0, 0}; });
    RunFor(1.5s);
    // The wall's face is at 3 - 0.5 = 2.5 and the capsule's radius is 0.5, so the body rests at 2.
    // Without its collider, one second at speed 5 takes it on to 7.
    EXPECT_NEAR(body->GetTransform()->Position().x, 2, 0.1f);
    collider->SetEnabled(false);
    RunFor(1s);
    EXPECT_NEAR(body->GetTransform()->Position().x, 7, 0.3f);
}

TEST(Physics, AHingedBodyTurnsAboutItsAnchor) {
    auto* frame = WeightlessAt({});
    frame->FreezePosition = frame->FreezeRotation = true;
    auto* door = WeightlessAt({2, 0, 0});
    auto* hinge = door->GetSceneObject()->AddComponent<HingeJoint>();
    hinge->ConnectedBody = frame;
    hinge->Anchor = {-1, 0, 0};
    hinge->Axis = Vector3::Up;
    // The hinge has to hold back the x part. With mass and inertia 1 and the anchor 1 away from
    // the centre, 3 rad/s about the centre become 1.5 about the hinge, some 86 degrees in a
    // second.
    door->AddTorque({1, 3, 0}, ForceMode::VelocityChange);
    RunFor(1s);

    const Transform& transform = *door->GetTransform();
    EXPECT_NEAR(transform.EulerAngles().y, 85, 10);
    EXPECT_LT(Vector3::Distance(transform.TransformPoint(hinge->Anchor), {1, 0, 0}), 0.02f);
    EXPECT_GT(transform.Up().y, 0.999f);
    EXPECT_EQ(frame->GetTransform()->Position(), Vector3::Zero);

    // The connected body goes first, so the joint has to get through five frames without it.
    frame->GetSceneObject()->Destroy();
    RunFrames(5);
    door->GetSceneObject()->Destroy();
    RunFrames(5);
}

TEST(Physics, ACylindricalJointSlidesAndTurnsOnlyAlongItsAxis) {
    auto* axle = WeightlessAt({});
    axle->GetSceneObject()->AddComponent<CylindricalJoint>()->Axis = Vector3::Forward;
    axle->Velocity = {1, 1, 1};
    axle->AngularVelocity = {0.2f, 0.2f, 1};
    RunFor(1s);
    // Only the z parts of both velocities get past the joint: 1 unit of travel and 1 rad, about 57
    // degrees.
    EXPECT_LT(Vector3::Distance(axle->GetTransform()->Position(), {0, 0, 1}), 0.05f);
    EXPECT_LT(Quaternion::Angle(axle->GetTransform()->Rotation(), Quaternion::Euler(0, 0, 57)), 3);
}

} // namespace
} // namespace Engine
