/*
 * Builds, combines and takes apart 4x4 transforms held as four columns. The pose builders all end
 * in TRS and Perspective ends in Frustum, so each convention is set in one place. Projections,
 * determinant and inverse are handed to glm; products and point transforms are column sums worked
 * out here.
 */
#include "engine/math/Matrix4x4.h"

#include <algorithm>
#include <bit>
#include <glm/gtc/matrix_transform.hpp>
#include <ostream>

namespace Engine {
namespace {

// The bit cast relies on glm::mat4 also being sixteen floats column by column; a different size
// would not compile.
glm::mat4 ToGlm(const Matrix4x4& matrix) { return std::bit_cast<glm::mat4>(matrix); }

Matrix4x4 FromGlm(const glm::mat4& matrix) { return std::bit_cast<Matrix4x4>(matrix); }

} // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 translation, Quaternion rotation, Vector3 scale) {
    // Each column is where an axis lands. With a scale of (2, 1, 1) and 90 degrees about +y, Right
    // turns to (0, 0, -1), so the first column starts (0, 0, -2).
    return {Vector4(rotation * Vector3::Right * scale.x), Vector4(rotation * Vector3::Up * scale.y),
            Vector4(rotation * Vector3::Forward * scale.z), Vector4(translation, 1)};
}

Matrix4x4 Matrix4x4::Translate(Vector3 translation) { return TRS(translation, Quaternion::Identity, Vector3::One); }

Matrix4x4 Matrix4x4::Rotate(Quaternion rotation) { return TRS(Vector3::Zero, rotation, Vector3::One); }

Matrix4x4 Matrix4x4::Scale(Vector3 scale) { return TRS(Vector3::Zero, Quaternion::Identity, scale); }

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One);
}

Matrix4x4 Matrix4x4::Perspective(float verticalDegrees, float aspect, float nearPlane, float farPlane) {
    // Half the height of the near plane: 90 degrees with a near plane at 0.1 gives 0.1.
    const float top = nearPlane * std::tan(verticalDegrees * Math::DEG_TO_RAD / 2);
    return Frustum(-top * aspect, top * aspect, -top, top, nearPlane, farPlane);
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    return FromGlm(glm::orthoRH_NO(left, right, bottom, top, nearPlane, farPlane));
}

Matrix4x4 Matrix4x4::Frustum(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
    return FromGlm(glm::frustumRH_NO(left, right, bottom, top, nearPlane, farPlane));
}

Vector4 Matrix4x4::GetRow(int row) const {
    return {Columns[0][row], Columns[1][row], Columns[2][row], Columns[3][row]};
}

void Matrix4x4::SetRow(int row, Vector4 values) {
    for (int column = 0; column < 4; ++column) Columns[column][row] = values[column];
}

Vector4 operator*(const Matrix4x4& matrix, Vector4 vector) {
    const auto& columns = matrix.Columns;
    return columns[0] * vector.x + columns[1] * vector.y + columns[2] * vector.z + columns[3] * vector.w;
}

// Each column of `b` is sent through `a`, so on a vector `b` acts first.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    return {a * b.Columns[0], a * b.Columns[1], a * b.Columns[2], a * b.Columns[3]};
}

bool Matrix4x4::Equals(const Matrix4x4& other) const {
    return std::ranges::equal(Columns, other.Columns, &Vector4::Equals);
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 point) const {
    // Under Perspective w comes out as -z, so a point at z = -4 has its x and y divided by 4.
    const Vector4 projected = *this * Vector4(point, 1);
    return projected.XYZ() / projected.w;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 point) const { return MultiplyVector(point) + Position(); }

Vector3 Matrix4x4::MultiplyVector(Vector3 vector) const {
    return Columns[0].XYZ() * vector.x + Columns[1].XYZ() * vector.y + Columns[2].XYZ() * vector.z;
}

// `isnormal` turns away zero, subnormal, infinite and NaN determinants. A uniform scale of 1e-13
// has a determinant near 1e-39, which is subnormal, and so gives Zero.
Matrix4x4 Matrix4x4::Inverse() const {
    return std::isnormal(Determinant()) ? FromGlm(glm::inverse(ToGlm(*this))) : Zero;
}

Matrix4x4 Matrix4x4::Transposed() const { return {GetRow(0), GetRow(1), GetRow(2), GetRow(3)}; }

float Matrix4x4::Determinant() const { return glm::determinant(ToGlm(*this)); }

Quaternion Matrix4x4::Rotation() const { return Quaternion::LookRotation(Columns[2].XYZ(), Columns[1].XYZ()); }

// A mirroring on any axis is reported on x, which fits Rotation, as that reads just the y and z
// columns: a scale of (1, 1, -1) reads as (-1, 1, 1) with a half turn about y.
Vector3 Matrix4x4::LossyScale() const {
    return {Columns[0].XYZ().Magnitude() * Math::Sign(Determinant()), Columns[1].XYZ().Magnitude(),
            Columns[2].XYZ().Magnitude()};
}

std::ostream& operator<<(std::ostream& stream, const Matrix4x4& matrix) {
    return stream << matrix.GetRow(0) << matrix.GetRow(1) << matrix.GetRow(2) << matrix.GetRow(3);
}

} // namespace Engine
