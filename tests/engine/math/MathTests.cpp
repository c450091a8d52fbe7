/*
 * Compares the math types with values worked out by hand and so fixes their conventions: a
 * left-handed frame, angles in degrees, rounding of halves to even, and the tolerances of
 * equality. Rotated and transformed vectors go through ExpectNear, since trigonometry leaves small
 * errors; direct equality is used where the result is exact or the comparison has a tolerance of
 * its own. The tests share no state.
 */
#include <gtest/gtest.h>
#include <set>

#include "engine/math/Bounds.h"
#include "engine/math/Curve.h"
#include "engine/math/Random.h"
#include "engine/math/Rect.h"

using namespace Engine;

namespace {

// A NaN in either vector fails too, because no comparison with NaN is true. Both vectors are
// printed since a failure is reported at this line, not at the caller's.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_LT(Vector3::Distance(actual, expected), tolerance) << actual << " is not " << expected;
}

TEST(Math, RoundsHalvesToEvenAndSaturates) {
    // 1e20 does not fit an int and NaN has no integer value; a bare cast of either would be
    // undefined behaviour.
    const std::pair<float, int> cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-1.5f, -2}, {1e20f, INT_MAX}, {NAN, 0}};
    for (const auto& [value, rounded] : cases) EXPECT_EQ(Math::RoundToInt(value), rounded) << value;
}

TEST(Math, TolerancesAreAsDocumented) {
    // The tolerance grows with the operands: 0.0005 is negligible beside 1000, yet 1e-20 still
    // differs from 0.
    EXPECT_TRUE(Math::Approximately(1000, 1000.0005f));
    EXPECT_FALSE(Math::Approximately(0, 1e-20f));
    EXPECT_TRUE(Math::Approximately(0, 0));
    // Vectors have two absolute thresholds, both between about 1e-5 and 2e-5: one below which
    // normalizing gives zero, and one below which == treats vectors as equal.
    EXPECT_TRUE(Vector3(1e-5f, 0, 0).Normalized().Equals(Vector3::Zero));
    EXPECT_EQ(Vector3(2e-5f, 0, 0).Normalized(), Vector3::Right);
    EXPECT_EQ(Vector3(9e-6f, 0, 0), Vector3::Zero);
    EXPECT_NE(Vector3(2e-5f, 0, 0), Vector3::Zero);
}

TEST(Math, SmoothDampArrivesWithoutOvershooting) {
    float value = 0;
    // At this speed the first frame alone would cover 50/60, about 0.83 of the way, so undamped
    // motion would pass the target on the second. The 120 frames last two seconds, ten times the
    // smoothing time.
    float velocity = 50;
    for (int frame = 0; frame < 120; ++frame) {
        value = Math::SmoothDamp(value, 1, velocity, 0.2f, 1 / 60.0f);
        ASSERT_LE(value, 1);
    }
    EXPECT_NEAR(value, 1, 1e-3);
}

TEST(Quaternion, EulerAnglesApplyZThenXThenYInALeftHandedFrame) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::Forward, Vector3::Right);
    ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::Forward, Vector3::Down);
    // Traced in order: z takes Right to Up, x takes Up to Forward, and y takes Forward to Right.
    // Applying x, then y, then z would end at Back.
    ExpectNear(Quaternion::Euler(90, 90, 90) * Vector3::Right, Vector3::Right);
}

TEST(Quaternion, EulerAnglesReadBackFrom0To360) {
    // Pitched by 90 degrees, the y and z turns share one axis and just their difference counts: 40
    // - 10 is read back as 30 in y, with z at 0.
    const std::pair<Vector3, Vector3> cases[] = {{{10, 20, 30}, {10, 20, 30}},
                                                 {{-10, -20, -30}, {350, 340, 330}},
                                                 {{90, 40, 10}, {90, 30, 0}},
                                                 {{0, 360, 0}, {0, 0, 0}}};
    for (const auto& [given, read] : cases) ExpectNear(Quaternion::Euler(given).EulerAngles(), read, 0.02f);
}

TEST(Quaternion, AimsAlongAnyDirection) {
    // Back is opposite to Forward, so no single axis leads from one to the other, and Up leaves a
    // look rotation without a sideways direction if up is also its reference.
    for (const Vector3 aim : {Vector3::Back, Vector3::Up, Vector3::Forward, Vector3(1, 2, -3).Normalized()}) {
        ExpectNear(Quaternion::LookRotation(aim) * Vector3::Forward, aim);
        ExpectNear(Quaternion::FromToRotation(Vector3::Forward, aim) * Vector3::Forward, aim);
    }
    // The short way from 350 to 30 passes through 0 and has its middle at 10; averaging the angles
    // would give 190.
    const Quaternion halfway = Quaternion::Slerp(Quaternion::Euler(0, 350, 0), Quaternion::Euler(0, 30, 0), 0.5f);
    ExpectNear(halfway.EulerAngles(), {0, 10, 0});
}

TEST(Quaternion, SwitchingHandednessKeepsWhereATurnedPointLands) {
    const Quaternion turns[] = {Quaternion::Euler(0, 90, 0), Quaternion::Euler(30, -45, 110),
                                Quaternion::AngleAxis(73, {1, 2, -3})};
    const Vector3 point{0.5f, -2, 3};
    for (const Quaternion turn : turns) {
        const Vector3 there = SwitchHandedness(turn * point);
        // Turning and then mirroring must land where mirroring both the turn and the point does.
        EXPECT_LT(Vector3::Distance(SwitchHandedness(turn) * SwitchHandedness(point), there), 1e-5f) << turn;
        EXPECT_TRUE(SwitchHandedness(SwitchHandedness(turn)).Equals(turn));
    }
    // A quarter turn about y in one frame is a quarter turn the other way in the mirrored one.
    EXPECT_EQ(SwitchHandedness(Quaternion::Euler(0, 90, 0)), Quaternion::Euler(0, -90, 0));
}

TEST(Matrix4x4, ComposesInvertsAndDecomposes) {
    const Quaternion rotation = Quaternion::Euler(0, 90, 0);
    const Matrix4x4 matrix = Matrix4x4::TRS({1, 2, 3}, rotation, {-2, 3, 4});
    // Forward is scaled to (0, 0, 4), turned to (4, 0, 0), then moved to (5, 2, 3). Another order
    // of the three steps would land elsewhere.
    ExpectNear(matrix.MultiplyPoint(Vector3::Forward), {5, 2, 3});
    ExpectNear(matrix.Inverse().MultiplyPoint({5, 2, 3}), Vector3::Forward);
    ExpectNear(matrix.LossyScale(), {-2, 3, 4});
    EXPECT_EQ(Quaternion::Angle(matrix.Rotation(), rotation), 0);
    // A scale of zero has no inverse; the result is the zero matrix rather than infinities.
    EXPECT_EQ(Matrix4x4::Scale(Vector3::Zero).Inverse(), Matrix4x4::Zero);
}

TEST(Geometry, RaysAndFrustaMeetBoxesAndPlanes) {
    // The box spans z from -11 to -9 and x from -1 to 1, so the ray from the origin meets it at 9
    // and the one at x = 2 passes beside it.
    const Bounds box({0, 0, -10}, {2, 2, 2});
    EXPECT_EQ(box.IntersectRay({Vector3::Zero, Vector3::Back}), 9);
    EXPECT_FALSE(box.IntersectRay({Vector3::Zero, Vector3::Forward}));
    EXPECT_FALSE(box.IntersectRay({{2, 0, 0}, Vector3::Back}));
    EXPECT_EQ(Plane(Vector3::Up, Vector3::Zero).Raycast({{0, 3, 0}, Vector3::Down}), 3);
    EXPECT_EQ(Ray({0.2f, 0.2f, 2}, Vector3::Back).IntersectTriangle({}, Vector3::Right, Vector3::Up), 2);

    const auto planes = FrustumPlanes(Matrix4x4::Perspective(90, 1, 1, 100));
    EXPECT_TRUE(box.TouchesVolume(planes));
    // With a 90 degree view the volume is 11 wide to each side at the box's far face, and the
    // moved box starts at x = 12.
    EXPECT_FALSE(box.Transformed(Matrix4x4::Translate({13, 0, 0})).TouchesVolume(planes));
    EXPECT_TRUE(Rect::Intersection({0, 0, 1, 1}, {2, 2, 1, 1}).IsEmpty());
}

TEST(Color, ReadsHtmlFormsAndRoundTripsThroughHsv) {
    const std::pair<const char*, const char*> cases[] = {{"#f80", "FF8800FF"},
                                                         {"#f808", "FF880088"},
                                                         {"#12aB56", "12AB56FF"},
                                                         {"#12345678", "12345678"},
                                                         {"Teal", "008080FF"}};
    for (const auto& [text, digits] : cases) {
        const Color color = Color::ParseHtml(text).value();
        EXPECT_EQ(color.ToHtmlRgba(), digits);
        EXPECT_EQ(Color::FromHsv(color.ToHsv(), color.a).ToHtmlRgba(), digits);
        EXPECT_EQ(color.Linear().Gamma().ToHtmlRgba(), digits);
    }
    // "#-1-1-1" has the right length, and a number parser that takes signs would read each pair as
    // -1.
    for (const char* text : {"", "#", "#12345", "#12345g", "123456", "#-1-1-1"})
        EXPECT_FALSE(Color::ParseHtml(text)) << text;
}

/// The contrast is of linear light: sRGB grey 0.5 is far darker than half-way between black and white.
TEST(Color, ContrastRatioFollowsTheReadabilityGuidelines) {
    const struct {
        Color x, y;
        float ratio;
    } cases[] = {
        {Color::Black, Color::White, 21},
        {Color::White, Color::FromHex(0x767676), 4.54f}, // the palest grey that text on white may have
        {Color::FromHex(0x777777), Color::White, 4.48f},
        {Color::Gray, Color::Black, 5.28f},
        {Color::Red, Color::Red, 1},
    };
    for (const auto& [x, y, ratio] : cases) {
        EXPECT_NEAR(Color::ContrastRatio(x, y), ratio, 0.005f) << x << " on " << y;
        EXPECT_EQ(Color::ContrastRatio(y, x), Color::ContrastRatio(x, y));
    }
    // This explains the 5.28 above: (0.214 + 0.05) / (0 + 0.05).
    EXPECT_NEAR(Color::Gray.RelativeLuminance(), 0.214f, 0.001f);
    EXPECT_NEAR(Color::Green.RelativeLuminance(), 0.7152f, 1e-6f);
}

TEST(Curve, FollowsItsSlopesAndWraps) {
    Curve line = Curve::Linear(1, 10, 3, 20);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 12.5f);
    EXPECT_EQ(line.Evaluate(9), 20);
    line.Wrap = CurveWrap::PingPong;
    // 3.5 lies 0.5 past the end and is folded back to 2.5, which gives 10 + 1.5 * 5.
    EXPECT_FLOAT_EQ(line.Evaluate(3.5f), 17.5f);
    // Flat ends make this 3t² - 2t³, so 0.1875 - 0.03125 at a quarter.
    EXPECT_FLOAT_EQ(Curve::EaseInOut(0, 0, 1, 1).Evaluate(0.25f), 0.15625f);
    EXPECT_EQ(Gradient::Between(Color::Black, Color::White).Evaluate(0.5f), Color::Gray);
}

TEST(Random, RepeatsForASeedAndLeavesOutTheTopInteger) {
    RandomGenerator first(7);
    RandomGenerator second(7);
    std::set<int> seen;
    for (int draw = 0; draw < 200; ++draw) {
        const int value = first.Range(-1, 2);
        ASSERT_EQ(value, second.Range(-1, 2));
        seen.insert(value);
    }
    // The upper bound 2 is never drawn. The fixed seed makes the 200 draws the same on every run.
    EXPECT_EQ(seen, (std::set{-1, 0, 1}));
}

} // namespace
