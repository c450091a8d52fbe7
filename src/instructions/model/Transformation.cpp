/*
 * Converts poses between three forms: a row matrix, a position with a quaternion, and the scene's
 * mirrored frame. It also prints and compares them, and tells whether a box was given at all.
 */
#include "instructions/model/Transformation.h"

#include <cmath>
#include <fmt/format.h>

#include "instructions/model/RowMatrix.h"

namespace Tavo::MekLib {
namespace {

constexpr float ZERO_LENGTH = 0.0001f;

// The trace method, spelt out because the order of its branches decides the sign of the result.
Rotation3D RotationOf(const RowMatrix& matrix) {
    const auto& m = matrix.M;
    // Here root is above 1, so the division is well conditioned. A quarter turn about z has trace
    // 1, so root is 1.414 and both z and w come out as 0.707.
    if (const float trace = m[0][0] + m[1][1] + m[2][2]; trace > 0) {
        const float root = std::sqrt(trace + 1);
        const float k = 0.5f / root;
        return {(m[1][2] - m[2][1]) * k, (m[2][0] - m[0][2]) * k, (m[0][1] - m[1][0]) * k, root * 0.5f};
    }
    // From here on the largest diagonal entry is picked to keep root away from zero. A half turn
    // about x has the diagonal 1, -1, -1, so root is 2 and x is 1.
    if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        const float root = std::sqrt(1 + m[0][0] - m[1][1] - m[2][2]);
        const float k = 0.5f / root;
        return {root * 0.5f, (m[0][1] + m[1][0]) * k, (m[0][2] + m[2][0]) * k, (m[1][2] - m[2][1]) * k};
    }
    if (m[1][1] > m[2][2]) {
        const float root = std::sqrt(1 + m[1][1] - m[0][0] - m[2][2]);
        const float k = 0.5f / root;
        return {(m[1][0] + m[0][1]) * k, root * 0.5f, (m[2][1] + m[1][2]) * k, (m[2][0] - m[0][2]) * k};
    }
    const float root = std::sqrt(1 + m[2][2] - m[0][0] - m[1][1]);
    const float k = 0.5f / root;
    return {(m[2][0] + m[0][2]) * k, (m[2][1] + m[1][2]) * k, root * 0.5f, (m[0][1] - m[1][0]) * k};
}

} // namespace

Vector3 Position3D::VexelValue() const { return {-Value.x, Value.y, Value.z}; }

std::string Position3D::ToString() const { return Value.ToString(); }

bool Position3D::operator==(const Position3D& other) const { return Value.Equals(other.Value); }

// Mirroring in x keeps turns about x and reverses those about y and z. This must match the
// mirroring of positions.
Quaternion Rotation3D::VexelValue() const { return {Value.x, -Value.y, -Value.z, Value.w}; }

std::string Rotation3D::ToString() const { return Value.ToString(); }

bool Rotation3D::operator==(const Rotation3D& other) const { return Value.Equals(other.Value); }

Transformation::Transformation(const RowMatrix& matrix)
    : Position(matrix.Translation()), Rotation(RotationOf(matrix)) {}

std::string Transformation::ToString() const {
    return fmt::format("(Position: {}, Rotation: {})", Position.ToString(), Rotation.ToString());
}

// Both corners must lie at the origin; an empty box elsewhere is not zero.
bool Box::IsZero() const { return Min.Value.Magnitude() < ZERO_LENGTH && Max.Value.Magnitude() < ZERO_LENGTH; }

std::string Box::ToString() const { return Min.ToString() + " : " + Max.ToString(); }

} // namespace Tavo::MekLib
