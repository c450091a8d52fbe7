#pragma once

#include "scene/connectivity/SinglePointField.h"

namespace QudaPlatform {

class HingeField;

/// The turning range of a hinge, as the file gives it. Nothing reads it yet.
struct HingeLimits {
    float MinimumLimit = 0;
    float MinimumLimitFlipped = 0;
    float MaximumLimit = 0;
    float MaximumLimitFlipped = 0;
    bool EnableLimits = false;
};

/// The point of a joint that turns about one axis.
class HingeFeature final : public SinglePointFeature<HingeFeature, HingeField, ConnectionInteraction::Hinge> {
public:
    HingeLimits Limit;

    using SinglePointFeature::SinglePointFeature;

    bool AgreesWith(const Transform& own, const Transform& other) const;
};

class HingeField final : public SinglePointField<HingeField, HingeFeature> {
public:
    static constexpr float QUERY_HALF_SIZE = 0.04f;

    /// Lays the source's up on the destination's; false beyond about 80 degrees.
    static bool AlignRotation(const Matrix4x4& source, const Matrix4x4& destination, Quaternion& resultRotation);
    static void GetConnectedTransformation(const HingeFeature* src, const HingeFeature* dst, Vector3 pivot,
                                           Vector3& offset, float& angle, Vector3& axis);
};

} // namespace QudaPlatform
