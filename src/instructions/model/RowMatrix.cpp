/*
 * Implements row-vector matrices on top of the engine's column-vector Matrix4x4. Each operation
 * reinterprets the sixteen floats, lets the engine compute, and reinterprets the result. No
 * element is transposed; only the order of factors in a product changes.
 */
#include "instructions/model/RowMatrix.h"

#include <bit>
#include <cmath>

#include "engine/math/Matrix4x4.h"

namespace Tavo::MekLib {
namespace {

using Engine::Matrix4x4;

// Rows for row vectors and the scene's columns for column vectors are the same sixteen numbers.
Matrix4x4 ToColumns(const RowMatrix& matrix) { return std::bit_cast<Matrix4x4>(matrix); }
RowMatrix FromColumns(const Matrix4x4& matrix) { return std::bit_cast<RowMatrix>(matrix); }

RowMatrix RotationAbout(int axis, float radians) {
    // The other two axes in cyclic order: axis 2 gives from 0 and to 1, so a quarter turn about z
    // takes (1, 0, 0) to (0, 1, 0).
    const int from = (axis + 1) % 3;
    const int to = (axis + 2) % 3;
    RowMatrix matrix = RowMatrix::Identity();
    matrix.M[from][from] = matrix.M[to][to] = std::cos(radians);
    matrix.M[from][to] = std::sin(radians);
    matrix.M[to][from] = -std::sin(radians);
    return matrix;
}

} // namespace

RowMatrix RowMatrix::Identity() { return FromColumns(Matrix4x4::Identity); }

RowMatrix RowMatrix::From(const Transformation& transformation) {
    return FromColumns(Matrix4x4::TRS(transformation.Position.Value, transformation.Rotation.Value, Vector3::One));
}

RowMatrix RowMatrix::FromAngles(const Vector3& radians) {
    return RotationAbout(2, radians.z) * RotationAbout(0, radians.x) * RotationAbout(1, radians.y);
}

Vector3 RowMatrix::Translation() const { return {M[3][0], M[3][1], M[3][2]}; }

void RowMatrix::SetTranslation(const Vector3& translation) {
    // M[3][3] is written back because the whole row is replaced.
    M[3] = {translation.x, translation.y, translation.z, M[3][3]};
}

Vector3 RowMatrix::Rotate(const Vector3& point) const { return ToColumns(*this).MultiplyVector(point); }

RowMatrix RowMatrix::Inverse() const { return FromColumns(ToColumns(*this).Inverse()); }

// The operands are swapped because with column vectors the right factor applies first, and here
// this matrix must.
RowMatrix RowMatrix::operator*(const RowMatrix& next) const { return FromColumns(ToColumns(next) * ToColumns(*this)); }

} // namespace Tavo::MekLib
