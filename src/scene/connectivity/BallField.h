#pragma once

#include "scene/connectivity/BrickUtility.h"
#include "scene/connectivity/SinglePointField.h"

namespace QudaPlatform {

class BallField;

/// The point of a ball joint, which joins whatever the directions.
class BallFeature final : public SinglePointFeature<BallFeature, BallField, ConnectionInteraction::Fixed> {
public:
    using SinglePointFeature::SinglePointFeature;

    bool AgreesWith(const Transform&, const Transform&) const { return true; }
};

class BallField final : public SinglePointField<BallField, BallFeature> {
public:
    static constexpr float QUERY_HALF_SIZE = BrickUtility::LU_1;

    /// The move that seats `src` on `dst`, without turning.
    static void GetConnectedTransformation(const BallFeature* src, const BallFeature* dst, Vector3& offset);
};

} // namespace QudaPlatform
