#pragma once

#include <exception>
#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "framework/agents/EventArgument.h"
#include "framework/agents/IControl.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

class IImageService;
class IStepVisualizerControl;
class SubModelInfo;

struct ElementListCreateOptions {
    Handle<SubModelInfo> subModelInfo;
    /// The background of the list, and of an element that is shown alone.
    Color renderingCameraOverlayColor = Color::Clear;
    /// In degrees.
    float renderingCameraAngle = 0;
    std::string SkuNumber;
    /// The bricks of the finished model.
    std::optional<SceneBrickList> EoahFullBricksList;
    Handle<IStepVisualizerControl> StepVisualizerControl;
    Ref<IImageService> ImageService;
    /// Whether an element may be shown inside the model.
    bool EnableBrickView = true;
    /// The list borrows their bricks. There must be at least one.
    std::vector<Ref<TimelineContext>> TimelineContexts;
    /// The product's number is appended to it. Without it the list has no support button.
    std::optional<std::string> BaseCustomerSupportUrl;
};

/// The builder has left the list, and its bricks are back in their places.
struct ElementListExitedEventArgument final : EventArgument {
    std::exception_ptr ExitException;
};

/// Every element of a model with its count, on a stage that scrolls sideways.
class IElementListControl : public virtual IControl, public virtual IShowHideControl {};

} // namespace QudaPlatform
