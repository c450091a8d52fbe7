#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "engine/core/Describe.h"
#include "instructions/model/Identifier.h"
#include "instructions/model/Transformation.h"

namespace Tavo::MekLib {

/// The camera through which a view is seen.
struct CameraInfo {
    std::string PersistentId;
    OptionalText Name;
    /// In degrees.
    float HorizontalFieldOfView = 0;
    float Distance = 0;
    MekLib::Transformation Transformation;
    bool Orthographic = false;
    float OrthographicSize = 0;
    std::optional<float> ScaleFactor;

    /// Degrees in and out; 0 unless the angle lies strictly between 0 and 180.
    static float GetVerticalFieldOfView(float horizontalFieldOfView, float aspectRatio);
};

/// A named pair of integers that a sub-build carries for camera fitting.
struct CameraFittingRange {
    OptionalText Name;
    std::pair<int, int> Range;

    /// Throws an `ArgumentException` unless there are exactly two integers, in order.
    CameraFittingRange(OptionalText name, std::span<const int> range);

    bool operator==(const CameraFittingRange&) const = default;
};

/// Which of a view's boxes the camera should frame.
enum class PreferredFitting { inBrick, visible, subBuild };
DESCRIBE_ENUM(PreferredFitting, inBrick, visible, subBuild)

namespace Internal {

/// The camera of a view or sub-build as the file writes it, before inheritance.
struct BICamera {
    enum class Type {
        Inherited,
        Standard,
        StandardReverse,
        TokkelinStandard,
        TokkelinStandardReverse,
        OrthographicFront,
    };

    /// Used as it is when present.
    CameraInfo* CustomCamera = nullptr;
    Type CameraType = Type::Inherited;
    Vector3 FocusPoint{0, 0, 0};
    float CameraDistance = 0;
    std::optional<float> ScaleFactor;

    /// The pose of the built-in camera of this type; all zero for `Inherited`.
    Transformation ToTransform() const;
};

DESCRIBE_ENUM(BICamera::Type, Inherited, Standard, StandardReverse, TokkelinStandard, TokkelinStandardReverse,
              OrthographicFront)

} // namespace Internal

using Internal::BICamera;

} // namespace Tavo::MekLib

template <>
struct std::hash<Tavo::MekLib::CameraFittingRange> {
    std::size_t operator()(const Tavo::MekLib::CameraFittingRange& range) const noexcept;
};
