#pragma once

#include "engine/core/Callback.h"
#include "framework/agents/IControl.h"
#include "timeline/data/ViewInfo.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {

/// Moves the hub's camera to camera data over a duration in seconds, and then calls back.
using CameraPositioning = Callback<void(std::shared_ptr<StepCameraData>, float, Action<>)>;

/// The builder leaves the figure with its back button.
struct ExitTokkelinExploreArgument : EventArgument {};

/// The finished model seen through the eyes of a toy figure that walks and flies around it. Disposing it leaves the
/// scene as it was.
class ITokkelinExploreControl : public virtual IControl {
public:
    struct Options {
        Handle<IStepVisualizerControl> StepVisualizer;
        /// The finished model's view, whose active bricks are explored.
        Ref<ViewInfo> ViewInfo;
        CameraPositioning CameraPositioningBehaviour;
        /// The hub's camera of the finished model.
        std::shared_ptr<StepCameraData> HoYMCameraData;
    };
};

} // namespace QudaPlatform
