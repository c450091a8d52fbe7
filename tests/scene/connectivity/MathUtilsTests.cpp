/*
 * Checks the geometry helpers of MathUtils against results small enough to work out by hand. The
 * tests share no state and can run in any order. Results that pass through trigonometry or
 * division go through a tolerant comparison, while snapped or rounded ones are compared with
 * Equals. Much of the weight lies on edge cases: ties, zero vectors, parallel lines, half turns
 * and planes behind a ray.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneObject.h"
#include "scene/connectivity/MathUtils.h"

namespace {

using namespace QudaPlatform;

// Compares by component, so a failure names the axis that is off. The reported line is the one in
// here, not that of the calling test.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(MathUtils, SnapsToTheMajorAxisWithTiesGoingToTheLaterAxis) {
    struct Case {
        Vector3 v;
        bool keepSign;
        Vector3 expected;
    };
    // A later axis wins when it is at least as large as the earlier ones: (1, 1, 0) gives y and
    // (1, 1, 1) gives z. By the same rule the zero vector gives +z instead of zero. Without
    // keepSign, the -2 in (0, -2, 1) snaps to +y.
    for (const auto& [v, keepSign, expected] : std::vector<Case>{{{1, 1, 0}, true, {0, 1, 0}},
                                                                 {{1, 1, 1}, true, {0, 0, 1}},
                                                                 {{0, -2, 1}, false, {0, 1, 0}},
                                                                 {{0, -2, 1}, true, {0, -1, 0}},
                                                                 {{-3, 1, 2}, true, {-1, 0, 0}},
                                                                 {{0, 0, 0}, true, {0, 0, 1}}})
        EXPECT_TRUE(MathUtils::SnapMajorAxis(v, keepSign).Equals(expected)) << v.ToString();
}

TEST(MathUtils, FindsTheClosestAxisOfAnObjectWithTheFirstOfEqualAnglesWinning) {
    auto* object = SceneObject::Create("Frame");
    object->GetTransform()->SetRotation(Quaternion::Euler(0, 90, 0));
    VectorDirection direction{};
    const Vector3 right = object->GetTransform()->Right();
    const Vector3 up = object->GetTransform()->Up();
    // The sum of right and up lies 45 degrees from both, so only the order of the search decides,
    // and right must win. The result is the object's turned axis in world space, not the constant
    // (1, 0, 0).
    EXPECT_TRUE(MathUtils::FindClosestAxis(*object->GetTransform(), right + up, direction).Equals(right));
    EXPECT_EQ(direction, VectorDirection::Right);
    MathUtils::FindClosestAxis(*object->GetTransform(), -object->GetTransform()->Forward(), direction);
    EXPECT_EQ(direction, VectorDirection::Back);
    const auto [first, second] = MathUtils::GetRelatedAxes(*object->GetTransform(), VectorDirection::Left);
    ExpectNear(first, -up);
    ExpectNear(second, -object->GetTransform()->Forward());
}

TEST(MathUtils, GivesColumnsAndRejectsNegativeIndices) {
    const Matrix4x4 m = Matrix4x4::Translate({1, 2, 3});
    EXPECT_TRUE(MathUtils::GetColumn(m, 3).Equals({1, 2, 3}));
    // The translation sits in column 3. An index past the last column yields zero, while a
    // negative one throws, so callers can't rely on an exception for both ends.
    EXPECT_TRUE(MathUtils::GetColumn(m, 4).Equals(Vector3::Zero));
    EXPECT_THROW(MathUtils::GetColumn(m, -1), ArgumentOutOfRangeException);
}

TEST(MathUtils, TurnsMatricesBackIntoTheirRotations) {
    // At or near a half turn the quaternion's w is close to zero, so a conversion that divides by
    // w alone would break down. The angles 180, 170 and 179 put that turn about different axes.
    for (const Vector3 euler : {Vector3{0, 0, 0}, Vector3{10, 20, 30}, Vector3{0, 180, 0}, Vector3{170, 5, 0},
                                Vector3{0, 0, 179}, Vector3{90, 0, 0}})
        EXPECT_TRUE(MathUtils::MatrixToQuaternion(Matrix4x4::Rotate(Quaternion::Euler(euler))) ==
                    Quaternion::Euler(euler))
            << euler.ToString();
}

TEST(MathUtils, IntersectsRaysWithPlanesInFrontOnly) {
    const Ray ray({0, 0, 0}, {0, 0, 1});
    ExpectNear(MathUtils::IntersectRayPlane(ray, {0, 0, 5}), {0, 0, 5});
    // A plane behind the origin, or one parallel to the ray as in the next check, gives (0, 0, 1)
    // in place of a hit. As the ray starts at zero, that is both its direction and the point one
    // unit along it.
    ExpectNear(MathUtils::IntersectRayPlane(ray, {0, 0, -5}), {0, 0, 1});
    ExpectNear(MathUtils::IntersectRayPlane(ray, {0, 3, 0}, {0, 1, 0}), {0, 0, 1});
    // This plane holds the points where -z + 4 = 0, hence the hit at z = 4.
    ExpectNear(MathUtils::IntersectRayPlane(ray, Plane({0, 0, -1}, 4.0f)), {0, 0, 4});
}

TEST(MathUtils, FindsTheClosestPointOfARayToASphere) {
    float t = 7;
    Vector3 q;
    // The line meets the sphere only behind the start, at t = -4 and t = -6. That still counts as
    // a hit, with t held at 0 and the point at the ray's origin.
    EXPECT_TRUE(MathUtils::ClosestPointRaySphere(Ray({0, 0, -5}, {0, 0, -1}), Vector3::Zero, 1, t, q));
    EXPECT_EQ(t, 0);
    ExpectNear(q, {0, 0, -5});
    t = 7;
    // The ray passes 3 units from the centre of a sphere of radius 1. A miss leaves t as it was,
    // which the 7 set beforehand makes visible.
    EXPECT_FALSE(MathUtils::ClosestPointRaySphere(Ray({0, 3, -5}, {0, 0, 1}), Vector3::Zero, 1, t, q));
    EXPECT_EQ(t, 7);
    EXPECT_TRUE(MathUtils::ClosestPointRaySphere(Ray({0, 0, -5}, {0, 0, 1}), Vector3::Zero, 1, t, q));
    EXPECT_FLOAT_EQ(t, 4);
}

TEST(MathUtils, FindsTheClosestPointsOfTwoSegments) {
    struct Case {
        Vector3 p1, p2, p3, p4, pa, pb;
    };
    // In the overlapping parallel case all points from x = 0.5 to 1 are equally near, and the
    // start of that stretch is the expected choice. The end point case needs both parameters
    // clamped, since the lines themselves would cross at (2, 0, 0).
    const std::vector<Case> cases{
        {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}},        // crossing
        {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {2, 3, 0}, {1, 0, 0}, {2, 1, 0}},          // end points
        {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {2, 1, 0}, {0.5f, 0, 0}, {0.5f, 1, 0}}, // parallel, overlapping
        {{0, 0, 0}, {1, 0, 0}, {3, 1, 0}, {4, 1, 0}, {1, 0, 0}, {3, 1, 0}},          // parallel, apart
    };
    for (const auto& [p1, p2, p3, p4, pa, pb] : cases) {
        Vector3 a, b;
        float mua, mub;
        MathUtils::ClosestLineSegmentLineSegment(p1, p2, p3, p4, a, b, mua, mub);
        ExpectNear(a, pa);
        ExpectNear(b, pb);
        EXPECT_GE(mua, 0);
        EXPECT_LE(mua, 1);
    }
}

TEST(MathUtils, RoundsHalvesToEvenAndMeasuresTriangles) {
    EXPECT_TRUE(MathUtils::Round({2.5f, -0.5f, 3.5f}).Equals({2, 0, 4}));
    EXPECT_FLOAT_EQ(MathUtils::TriangleArea({0, 0, 0}, {2, 0, 0}, {0, 2, 0}), 2);
    // Points on one line span no area, and the normal must come out as zero, not as NaN from
    // dividing by a zero length.
    EXPECT_TRUE(MathUtils::TriangleNormal({0, 0, 0}, {1, 0, 0}, {2, 0, 0}).Equals(Vector3::Zero));
    EXPECT_TRUE(MathUtils::Approximately(1, 1.0000001f));
    // The tolerance shrinks with the operands: a gap of about 1.2e-7 passes at 1, yet a far
    // smaller one of 1e-30 fails against 0.
    EXPECT_FALSE(MathUtils::Approximately(0, 1e-30f));
}

TEST(MathUtils, AcceptsSpheresInsideAHalfSpaceConeUpToOneRadiusBehindItsApex) {
    // The angle is measured from the axis to the side, so PI / 2 opens the cone to the half space
    // above y = 0. A sphere of radius 0.5 at y = -0.4 still reaches up to 0.1, but at y = -0.6 it
    // ends at -0.1.
    const Cone cone(Vector3::Zero, Vector3::Up, Math::PI / 2);
    EXPECT_TRUE(MathUtils::SphereIntersectCone(0.5f, {3, 2, 0}, cone));
    EXPECT_TRUE(MathUtils::SphereIntersectCone(0.5f, {3, -0.4f, 0}, cone));
    EXPECT_FALSE(MathUtils::SphereIntersectCone(0.5f, {3, -0.6f, 0}, cone));
    const Cone narrow({0, 0, 0}, {0, 0, 1}, 10 * Math::DEG_TO_RAD);
    EXPECT_TRUE(MathUtils::SphereIntersectCone(0.1f, {0, 0, 5}, narrow));
    EXPECT_FALSE(MathUtils::SphereIntersectCone(0.1f, {5, 0, 5}, narrow));
}

TEST(MathUtils, AlignsTheNearerAxisOntoTheDestinationFrame) {
    const Matrix4x4 destination = Matrix4x4::Rotate(Quaternion::Euler(0, 90, 0));
    const Vector3 slightlyOff = Quaternion::Euler(0, 80, 0) * Vector3::Forward;
    const Vector3 furtherOff = Quaternion::Euler(20, 0, 0) * Vector3::Up;
    // The first vector is 10 degrees off the destination's forward and the second 20 degrees off
    // its up. The turn fits the nearer one exactly, and swapping the arguments below must not
    // change which one that is.
    const Quaternion turn = MathUtils::AlignClosestAxis(destination, slightlyOff, furtherOff);
    ExpectNear(turn * slightlyOff, destination.MultiplyVector(Vector3::Forward));
    ExpectNear(MathUtils::AlignClosestAxis(destination, furtherOff, slightlyOff) * slightlyOff,
               destination.MultiplyVector(Vector3::Forward));
    ExpectNear(MathUtils::AlignAxis(Matrix4x4::Identity, {0.1f, 1, 0}) * Vector3(0.1f, 1, 0).Normalized(), {0, 1, 0});
}

} // namespace
