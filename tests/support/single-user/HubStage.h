#pragma once

#include "single-user/hub-context/HomeOfYourModelContextFactory.h"
#include "single-user/hub/HomeOfYourModelPresentation.h"
#include "single-user/hub/IHomeOfYourModelControl.h"
#include "support/engine/Frames.h"
#include "support/services/ServicesHost.h"
#include "support/timeline/SampleTimeline.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

#include <map>

namespace Testing {

/// The hub with all its real agents, over every instruction of a sample product's first sub-model, as the single-user
/// experience opens it but without scenery, which needs a `ModelEnvironmentConfigurationProvider`. It fails the test on
/// any error line.
///
///     HubStage hub(Sku::LINEAR_FLOW);
///     hub.Open();
///     ASSERT_TRUE(RunUntil([&] { return hub.Hotspots().size() == 3; }, 10s));
class HubStage {
public:
    /// Loads the product; change `Options` or the loaded data as you need, then `Open`.
    explicit HubStage(const std::string& productNumber, int subModel = 0);
    ~HubStage();

    /// Creates the hub, which starts at once, and runs a frame.
    void Open();
    /// Another context of the hub's sub-model, from a factory like the hub's; its views and bricks are the hub's.
    std::shared_ptr<HomeOfYourModelContext> Context() const;

    HomeOfYourModelPresentation& View() const;
    IStepVisualizerControl& Visualizer() const { return *Hub->GetStepVisualizerControl(); }
    Transform& Eye() const;
    /// The hotspots on show, by their path's name.
    std::map<std::string, Hotspot*> Hotspots() const;
    /// Whether the path's hotspot is on show, less than its width from one of the path's own bricks on the screen.
    bool IsBesideItsBricks(const Hoym::Node& path, SceneBrickSpan finished) const;

    LogCapture Log;
    int ExpectedErrors = 0;
    Ref<ServicesHost> Host = Make<ServicesHost>();
    SampleTimeline Sample;
    HomeOfYourModelContextFactory::Options ContextOptions;
    /// The context factory is made from `ContextOptions` when the hub opens.
    CreateHomeOfYourModelOptions Options;
    Ref<IHomeOfYourModelControl> Hub;
};

/// The bricks of the finished model that the path adds to those of the paths before it.
SceneBrickList OwnBricks(const Hoym::Node& path, SceneBrickSpan finished);

} // namespace Testing
