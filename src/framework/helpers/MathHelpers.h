#pragma once

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"

namespace QudaPlatform {

using namespace Engine;

inline bool IsNaN(Vector3 vector) { return std::isnan(vector.x) || std::isnan(vector.y) || std::isnan(vector.z); }
constexpr Vector2 Flip(Vector2 vector) { return {vector.y, vector.x}; }
/// Each component differs by less than the tolerance.
bool EqualsWithTolerance(Vector2 v1, Vector2 v2, float tolerance);
/// Compares hue, saturation and value, each from 0 to 1; the hues of two near-greys do not count.
bool ApproximatelyEqual(Color a, Color b, float tolerance);

namespace FloatExtensions {
constexpr bool Equals(float a, float b, float epsilon) { return Math::Abs(a - b) <= epsilon; }
} // namespace FloatExtensions

namespace RectExtensions {
/// Clamps the size, not the position.
constexpr Rect Clamp01(Rect rect) { return {rect.x, rect.y, Math::Clamp01(rect.width), Math::Clamp01(rect.height)}; }
} // namespace RectExtensions

namespace Vector3Extensions {
/// Halves go to the even neighbour.
Vector3 Round(Vector3 vector3, int decimalPlaces);
} // namespace Vector3Extensions

/// Takes nearly equal rotations for the same. No hash can honour that, so group by comparing in order.
struct ToleranceQuaternionEqualityComparer {
    float Tolerance;

    constexpr bool operator()(Quaternion a, Quaternion b) const {
        return Math::Abs(Quaternion::Dot(a, b)) >= 1 - Tolerance;
    }
};

namespace Utils {

/// The transpose of `Matrix4x4::Rotate`; the quaternion is not normalised.
Matrix4x4 RotationQuarternion(Quaternion rotation);
/// Element by element, with `time` clamped.
Matrix4x4 MatrixLerp(const Matrix4x4& from, const Matrix4x4& to, float time);
/// Not clamped.
constexpr float Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}
/// Both the directions and the components are close.
bool ApproxVectors(Vector3 a, Vector3 b, float dotThreshhold, float displacementThreshold);
/// `b` is no further from `a` than that share of `a`'s length.
bool ApproxVectorsMagnitudePercent(Vector3 a, Vector3 b, float dif);
constexpr float GreyScale(float r, float g, float b) { return 0.21f * r + 0.72f * g + 0.07f * b; }
/// Raises the channels to the power at which their grey value is `absorbance`.
Color AdjustForAbsorbance(Color color, float absorbance);
/// A time that lies between `range.x` and `range.y` seconds ahead.
float RandomTimeFromVector2(Vector2 range);

} // namespace Utils
} // namespace QudaPlatform
