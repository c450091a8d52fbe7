#pragma once

#include "engine/math/Quaternion.h"

namespace Engine {

/// A transformation of column vectors, the identity by default, laid out column by column as OpenGL takes it.
struct Matrix4x4 {
    Vector4 Columns[4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static const Matrix4x4 Identity, Zero;

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(Vector4 column0, Vector4 column1, Vector4 column2, Vector4 column3)
        : Columns{column0, column1, column2, column3} {}

    /// Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 translation);
    static Matrix4x4 Rotate(Quaternion rotation);
    static Matrix4x4 Scale(Vector3 scale);
    /// The pose of something at `from` whose +z points at `to`; not a view matrix.
    static Matrix4x4 LookAt(Vector3 from, Vector3 to, Vector3 up);
    /// The projections are OpenGL's: view space looks along -z, and depth runs from -1 to 1.
    static Matrix4x4 Perspective(float verticalDegrees, float aspect, float nearPlane, float farPlane);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
    static Matrix4x4 Frustum(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    constexpr float& operator()(int row, int column) { return Columns[column][row]; }
    constexpr float operator()(int row, int column) const { return Columns[column][row]; }
    constexpr Vector4 GetColumn(int column) const { return Columns[column]; }
    constexpr void SetColumn(int column, Vector4 values) { Columns[column] = values; }
    Vector4 GetRow(int row) const;
    void SetRow(int row, Vector4 values);
    const float* Data() const { return &Columns[0].x; }

    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend Vector4 operator*(const Matrix4x4& matrix, Vector4 vector);
    Matrix4x4& operator*=(const Matrix4x4& other) { return *this = *this * other; }
    /// Tolerant, column by column; `Equals` is the exact comparison.
    friend bool operator==(const Matrix4x4&, const Matrix4x4&) = default;
    bool Equals(const Matrix4x4& other) const;

    /// With the perspective divide.
    Vector3 MultiplyPoint(Vector3 point) const;
    /// For affine matrices: without the perspective divide.
    Vector3 MultiplyPoint3x4(Vector3 point) const;
    Vector3 MultiplyVector(Vector3 vector) const;

    /// Zero when there is none.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const;
    float Determinant() const;
    constexpr Vector3 Position() const { return Columns[3].XYZ(); }
    Quaternion Rotation() const;
    /// The lengths of the axes; a mirroring shows as a negative x.
    Vector3 LossyScale() const;
};

inline constexpr Matrix4x4 Matrix4x4::Identity{};
inline constexpr Matrix4x4 Matrix4x4::Zero{Vector4::Zero, Vector4::Zero, Vector4::Zero, Vector4::Zero};

std::ostream& operator<<(std::ostream& stream, const Matrix4x4& matrix);

} // namespace Engine
