#pragma once

#include "scene/connectivity/SinglePointField.h"

namespace QudaPlatform {

class FixedField;

/// The point of a clip that locks two parts together.
class FixedFeature final : public SinglePointFeature<FixedFeature, FixedField, ConnectionInteraction::Fixed> {
public:
    /// `Mono`: only the up directions must agree; `Dual`: the right directions too.
    enum class AxisType { Mono, Dual };

    AxisType Axes = AxisType::Mono;

    using SinglePointFeature::SinglePointFeature;

    bool AgreesWith(const Transform& own, const Transform& other) const;
};

class FixedField final : public SinglePointField<FixedField, FixedFeature> {
public:
    static constexpr float QUERY_HALF_SIZE = 0.04f;

    /// Lays the source's up on the destination's; with `Dual` it also squares the forward direction to it.
    static bool AlignRotation(const Matrix4x4& source, const Matrix4x4& destination, FixedFeature::AxisType axisType,
                              Quaternion& resultRotation);
    /// The move about `pivot` that seats `src` on `dst`.
    static void GetConnectedTransformation(const FixedFeature* src, const FixedFeature* dst, Vector3 pivot,
                                           Vector3& offset, float& angle, Vector3& axis);
};

} // namespace QudaPlatform
