#pragma once

#include <array>

#include "instructions/model/Transformation.h"

namespace Tavo::MekLib {

/// A 4x4 matrix for row vectors, unlike the scene's: the last row is the translation and `a * b` applies `a` first.
struct RowMatrix {
    /// Indexed by row, then column; all zero until set.
    std::array<std::array<float, 4>, 4> M{};

    static RowMatrix Identity();
    static RowMatrix From(const Transformation& transformation);
    /// Right-handed rotations by radians: about z first, then x, then y.
    static RowMatrix FromAngles(const Vector3& radians);

    Vector3 Translation() const;
    void SetTranslation(const Vector3& translation);
    /// Applies the upper 3x3 block only.
    Vector3 Rotate(const Vector3& point) const;
    RowMatrix Inverse() const;

    RowMatrix operator*(const RowMatrix& next) const;
    bool operator==(const RowMatrix&) const = default;
};

} // namespace Tavo::MekLib
