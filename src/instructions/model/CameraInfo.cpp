/*
 * Computes camera geometry and validates fitting ranges. ToTransform builds a pose from the camera
 * type, focus point and distance without looking at CustomCamera, so callers have to consider that
 * one themselves. The functions share no state, and the hash at the end covers the same fields
 * that equality compares.
 */
#include "instructions/model/CameraInfo.h"

#include <cmath>
#include <numbers>

#include "engine/core/Exception.h"

namespace Tavo::MekLib {

float CameraInfo::GetVerticalFieldOfView(float horizontalFieldOfView, float aspectRatio) {
    if (horizontalFieldOfView <= 0 || horizontalFieldOfView >= 180) return 0;
    // Half the image width at distance 1; dividing it by width over height gives half the height.
    // For example, 90 degrees at aspect 2 gives 1, then 0.5, then about 53.13 degrees.
    const double halfWidth = std::tan(horizontalFieldOfView * std::numbers::pi / 180 * 0.5);
    return static_cast<float>(2 * std::atan(halfWidth / aspectRatio) * 180 / std::numbers::pi);
}

CameraFittingRange::CameraFittingRange(OptionalText name, std::span<const int> range) : Name(std::move(name)) {
    // The size has to be checked before the elements are read. Equal ends pass, so {4, 4} is a
    // valid range.
    if (range.size() != 2) throw Engine::ArgumentException("Must have two integers for the range");
    if (range[0] > range[1]) throw Engine::ArgumentException("Beginning of range must not be after the end");
    Range = {range[0], range[1]};
}

Transformation BICamera::ToTransform() const {
    // The offsets below have length 1, so CameraDistance is the true distance to the focus point.
    // OrthographicFront with focus (1, 2, 3) and distance 10 stands at (1, 2, 13).
    const auto pose = [this](const Vector3& focusToCamera, const Quaternion& rotation) {
        return Transformation(focusToCamera * CameraDistance + FocusPoint, rotation);
    };
    switch (CameraType) {
    case Type::Standard:
        return pose({-0.46878204f, 0.57630396f, 0.66941553f}, {-0.2883015f, -0.2866609f, -0.090909414f, 0.90908927f});
    case Type::StandardReverse:
        return pose({0.46871194f, 0.57630396f, 0.66946465f}, {-0.28830627f, 0.28661332f, 0.09089432f, 0.9091042f});
    case Type::TokkelinStandard:
        return pose({-0.61349887f, 0.28553784f, 12352490.0f / 16777216.0f},
                    {-0.13566206f, -0.33684257f, -0.049112998f, 0.9304412f});
    case Type::TokkelinStandardReverse:
        return pose({0.48203456f, 0.28553784f, 0.82831806f}, {-0.13929792f, 0.25775388f, 0.037581548f, 0.95537776f});
    case Type::OrthographicFront: return pose({0, 0, 1}, {0, 0, 0, 1});
    case Type::Inherited: break;
    }
    return {};
}

} // namespace Tavo::MekLib

std::size_t
std::hash<Tavo::MekLib::CameraFittingRange>::operator()(const Tavo::MekLib::CameraFittingRange& range) const noexcept {
    const std::size_t name = std::hash<Tavo::MekLib::OptionalText>()(range.Name);
    return (name * 31 + std::hash<int>()(range.Range.first)) * 31 + std::hash<int>()(range.Range.second);
}
