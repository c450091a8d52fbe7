#pragma once

#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

/// Whether the camera turns between two views; both are null when nothing was compared.
struct IsRotatedResult {
    bool IsRotated = false;
    Handle<ViewInfo> FromView{};
    Handle<ViewInfo> ToView{};
};

namespace TransitionUtility {
/// Whether `toView` is turned by more than a right angle from the model as the builder last saw it.
IsRotatedResult IsRotated(const BiStep* from, const BiStep* to, ViewInfo* toView, const TimelineSteps& steps);
} // namespace TransitionUtility

} // namespace QudaPlatform
