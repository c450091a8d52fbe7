#pragma once

#include <optional>

#include "rendering/cameras/Padding.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

struct CameraFittings;

/// Decides how much of the screen the camera of a view keeps clear.
namespace StepPadding {

/// The margin around the framed bricks, and the further room for a click icon.
inline constexpr Vector4 FittingPadding{55, 55, 55, 55};
inline constexpr Vector4 ClickIconPadding{200, 200, 0, 0};
/// The most of the room left by the screen's padding, across or up, that those margins take together.
inline constexpr float MOST_MARGIN_SHARE = 0.3f;

/// What the step screen covers now, and what a reset goes back to.
inline std::optional<QudaPlatform::Padding> Padding;
inline std::optional<QudaPlatform::Padding> SavedPadding;

void Initialize();

/// With `ignorePadding` only the bottom of the screen's padding counts.
QudaPlatform::Padding CalculatePadding(const BiStep* biStep, const ViewInfo* viewInfo, bool ignorePadding,
                                       bool isCustomCamera);
/// The same for a viewport of that size, in which the margins around the bricks take at most `MOST_MARGIN_SHARE` of
/// the room that the screen's padding leaves.
QudaPlatform::Padding CalculatePadding(const BiStep* biStep, const ViewInfo* viewInfo, bool ignorePadding,
                                       bool isCustomCamera, Vector2Int viewport);
/// The screen's padding without the top outside multi-builds, and without the left in an enlarged one.
QudaPlatform::Padding GetStepAdjustedPadding(bool isMultiBuild, bool isEnlargedMultiBuild);
/// A side below 1 stands for that of the screen.
QudaPlatform::Padding CalculateNormalizedPadding(const BiStep* biStep, const ViewInfo* viewInfo, bool ignorePadding,
                                                 int screenWidth, int screenHeight);
QudaPlatform::Padding NormalizePadding(QudaPlatform::Padding pixelPadding, int screenWidth, int screenHeight);

bool AreValidCameraFittings(const CameraFittings& viewCameraFittings);
/// The first with any box among the view, the step's main view and those of the steps before it; null when none has.
const ViewInfo* GetValidView(const BiStep* biStep, const ViewInfo* viewInfo);

} // namespace StepPadding

} // namespace QudaPlatform
