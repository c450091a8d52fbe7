#pragma once

#include <optional>
#include <string>

#include "engine/math/Color.h"
#include "framework/agents/EventArgument.h"
#include "framework/agents/IControl.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

class IImageService;
class IStepVisualizerControl;
class ITrackingService;

/// The first three may be missing.
struct CreateElementBrickViewViewOptions {
    Handle<IStepVisualizerControl> StepVisualizerControl;
    /// The bricks of the finished model.
    std::optional<SceneBrickList> EoahFullBricksList;
    Ref<IImageService> ImageService;
    Ref<ITrackingService> TrackingService;
    /// Whether the element may be shown inside the model.
    bool EnableGhostedBrickView = false;
    Color BackgroundOverlayColor;
};

struct ElementBrickViewBackButtonPressedEventArgument final : EventArgument {};

struct ElementBrickViewSupportButtonPressedEventArgument final : EventArgument {
    explicit ElementBrickViewSupportButtonPressedEventArgument(std::string itemNos) : ItemNos(std::move(itemNos)) {}

    std::string ItemNos;
};

/// One element with its item number: solid in the ghosted model, or alone. Making it hides the step view's bricks.
class IElementBrickViewControl : public virtual IControl, public virtual IShowHideControl {
public:
    /// Shows or hides them in the step view.
    virtual void ToggleBricks(const SceneBrickList& bricks, bool toggle) = 0;
    virtual void SetFocusSceneBrick(SceneBrick* sceneBrick, const std::string& brickCount) = 0;
};

} // namespace QudaPlatform
