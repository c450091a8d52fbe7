/*
 * Compares vectors and colours within tolerances, rounds and blends values, and fits a colour to a
 * wanted grey level. The functions keep no state of their own. Most of them are single
 * expressions; `AdjustForAbsorbance` is the exception, a numeric search that uses `GreyScale` as
 * its measure.
 */
#include "framework/helpers/MathHelpers.h"

#include "engine/async/Time.h"
#include "engine/math/Random.h"

namespace QudaPlatform {

bool EqualsWithTolerance(Vector2 v1, Vector2 v2, float tolerance) {
    return Math::Abs(v1.x - v2.x) < tolerance && Math::Abs(v1.y - v2.y) < tolerance;
}

bool ApproximatelyEqual(Color a, Color b, float tolerance) {
    constexpr float GREY_SATURATION = 0.1f;
    const Hsv first = a.ToHsv();
    const Hsv second = b.ToHsv();
    const float hueGap = Math::Abs(first.h - second.h);
    const bool bothGrey = first.s < GREY_SATURATION && second.s < GREY_SATURATION;
    // Hue is a circle, so the shorter way round counts: 0.95 and 0.05 are 0.9 apart directly but
    // 0.1 across the end. Near-greys skip this test because their hue hardly shows.
    return (bothGrey || Math::Min(hueGap, 1 - hueGap) <= tolerance) && Math::Abs(first.s - second.s) <= tolerance &&
           Math::Abs(first.v - second.v) <= tolerance;
}

Vector3 Vector3Extensions::Round(Vector3 vector3, int decimalPlaces) {
    // Scales up, rounds to whole numbers and scales back: 1.25 to one place becomes 12.5, then 12,
    // then 1.2. Zero or negative places leave the factor at 1.
    float factor = 1;
    for (int place = 0; place < decimalPlaces; ++place) factor *= 10;
    const Vector3 scaled = vector3 * factor;
    return Vector3(Math::Round(scaled.x), Math::Round(scaled.y), Math::Round(scaled.z)) / factor;
}

namespace Utils {

Matrix4x4 RotationQuarternion(Quaternion rotation) { return Matrix4x4::Rotate(rotation).Transposed(); }

Matrix4x4 MatrixLerp(const Matrix4x4& from, const Matrix4x4& to, float time) {
    Matrix4x4 blend;
    for (int column = 0; column < 4; ++column)
        blend.Columns[column] = Vector4::Lerp(from.Columns[column], to.Columns[column], time);
    return blend;
}

bool ApproxVectors(Vector3 a, Vector3 b, float dotThreshhold, float displacementThreshold) {
    return Vector3::Dot(a.Normalized(), b.Normalized()) >= dotThreshhold &&
           Vector3::Abs(a - b).MaxComponent() <= displacementThreshold;
}

bool ApproxVectorsMagnitudePercent(Vector3 a, Vector3 b, float dif) {
    // Squared lengths spare the square roots and give the same order. With `a` of length 10 and
    // `dif` 0.1, `b` may lie up to 1 away.
    return (a - b).SqrMagnitude() <= (a * dif).SqrMagnitude();
}

Color AdjustForAbsorbance(Color color, float absorbance) {
    constexpr int MAXIMUM_STEPS = 100;
    constexpr float MAXIMUM_POWER = 1000;
    const auto isNear = [](float a, float b) { return FloatExtensions::Equals(a, b, 1e-5f); };
    if (isNear(absorbance, 0)) return Color::Black.WithAlpha(color.a);
    if (isNear(absorbance, 1)) return Color::White.WithAlpha(color.a);
    // A grey needs no search, as its grey value is the channel itself.
    if (isNear(color.r, color.g) && isNear(color.r, color.b)) return {absorbance, absorbance, absorbance, color.a};

    // Channels of exactly 0 or 1 would not answer to any power.
    const Color base = color * 0.98f + Color(0.01f, 0.01f, 0.01f, 0.01f);
    const auto raisedTo = [base](float power) {
        return Color(std::pow(base.r, power), std::pow(base.g, power), std::pow(base.b, power), base.a);
    };
    float power = 1;
    float lower = 0;
    float upper = MAXIMUM_POWER;
    // Bisection works because a base between 0 and 1 gets darker as the power grows. Too dark a
    // result lowers the upper bound, too bright a one raises the lower: from 1 the next power is
    // 0.5 or 500.5. The step limit ends the search when no power comes near enough.
    for (int step = 0; step < MAXIMUM_STEPS; ++step) {
        const Color raised = raisedTo(power);
        const float grey = GreyScale(raised.r, raised.g, raised.b);
        if (isNear(grey, absorbance)) break;
        (grey < absorbance ? upper : lower) = power;
        power = (lower + upper) / 2;
    }
    return raisedTo(power);
}

float RandomTimeFromVector2(Vector2 range) { return static_cast<float>(Time::Now()) + Random::Range(range.x, range.y); }

} // namespace Utils
} // namespace QudaPlatform
