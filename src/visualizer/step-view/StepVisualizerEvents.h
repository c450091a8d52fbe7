#pragma once

#include <memory>

#include "engine/math/Vector.h"
#include "framework/agents/EventArgument.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

/// The step's new bricks have flown in, and nobody cut that short.
struct BrickAnimationCompleteEventArgument : EventArgument {};

struct BrickTappedEventArgument : EventArgument {
    BrickTappedEventArgument(Handle<SceneBrick> brick, Vector2 screenSpacePosition)
        : Brick(std::move(brick)), ScreenSpacePosition(screenSpacePosition) {}
    Handle<SceneBrick> Brick;
    Vector2 ScreenSpacePosition;
};

/// A double tap has begun a camera reset.
struct DoubleTapEventArgument : EventArgument {};

/// Asks the screen to clear its controls away for a gesture, and to bring them back.
struct ShowHideControlEventArgument : EventArgument {
    explicit ShowHideControlEventArgument(bool show) : Show(show) {}
    bool Show;
};

struct RecalculateCameraDataEventArgument : EventArgument {
    RecalculateCameraDataEventArgument(int width, int height) : ViewportWidth(width), ViewportHeight(height) {}
    int ViewportWidth;
    int ViewportHeight;
};

/// Asks the screen to set the step view's camera up on this record.
struct SetCameraDataEventArgument : EventArgument {
    explicit SetCameraDataEventArgument(std::shared_ptr<StepCameraData> data) : Data(std::move(data)) {}
    std::shared_ptr<StepCameraData> Data;
};

struct SetRenderingPipelineDataEventArgument : EventArgument {
    explicit SetRenderingPipelineDataEventArgument(bool bypass) : BypassRenderingPipeline(bypass) {}
    bool BypassRenderingPipeline;
};

struct CameraPositionChangedByInputEventArgument : EventArgument {};

/// A move has ended on its pose, or a reset has begun.
struct CameraMovedToConfiguredPositionEventArgument : EventArgument {};

/// A reset has ended.
struct CameraReachedTheConfiguredPositionEventArgument : EventArgument {};

} // namespace QudaPlatform
